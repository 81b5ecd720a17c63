// An arena fought on a battle map: ground heights and cell types from its
// cells, order points reserving their cells, and the region query held to
// the map.

#include <gtest/gtest.h>

#include "battle/ActorBrain.h"
#include "battle/BattleFixture.h"

namespace {

using battletest::BattleTest;

// A 6 x 4 map with heights that grow along x and y and a few typed cells.
class ArenaMap : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    RArena* arena = RArena::Get();
    arena->mMap.Resize(GridSize{6, 4});
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) arena->mMap.CellAt(x, y).Elevation = 0.5f * x + 10.0f * y;
    arena->mMap.CellAt(2, 1).Type = 1;
    arena->mMap.CellAt(5, 3).Type = 2;
    arena->mTerrainFlag = 1;
  }
  void TearDown() override {
    RArena::Get()->mTerrainFlag = 0;
    RArena::Get()->mMap.Resize(GridSize{0, 0});
    BattleTest::TearDown();
  }
};

TEST_F(ArenaMap, HeightsAndTypesComeFromTheCells) {
  const RArena* arena = RArena::Get();
  EXPECT_FLOAT_EQ(arena->GroundHeightAt(Vec3(3.7f, 2.2f, 0)), 21.5f);
  EXPECT_EQ(arena->CellTypeAt(Vec3(2.5f, 1.9f, 0)), 1);
  EXPECT_EQ(arena->CellTypeAt(Vec3(5.99f, 3.0f, 0)), 2);
  EXPECT_EQ(arena->CellTypeAt(Vec3(1.0f, 1.0f, 0)), 0);
  EXPECT_EQ(arena->CellTypeAt(Vec3(6.0f, 1.0f, 0)), 4) << "off the map";
  EXPECT_EQ(arena->CellTypeAt(Vec3(1.0f, -1.5f, 0)), 4);
  EXPECT_EQ(arena->CellTypeAt(Vec3(1e30f, 1.0f, 0)), 4);
}

TEST_F(ArenaMap, AnOrderPointReservesItsCellAndReleasesTheLastOne) {
  RActor* u = Add(1, Vec3(1, 1, 0));
  CCubeMap& map = RArena::Get()->mMap;
  u->mBrain->SetOrderPoint(Vec3(4.5f, 2.5f, 99.0f));
  EXPECT_EQ(u->mBrain->mReservedCell, 2 * 6 + 4);
  EXPECT_EQ(map.CellAt(4, 2).Occupied, 1);
  EXPECT_FLOAT_EQ(u->mBrain->mOrderPoint.z, 22.0f) << "the ground under the point";
  u->mBrain->SetOrderPoint(Vec3(1.2f, 3.9f, 0.0f));
  EXPECT_EQ(map.CellAt(4, 2).Occupied, 0);
  EXPECT_EQ(map.CellAt(1, 3).Occupied, 1);
  u->mBrain->SetOrderPoint(Vec3(7.0f, 1.0f, 5.0f));
  EXPECT_EQ(u->mBrain->mReservedCell, -1);
  EXPECT_EQ(map.CellAt(1, 3).Occupied, 0);
  EXPECT_FLOAT_EQ(u->mBrain->mOrderPoint.z, 5.0f) << "off the map the point stays as given";
}

TEST_F(ArenaMap, TheRegionIsHeldToTheMap) {
  RActor* corner = Add(1, Vec3(0.0f, 0.0f, 0));
  Add(2, Vec3(5.5f, 3.5f, 0));  // beyond the last cell's corner
  RActor* edge = Add(2, Vec3(5.0f, 3.0f, 0));
  Field().RegionBegin(4, 2, 1);  // 2..6 by 0..4, held to 2..5 by 0..3
  EXPECT_EQ(Field().RegionNext(), edge);
  EXPECT_EQ(Field().RegionNext(), nullptr);
  Field().RegionBegin(-10, -10, 2);  // both bounds pulled onto cell 0
  EXPECT_EQ(Field().RegionNext(), corner);
  EXPECT_EQ(Field().RegionNext(), nullptr);
}

}  // namespace
