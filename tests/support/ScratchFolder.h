#pragma once
// A fresh folder for a test's own files, made under /tmp and removed with
// everything in it. Entered, it is the working folder until it is removed,
// so relative paths the code under test writes land inside it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class ScratchFolder {
 public:
  ScratchFolder() = default;
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() { Remove(); }

  // Makes /tmp/ormhold-<tag>-XXXXXX; a failed check when it cannot.
  ::testing::AssertionResult Make(const std::string& tag) {
    Remove();
    std::string pattern = "/tmp/ormhold-" + tag + "-XXXXXX";
    if (!mkdtemp(pattern.data())) return ::testing::AssertionFailure() << "cannot make " << pattern;
    mDir = pattern;
    return ::testing::AssertionSuccess();
  }
  // Makes the folder and makes it the working folder.
  ::testing::AssertionResult MakeAndEnter(const std::string& tag) {
    auto made = Make(tag);
    if (!made) return made;
    mOldDir = std::filesystem::current_path();
    std::filesystem::current_path(mDir);
    return made;
  }
  // Goes back to the working folder of before and removes the folder.
  void Remove() {
    std::error_code ec;
    if (!mOldDir.empty()) std::filesystem::current_path(mOldDir, ec);
    if (!mDir.empty()) std::filesystem::remove_all(mDir, ec);
    mOldDir.clear();
    mDir.clear();
  }

  const std::filesystem::path& Path() const { return mDir; }

 private:
  std::filesystem::path mDir, mOldDir;
};

}  // namespace testsupport
