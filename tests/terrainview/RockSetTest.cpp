// The rock set on a small hand-made grid: which cells get rocks, their
// models, sinks and scales from the cell hash, the obstacle marking, and
// the cache's records with their refusals.

#include "terrain/view/RockSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/files/SArc.h"
#include "terrain/CCubeMap.h"
#include "terrain/GridCell.h"

namespace {

// A 6 x 6 flat grid at height 0: a rock wall column at x = 3 (rows 1..4),
// water at (1, 3), open elsewhere; row 0 and the borders open.
void Fixture(CCubeMap& map) {
  map.Resize(GridSize{6, 6});
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      GridCell& c = map.CellAt(x, y);
      c.Type = kCellOpen;
      c.Elevation = 0.0f;
    }
  for (int32_t y = 1; y <= 4; ++y) map.CellAt(3, y).Type = kCellRockWall;
  map.CellAt(1, 3).Type = kCellWater;
}

const RockRecord* At(const std::vector<RockRecord>& rocks, float x, float y) {
  for (const RockRecord& r : rocks)
    if (r.position.x == x && r.position.y == y) return &r;
  return nullptr;
}

TEST(RockSetTest, WallCellsFromRowTwoGetRocksByTheirHashAndOpenShoreCellsSmallOnes) {
  CCubeMap map;
  Fixture(map);
  RockSet set;
  set.Build(map, 0);
  const std::vector<RockRecord>& rocks = set.Records();
  // Row 1 is above the scan's first row: the wall there gets no rock.
  EXPECT_EQ(At(rocks, 3.5f, 1.5f), nullptr);
  // Wall (3, 2): w = 152.213 x 3 + 445.7 x 2 = 1348.039; d = fmod(w, 10) x
  // 0.03 + 0.25 = 0.49117; s = fmod(w, 2) x 0.3 + 0.7 = 0.7117.
  const RockRecord* r = At(rocks, 3.5f, 2.5f);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->model, 71);
  EXPECT_NEAR(r->angle, 1348.039f, 1e-2f);
  EXPECT_NEAR(r->scale.x, 0.7117f, 1e-3f);
  EXPECT_NEAR(r->scale.z, 0.7117f, 1e-3f);
  EXPECT_NEAR(r->position.z, -2.0f - 0.49117f, 1e-3f);
  EXPECT_EQ(r->bySea, 0);
  // The open cells beside the water: (1, 2), (0, 3) is on the border, (2, 3), (1, 4).
  // (2, 3): w = 304.426 + 1337.1 = 1641.526, model 71, sink 0, 2.5 down.
  const RockRecord* shore = At(rocks, 2.5f, 3.5f);
  ASSERT_NE(shore, nullptr);
  EXPECT_EQ(shore->model, 71);
  EXPECT_NEAR(shore->position.z, -2.5f, 1e-5f);
  EXPECT_EQ(shore->scale.x, 1.0f);
  EXPECT_NE(At(rocks, 1.5f, 2.5f), nullptr);
  EXPECT_NE(At(rocks, 1.5f, 4.5f), nullptr);
  EXPECT_EQ(At(rocks, 0.5f, 3.5f), nullptr);
  // Open cells beside the wall became obstacles; Cover is scratch, left 0.
  EXPECT_EQ(map.CellAt(2, 2).Type, kCellObstacle);
  EXPECT_EQ(map.CellAt(4, 4).Type, kCellObstacle);
  EXPECT_EQ(map.CellAt(5, 5).Type, kCellOpen);  // the border is not scanned
  EXPECT_EQ(map.CellAt(1, 1).Type, kCellOpen);
  for (int32_t i = 0; i < map.mCount; ++i) EXPECT_EQ(map.mCells[i].Cover, 0);
}

