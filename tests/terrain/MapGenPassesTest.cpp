// The generator's passes on small drawn grids: heal, flood, expand, the
// region labels, cull and links, and the relief the mesh adds to the map.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/data/DebugOpts.h"
#include "core/math/Noise.h"
#include "core/math/Random.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"
#include "terrain/MapGen.h"
#include "terrain/MapGridFixture.h"

namespace {

using terraintest::DrawCodes;

TEST(MapGenHeal, OpensThePinchLeavesALoneRockAndDriesThinWater) {
  for (int32_t seed : {7, 8, 9, 10}) {
    MapGrid grid = DrawCodes({
        "55555555",
        "50000005",
        "50300005",
        "50030665",
        "50000665",
        "56660005",
        "50000005",
        "55555555",
    });
    SeedGameRand(seed);
    const bool odd = RandGameU32() & 1;
    SeedGameRand(seed);
    MapGen::Heal(grid);
    // The pinch costs one draw: odd opens the upper-left rock, even the lower-right.
    const MapGrid expected = odd ? DrawCodes({
                                       "55555555",
                                       "50000005",
                                       "50000005",
                                       "50020665",
                                       "50000665",
                                       "50000005",
                                       "50000005",
                                       "55555555",
                                   })
                                 : DrawCodes({
                                       "55555555",
                                       "50000005",
                                       "50200005",
                                       "50000665",
                                       "50000665",
                                       "50000005",
                                       "50000005",
                                       "55555555",
                                   });
    EXPECT_EQ(grid.codes, expected.codes) << "seed " << seed;
    const uint32_t next = RandGameU32();
    SeedGameRand(seed);
    RandGameU32();
    EXPECT_EQ(RandGameU32(), next) << "one draw for the one pinch";
  }
}

// A U-shaped corridor, a walled pocket of ground and a pool out of reach.
MapGrid FloodFixture() {
  return DrawCodes({
      "555555555",
      "500000005",
      "533333305",
      "500000005",
      "533333365",
      "510333355",
      "555555555",
  });
}

TEST(MapGenFlood, StepsFromTheSeedAndFindsTheFarEndEitherWay) {
  MapGrid grid = FloodFixture();
  std::vector<int32_t> d;
  // The walk ends at the far end of the U; the straight line at its far corner.
  EXPECT_EQ(MapGen::Flood(d, grid, {{1, 3}}, false, false), (MapPoint{1, 1}));
  EXPECT_EQ(d[1 + 3 * 9], 1);
  EXPECT_EQ(d[7 + 1 * 9], 9);
  EXPECT_EQ(d[1 + 1 * 9], 15);
  EXPECT_EQ(d[1 + 5 * 9], 0);
  EXPECT_EQ(MapGen::Flood(d, grid, {{1, 3}}, false, true), (MapPoint{7, 1}));
  EXPECT_EQ(grid.codes, FloodFixture().codes);

  // Filling turns the unreached ground and floor into water, and nothing else.
  MapGen::Flood(d, grid, {{1, 3}}, true, false);
  MapGrid expected = FloodFixture();
  expected.At(1, 5) = 6;
  expected.At(2, 5) = 6;
  EXPECT_EQ(grid.codes, expected.codes);

  // Equal walks: the first cell in index order wins; a seed alone is its own far end.
  MapGrid row = DrawCodes({"5555555", "5000005", "5555555"});
  EXPECT_EQ(MapGen::Flood(d, row, {{3, 1}}, false, false), (MapPoint{1, 1}));
  MapGrid alone = DrawCodes({"555", "505", "555"});
  EXPECT_EQ(MapGen::Flood(d, alone, {{1, 1}}, false, true), (MapPoint{1, 1}));
}

TEST(MapGenExpand, MarksTheNeighboursButNeverTheFrame) {
  struct Case {
    bool diagonals;
    MapGrid expected;
  };
  // 'j' is the expand pass's mark, 19.
  const Case cases[] = {
      {true, DrawCodes({"5555555", "5jjj335", "551j335", "5jjj335", "5333335", "5333335", "5555555"})},
      {false, DrawCodes({"5555555", "53j3335", "551j335", "53j3335", "5333335", "5333335", "5555555"})},
  };
  for (const Case& c : cases) {
    MapGrid grid = DrawCodes({"5555555", "5333335", "5513335", "5333335", "5333335", "5333335", "5555555"});
    MapGen::Expand(grid, 1, 19, c.diagonals);
    EXPECT_EQ(grid.codes, c.expected.codes) << "diagonals " << c.diagonals;
  }
}

// Three open areas: 8 cells, 9 cells and a long strip of 12.
MapGrid RegionFixture() {
  return DrawCodes({
      "55555555555555",
      "50000330000035",
      "50000330000335",
      "53333333333335",
      "50000000000005",
      "55555555555555",
  });
}

TEST(MapGenRegions, LabelsCullsEightCellsKeepsNineAndDrawsThreePerRegion) {
  struct Case {
    float waterDensity;
    uint8_t culledTo;
  };
  for (const Case& c : {Case{0.0f, 3}, Case{1.0f, 6}}) {
    MapGrid grid = RegionFixture();
    GenCtx ctx;
    ctx.WaterDensity = c.waterDensity;
    SeedGameRand(3);
    std::vector<int32_t> labels;
    std::vector<MapRegion> regions = MapGen::LabelRegions(grid, labels);
    ASSERT_EQ(regions.size(), 4u);
    EXPECT_EQ(regions[0].count, 0);
    EXPECT_EQ(regions[0].colour, 0u);
    EXPECT_EQ(regions[1].count, 8);
    EXPECT_EQ(regions[2].count, 9);
    EXPECT_EQ(regions[3].count, 12);
    EXPECT_EQ(regions[2].minX, 7.0f);
    EXPECT_EQ(regions[2].maxX, 11.0f);
    EXPECT_EQ(regions[2].maxY, 2.0f);
    EXPECT_EQ(labels[8 + 2 * 14], 2);
    EXPECT_EQ(labels[5 + 1 * 14], -1);

    MapGen::CullRegions(grid, ctx, labels, regions);
    EXPECT_EQ(regions[1].count, 0);
    EXPECT_EQ(regions[2].count, 9);
    for (int32_t y = 1; y <= 2; ++y)
      for (int32_t x = 1; x <= 4; ++x) {
        EXPECT_EQ(grid.At(x, y), c.culledTo);
        EXPECT_EQ(labels[static_cast<size_t>(x + y * 14)], -1);
      }
    EXPECT_EQ(grid.At(7, 1), 0);
    // Three colour draws for each of the four regions, one for the culled one.
    const uint32_t next = RandGameU32();
    SeedGameRand(3);
    for (int i = 0; i < 13; ++i) RandGameU32();
    EXPECT_EQ(RandGameU32(), next);
  }
}

TEST(MapGenRegions, LinksDigFloorBetweenCentresAndNothingForOneRegion) {
  MapGrid grid = RegionFixture();
  GenCtx ctx;
  std::vector<int32_t> labels;
  std::vector<MapRegion> regions = MapGen::LabelRegions(grid, labels);
  MapGen::CullRegions(grid, ctx, labels, regions);
  const MapGrid before = grid;
  MapGen::LinkRegions(grid, labels, regions);
  EXPECT_EQ(regions[2].centreX, 9);
  EXPECT_EQ(regions[2].centreY, 1);
  EXPECT_EQ(regions[3].centreX, 6);
  EXPECT_EQ(regions[3].centreY, 4);
  // Only rock became floor, and the floor joins the two areas.
  int dug = 0;
  for (size_t i = 0; i < grid.codes.size(); ++i) {
    if (grid.codes[i] == before.codes[i]) continue;
    EXPECT_EQ(before.codes[i], 3) << i;
    EXPECT_EQ(grid.codes[i], 1) << i;
    ++dug;
  }
  EXPECT_GT(dug, 0);
  std::vector<int32_t> d;
  MapGen::Flood(d, grid, {{9, 1}}, false, false);
  EXPECT_GT(d[6 + 4 * 14], 0);

  MapGrid single = DrawCodes({"5555555", "5000335", "5003335", "5555555"});
  const MapGrid untouched = single;
  std::vector<MapRegion> one = MapGen::LabelRegions(single, labels);
  ASSERT_EQ(one.size(), 2u);
  MapGen::LinkRegions(single, labels, one);
  EXPECT_EQ(single.codes, untouched.codes);
}

TEST(MapRelief, RampsAndEntranceFlattening) {
  struct Ramp {
    float a, start, width, expected;
  };
  for (const Ramp& r : {Ramp{0, 28, 12, 0}, Ramp{28, 28, 12, 0}, Ramp{31, 28, 12, 0.1464466f}, Ramp{34, 28, 12, 0.5f},
                        Ramp{40, 28, 12, 1}, Ramp{90, 16, 8, 1}})
    EXPECT_NEAR(CosineRamp(r.a, r.start, r.width), r.expected, 1e-5f) << r.a;
  const Vec3 a{20, 20, 0}, b{100, 90, 0};
  EXPECT_FLOAT_EQ(EntranceProximity({20, 24, 0}, a, b), 1.0f);
  EXPECT_FLOAT_EQ(EntranceProximity({20, 27.5f, 0}, a, b), 0.5f);
  EXPECT_FLOAT_EQ(EntranceProximity({103, 90, 0}, a, b), 1.0f);
  EXPECT_FLOAT_EQ(EntranceProximity({20, 32, 0}, a, b), 0.0f);
}

TEST(MapRelief, HillsAndPitsAroundTheirCentre) {
  InitNoise();
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("relief"));
  LoadDebugOpts();
  ASSERT_TRUE(IsDebugOpt(DBG_NOISY));
  const Vec3 a{20, 30, 0}, b{100, 90, 0};
  GenCtx flat, pit, hill;
  pit.HeightFeature = 2;
  hill.HeightFeature = 1;
  // At a main entrance the ground is flattened to height 3.
  EXPECT_FLOAT_EQ(TerrainNoiseHeight(a, flat, a, b), 3.0f);
  pit.FeatureLocation = 1;
  EXPECT_FLOAT_EQ(TerrainNoiseHeight(a, pit, a, b), -4.0f);
  hill.FeatureLocation = 2;
  EXPECT_FLOAT_EQ(TerrainNoiseHeight(b, hill, a, b), 10.0f);

