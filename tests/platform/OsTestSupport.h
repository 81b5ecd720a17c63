#pragma once
// Temp folders and environment variables for the OS layer tests.

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/os/OsPath.h"

namespace ostest {

// A fresh folder under /tmp, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/ormhold-os-XXXXXX";
    const char* made = mkdtemp(tmpl);
    EXPECT_NE(made, nullptr);
    mPath = made ? made : "";
  }
  ~TempDir() {
    if (!mPath.empty()) os::DeleteFolderTree(mPath);
  }
  const std::string& Path() const { return mPath; }
  std::string operator/(const std::string& rel) const { return mPath + "/" + rel; }

  void Folder(const std::string& rel) const { ASSERT_EQ(mkdir((*this / rel).c_str(), 0777), 0) << rel; }
  void File(const std::string& rel, const std::string& content = "") const {
    std::ofstream f(*this / rel, std::ios::binary);
    ASSERT_TRUE(f) << rel;
    f << content;
  }

 private:
  std::string mPath;
};

// Sets (or unsets, with nullopt) a variable for the scope, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : mName(name) {
    if (const char* old = std::getenv(name)) mOld = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (mOld) setenv(mName.c_str(), mOld->c_str(), 1);
    else unsetenv(mName.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string mName;
  std::optional<std::string> mOld;
};

inline bool Exists(const std::string& native) {
  struct stat st;
  return lstat(native.c_str(), &st) == 0;
}

}  // namespace ostest
