#pragma once
// Fixtures of the imaging tests: a fresh lower-case temporary folder per test
// (read paths are lower-cased by the package layer) with loose disk files
// readable through it, and small helpers to write and read raw bytes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/files/PakFile.h"

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline uint32_t LE32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
inline uint16_t LE16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
inline void PutLE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}


class ImagingFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    mDir = std::filesystem::temp_directory_path() /
           ("ormhold-imaging-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(mDir);
    std::filesystem::create_directories(mDir);
    mDiskFallback = PakManager::sDiskFallback;
    PakManager::sDiskFallback = true;
  }
  void TearDown() override {
    PakManager::sDiskFallback = mDiskFallback;
    std::error_code ec;
    std::filesystem::remove_all(mDir, ec);
  }

  std::string Path(const std::string& name) const { return (mDir / name).string(); }

  std::filesystem::path mDir;
  bool mDiskFallback = false;
};