  // Between the entrances: the feature is added to the noise relief.
  pit.FeatureLocation = hill.FeatureLocation = 0;
  struct Case {
    Vec3 p;
    float pit, hill;
  };
  const Case cases[] = {
      {{60, 60, 0}, -7.0f, 7.0f},        // the centre
      {{60, 80, 0}, -5.0f, 5.9635254f},  // 20 from it
      {{60, 105, 0}, 0.0f, 0.381966f},   // 45 from it: past the pit, on the foot of the hill
  };
  for (const Case& c : cases) {
    const float base = TerrainNoiseHeight(c.p, flat, a, b);
    EXPECT_NEAR(TerrainNoiseHeight(c.p, pit, a, b) - base, c.pit, 1e-4f) << c.p.y;
    EXPECT_NEAR(TerrainNoiseHeight(c.p, hill, a, b) - base, c.hill, 1e-4f) << c.p.y;
  }
  EXPECT_GT(TerrainNoiseHeight({60, 60, 0}, flat, a, b), 1.0f);

  testsupport::WriteFile("mods/DebugOpts.txt", "NOISY 0\n");
  LoadDebugOpts();
  EXPECT_EQ(TerrainNoiseHeight({60, 60, 0}, hill, a, b), 0.0f);
  scratch.Remove();
  LoadDebugOpts();
}

}  // namespace

namespace {

// With no open ground at all the entrances start from the grid centre, and
// every pass still runs to the end inside the frame.
TEST(MapGenEntrances, AGridOfRockFallsBackToTheCentre) {
  InitNoise();
  MapGrid grid;
  MapGen::InitGrid(grid);
  GenCtx ctx;
  MapGen::Entrances entrances;
  MapGen::LinkAndPlace(grid, ctx, entrances);
  EXPECT_EQ(entrances.side[0][0], (MapPoint{64, 64}));
  EXPECT_EQ(entrances.side[1][0], (MapPoint{64, 64}));
  // Side B's marker wins the shared cell.
  EXPECT_EQ(grid.At(64, 64), 16);
  for (int32_t i = 0; i < 128; ++i) {
    EXPECT_EQ(grid.At(i, 0), 5);
    EXPECT_EQ(grid.At(0, i), 5);
    EXPECT_EQ(grid.At(i, 127), 5);
  }
  for (const auto& side : entrances.side)
    for (const MapPoint& p : side) EXPECT_TRUE(grid.Inside(p.x, p.y));
}

}  // namespace
