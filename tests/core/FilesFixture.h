#pragma once
// A scratch working folder for the file tests: made fresh for each test,
// entered, and left and removed afterwards. The package manager is reloaded
// on both sides so it never holds streams of another test's files.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/PakFile.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

class FilesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mScratch.MakeAndEnter("files"));
    mDir = mScratch.Path();
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = false;
    PakManager::sLocOverride = true;
    PakManager::Get().LoadDirectories();
  }
  void TearDown() override {
    mScratch.Remove();
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = false;
    PakManager::sLocOverride = true;
    PakManager::Get().LoadDirectories();
  }

  testsupport::ScratchFolder mScratch;
  std::filesystem::path mDir;
};

using testsupport::ReadFile;
using testsupport::WriteFile;
// A package of (name, bytes) entries in the given order.
inline void WritePackage(const std::string& path,
                         const std::vector<std::pair<std::string, std::string>>& entries) {
  PakWriter writer(path);
  for (const auto& [name, bytes] : entries) ASSERT_TRUE(writer.AddBytes(name, bytes.data(), bytes.size()));
  ASSERT_TRUE(writer.Finish()) << writer.Error();
}
// Everything a stream from PakFOpen still holds.
inline std::string Drain(FILE* f) {
  std::string out;
  char buffer[256];
  size_t n;
  while ((n = PakFRead(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  return out;
}

// Little-endian building blocks for hand-made fixtures.
inline void PutInt(std::string& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}
inline void PutPakString(std::string& out, const std::string& text) {
  PutInt(out, static_cast<int32_t>(text.size() + 1));
  out += text;
  out += '\0';
}
