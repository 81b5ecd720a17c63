// The terrain build: rebuild rules by location, the open field, structure
// points, occupancy, names, and foliage reproducible per location.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "core/math/Random.h"
#include "platform/os/CRand.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/Foliage.h"
#include "terrain/view/MapMesh.h"
#include "terrain/view/RTerrain.h"
#include "terrainview/TerrainFixture.h"

namespace {

class TerrainBuildTest : public TerrainFixture {
 protected:
  void SetUp() override {
    TerrainFixture::SetUp();
    // Every preset draws plants; the desert one cacti.
    std::filesystem::create_directories("Rigs");
    for (const char* name : EnvPresets::Names()) {
      std::ofstream f(std::string("Rigs/") + name + ".csv");
      f << "ShouldRenderPlants,1\r\n";
      if (std::string(name) == "Desert") f << "DesertPlants,1\r\n";
    }
    EnvPresets::Load("Rigs/");
  }
  static std::vector<uint8_t> Cells(const RTerrain& t) {
    const auto* p = reinterpret_cast<const uint8_t*>(t.mCells.get());
    return std::vector<uint8_t>(p, p + size_t(t.mCount) * sizeof(GridCell));
  }
  static GenCtx Location(int index) {
    GenCtx ctx;
    ctx.Seed = index;
    ctx.Terrain = true;
    return ctx;
  }
};

TEST_F(TerrainBuildTest, SameLocationBuildsOnceAndComesBackIdentical) {
  RTerrain t;
  GenCtx a = Location(7);
  t.Setup(&a);
  ASSERT_EQ(t.mWidth, 128);
  const std::vector<uint8_t> first = Cells(t);
  const size_t plants = Foliage::Get().mPlants.size(), rocks = Foliage::Get().mRocks.size();
  t.Setup(&a);
  EXPECT_EQ(t.mGenerations, 1) << "a set-up for the built location is skipped";
  GenCtx b = Location(8);
  t.Setup(&b);
  t.Setup(&a);
  EXPECT_EQ(t.mGenerations, 3);
  EXPECT_TRUE(Cells(t) == first) << "the same cells, the boulders' turns too";
  EXPECT_EQ(Foliage::Get().mPlants.size(), plants);
  EXPECT_EQ(Foliage::Get().mRocks.size(), rocks);
  ASSERT_NE(t.Mesh(), nullptr);
  EXPECT_FALSE(t.Mesh()->mIndices.empty());
}

// A dropped or added random draw anywhere in the build changes these; the
// cell hash counts the open cells the rock set turns into obstacles.
TEST_F(TerrainBuildTest, LocationSevenIsPinned) {
  RTerrain t;
  GenCtx a = Location(7);
  t.Setup(&a);
  uint32_t hash = 2166136261u;
  for (int32_t i = 0; i < t.mCount; ++i) hash = (hash ^ t.mCells[i].Type) * 16777619u;
  ASSERT_NE(t.Mesh(), nullptr);
  const uint32_t pinned[] = {hash, uint32_t(t.Mesh()->mVertices.size()), uint32_t(Foliage::Get().mPlants.size()),
                             uint32_t(Foliage::Get().mRocks.size()), uint32_t(t.Site().structurePoints->size())};
  const uint32_t expected[] = {4278966249u, 12146u, 842u, 124u, 4u};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pinned[i], expected[i]) << i;
}

// The generated map reaches the terrain from memory: Map/Auto.BMP is only
// the developer's copy. With that path taken by a folder, so that the image
// cannot be written, the next location still gets its own cells, not those
// of the location built before.
TEST_F(TerrainBuildTest, AMapImageThatCannotBeWrittenLeavesNoStaleMapInUse) {
  std::filesystem::create_directories("Map");
  RTerrain t;
  GenCtx b = Location(8);
  t.Setup(&b);
  ASSERT_TRUE(std::filesystem::is_regular_file("Map/Auto.BMP"));
  const std::vector<uint8_t> eight = Cells(t);
  GenCtx a = Location(7);
  t.Setup(&a);
  ASSERT_TRUE(Cells(t) != eight);

  std::filesystem::remove("Map/Auto.BMP");
  std::filesystem::create_directories("Map/Auto.BMP");
  t.Setup(&b);
  EXPECT_EQ(t.mGenerations, 3);
  ASSERT_TRUE(std::filesystem::is_directory("Map/Auto.BMP")) << "the image was not written";
  EXPECT_TRUE(Cells(t) == eight) << "location 8's cells, whatever the image file holds";
}

TEST_F(TerrainBuildTest, OpenFieldThenThePreviousLocationRebuildsIt) {
  RTerrain t;
  GenCtx a = Location(7);
  t.Setup(&a);
  GenCtx field = Location(7);
  field.Terrain = false;
  t.Setup(&field);
  EXPECT_EQ(t.mLastBuilt, -1);
  // The open field's grid: a rock disc of radius 12 in void.
  int rock = 0;
  for (int32_t i = 0; i < t.mCount; ++i) rock += t.mCells[i].Type == kCellRockWall ? 1 : 0;
  EXPECT_EQ(rock, 441) << "the cells with (r - 64)^2 + (c - 64)^2 <= 144";
  t.Setup(&a);
  EXPECT_EQ(t.mGenerations, 3);
}

