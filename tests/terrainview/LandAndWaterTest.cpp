// Land texturing at worked values (the mix of the three sets, darkening,
// wall feet, the refusal of pictures of another size), the generator's
// patch packing, and the water lattice on fixture lakes.

#include <gtest/gtest.h>

#include <cmath>

#include "imaging/BmpFile.h"
#include "terrain/view/LandPatches.h"
#include "terrain/view/LandTexture.h"
#include "terrain/view/MapMesh.h"
#include "terrain/view/Water.h"
#include "terrainview/TerrainFixture.h"

namespace {

using LandTest = TerrainFixture;
using WaterTest = TerrainFixture;

LandInputs Flat(uint8_t a, uint8_t b) {
  LandInputs in;
  in.patches[0].Fill(100, 110, 120);
  in.patches[1].Fill(50, 60, 70);
  in.patches[2].Fill(200, 210, 220);
  in.noise.Fill(a, b, 0);
  return in;
}

TEST_F(LandTest, TexelMixesTheSetsAtWorkedValues) {
  CCubeMap g;
  FillGrid(g, {"44000", "44000", "00000", "00000"});
  for (int32_t i = 0; i < g.mCount; ++i) {
    g.mCells[i].Clearance = 6;
    g.mCells[i].HighClearance = 8;  // d = 6 / 6 + 8 / 8 = 2
  }
  // Over rock on all four samples: set 2 alone, 255 / 256 of it.
  auto rock = LandTexture::Texel(g, Flat(128, 255), 2, 2);
  EXPECT_EQ(rock[0], 199);  // (255 x 200) >> 8
  EXPECT_EQ(rock[2], 219);
  // Open ground, second noise at 1: H = 1, set 0 with weight 254.
  auto far = LandTexture::Texel(g, Flat(128, 255), 24, 24);
  EXPECT_EQ(far[0], 99);   // (254 x 100) >> 8
  EXPECT_EQ(far[1], 109);  // (254 x 110) >> 8
  // Second noise at 0: H = 0.0098, k = 2: weights 1 and 252.
  auto near = LandTexture::Texel(g, Flat(128, 0), 24, 24);
  EXPECT_EQ(near[0], 49);  // (100 + 252 x 50) >> 8
  EXPECT_EQ(near[2], 69);  // (120 + 252 x 70) >> 8
}

TEST_F(LandTest, DarkeningClearsTheCentreAndLeavesTheRadius) {
  LandTexture land;
  land.mTexels.assign(size_t(1024) * 1024 * 4, 255);
  land.Darken(Vec3(10.0f, 20.0f, 0.0f), 1.0f, 16);
  auto alpha = [&](int x, int y) { return land.mTexels[(size_t(y) * 1024 + size_t(x)) * 4 + 3]; };
  EXPECT_EQ(alpha(80, 160), 0);
  EXPECT_EQ(alpha(96, 160), 255) << "distance r is untouched";
  EXPECT_EQ(alpha(88, 160), 127) << "half way: 255 x 0.5";
  land.Darken(Vec3(10.0f, 20.0f, 0.0f), 0.5f, 16);
  EXPECT_EQ(alpha(88, 160), 95) << "darkenings multiply: 127 x 0.75";
}

TEST_F(LandTest, WallFeetAreShadedAtTheCellCorner) {
  CCubeMap g;
  // A wall cell at (3, 3) and one in grid row 1 at (6, 1).
  FillGrid(g, {"00000000", "00000040", "00000000", "00040000", "00000000", "00000000", "00000000", "00000000"});
  LandTexture land;
  land.mTexels.assign(size_t(1024) * 1024 * 4, 255);
  land.ShadeEdges(g);
  auto alpha = [&](int x, int y) { return land.mTexels[(size_t(y) * 1024 + size_t(x)) * 4 + 3]; };
  EXPECT_EQ(alpha(24, 24), 142) << "the corner point (3, 3): 255 x (1 - 0.44)";
  EXPECT_EQ(alpha(48, 8), 255) << "row 1 is never a centre";
  EXPECT_EQ(alpha(24, 48), 255) << "24 texels away";
}

TEST_F(LandTest, PicturesOfAnotherSizeAreRefused) {
  BmpFile small;
  small.Allocate(512, 512);
  std::fill(small.mPixels, small.mPixels + 512 * 512 * 3, 7);
  ASSERT_TRUE(small.Save("Small.BMP"));
  LandPicture p;
  EXPECT_FALSE(p.Load("Small.BMP"));
  EXPECT_FALSE(p.Loaded());
  BmpFile right;
  right.Allocate(1024, 1024);
  std::fill(right.mPixels, right.mPixels + 1024 * 1024 * 3, 9);
  ASSERT_TRUE(right.Save("Right.BMP"));
  EXPECT_TRUE(p.Load("Right.BMP"));
  EXPECT_EQ(p.At(1023, 1023)[2], 9);
}

TEST_F(LandTest, PatchPixelsPackTheTintsBlueFirst) {
  const Vec3 t(0.2f, 0.4f, 0.6f);
  const auto p = landpatch::PatchPixel(17, 300, t, t, t);
  EXPECT_EQ(p[0], 153);  // blue 0.6 x 255
  EXPECT_EQ(p[1], 102);
  EXPECT_EQ(p[2], 51);
  const auto n = landpatch::NoisePixel(5, 6);
  EXPECT_EQ(n[2], 0);
  EXPECT_LE(n[0], 128) << "the first field is (d - 0.5) x 255, d at most 1";
}

TEST_F(WaterTest, LakeLatticeCountsAndShoreDepth) {
  CCubeMap g;
  std::vector<std::string> rows(128, std::string(128, '0'));
  for (int y = 20; y <= 28; ++y)
    for (int x = 20; x <= 28; ++x) rows[size_t(y)][size_t(x)] = '1';
  rows[80][80] = '1';
  FillGrid(g, rows);
  CWater& w = CWater::Get();
  w.GenMesh(g, MeshRelief{});
  // Lake 1: wet points 19..29, vertices at 19..30 (12 x 12), quads 11 x 11;
  // the lone cell: wet 79..81, vertices 79..82 (4 x 4), quads 3 x 3.
  EXPECT_EQ(w.mVertices.size(), 144u + 16u);
  EXPECT_EQ(w.mIndices.size(), (121u + 9u) * 6u);
  EXPECT_EQ(w.mBodies, 2);
  float deepest = 0.0f, shallowest = 1.0f;
  for (const D3D_SIMP_VERT& v : w.mVertices) {
    deepest = std::max(deepest, v.normal.z);
    shallowest = std::min(shallowest, v.normal.z);
    EXPECT_FLOAT_EQ(v.pos.z, -0.3f);
  }
  EXPECT_FLOAT_EQ(shallowest, 0.2f);
  // The middle point (24, 24) is four steps from the shore: 0.2 + 0.7 x 3 / 5.
  EXPECT_NEAR(deepest, 0.62f, 1e-5f);
}

TEST_F(WaterTest, NoWaterNoMeshAndOtherSizesGetNone) {
  CCubeMap g;
  FillGrid(g, std::vector<std::string>(128, std::string(128, '0')));
  CWater::Get().GenMesh(g, MeshRelief{});
  EXPECT_FALSE(CWater::Get().HasMesh());
  FillGrid(g, std::vector<std::string>(16, std::string(16, '1')));
  CWater::Get().GenMesh(g, MeshRelief{});
  EXPECT_FALSE(CWater::Get().HasMesh());
}

}  // namespace
