#pragma once
// A scratch working folder for the data reader tests: made for each test and
// entered; files are written under "mods/", which every read looks at first,
// so nothing depends on packages. A name pool exists during each test.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/data/NamePool.h"
#include "core/files/PakFile.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

class DataFixture : public ::testing::Test {
 public:
  // A stream over the bytes, as the readers get from PakFOpen.
  static FILE* MemoryStream(const std::string& bytes) {
    FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
  }

 protected:
  void SetUp() override {
    ASSERT_TRUE(mScratch.MakeAndEnter("data"));
    mDir = mScratch.Path();
    mNames = std::make_unique<NamePool>();
  }
  void TearDown() override {
    mNames.reset();
    mScratch.Remove();
  }

  // A data file as the game asks for it (its lower-cased name under "mods/").
  static void WriteData(std::string path, const std::string& bytes) {
    for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    WriteDisk("mods/" + path, bytes);
  }
  static void WriteDisk(const std::string& path, const std::string& bytes) { testsupport::WriteFile(path, bytes); }
  static std::string ReadDisk(const std::string& path) { return testsupport::ReadFile(path); }
  testsupport::ScratchFolder mScratch;
  std::filesystem::path mDir;
  std::unique_ptr<NamePool> mNames;
};