TEST_F(TerrainBuildTest, StructurePointsAreTheSameWhateverDrewFromTheSharedGenerator) {
  RTerrain t;
  GenCtx a = Location(12);
  t.Setup(&a);
  const std::vector<Vec3> first = *t.Site().structurePoints;
  ASSERT_FALSE(first.empty());
  ASSERT_LE(first.size(), 4u);
  for (int i = 0; i < 77; ++i) os::CRand();
  t.PickStructurePoints();
  const std::vector<Vec3>& again = *t.Site().structurePoints;
  ASSERT_EQ(again.size(), first.size());
  for (size_t k = 0; k < first.size(); ++k) {
    EXPECT_EQ(std::memcmp(&again[k], &first[k], sizeof(Vec3)), 0) << k;
    // Heights 6, 9, 13.5, 20.25 over the ground.
    const float lift[] = {6.0f, 9.0f, 13.5f, 20.25f};
    EXPECT_NEAR(again[k].z - t.HeightAt(again[k]), lift[k], 1e-4f);
  }
  // The first stands 6 from the enemy main point.
  const Vec3& e = *t.Site().enemyMain;
  EXPECT_NEAR(std::hypot(first[0].x - e.x, first[0].y - e.y), 6.0f, 1e-4f);
}

TEST_F(TerrainBuildTest, FoliageIsTheSamePerLocationAndStandsOnOpenGround) {
  RTerrain t;
  GenCtx a = Location(21);
  t.Setup(&a);
  const std::vector<FoliageItem> plants = Foliage::Get().mPlants;
  const std::vector<FoliageItem> rocks = Foliage::Get().mRocks;
  ASSERT_FALSE(plants.empty());
  ASSERT_FALSE(rocks.empty());
  // Planted on open ground, which beside a rock wall the rock set then
  // marks as an obstacle.
  for (const auto* list : {&plants, &rocks})
    for (const FoliageItem& it : *list) {
      const uint8_t type = t.TypeAt(int(it.position.x), int(it.position.y));
      ASSERT_TRUE(type == kCellOpen || type == kCellObstacle) << int(type);
    }
  RTerrain other;
  GenCtx b = Location(21);
  other.Setup(&b);
  ASSERT_EQ(Foliage::Get().mPlants.size(), plants.size());
  for (size_t i = 0; i < plants.size(); ++i) {
    EXPECT_EQ(std::memcmp(&Foliage::Get().mPlants[i].position, &plants[i].position, sizeof(Vec3)), 0);
    EXPECT_EQ(Foliage::Get().mPlants[i].model, plants[i].model);
  }
}

TEST_F(TerrainBuildTest, WithoutOpenGroundNothingIsPlanted) {
  CCubeMap g;
  FillGrid(g, std::vector<std::string>(16, "4444444444444444"));
  Foliage f;
  f.Plant(g, FoliageLook{});
  EXPECT_TRUE(f.mPlants.empty());
  EXPECT_TRUE(f.mRocks.empty());
}

TEST_F(TerrainBuildTest, LavaSkipsThreeOfFourPlantCandidates) {
  CCubeMap g;
  FillGrid(g, std::vector<std::string>(128, std::string(128, '0')));
  SetDebugOptions("ROCKS 0\n");
  Foliage plain, lava;
  SeedGameRand(5);
  plain.Plant(g, FoliageLook{false, true, false});
  SeedGameRand(5);
  lava.Plant(g, FoliageLook{false, true, true});
  EXPECT_TRUE(plain.mRocks.empty());
  ASSERT_GT(plain.mPlants.size(), 100u);
  const double share = double(lava.mPlants.size()) / double(plain.mPlants.size());
  EXPECT_GT(share, 0.15);
  EXPECT_LT(share, 0.35);
}

TEST_F(TerrainBuildTest, OccupantsNamesAndTheEnemyBase) {
  RTerrain t;
  t.Resize({128, 128});
  int32_t recorded = -1;
  t.MoveOccupant(recorded, 300, -5);
  EXPECT_EQ(recorded, 127 + 0 * 128) << "clamped to the nearest border cell";
  EXPECT_EQ(t.CellAt(127, 0).Occupants, 1);
  t.MoveOccupant(recorded, 3, 4);
  EXPECT_EQ(t.CellAt(127, 0).Occupants, 0);
  EXPECT_EQ(t.CellAt(3, 4).Occupants, 1);
  *t.Site().enemyMain = Vec3(2.7f, 100.5f, 0.0f);
  t.ReserveEnemyBase();
  int reserved = 0;
  for (int32_t i = 0; i < t.mCount; ++i) reserved += t.mCells[i].Occupants == 1 ? 1 : 0;
  // Columns 0..8 (from 2 - 6 clipped) by rows 94..106.
  EXPECT_EQ(reserved, 9 * 13 + (t.CellAt(3, 4).Occupants == 1 ? 1 : 0));
  t.ClearOccupants();
  EXPECT_EQ(t.CellAt(3, 4).Occupants, 0);
  EXPECT_EQ(MapCacheName(7, true), "Cache/Map/Loc007.mch");
  EXPECT_EQ(MapCacheName(7, false), "Cache/Map/FakeCity.mch");
  EXPECT_EQ(LocationMapName(42), "Map/Loc/Map042.BMP");
}

}  // namespace
