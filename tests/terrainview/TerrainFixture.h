#pragma once
// A scratch working folder with loose files read from disk, the noise tables
// built and the developer switches at their defaults (or as a test sets
// them), and small grids drawn from text.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/data/DebugOpts.h"
#include "core/files/PakFile.h"
#include "core/math/Noise.h"
#include "support/ScratchFolder.h"
#include "terrain/CCubeMap.h"

class TerrainFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mScratch.MakeAndEnter("terrainview"));
    mOldPackage = PakManager::sPackageMode;
    mOldFallback = PakManager::sDiskFallback;
    PakManager::sPackageMode = false;
    PakManager::sDiskFallback = true;
    InitNoise();
    SetDebugOptions("");
  }
  void TearDown() override {
    SetDebugOptions("");
    PakManager::sPackageMode = mOldPackage;
    PakManager::sDiskFallback = mOldFallback;
    mScratch.Remove();
  }
  static void SetDebugOptions(const char* text) {
    std::ofstream("DebugOpts.txt") << text;
    LoadDebugOpts();
  }
  // One row of text per grid row, one digit (the cell type) per cell.
  static void FillGrid(CCubeMap& g, const std::vector<std::string>& rows) {
    g.Resize({int32_t(rows[0].size()), int32_t(rows.size())});
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x) g.CellAt(int32_t(x), int32_t(y)).Type = uint8_t(rows[y][x] - '0');
  }

  testsupport::ScratchFolder mScratch;
  bool mOldPackage = false;
  bool mOldFallback = false;
};
