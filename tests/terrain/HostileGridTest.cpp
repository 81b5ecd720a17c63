// Generator grids and line tests given what no location makes: codes shorter
// than the sides say, densities that are not numbers, a curve count near
// INT_MAX, lines across the whole range of int. Under the sanitizers each
// stays inside its arrays and finishes in bounded time.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "core/math/Noise.h"
#include "core/math/Random.h"
#include "terrain/CCubeMap.h"
#include "terrain/MapGen.h"

namespace {

// A grid that claims 128 x 128 cells and holds 100 codes.
MapGrid ShortGrid() {
  MapGrid grid;
  grid.codes.assign(100, kMapOpen);
  for (size_t i = 0; i < grid.codes.size(); i += 7) grid.codes[i] = kMapRock;
  return grid;
}

TEST(HostileGrid, CodesShorterThanTheSidesAreLeftAsTheyAre) {
  const MapGrid before = ShortGrid();
  EXPECT_FALSE(before.Sound());
  EXPECT_EQ(before.At(50, 50), kMapOutside) << "a cell beyond the codes reads as outside";
  EXPECT_EQ(before.At(3, 0), kMapOpen);

  MapGrid grid = ShortGrid();
  grid.At(127, 127) = kMapWater;  // lands in no cell
  MapGen::InitGrid(grid);
  MapGen::Heal(grid);
  MapGen::Expand(grid, kMapOpen, kMapExpandMark, true);
  std::vector<int32_t> labels;
  const std::vector<MapRegion> regions = MapGen::LabelRegions(grid, labels);
  EXPECT_EQ(regions.size(), 1u) << "only the placeholder";
  EXPECT_TRUE(labels.empty());
  std::vector<int32_t> distances;
  MapGen::Flood(distances, grid, {MapPoint{1, 0}}, true, false);
  GenCtx ctx;
  ctx.Randomise(4, true);
  MapGen::RunPipeline(grid, ctx);
  MapGen::BuildTemplate(grid, ctx, 1.0f, 2.0f);
  MapGen::Entrances entrances;
  MapGen::LinkAndPlace(grid, ctx, entrances);
  MapGen::IslandPass(grid, ctx);
  EXPECT_FALSE(MapGen::WriteImage(grid, "never-written.bmp"));
  EXPECT_EQ(grid.codes, before.codes);

  // Sides past the cap or below 0 are refused the same way.
  for (const auto [w, h] : {std::pair{-1, 5}, std::pair{MapGrid::kMaxSide + 1, 1}, std::pair{65536, 65536}}) {
    MapGrid odd;
    odd.width = w;
    odd.height = h;
    odd.codes.assign(16, kMapRock);
    MapGen::InitGrid(odd);
    EXPECT_FALSE(odd.Sound());
    EXPECT_EQ(odd.codes, std::vector<uint8_t>(16, kMapRock));
  }
}

// Settings as an encounter record might bind them. Each density becomes a
// share of the sorted values: a share that is not a number counts as 0, and
// any share beyond 0..1 as that end, so vast and undefined densities make the
// same grid as ordinary values that reach the same end.
TEST(HostileGrid, DensitiesThatAreNotNumbersPickTheEndsOfTheSortedValues) {
  InitNoise();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float density, water;
    float likeDensity, likeWater;  // values that reach the same ends
  };
  for (const Case& c : {Case{nan, nan, -1000.0f, 0.0f}, Case{1e30f, 1e30f, 1000.0f, 1.0f},
                        Case{-inf, inf, -1000.0f, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << c.density << " " << c.water);
    auto build = [](float density, float water) {
      GenCtx ctx;
      ctx.Randomise(4, true);
      ctx.Density = density;
      ctx.WaterDensity = water;
      MapGrid grid;
      MapGen::InitGrid(grid);
      SeedGameRand(99);
      MapGen::BuildTemplate(grid, ctx, 3.0f, 5.0f);
      return grid.codes;
    };
    EXPECT_EQ(build(c.density, c.water), build(c.likeDensity, c.likeWater));
  }
}

TEST(HostileGrid, AVastCurveCountPaintsTheCappedNumberOfStrokes) {
  InitNoise();
  auto build = [](int32_t curves) {
    GenCtx ctx;
    ctx.Randomise(4, true);
    ctx.CurveCount = curves;
    MapGrid grid;
    MapGen::InitGrid(grid);
    SeedGameRand(5);
    MapGen::BuildTemplate(grid, ctx, 3.0f, 5.0f);
    // The strokes' draws come first: the stream's next value tells how many ran.
    return std::pair{grid.codes, RandGameU32()};
  };
  EXPECT_EQ(build(INT_MAX), build(MapGen::kMaxCurves));
  EXPECT_NE(build(MapGen::kMaxCurves), build(MapGen::kMaxCurves - 1));
  EXPECT_EQ(build(INT_MIN), build(1)) << "at least one stroke";
}

int gCalls = 0;
bool CountCell(int32_t, int32_t) {
  ++gCalls;
  return true;
}

TEST(HostileGrid, LineClearWalksAtMostTheLongestLineOfAnyGrid) {
  CCubeMap map;
  CCubeMap::sCellTest = CountCell;
  struct Case {
    int32_t x0, y0, x1, y1;
    bool clear;
    int calls;
  };
  const int64_t span = CCubeMap::kMaxLineSpan;
  const int32_t s = static_cast<int32_t>(span);
  for (const Case& c : {Case{0, 0, s, 0, true, s + 1}, Case{5, -s, 5, 0, true, s + 1},
                        Case{0, 0, s + 1, 0, false, 0}, Case{INT_MIN, INT_MIN, INT_MAX, INT_MAX, false, 0},
                        Case{INT_MAX, 0, INT_MIN, 3, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
    gCalls = 0;
    EXPECT_EQ(map.LineClear(c.x0, c.y0, c.x1, c.y1), c.clear);
    EXPECT_EQ(gCalls, c.calls);
  }
  CCubeMap::sCellTest = nullptr;
}

}  // namespace
