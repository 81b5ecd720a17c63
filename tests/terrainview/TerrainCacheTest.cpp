// The terrain cache: a round trip into a fresh terrain, the open field's
// short file, and the refusals (stale stamp, other size, cell size, counts,
// cell values, a cut file) after which the build generates the map again.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/files/SArc.h"
#include "terrain/view/Foliage.h"
#include "terrain/view/LandTexture.h"
#include "terrain/view/MapMesh.h"
#include "terrain/view/RTerrain.h"
#include "terrainview/TerrainFixture.h"

namespace {

// Builds terrains for fixed locations, saves them to cache files in the scratch folder and reads
// those files back whole, damaged or under the wrong flag. Setup fills an RTerrain, SaveCache
// writes it, and LoadCache or Serialise reads the bytes into another instance for comparison.
// Foliage is one shared object outside the terrains, so its counts are taken before a later build
// or load changes them. The damage test pokes bytes at offsets summed from the file's layout, so a
// change of format must change those sums too.
class TerrainCacheTest : public TerrainFixture {
 protected:
  static std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
  }
  static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  }
  static GenCtx Location(int index, bool terrain = true) {
    GenCtx ctx;
    ctx.Seed = index;
    ctx.Terrain = terrain;
    return ctx;
  }
  static bool SameCells(const RTerrain& a, const RTerrain& b) {
    // The counts are compared first so that memcmp cannot run past the shorter grid. Cells compare
    // as raw bytes, 104 each, the cell size the cache also records.
    return a.mCount == b.mCount && std::memcmp(a.mCells.get(), b.mCells.get(), size_t(a.mCount) * 104) == 0;
  }
};

TEST_F(TerrainCacheTest, RoundTripIntoAFreshTerrain) {
  RTerrain made;
  GenCtx ctx = Location(7);
  made.Setup(&ctx);
  const size_t plants = Foliage::Get().mPlants.size(), rocks = Foliage::Get().mRocks.size();
  const std::vector<uint8_t> texels = made.Land().mTexels;
  ASSERT_TRUE(made.SaveCache("Cache/Map/Loc007.mch"));
  EXPECT_TRUE(std::filesystem::exists("Cache/Map/Loc007Col.BMP"));
  EXPECT_TRUE(std::filesystem::exists("Cache/Map/Loc007Col_A.BMP"));
  // Emptied so that the plant and rock counts checked after the load can only come from the file,
  // not from the build above.
  Foliage::Get().Clear();

  RTerrain loaded;
  ASSERT_TRUE(loaded.LoadCache("Cache/Map/Loc007.mch"));
  EXPECT_TRUE(SameCells(made, loaded));
  EXPECT_EQ(Foliage::Get().mPlants.size(), plants);
  EXPECT_EQ(Foliage::Get().mRocks.size(), rocks);
  EXPECT_EQ(std::memcmp(made.Site().enemyMain, loaded.Site().enemyMain, sizeof(Vec3)), 0);
  EXPECT_EQ(made.Site().playerSpawns->size(), loaded.Site().playerSpawns->size());
  EXPECT_EQ(made.Site().structurePoints->size(), loaded.Site().structurePoints->size());
  ASSERT_NE(loaded.Mesh(), nullptr);
  EXPECT_EQ(loaded.Mesh()->mIndices, made.Mesh()->mIndices);
  EXPECT_TRUE(loaded.Land().mTexels == texels) << "the land texture comes back texel for texel";
}

TEST_F(TerrainCacheTest, OpenFieldFileHoldsOnlyThePointsAndPreparesTheField) {
  RTerrain t;
  GenCtx field = Location(3, false);
  t.Setup(&field);
  ASSERT_TRUE(t.SaveCache("Cache/Map/FakeCity.mch"));
  // Stamp, flag, three empty-or-short lists and two points.
  const std::vector<uint8_t> bytes = Read("Cache/Map/FakeCity.mch");
  // Three 4-byte counts, then 12 bytes per point. With one point in each list this is 12 + 36 =
  // 48, and the whole file 4 + 1 + 48 + 24 = 77 bytes, with no room for a mesh or cells.
  const size_t lists = 3 * 4 + 12 * (t.Site().playerSpawns->size() + t.Site().enemySpawns->size() +
                                     t.Site().structurePoints->size());
  EXPECT_EQ(bytes.size(), 4u + 1u + lists + 24u);
  // A battle map's terrain never reads the open field's file as its own.
  {
    // The expected flag is set before Serialise, which refuses a file whose own flag differs.
    RTerrain battle;
    *battle.Site().terrainFlag = 1;
    std::vector<uint8_t> copy = bytes;
    SArc in(true, copy.data(), copy.size());
    battle.Serialise(in);
    EXPECT_TRUE(in.Failed());
  }
  // A cache hit prepares the open field as a build does.
  SetDebugOptions("CACHE_LOC 1\n");
  RTerrain hit;
  GenCtx again = Location(3, false);
  hit.Setup(&again);
  // No generation ran, and the file holds no cells, so Setup has to lay out the rock disc and the
  // void itself after reading the points.
  EXPECT_EQ(hit.mGenerations, 0) << "read from the cache";
  ASSERT_EQ(hit.mWidth, 128);
  EXPECT_EQ(hit.CellAt(64, 64).Type, kCellRockWall);
  EXPECT_EQ(hit.CellAt(0, 0).Type, kCellVoid);
}

