// Whole generated battle maps: the frame, the ten entrances and their
// markers, one connected stretch of walkable ground joining them all, the
// special pool of location 30, and the same bytes from the same location.
// One map is also drawn as a PNG under test-output/terrain/ to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/math/Noise.h"
#include "core/math/Random.h"
#include "core/files/PakFile.h"
#include "imaging/BmpFile.h"
#include "imaging/PngFile.h"
#include "support/ScratchFolder.h"
#include "terrain/MapGen.h"
#include "terrain/MapPalette.h"
#include "terrain/RRouteDig.h"

namespace {

MapGrid Generated(int32_t location, GenCtx* settings = nullptr) {
  InitNoise();
  GenCtx ctx;
  ctx.Randomise(location, true);
  MapGrid grid;
  MapGen::GenerateGrid(grid, ctx);
  if (settings) *settings = ctx;
  return grid;
}

bool Walkable(uint8_t c) { return c == 0 || c == 1 || (c >= 15 && c <= 18); }

std::vector<MapPoint> CellsOf(const MapGrid& grid, uint8_t code) {
  std::vector<MapPoint> cells;
  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x)
      if (grid.At(x, y) == code) cells.push_back({x, y});
  return cells;
}

// Location 4 is an inland map with water, location 16 an island with a lake;
// both have all five entrances of each side on cells of their own.
class GeneratedMap : public ::testing::TestWithParam<int32_t> {};

TEST_P(GeneratedMap, HasItsFrameAndOneMarkerPerEntrance) {
  GenCtx ctx;
  const MapGrid grid = Generated(GetParam(), &ctx);
  ASSERT_EQ(grid.width, 128);
  ASSERT_EQ(grid.height, 128);
  // The three-cell frame: outside on land maps, void around islands.
  const uint8_t frame = ctx.Island ? 7 : 5;
  for (int32_t y = 0; y < 128; ++y)
    for (int32_t x = 0; x < 128; ++x)
      if (x < 3 || y < 3 || x >= 125 || y >= 125) { ASSERT_EQ(grid.At(x, y), frame) << x << "," << y; }
  EXPECT_EQ(CellsOf(grid, 15).size(), 1u);
  EXPECT_EQ(CellsOf(grid, 16).size(), 1u);
  EXPECT_EQ(CellsOf(grid, 17).size(), 4u);
  EXPECT_EQ(CellsOf(grid, 18).size(), 4u);
  EXPECT_TRUE(CellsOf(grid, 19).empty());
  if (ctx.Island) {
    EXPECT_TRUE(CellsOf(grid, 5).empty());
    EXPECT_TRUE(CellsOf(grid, 1).empty());
  } else {
    // Corridors stay worn floor on land maps.
    EXPECT_FALSE(CellsOf(grid, 1).empty());
  }
  // The main entrances stand far apart; each side's further entrances keep
  // within 48 cells of where its main one was placed, which then climbed at
  // most 8 diagonal steps and they at most 2.
  const MapPoint a = CellsOf(grid, 15)[0], b = CellsOf(grid, 16)[0];
  EXPECT_GT((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y), 40 * 40);
  for (int side = 0; side < 2; ++side) {
    const MapPoint main = side == 0 ? a : b;
    for (const MapPoint& p : CellsOf(grid, static_cast<uint8_t>(17 + side)))
      EXPECT_LE(std::hypot(p.x - main.x, p.y - main.y), 48.0 + 10.0 * std::sqrt(2.0)) << side << ": " << p.x << "," << p.y;
  }
}

TEST_P(GeneratedMap, EveryEntranceReachesEveryOtherOverOneStretchOfGround) {
  MapGrid grid = Generated(GetParam());
  std::vector<MapPoint> entrances;
  for (uint8_t code = 15; code <= 18; ++code)
    for (const MapPoint& p : CellsOf(grid, code)) entrances.push_back(p);
  ASSERT_EQ(entrances.size(), 10u);

  // The markers are ground too; the corridor router walks open ground and floor.
  MapGrid ground = grid;
  for (uint8_t& c : ground.codes)
    if (c >= 15 && c <= 18) c = 0;
  RRouteClear router;
  router.Bind(&ground);
  std::vector<int32_t> path;
  for (const MapPoint& from : entrances)
    for (const MapPoint& to : entrances)
      EXPECT_TRUE(router.FindPath(from.x + from.y * 128, to.x + to.y * 128, path))
          << from.x << "," << from.y << " -> " << to.x << "," << to.y;

  // No pocket of walkable ground is cut off from the rest.
  std::vector<int32_t> distances;
  MapGen::Flood(distances, ground, {entrances[0]}, false, false);
  for (size_t i = 0; i < grid.codes.size(); ++i)
    if (Walkable(grid.codes[i])) { ASSERT_GT(distances[i], 0) << "cell " << i % 128 << "," << i / 128; }
}

TEST_P(GeneratedMap, SameLocationSameBytesWhateverCameBefore) {
  const MapGrid first = Generated(GetParam());
  for (int i = 0; i < 5; ++i) RandGameU32();
  const MapGrid second = Generated(GetParam());
  EXPECT_EQ(first.codes, second.codes);
  EXPECT_NE(first.codes, Generated(GetParam() + 1).codes);
}

