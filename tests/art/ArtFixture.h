#pragma once
// Reads the starter art as the game does: from the packages of the build's
// working folder, through the texture decoders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/files/PakFile.h"
#include "render/textures/TextureDecode.h"
#include "render/textures/TextureImage.h"

namespace arttest {

// The 56 portrait names of the GUI renderer, in order.
inline constexpr const char* kPortraitNames[] = {
    "AI-s",    "AI",       "AI-a",    "AICorrupt-s", "AICorrupt", "AICorrupt-a", "Doc-s",    "Doc",
    "Doc-a",   "Doc-W",    "Doc-R-s", "Doc-R",       "Doc-R-a",   "Mil-s",       "Mil",      "Mil-a",
    "Mil-R-s", "Mil-R",    "Mil-R-a", "Prod-s",      "Prod",      "Prod-a",      "Prod-W",   "Prod-R-s",
    "Prod-R",  "Prod-R-a", "Res-s",   "Res",         "Res-a",     "Res-R-s",     "Res-R",    "Res-R-a",
    "Scav-s",  "Scav",     "Scav-a",  "Scav-W",      "Scav-R-s",  "Scav-R",      "Scav-R-a", "volgar0",
    "volgar1", "volgar2",  "mechan0", "mechan1",     "mechan2",   "domin0",      "domin1",   "domin2",
    "order0",  "order1",   "order2",  "Arcane0",     "Arcane1",   "Arcane2",     "Skull",    "Skull"};

// The battle HUD's frames lie in cells no icon names: the squad bars' header
// frame and the square frame of their unit rows and of the combat buttons'
// group strips, at the texture corners the HUD samples them by (u across,
// v up the sheet).
inline bool UnderHudFrame(int cell) {
  struct Box {
    float u0, v0, u1, v1;
  };
  constexpr Box kFrames[] = {{0.23224f, 0.68172f, 0.46224f, 0.74552f}, {0.46379f, 0.68276f, 0.53621f, 0.75194f}};
  const float cu0 = float(cell % 32) / 32, cu1 = float(cell % 32 + 1) / 32;
  const float cv0 = 1 - float(cell / 32 + 1) / 32, cv1 = 1 - float(cell / 32) / 32;
  for (const Box& b : kFrames)
    if (cu0 < b.u1 && b.u0 < cu1 && cv0 < b.v1 && b.v0 < cv1) return true;
  return false;
}

class PackagedArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* run = std::getenv("ORMHOLD_RUN_DIR");
    ASSERT_NE(run, nullptr) << "ORMHOLD_RUN_DIR is not set";
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(run) / "main.pak"));
    mOldDir = std::filesystem::current_path();
    std::filesystem::current_path(run);
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = false;
    PakManager::Get().LoadDirectories();
  }
  void TearDown() override {
    SetIconSheetSources({});
    if (mOldDir.empty()) return;
    std::filesystem::current_path(mOldDir);
    PakManager::Get().LoadDirectories();
  }
  static TextureImage Decode(const char* name) {
    TextureImage image;
    EXPECT_TRUE(DecodeTexture(name, image)) << name;
    return image;
  }
  // A pixel counted from the top-left of the picture (buffers run bottom-up).
  static const uint8_t* FromTop(const TextureImage& image, int x, int y) { return image.At(x, image.height - 1 - y); }

  std::filesystem::path mOldDir;
};

}  // namespace arttest
