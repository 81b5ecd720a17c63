// The map image's palette and file: every code's colour and terrain type,
// the nearest-colour match with its ties, and a grid written and read back.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/files/PakFile.h"
#include "imaging/BmpFile.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"
#include "terrain/MapGen.h"
#include "terrain/MapPalette.h"

namespace {

struct PaletteCase {
  int code;
  int type;
  uint8_t r, g, b;
  bool overwritable;
};

// The palette as the map image format fixes it.
const PaletteCase kPalette[] = {
    {0, 0, 0, 0, 0, false},        {1, 0, 101, 67, 33, false},     {2, 2, 68, 68, 68, true},
    {3, 4, 136, 136, 136, true},   {4, 4, 170, 255, 119, true},    {5, 4, 255, 255, 255, false},
    {6, 1, 0, 255, 255, true},     {7, 3, 0, 0, 68, false},        {8, 0, 136, 0, 136, false},
    {9, 2, 255, 18, 0, false},     {10, 2, 255, 255, 136, false},  {11, 0, 136, 136, 255, false},
    {12, 0, 136, 255, 255, false}, {13, 2, 255, 136, 0, false},    {14, 0, 0, 136, 0, false},
    {15, 0, 255, 0, 0, false},     {16, 0, 0, 0, 255, false},      {17, 0, 255, 68, 0, false},
    {18, 0, 0, 68, 255, false},    {19, 0, 255, 0, 255, false},    {20, 0, 0, 255, 0, false},
    {21, 0, 255, 255, 0, false},
};

TEST(MapPalette, EveryCodeHasItsTypeColourAndDigRight) {
  static_assert(sizeof(kPalette) / sizeof(kPalette[0]) == MapPalette::kRows);
  for (const PaletteCase& c : kPalette) {
    SCOPED_TRACE(c.code);
    const MapPaletteRow* row = MapPalette::Row(c.code);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->type, c.type);
    EXPECT_EQ(row->red, c.r);
    EXPECT_EQ(row->green, c.g);
    EXPECT_EQ(row->blue, c.b);
    EXPECT_EQ(MapPalette::Overwritable(c.code), c.overwritable);
    const uint8_t rgb[3] = {c.r, c.g, c.b};
    EXPECT_EQ(MapPalette::Match(rgb), c.code);
  }
  EXPECT_EQ(MapPalette::Row(22), nullptr);
  EXPECT_FALSE(MapPalette::Overwritable(22));
}

TEST(MapPalette, NearestColourWithTiesToTheLowerCode) {
  struct Case {
    uint8_t rgb[3];
    int code;
  };
  const Case cases[] = {
      {{0, 0, 34}, 0},       // 34 from both open ground and void
      {{128, 0, 0}, 1},      // 127 from both worn floor and side A's main entrance
      {{0, 0, 35}, 7},       // one step nearer the void
      {{250, 250, 250}, 5},  // off-white is the frame
      {{10, 240, 250}, 6},   // a watery blue is water
      {{240, 60, 10}, 17},   // an orange red is a further entrance of side A
  };
  for (const Case& c : cases) EXPECT_EQ(MapPalette::Match(c.rgb), c.code) << int(c.rgb[0]) << "," << int(c.rgb[2]);
}

// A grid holding every code at distinct, unevenly spread cells.
MapGrid EveryCodeGrid() {
  MapGrid grid;
  for (size_t i = 0; i < grid.codes.size(); ++i) grid.codes[i] = static_cast<uint8_t>((i * 7 + i / 128) % 22);
  return grid;
}

TEST(MapImage, WritesTheHeaderAndPixelsRowZeroFirst) {
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Make("mapimage"));
  const MapGrid grid = EveryCodeGrid();
  const std::string path = (scratch.Path() / "Auto.BMP").string();
  ASSERT_TRUE(MapGen::WriteImage(grid, path.c_str()));
  const std::string bytes = testsupport::ReadFile(path);
  ASSERT_EQ(bytes.size(), 49206u);
  auto u32 = [&](int at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), 49206u);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(18), 128u);
  EXPECT_EQ(u32(22), 128u);
  EXPECT_EQ(u32(34), 49152u);
  EXPECT_EQ(u32(38), 3780u);
  // Cell 1 of row 0 is code 7, void: blue 68 first.
  EXPECT_EQ(static_cast<uint8_t>(bytes[54 + 3]), 68);
  EXPECT_EQ(static_cast<uint8_t>(bytes[54 + 4]), 0);
  EXPECT_EQ(static_cast<uint8_t>(bytes[54 + 5]), 0);

  // The map image is read back the way the terrain build reads it, from loose files.
  PakManager::sDiskFallback = true;
  BmpFile bmp;
  const bool loaded = bmp.Load(path.c_str(), true);
  PakManager::sDiskFallback = false;
  ASSERT_TRUE(loaded);
  ASSERT_EQ(bmp.mWidth, 128);
  ASSERT_EQ(bmp.mHeight, 128);
  for (size_t i = 0; i < grid.codes.size(); ++i)
    ASSERT_EQ(MapPalette::Match(bmp.mPixels + i * 3), grid.codes[i]) << "cell " << i;
}

TEST(MapImage, RefusesCodesWithoutAPaletteRowAndUnwritablePaths) {
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Make("mapimage"));
  MapGrid grid;
  grid.codes[300] = 22;
  const std::filesystem::path path = scratch.Path() / "Bad.BMP";
  EXPECT_FALSE(MapGen::WriteImage(grid, path.c_str()));
  EXPECT_FALSE(std::filesystem::exists(path));
  grid.codes[300] = 0;
  // A folder that is a plain file cannot hold the image.
  testsupport::WriteFile(scratch.Path() / "file", "x");
  EXPECT_FALSE(MapGen::WriteImage(grid, (scratch.Path() / "file" / "x.BMP").c_str()));
}

}  // namespace