TEST_F(TerrainCacheTest, DamagedCachesAreRefusedAndTheMapIsGeneratedAgain) {
  RTerrain made;
  GenCtx ctx = Location(7);
  made.Setup(&ctx);
  ASSERT_TRUE(made.SaveCache("Cache/Map/Loc007.mch"));
  const std::vector<uint8_t> good = Read("Cache/Map/Loc007.mch");
  const size_t points = 4 + 1 + 4 + 12 * made.Site().playerSpawns->size() + 4 + 12 * made.Site().enemySpawns->size() +
                        24 + 4 + 12 * made.Site().structurePoints->size();
  const size_t mesh = 52 + made.Mesh()->mVertices.size() * 60 + made.Mesh()->mIndices.size() * 4;
  const size_t grid = points + mesh;  // width, height, cell size, then the cells
  // The foliage follows the cells: the plants' count and items, the rocks'
  // count and items, each item a position, an angle and a model.
  const size_t plantsAt = grid + 12 + 128 * 128 * 104;
  // Skips the plants' count, and the rocks' count too when there are no plants, to land on the
  // first byte of an item. The angle is then 12 bytes in and the model 16.
  const size_t firstItem = Foliage::Get().mPlants.empty() ? plantsAt + 8 : plantsAt + 4;
  ASSERT_FALSE(Foliage::Get().mPlants.empty() && Foliage::Get().mRocks.empty());
  // Each entry overwrites four bytes, low byte first, so a one-byte field needs a shift: 200 << 16
  // writes 0, 0, 200, 0 and puts 200 in the cell's third byte. The gradients 1e30 and -2 are
  // finite, so refusing them takes a range check, not just a test for NaN.
  struct Damage {
    const char* what;
    size_t offset;  // SIZE_MAX: cut the file instead
    int32_t value;
  } damages[] = {
      {"a stale format stamp", 0, 0x3148434D},
      {"a grid of 64 x 128", grid, 64},
      {"cell size 103", grid + 8, 103},
      {"vertex count over the cap", points + 36, MapMesh::kMaxVertices + 1},
      {"an index past the vertices", points + 52 + made.Mesh()->mVertices.size() * 60, 1 << 30},
      {"cell type 9", grid + 12, 9},
      {"a prop model slot past the table", grid + 12 + 104 * 5, 200 << 16},
      // The cell's wall direction at byte 36, its clearance gradient at 52.
      {"a wall direction that is not a number", grid + 12 + 104 * 9 + 36, 0x7FC00000},
      {"a clearance gradient of 1e30", grid + 12 + 104 * 300 + 52 + 4, 0x7149F2CA},
      {"a clearance gradient of -2", grid + 12 + 104 * 300 + 52, int32_t(0xC0000000u)},
      {"a spawn list of a million points", 5, 1000000},
      {"mesh bounds that are not a number", points, 0x7FC00000},
      {"a vertex normal that is not a number", points + 52 + 24, 0x7FC00000},
      {"a cell's mesh point that is not a number", grid + 12 + 104 * 7 + 64 + 4, 0x7FC00000},
      {"a player spawn point that is not a number", 5 + 4 + 4, 0x7FC00000},
      {"a foliage model past every model", firstItem + 16, 9999},
      {"a foliage item turned by no number", firstItem + 12, 0x7FC00000},
      {"a file cut short", SIZE_MAX, 0},
  };
  for (const Damage& d : damages) {
    std::vector<uint8_t> bad = good;
    if (d.offset == SIZE_MAX) bad.resize(bad.size() - 7);
    else std::memcpy(&bad[d.offset], &d.value, 4);
    Write("Cache/Map/Loc007.mch", bad);
    RTerrain t;
    EXPECT_FALSE(t.LoadCache("Cache/Map/Loc007.mch")) << d.what;
  }
  // With the cache on, the damaged file gives way to a fresh generation.
  SetDebugOptions("CACHE_LOC 1\n");
  // The cut file, last in the table, is still on disk here. The closing comparison also needs
  // generation and saving to give the same bytes on every run.
  RTerrain rebuilt;
  GenCtx again = Location(7);
  rebuilt.Setup(&again);
  EXPECT_EQ(rebuilt.mGenerations, 1);
  EXPECT_TRUE(SameCells(made, rebuilt));
  EXPECT_EQ(Read("Cache/Map/Loc007.mch"), good) << "and the cache is written anew";
}

TEST_F(TerrainCacheTest, TheFuzzSeedsAreWholeCaches) {
  const std::string seeds = std::string(ORMHOLD_SOURCE_DIR) + "/fuzz/seeds/terrain_cache/";
  for (const char* name : {"open_field.bin", "battle_map.bin"}) {
    std::vector<uint8_t> bytes = Read(seeds + name);
    // Read gives an empty vector for a file it cannot open, so this stops the test before
    // bytes[4], the flag after the stamp, is indexed.
    ASSERT_GT(bytes.size(), 5u) << name;
    RTerrain t;
    *t.Site().terrainFlag = bytes[4];
    SArc in(true, bytes.data(), bytes.size());
    t.Serialise(in);
    EXPECT_FALSE(in.Failed()) << name;
    EXPECT_EQ(in.Cursor(), bytes.size()) << name;
  }
  // The battle map is read last, so these are the counts that stand after its load.
  EXPECT_EQ(Foliage::Get().mPlants.size(), 1u);
  EXPECT_EQ(Foliage::Get().mRocks.size(), 1u);
}

}  // namespace