TEST(RockSetTest, CragMapsPickTheirModelFromTheHashAndSinkShoreRocksLess) {
  CCubeMap map;
  Fixture(map);
  RockSet set;
  set.Build(map, 1);
  // Wall (3, 2): int(1348.039 x 7) = 9436, mod 6 = 4: model 72, not near water.
  const RockRecord* r = At(set.Records(), 3.5f, 2.5f);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->model, 72);
  // Wall (3, 4): w = 456.639 + 1782.8 = 2239.439, int(x 7) = 15676, mod 6 = 4: 72.
  // Wall (3, 3): w = 456.639 + 1337.1 = 1793.739, int(x 7) = 12556, mod 6 = 4: 72.
  EXPECT_EQ(At(set.Records(), 3.5f, 3.5f)->model, 72);
  // The shore cell: model 74, sink -0.75, so 1.75 down.
  const RockRecord* shore = At(set.Records(), 2.5f, 3.5f);
  ASSERT_NE(shore, nullptr);
  EXPECT_EQ(shore->model, 74);
  EXPECT_NEAR(shore->position.z, -1.75f, 1e-5f);
  // The same cells always give the same rocks.
  CCubeMap again;
  Fixture(again);
  RockSet second;
  second.Build(again, 1);
  ASSERT_EQ(second.Records().size(), set.Records().size());
  for (size_t i = 0; i < set.Records().size(); ++i) EXPECT_EQ(second.Records()[i].angle, set.Records()[i].angle);
}

TEST(RockSetTest, TheCacheRoundTripsTheRecordsAndRefusesBadOnes) {
  CCubeMap map;
  Fixture(map);
  RockSet set;
  set.Build(map, 0);
  std::vector<uint8_t> bytes(4096);
  {
    SArc out(false, bytes.data(), bytes.size());
    set.Serialise(out);
    ASSERT_FALSE(out.Failed());
    bytes.resize(bytes.size() - out.Remaining());
  }
  ASSERT_EQ(bytes.size(), 4 + 33 * set.Records().size());
  RockSet back;
  {
    SArc in(true, bytes.data(), bytes.size());
    back.Serialise(in);
    ASSERT_FALSE(in.Failed());
  }
  ASSERT_EQ(back.Records().size(), set.Records().size());
  EXPECT_EQ(back.Records()[0].model, set.Records()[0].model);
  EXPECT_EQ(back.Records()[0].position.z, set.Records()[0].position.z);
  EXPECT_FALSE(back.Batched());
  // A model slot outside the table, and a non-finite height, are refused.
  for (size_t offset : {size_t(4), size_t(4 + 12)}) {
    std::vector<uint8_t> bad = bytes;
    const float nan = NAN;
    if (offset == 4) {
      const int32_t slot = 5000;
      std::memcpy(&bad[offset], &slot, 4);
    } else {
      std::memcpy(&bad[offset], &nan, 4);
    }
    SArc in(true, bad.data(), bad.size());
    RockSet refused;
    refused.Serialise(in);
    EXPECT_TRUE(in.Failed()) << offset;
    EXPECT_TRUE(refused.Records().empty());
  }
}

TEST(RockSetTest, FoamIsHalfTheWaterColourWithItsAlphaMaskedByBB) {
  const float water[4] = {0.2f, 0.4f, 0.6f, 1.0f};
  EXPECT_EQ(RockSet::FoamColour(water), 0x801A334Du);
  const float bright[4] = {2.0f, 0.0f, 1.0f, 2.0f};
  EXPECT_EQ(RockSet::FoamColour(bright), 0xBBFF0080u);
  // Only the rocks by the sea make foam, at the rock's height as its size.
  CCubeMap map;
  Fixture(map);
  map.CellAt(4, 2).Type = kCellVoid;
  RockSet set;
  set.Build(map, 0);
  RockLook look;
  const std::vector<RockSet::Foam> foam = set.FoamSpots(look);
  // The sea at (4, 2) is beside the wall (3, 2) and above-right of (3, 3).
  ASSERT_EQ(foam.size(), 2u);
  EXPECT_FLOAT_EQ(foam[0].position.x, 3.5f);
  EXPECT_FLOAT_EQ(foam[0].position.y, 2.5f);
  EXPECT_NEAR(foam[0].size, 0.7117f, 1e-3f);
  EXPECT_FLOAT_EQ(foam[1].position.y, 3.5f);
  EXPECT_NEAR(foam[1].size, 1.2217f, 1e-3f);
}

}  // namespace
