// The map mesh on fixture grids: counts of a plain floor, a rock block with
// its cliff walls, the rim ring, normals, cell heights and the draws the
// build takes from the gameplay stream.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/math/Random.h"
#include "core/files/SArc.h"
#include "terrain/view/MapMesh.h"
#include "terrainview/TerrainFixture.h"

namespace {

using MapMeshTest = TerrainFixture;

const std::vector<std::string> kOpen8(8, "00000000");
const std::vector<std::string> kRockBlock = {"00000000", "00000000", "00000000", "00044000",
                                             "00044000", "00000000", "00000000", "00000000"};

TEST_F(MapMeshTest, OpenGroundIsOneFloorOfLevelTwoQuads) {
  CCubeMap g;
  FillGrid(g, kOpen8);
  MapMesh mesh;
  Map2Mesh(mesh, g, MeshRelief{});
  EXPECT_TRUE(mesh.mRock.empty());
  EXPECT_TRUE(mesh.mWater.empty());
  EXPECT_TRUE(mesh.mVoid.empty());
  // 7 x 7 floor quads over the 8 x 8 corners, each corner once.
  EXPECT_EQ(mesh.mVertices.size(), 64u);
  EXPECT_EQ(mesh.mIndices.size(), 7u * 7u * 6u);
  for (const D3D_SIMP_VERT& v : mesh.mVertices) {
    // Level 2 is 0.25 under the corner, jittered by -0.2 .. 0.1 and raised
    // 10 again on the rim ring.
    EXPECT_GE(v.pos.z, -0.45f - 1e-4f);
    EXPECT_LE(v.pos.z, -0.15f + 1e-4f);
    EXPECT_GT(v.normal.z, 0.8f) << "a floor faces up";
  }
}

TEST_F(MapMeshTest, RimRingIsMarkedInAlphaAndInteriorIsNot) {
  CCubeMap g;
  FillGrid(g, kOpen8);
  MapMesh mesh;
  Map2Mesh(mesh, g, MeshRelief{});
  int rim = 0, inner = 0;
  for (const D3D_SIMP_VERT& v : mesh.mVertices) (v.colour >> 24) == 0xFF ? ++rim : ++inner;
  // 28 corners on the outer ring, 36 inside.
  EXPECT_EQ(rim, 28);
  EXPECT_EQ(inner, 36);
}

TEST_F(MapMeshTest, RockBlockGetsOneOutlineAndTwoBandCliffs) {
  CCubeMap g;
  FillGrid(g, kRockBlock);
  MapMesh mesh;
  Map2Mesh(mesh, g, MeshRelief{});
  ASSERT_EQ(mesh.mRock.size(), 1u);
  EXPECT_EQ(mesh.mRock[0].points.size(), 8u) << "the corners round a 2 x 2 block";
  // 49 floors, and 8 open-facing sides of two quads each.
  EXPECT_EQ(mesh.mIndices.size(), (49u + 16u) * 6u);
  // Level 2 at the 63 corners open cells touch, level 4 at the 9 rock
  // corners, level 3 on the 8 outline corners.
  EXPECT_EQ(mesh.mVertices.size(), 63u + 9u + 8u);
  bool sideways = false;
  for (const D3D_SIMP_VERT& v : mesh.mVertices) sideways = sideways || std::fabs(v.normal.z) < 0.7f;
  EXPECT_TRUE(sideways) << "the cliff walls have sideways normals";
}

TEST_F(MapMeshTest, CellsRecordTheirGroundHeightByType) {
  CCubeMap g;
  FillGrid(g, {"00000000", "01234000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"});
  MapMesh mesh;
  Map2Mesh(mesh, g, MeshRelief{});
  EXPECT_FLOAT_EQ(g.CellAt(0, 1).Elevation, 0.0f);
  EXPECT_FLOAT_EQ(g.CellAt(1, 1).Elevation, -1.0f) << "water";
  EXPECT_FLOAT_EQ(g.CellAt(2, 1).Elevation, 1.0f) << "obstacle";
  EXPECT_FLOAT_EQ(g.CellAt(3, 1).Elevation, 0.0f) << "void";
  EXPECT_FLOAT_EQ(g.CellAt(4, 1).Elevation, 2.0f) << "rock";
}

TEST_F(MapMeshTest, TakesEightDrawsPerOutlinePointAndTwoPerVertex) {
  CCubeMap g;
  FillGrid(g, kRockBlock);
  SeedGameRand(1234);
  MTRand expected = gGameRand;
  MapMesh mesh;
  Map2Mesh(mesh, g, MeshRelief{});
  // Each outline point draws a float and a 3-vector twice.
  const size_t draws = 8u * 8u + 2u * mesh.mVertices.size();
  for (size_t i = 0; i < draws; ++i) expected.NextU32();
  EXPECT_EQ(gGameRand.NextU32(), expected.NextU32());
}

TEST_F(MapMeshTest, BlockRoundTripsAndDamagedBlocksAreRefused) {
  CCubeMap g;
  FillGrid(g, kRockBlock);
  MapMesh mesh;
  Map2Mesh(mesh, g, MeshRelief{});
  std::vector<uint8_t> bytes(1 << 20);
  SArc save(false, bytes.data(), bytes.size());
  mesh.Serialise(save);
  ASSERT_FALSE(save.Failed());
  const size_t size = save.Cursor();
  EXPECT_EQ(size, 36u + 16u + mesh.mVertices.size() * 60u + mesh.mIndices.size() * 4u);
  {
    MapMesh loaded;
    SArc load(true, bytes.data(), size);
    loaded.Serialise(load);
    ASSERT_FALSE(load.Failed());
    EXPECT_EQ(loaded.mVertices.size(), mesh.mVertices.size());
    EXPECT_EQ(loaded.mIndices, mesh.mIndices);
    EXPECT_TRUE(loaded.mRock.empty()) << "outlines are not stored";
  }
  struct Damage {
    const char* what;
    size_t offset;
    int32_t value;
  } damages[] = {
      {"vertex count over the cap", 36, MapMesh::kMaxVertices + 1},
      {"negative index count", 44, -3},
      {"primitives disagree", 40, 1},
      {"index past the last vertex", 52 + mesh.mVertices.size() * 60u, int32_t(mesh.mVertices.size())},
  };
  for (const Damage& d : damages) {
    std::vector<uint8_t> bad(bytes.begin(), bytes.begin() + long(size));
    std::memcpy(&bad[d.offset], &d.value, 4);
    MapMesh loaded;
    SArc load(true, bad.data(), bad.size());
    loaded.Serialise(load);
    EXPECT_TRUE(load.Failed()) << d.what;
    EXPECT_TRUE(loaded.mVertices.empty() && loaded.mIndices.empty()) << d.what;
  }
}

}  // namespace
