// The walkable-ground boundary round the cursor, the shore marks, the
// overlay colours and the cloud offset, at the worked values of their rules.

#include <gtest/gtest.h>

#include <cmath>

#include "terrain/view/RTerrain.h"
#include "terrain/view/TerrainOverlays.h"
#include "terrainview/TerrainFixture.h"

namespace {

using TerrainOverlaysTest = TerrainFixture;

std::vector<std::string> Open128() { return std::vector<std::string>(128, std::string(128, '0')); }

// Every vertex has both links: the outline is made of closed loops.
bool ClosedLoops(const Outline& o) {
  if (o.mVertices.empty()) return false;
  for (const OutlineVertex& v : o.mVertices)
    if (v.prev < 0 || v.next < 0) return false;
  return true;
}

// One closed loop through every vertex.
bool ClosedRing(const Outline& o) {
  if (o.mVertices.empty()) return false;
  for (const OutlineVertex& v : o.mVertices)
    if (v.prev < 0 || v.next < 0) return false;
  int steps = 0;
  int32_t at = 0;
  do {
    at = o.mVertices[size_t(at)].next;
    ++steps;
  } while (at != 0 && steps <= int(o.mVertices.size()));
  return at == 0 && steps == int(o.mVertices.size());
}

TEST_F(TerrainOverlaysTest, OffTheGridThereIsNoBoundary) {
  CCubeMap g;
  FillGrid(g, Open128());
  Outline a, b;
  EXPECT_FALSE(TraceBoundary(g, Vec3(-5.0f, 40.0f, 0.0f), a, b));
  EXPECT_TRUE(a.mVertices.empty() && b.mVertices.empty());
}

TEST_F(TerrainOverlaysTest, ALoneBoulderIsARingInBothOutlines) {
  CCubeMap g;
  std::vector<std::string> rows = Open128();
  rows[40][40] = '2';
  FillGrid(g, rows);
  g.ComputeClearance();
  Outline a, b;
  ASSERT_TRUE(TraceBoundary(g, Vec3(40.5f, 40.5f, 0.0f), a, b));
  EXPECT_TRUE(ClosedRing(a));
  // B rings the walkable cells beside the boulder, inside and out.
  EXPECT_TRUE(ClosedLoops(b));
  // The boulder's four edges make four vertices; subdivision doubles A.
  EXPECT_EQ(a.mVertices.size(), 8u);
  // Normals point into the walkable ground, away from the boulder.
  for (const OutlineVertex& v : a.mVertices) {
    const float ox = v.position.x - 40.5f, oy = v.position.y - 40.5f;
    EXPECT_GT(v.work.x * ox + v.work.y * oy, 0.0f);
  }
}

TEST_F(TerrainOverlaysTest, AStraightWallIsOneChainWhoseEndsStay) {
  CCubeMap g;
  std::vector<std::string> rows = Open128();
  for (int y = 0; y < 128; ++y)
    for (int x = 60; x < 128; ++x) rows[size_t(y)][size_t(x)] = '4';
  FillGrid(g, rows);
  Outline a, b;
  ASSERT_TRUE(TraceBoundary(g, Vec3(50.5f, 64.5f, 0.0f), a, b));
  int ends = 0;
  for (const OutlineVertex& v : a.mVertices) {
    if (v.prev < 0 || v.next < 0) ++ends;
    EXPECT_NEAR(v.position.x, 60.0f, 1e-4f) << "the wall face is straight";
    EXPECT_NEAR(v.work.x, -1.0f, 1e-4f) << "facing the walkable side";
  }
  EXPECT_EQ(ends, 2);
}

TEST_F(TerrainOverlaysTest, AlphaFadesWithDistance) {
  EXPECT_EQ(BoundaryAlphaA(12.0f), 128);
  EXPECT_EQ(BoundaryAlphaA(15.75f), 8);
  EXPECT_EQ(BoundaryAlphaA(16.0f), 0);
  EXPECT_EQ(BoundaryAlphaB(3.2f), 128);
  EXPECT_EQ(BoundaryAlphaB(15.75f), 2);
}

TEST_F(TerrainOverlaysTest, ShoreMarksNeedMoreThanTwoWetNeighbours) {
  CCubeMap g;
  FillGrid(g, {"00000", "01100", "01000", "00000", "00003"});
  const std::vector<ShoreShadow> s = ShoreShadows(g);
  // Cell (2, 2) has three water neighbours: (1, 1), (2, 1), (1, 2).
  ASSERT_EQ(s.size(), 1u);
  EXPECT_FLOAT_EQ(s[0].x, 2.5f);
  EXPECT_FLOAT_EQ(s[0].y, 2.5f);
  EXPECT_FLOAT_EQ(s[0].z, 1.85f);
  EXPECT_FLOAT_EQ(s[0].size, 11.0f);
}

TEST_F(TerrainOverlaysTest, ShoreMarksAreKeptForTheLocationTheyWereMadeFor) {
  RTerrain t;
  FillGrid(t, {"00000", "01100", "01000", "00000", "00003"});
  t.mLastBuilt = 4;
  ASSERT_EQ(t.ShoreShadowList().size(), 1u);
  t.CellAt(3, 1).Type = kCellWater;
  t.CellAt(3, 3).Type = kCellWater;  // (3, 2) now has three wet neighbours too
  EXPECT_EQ(t.ShoreShadowList().size(), 1u) << "the same location keeps its list";
  t.mLastBuilt = 5;
  EXPECT_GT(t.ShoreShadowList().size(), 1u) << "another location makes it again";
}

TEST_F(TerrainOverlaysTest, OverlayColoursAndTheCloudOffset) {
  const struct {
    float b;
    float r, g, bl;
  } cases[] = {{0, 0, 0, 1}, {1, 0.5f, 0, 0.5f}, {2, 1, 0, 0}, {5, 1, 0.75f, 0}, {8, 1, 1, 1}, {10, 1, 1, 2}};  // t is not capped past 8
  for (const auto& c : cases) {
    const Vec3 k = OverlayColour(c.b);
    EXPECT_NEAR(k.x, c.r, 1e-5f) << c.b;
    EXPECT_NEAR(k.y, c.g, 1e-5f) << c.b;
    EXPECT_NEAR(k.z, c.bl, 1e-5f) << c.b;
  }
  const Vec4 zero = CloudOffset(0.0);
  EXPECT_FLOAT_EQ(zero.x, 0.0f);
  EXPECT_FLOAT_EQ(zero.y, 0.0f);
  EXPECT_FLOAT_EQ(zero.z, 0.25f);
  EXPECT_FLOAT_EQ(CloudOffset(180.0).x, 0.5f);
  EXPECT_NEAR(CloudOffset(160.0).y, 2.0f, 1e-5f);
}

}  // namespace