INSTANTIATE_TEST_SUITE_P(Locations, GeneratedMap, ::testing::Values(4, 16));

TEST(GeneratedMap, LocationThirtyHasAPoolAtSideBsMainEntrance) {
  GenCtx ctx;
  const MapGrid grid = Generated(30, &ctx);
  const std::vector<MapPoint> main = CellsOf(grid, 16);
  ASSERT_EQ(main.size(), 1u);
  const MapPoint b = main[0];
  // Water within 9 cells, open ground from 9 out to 14 (island maps turn the pool to void or rim it).
  for (int32_t y = b.y - 14; y <= b.y + 14; ++y)
    for (int32_t x = b.x - 14; x <= b.x + 14; ++x) {
      if (!grid.Inside(x, y) || (x == b.x && y == b.y)) continue;
      const int32_t d2 = (x - b.x) * (x - b.x) + (y - b.y) * (y - b.y);
      const int expected = d2 < 81 ? 6 : d2 < 196 ? 0 : -1;
      if (expected >= 0) { EXPECT_EQ(grid.At(x, y), expected) << x << "," << y; }
    }
}

TEST(GeneratedMap, GenerateWritesTheMapImage) {
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("mapgen"));
  std::filesystem::create_directories("Map");
  InitNoise();
  GenCtx ctx;
  ctx.Randomise(4, true);
  MapGen::Generate("Map/Auto.BMP", ctx);
  const MapGrid grid = Generated(4);
  PakManager::sDiskFallback = true;
  BmpFile bmp;
  const bool loaded = bmp.Load("Map/Auto.BMP", true);
  PakManager::sDiskFallback = false;
  ASSERT_TRUE(loaded);
  ASSERT_EQ(bmp.mWidth * bmp.mHeight, 128 * 128);
  for (size_t i = 0; i < grid.codes.size(); ++i) ASSERT_EQ(MapPalette::Match(bmp.mPixels + i * 3), grid.codes[i]);
}

TEST(GeneratedMap, VerboseWritesEveryStagePictureAndChangesNothingElse) {
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("mapstages"));
  std::filesystem::create_directories("Map/Map");
  InitNoise();
  GenCtx ctx;
  ctx.Randomise(16, true);
  ctx.Verbose = true;
  MapGrid verbose;
  MapGen::GenerateGrid(verbose, ctx);
  EXPECT_EQ(verbose.codes, Generated(16).codes);

  std::set<std::string> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator("Map"))
    if (entry.is_regular_file()) written.insert(entry.path().generic_string());
  const std::set<std::string> expected = {
      "Map/Template01_Curve.BMP", "Map/Template01_Out.BMP", "Map/Template01_Cap.BMP",
      "Map/Template01_Modulate.BMP", "Map/Template01_Equal.BMP", "Map/M00_Initial.BMP", "Map/M01_Heal.BMP",
      "Map/Template01_Regions.BMP", "Map/Template01_Cull.BMP", "Map/M02_Link.BMP", "Map/M03_Expand.BMP",
      "Map/Template01_Cham2.BMP", "Map/Template01_Cham2S0.BMP", "Map/Template01_Cham2S1.BMP",
      "Map/Template01_Cham2S2.BMP", "Map/M030_Clear0.BMP", "Map/M031_Clear1.BMP", "Map/M032_Corri.BMP",
      "Map/M04_Expand.BMP", "Map/M05_Expand.BMP", "Map/M03_PreDilate.BMP", "Map/M03_SoftDilate.BMP",
      "Map/Island01_OpenArea.BMP", "Map/Island02_Chamfer.BMP", "Map/Map/Island03_RockyVoid.BMP",
      "Map/Island04_Near.BMP", "Map/Island05_NearChamfer.BMP", "Map/Map/Island06_RockyLumps.BMP",
      "Map/Island07_Void.BMP", "Map/Island08_LakeChamfer.BMP", "Map/Map/Island09_RFill.BMP",
  };
  EXPECT_EQ(written, expected);
  EXPECT_EQ(std::filesystem::file_size("Map/M01_Heal.BMP"), 49206u);
}

// The maps of location 4 and island 16, four pixels a cell, row 0 at the
// top, for a person to look at.
TEST(GeneratedMap, DrawsPicturesToLookAt) {
  const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
  ASSERT_NE(root, nullptr);
  const std::filesystem::path out = std::filesystem::path(root) / "terrain";
  std::filesystem::create_directories(out);
  const int scale = 4;
  for (int32_t location : {4, 16}) {
    const MapGrid grid = Generated(location);
    std::vector<uint8_t> rgba(static_cast<size_t>(128 * scale * 128 * scale * 4));
    for (int32_t y = 0; y < 128 * scale; ++y)
      for (int32_t x = 0; x < 128 * scale; ++x) {
        const MapPaletteRow& row = *MapPalette::Row(grid.At(x / scale, y / scale));
        uint8_t* p = &rgba[static_cast<size_t>((y * 128 * scale + x) * 4)];
        p[0] = row.red;
        p[1] = row.green;
        p[2] = row.blue;
        p[3] = 255;
      }
    const std::string name = "battle_map_" + std::to_string(location) + ".png";
    EXPECT_TRUE(SavePng((out / name).c_str(), rgba.data(), 128 * scale, 128 * scale));
  }
}

}  // namespace
