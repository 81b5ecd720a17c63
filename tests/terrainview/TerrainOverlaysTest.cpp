// The walkable-ground boundary round the cursor, the shore marks and their
// decals, the overlay colours and numbers, the foam and the cloud offset, at
// the worked values of their rules.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/queue/FXQueue.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/RTerrain.h"
#include "terrain/view/RockSet.h"
#include "terrain/view/TerrainOverlays.h"
#include "terrainview/TerrainFixture.h"

namespace {

using TerrainOverlaysTest = TerrainFixture;

// Checks the terrain overlays on small text grids and on 128 x 128 ones, first as plain data and
// then as drawn vertices. TraceBoundary fills two outlines of linked vertices, which the loop
// helpers walk; shore marks, colours and numbers are compared with worked values. The
// TerrainDecals fixture puts a null device behind the global D3DDevice and copies every finished
// Gfx batch into sBatches, so that a draw call can be judged by its vertices. The effect lists and
// the RockSet are shared between tests and have to be emptied again.
std::vector<std::string> Open128() { return std::vector<std::string>(128, std::string(128, '0')); }

// Every vertex has both links: the outline is made of closed loops.
bool ClosedLoops(const Outline& o) {
  // Without this an empty outline would pass, as the loop would find no open vertex.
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
  // Follows next from vertex 0 until it comes back. Eight vertices in one ring return after 8
  // steps; two rings of four return after 4, which is not the size, so the answer is false. The
  // step limit ends the walk when the links run into a loop that leaves out vertex 0.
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
    // The offset runs from the boulder's centre to the vertex, so a positive dot product with the
    // normal in work means it points outward: offset (-0.5, -0.5) with normal (-0.7, -0.7) gives
    // 0.7.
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
  // A closed loop has no open vertex and an open chain has two, so exactly two means the wall was
  // not split into several chains.
  EXPECT_EQ(ends, 2);
}

TEST_F(TerrainOverlaysTest, AlphaFadesWithDistance) {
  // The values for A fit (16 - d) x 32, as 0.25 x 32 = 8, and those for B fit (16 - d) x 10, where
  // 0.25 x 10 = 2.5 comes back as 2.
  EXPECT_EQ(BoundaryAlphaA(12.0f), 128);
  EXPECT_EQ(BoundaryAlphaA(15.75f), 8);
  EXPECT_EQ(BoundaryAlphaA(16.0f), 0);
  EXPECT_EQ(BoundaryAlphaB(3.2f), 128);
  EXPECT_EQ(BoundaryAlphaB(15.75f), 2);
}

TEST_F(TerrainOverlaysTest, ShoreMarksNeedMoreThanTwoWetNeighbours) {
  CCubeMap g;
  // Diagonal neighbours count: (1, 1) touches (2, 2) only at a corner and is its third. Cells such
  // as (1, 0) and (0, 1) have just two and get no mark. The size is the count plus 8, here 3 + 8 =
  // 11.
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
  // The list is kept under mLastBuilt, set by hand here in place of a build. Cells changed without
  // a new location therefore do not show in the marks.
  t.mLastBuilt = 4;
  ASSERT_EQ(t.ShoreShadowList().size(), 1u);
  t.CellAt(3, 1).Type = kCellWater;
  t.CellAt(3, 3).Type = kCellWater;  // (3, 2) now has three wet neighbours too
  EXPECT_EQ(t.ShoreShadowList().size(), 1u) << "the same location keeps its list";
  t.mLastBuilt = 5;
  EXPECT_GT(t.ShoreShadowList().size(), 1u) << "another location makes it again";
}

TEST_F(TerrainOverlaysTest, OverlayColoursAndTheCloudOffset) {
  // The colour runs in straight pieces: blue to red over 0 to 2, red to yellow over 2 to 6, yellow
  // to white over 6 to 8. So 5 has green (5 - 2) / 4 = 0.75, and 10 has blue (10 - 6) / 2 = 2.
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

// The effect pass on the null device, its batches kept.
class TerrainDecals : public TerrainFixture {
 protected:
  // Static so that the end hook, which captures nothing, can reach it; SetUp clears it because it
  // outlives each test.
  static inline std::vector<std::vector<Gfx::Vertex>> sBatches;
  void SetUp() override {
    TerrainFixture::SetUp();
    mDevice = std::make_unique<gfx::NullDevice>(640, 480);
    D3DDevice = mDevice.get();
    sBatches.clear();
    Gfx::SetEndHook([] {
      const Gfx::Vertex* v = Gfx::GetBatch();
      sBatches.emplace_back(v, v + Gfx::GetBatchCount());
      return 0;
    });
  }
  void TearDown() override {
    // The lists are emptied and the hook removed while the device still exists, and the global
    // pointer is cleared before its owner destroys the device.
    for (int i = 0; i < FXL_COUNT; ++i) FXClearList(i);
    Gfx::SetEndHook(nullptr);
    D3DDevice = nullptr;
    mDevice.reset();
    TerrainFixture::TearDown();
  }
  std::unique_ptr<gfx::NullDevice> mDevice;
};

TEST_F(TerrainDecals, ShoreMarksAreDarkDecalsDrawnAtOnce) {
  RTerrain t;
  FillGrid(t, {"000000", "011000", "010000", "000000", "000030", "000000"});
  t.mLastBuilt = 2;
  Gfx::CullFace(Gfx::GFX_CW);
  // Depth writes go off first, so the DepthWrite check at the end shows that the draw call itself
  // turns them on.
  Gfx::DepthMask(false);
  t.DrawShoreShadows();
  // One mark (cell 2, 2: three water neighbours), a quad of two triangles.
  ASSERT_EQ(sBatches.size(), 1u);
  ASSERT_EQ(sBatches[0].size(), 6u);
  EXPECT_EQ(sBatches[0][0].colour, 0xBB000000u);
  float lo = 1e9f, hi = -1e9f;
  for (const Gfx::Vertex& v : sBatches[0]) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
  EXPECT_FLOAT_EQ(lo, 2.5f - 5.5f) << "the mark is k + 8 = 11 across";
  EXPECT_FLOAT_EQ(hi, 2.5f + 5.5f);
  EXPECT_FLOAT_EQ(sBatches[0][0].z, 1.85f);
  EXPECT_EQ(FXQueue::Count(FXL_DECALS), 0) << "flushed by the same call";
  EXPECT_EQ(D3DDevice->GetRenderState(gfx::RenderState::CullMode), uint32_t(gfx::Cull::CounterClockwise));
  EXPECT_NE(D3DDevice->GetRenderState(gfx::RenderState::DepthEnable), 0u);
  EXPECT_NE(D3DDevice->GetRenderState(gfx::RenderState::DepthWrite), 0u);
}

TEST_F(TerrainDecals, FoamLiesAtTheWaterLevelByTheSeaRocksOnly) {
  RockSet& set = RockSet::Get();
  // The set is shared by the whole program, so rocks left by another test would add to the counts
  // below.
  set.Clear();
  CCubeMap g;
  // A wall cell touching the void (by the sea) and one touching only water.
  FillGrid(g, {"00000000", "00000000", "00000000", "03400000", "00000410", "00000000", "00000000"});
  // High ground, so the rocks stand above the sea and come down to it.
  for (int y = 0; y < g.mHeight; ++y)
    for (int x = 0; x < g.mWidth; ++x) g.CellAt(x, y).Elevation = 9.0f;
  set.Build(g, 0);
  int bySea = 0;
  for (const RockRecord& r : set.Records()) bySea += r.bySea;
  ASSERT_EQ(bySea, 1);
  RockLook look;
  look.surroundWater = true;
  look.waterLevel = 1.75f;
  set.RenderFoam(look);
  ASSERT_EQ(sBatches.size(), 1u);
  ASSERT_EQ(sBatches[0].size(), 6u) << "one sprite: the sea rock's";
  const float wanted[4] = {Env::Colour(kEnvWaterC)[0], Env::Colour(kEnvWaterC)[1], Env::Colour(kEnvWaterC)[2],
                           Env::Colour(kEnvWaterC)[3]};
  EXPECT_EQ(sBatches[0][0].colour, RockSet::FoamColour(wanted));
  // Masking with 0xBB can only clear bits, so the alpha stays at or below 0xBB whatever the water
  // colour holds.
  EXPECT_LE(sBatches[0][0].colour >> 24, 0xBBu);
  EXPECT_NEAR(sBatches[0][0].z, 1.77f, 1e-5f) << "brought down to the water, lifted off it";
  set.Clear();
}

TEST_F(TerrainOverlaysTest, OverlayNumbersSkipTheVoidAndReadTheChosenCount) {
  CCubeMap g;
  FillGrid(g, {"003", "000"});
  // Both cells get different values in the two counts, so reading the wrong one changes text and
  // colour: cell (0, 0) prints a red 2 for Clearance and a yellow 6 for HighClearance.
  g.CellAt(0, 0).Clearance = 2;
  g.CellAt(0, 0).HighClearance = 6;
  g.CellAt(1, 1).Clearance = 0;
  g.CellAt(1, 1).HighClearance = 8;
  const std::vector<LabelOverlay::WorldText> near = OverlayNumbers(g, true);
  const std::vector<LabelOverlay::WorldText> high = OverlayNumbers(g, false);
  ASSERT_EQ(near.size(), 5u) << "the void cell (2, 0) prints nothing";
  ASSERT_EQ(high.size(), 5u);
  EXPECT_EQ(near[0].text, "2");
  EXPECT_EQ(near[0].colour, 0xFFFF0000u) << "2 is red";
  EXPECT_EQ(high[0].text, "6");
  EXPECT_EQ(high[0].colour, 0xFFFFFF00u) << "6 is yellow";
  EXPECT_FLOAT_EQ(near[0].at.x, 0.5f);
  EXPECT_FLOAT_EQ(near[0].at.y, 0.5f);
  EXPECT_FLOAT_EQ(near[0].at.z, g.HeightAt(Vec3(0.5f, 0.5f, 0.0f)));
  // Row 1 starts after the two printed cells of row 0: (1, 1) is the fourth.
  EXPECT_FLOAT_EQ(near[3].at.x, 1.5f);
  EXPECT_FLOAT_EQ(near[3].at.y, 1.5f);
  EXPECT_EQ(near[3].colour, 0xFF0000FFu) << "0 is blue";
  EXPECT_EQ(high[3].colour, 0xFFFFFFFFu) << "8 is white";
}

}  // namespace
