// The structures' scaffold: the cluster cache built from a box mesh (slices,
// splits, subdivision, whole triangles only, one build per entry), the
// scaffold's growth with build progress, its quads' shading, and the
// structures' textures, heights and window light.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/view/ClusterCache.h"
#include "battle/view/Scaffold.h"
#include "battle/view/StructureDraw.h"
#include "models/rig/Rig.h"
#include "render/gfx/Gfx.h"

namespace {

// An axis-aligned box mesh as 88-byte vertices (position first) and its 12
// triangles.
struct BoxMesh {
  std::vector<uint8_t> vertices;
  std::vector<uint32_t> indices;
  BoxMesh(const Vec3& lo, const Vec3& hi) {
    for (int i = 0; i < 8; ++i) {
      const float p[3] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
      std::vector<uint8_t> v(88, 0);
      std::memcpy(v.data(), p, sizeof p);
      vertices.insert(vertices.end(), v.begin(), v.end());
    }
    const uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) indices.insert(indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
  }
  void Build(StructureClusters& c, int indexCount = -1) const {
    c.BuildFrom(vertices.data(), 8, 88, indices.data(), indexCount < 0 ? int(indices.size()) : indexCount);
  }
};

TEST(StructureClusters, ABoxMeshSlicesByHeightAndKeepsOnlyBoxesWithPoints) {
  // From z 0 to 3: slices trunc((z + 4) / 5 x 9) are 7 (z >= 0 all clamp
  // into the top slice from z = -0.11 up), so one slice holds the box.
  StructureClusters clusters;
  BoxMesh(Vec3(-1, -2, 0), Vec3(1, 2, 3)).Build(clusters);
  EXPECT_FLOAT_EQ(clusters.Bounds().mMin.y, -2.0f);
  EXPECT_FLOAT_EQ(clusters.Bounds().mMax.z, 3.0f);
  ASSERT_FALSE(clusters.Clusters().empty());
  for (const auto& c : clusters.Clusters()) {
    EXPECT_FALSE(c->Empty());
    EXPECT_TRUE(c->mPoints.empty()) << "point lists freed once built";
  }
  // A hollow box's surface points: splitting in y leaves the two halves
  // filling the whole volume (no 20 % saved), and so does x; the box stays whole.
  ASSERT_EQ(clusters.Clusters().size(), 1u);
  EXPECT_FLOAT_EQ(clusters.Clusters()[0]->mMin.x, -1.0f);
  EXPECT_FLOAT_EQ(clusters.Clusters()[0]->mMax.y, 2.0f);
}

TEST(StructureClusters, SlicesSpreadPointsByTheirHeight) {
  struct Case {
    float z;
    int slice;
  } cases[] = {{-4.0f, 0}, {-3.5f, 0}, {-3.4f, 1}, {-0.2f, 6}, {0.0f, 7}, {-10.0f, 0}, {20.0f, 7}};
  for (const Case& c : cases) {
    StructureClusters clusters;
    clusters.AddPoint(Vec3(1, 2, c.z));
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(clusters.Clusters()[size_t(i)]->mPoints.size(), i == c.slice ? 1u : 0u) << c.z << " slice " << i;
  }
}

TEST(StructureClusters, SmallTrianglesAddEachCornerOnceAndLargeOnesSubdivide) {
  StructureClusters small;
  small.AddTriangle(Vec3(0, 0, 0), Vec3(0.2f, 0, 0), Vec3(0.1f, 0.17f, 0), 3);
  EXPECT_EQ(small.Clusters()[7]->mPoints.size(), 3u);
  StructureClusters large;
  // Edges of 0.4 and 0.57: one level of subdivision (four triangles of
  // edges 0.2 and 0.28, whose longest edge still subdivides once more).
  large.AddTriangle(Vec3(0, 0, 0), Vec3(0.4f, 0, 0), Vec3(0, 0.4f, 0), 1);
  EXPECT_EQ(large.Clusters()[7]->mPoints.size(), 3u + 4u * 3u);
}

TEST(StructureClusters, AnEmptyOrRaggedIndexListReadsNoTriangleThatIsNotThere) {
  const BoxMesh box(Vec3(0, 0, 0), Vec3(1, 1, 1));
  StructureClusters none;
  box.Build(none, 0);
  EXPECT_TRUE(none.Clusters().empty()) << "no index, no triangle";
  // Seven indices: the two bottom triangles; the seventh (the top face's
  // first corner) begins no triangle.
  StructureClusters ragged;
  box.Build(ragged, 7);
  ASSERT_EQ(ragged.Clusters().size(), 1u);
  EXPECT_FLOAT_EQ(ragged.Clusters()[0]->mMax.z, 0.0f) << "only the bottom triangles";
  // An index past the vertices is passed over.
  std::vector<uint32_t> bad = {0, 1, 99};
  StructureClusters outside;
  outside.BuildFrom(box.vertices.data(), 8, 88, bad.data(), 3);
  EXPECT_TRUE(outside.Clusters().empty());
}

TEST(StructureClusters, TallSlicesSplitInHeightWhenTheHalvesSaveAFifth) {
  // Two separate blobs at z 0 and z 3, in one slice: the z split halves them.
  StructureClusters clusters;
  ClusterBox box;
  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(1, 1, 0.2f), Vec3(0, 0, 3.0f), Vec3(1, 1, 3.2f)}) box.mPoints.push_back(p), box.Grow(p);
  const size_t before = clusters.Clusters().size();
  clusters.SplitCluster(box, 2);
  EXPECT_TRUE(box.mPoints.empty());
  ASSERT_EQ(clusters.Clusters().size(), before + 2);
  EXPECT_FLOAT_EQ(clusters.Clusters()[before]->mMax.z, 0.2f);
  EXPECT_FLOAT_EQ(clusters.Clusters()[before + 1]->mMin.z, 3.0f);
  // Less than 1.0 high: never split in z.
  ClusterBox flat;
  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(1, 1, 0.1f), Vec3(0, 0, 0.9f)}) flat.mPoints.push_back(p), flat.Grow(p);
  clusters.SplitCluster(flat, 2);
  EXPECT_EQ(flat.mPoints.size(), 3u);
  EXPECT_EQ(clusters.Clusters().size(), before + 2);
}

TEST(StructureClusterCache, EachEntryIsBuiltOnceAndKeyedByItsAddress) {
  StructureClusterCache& cache = StructureClusterCache::Instance();
  cache.Clear();
  // Two entries without meshes: each gets its own (empty) clusters, built once.
  RiggedMesh a, b;
  StructureClusters& first = cache.Get(&a);
  EXPECT_TRUE(first.Clusters().empty()) << "no mesh, no boxes";
  EXPECT_EQ(&cache.Get(&a), &first);
  EXPECT_NE(&cache.Get(&b), &first);
  EXPECT_EQ(cache.Size(), 2u);
  cache.Clear();
}

TEST(Scaffold, FramesAndPanelsGrowAndFadeWithTheBuild) {
  using Scaffold::PassProgress;
  struct Case {
    float d, frames, panels;
  } cases[] = {{1.0f, 1.0f, 1.0f}, {1.667f, 0.5f, 0.0f}, {2.0f, 0.0f, 0.0f}, {0.333f, 0.5f, 0.0f}, {0.5f, 0.75075f, 0.25075f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(PassProgress(0, c.d), c.frames, 2e-3f) << c.d;
    EXPECT_NEAR(PassProgress(1, c.d), c.panels, 2e-3f) << c.d;
  }
}

TEST(Scaffold, ABoxOpensInYThenXThenHeight) {
  // A box above the ground from z 0 to 0.5 (extent 0.51 with the margin,
  // from -0.005 to 0.505); at full progress the front (top 1.0) is past it.
  Vec3 centre, size;
  ASSERT_TRUE(Scaffold::GrownBox(Vec3(0, 0, 0), Vec3(2, 4, 0.5f), 1.0f, centre, size));
  EXPECT_NEAR(size.x, 2.01f, 1e-4f);
  EXPECT_NEAR(size.y, 4.01f, 1e-4f);
  EXPECT_NEAR(size.z, 0.51f, 1e-4f);
  EXPECT_NEAR(centre.z, 0.25f, 1e-4f);
  // Nothing before the front reaches its bottom (top = 1.5 e - 0.5 at e 0.3 is -0.05).
  EXPECT_FALSE(Scaffold::GrownBox(Vec3(0, 0, 0), Vec3(2, 4, 0.5f), 0.3f, centre, size));
  // Reach R = (top - lo) / (hi - lo) = 1/6 at top 0.08: half open in y
  // from its +y face, flat in x, no height.
  const float e = (0.08f + 0.5f) / 1.5f;
  ASSERT_TRUE(Scaffold::GrownBox(Vec3(0, 0, 0), Vec3(2, 4, 0.5f), e, centre, size));
  EXPECT_NEAR(size.y, 4.01f * 0.5f, 1e-3f);
  EXPECT_NEAR(centre.y, 2.0f + 4.01f * 0.25f, 1e-3f);
  EXPECT_NEAR(size.x, 0.0f, 1e-4f);
  EXPECT_NEAR(size.z, 0.0f, 1e-4f);
}

TEST(Scaffold, AShadedQuadCarriesItsNormalInTheColourAndItsShadeInTheAlpha) {
  Gfx::Begin(Gfx::GFX_QUADS);
  // A quad in the plane z = 1 facing +z: n = (p1 - p3) x (p2 - p0).
  Scaffold::DrawShadedQuad(255, 204, Vec3(0, 0, 1), Vec3(4, 0, 1), Vec3(4, 4, 1), Vec3(0, 4, 1));
  const Gfx::Vertex* v = Gfx::GetBatch();
  ASSERT_EQ(Gfx::GetBatchCount(), 6) << "a quad's two triangles";
  EXPECT_EQ(v[0].colour, 0xFF7F7FFFu);
  EXPECT_EQ(v[2].colour >> 24, 204u);
  // Facing z: u along y, v along x, a quarter of the coordinate.
  EXPECT_FLOAT_EQ(v[2].u, 1.0f);
  EXPECT_FLOAT_EQ(v[1].v, 1.0f);
  Gfx::Begin(Gfx::GFX_QUADS);
  Scaffold::DrawBeam(Vec3(0, 0, 0), Vec3(0, 0, 2), 0.1f, 0.5f);
  EXPECT_EQ(Gfx::GetBatchCount(), 36) << "six faces";
  float zMin = 1e9f, zMax = -1e9f;
  for (int i = 0; i < 36; ++i) zMin = std::min(zMin, Gfx::GetBatch()[i].z), zMax = std::max(zMax, Gfx::GetBatch()[i].z);
  EXPECT_FLOAT_EQ(zMin, -0.5f);
  EXPECT_FLOAT_EQ(zMax, 2.5f);
  Gfx::Begin(Gfx::GFX_QUADS);
  Scaffold::DrawBoxFrame(Vec3(0, 0, 0), Vec3(1, 1, 1));
  // Two unbraced panels (3 beams) and four braced (5 beams), 36 vertices a beam.
  EXPECT_EQ(Gfx::GetBatchCount(), (2 * 3 + 4 * 5) * 36);
  Gfx::End();
}

TEST(StructureDraw, KindsChooseTexturesHeightsAndWindows) {
  struct Case {
    int kind;
    bool smallHex;
    const char *colour, *normals;
  } cases[] = {{41, true, "Bunker1", "Bunker1"}, {45, true, "CityDome", "CityDome"}, {45, false, "Dome", "Dome"},
               {49, true, "CityBits", "CityBits"}, {60, true, "Mods", "Mods"}, {72, true, "CityDome", "HydroDome"},
               {44, true, "City", "City"}, {99, true, "CityBits", "CityBits"}};
  for (const Case& c : cases) {
    const StructureTextures t = StructureTextureBases(c.kind, c.smallHex);
    EXPECT_STREQ(t.colour, c.colour) << c.kind;
    EXPECT_STREQ(t.bentNormals, c.normals) << c.kind;
  }
  EXPECT_FLOAT_EQ(StructureHeight(49, 0.6f), 2.0f);
  EXPECT_FLOAT_EQ(StructureHeight(54, 0.6f), 2.0f);
  EXPECT_FLOAT_EQ(StructureHeight(41, 0.6f), 0.6f);
  float w[4];
  WindowLightColour(1.5f, false, 0.0f, 0.0f, w);
  EXPECT_FLOAT_EQ(w[0] + w[1] + w[2] + w[3], 0.0f) << "dark while built";
  WindowLightColour(2.0f, false, 0.0f, 0.0f, w);
  EXPECT_FLOAT_EQ(w[1], 0.85f);
  EXPECT_FLOAT_EQ(w[2], 0.55f);
  // In battle: r = 0.5 + 0.5 sin(10 t + angle); at t 0 and angle pi/2, r = 1.
  WindowLightColour(2.0f, true, 0.0f, 1.5707963f, w);
  EXPECT_NEAR(w[0], 1.0f, 1e-5f);
  EXPECT_NEAR(w[1], 0.2f, 1e-5f);
  EXPECT_FLOAT_EQ(w[3], 0.0f);
}

TEST(StructureDraw, AModuleUnderUpgradeShowsOnlyItsScaffold) {
  struct Case {
    float build, step, drawn;
  } cases[] = {{0.4f, 1.0f, 0.4f}, {1.0f, 0.5f, 0.875f}, {1.0f, 0.1f, 0.975f}, {0.3f, 0.0f, 1.0f}, {1.0f, 0.8f, 0.95f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ModuleDrawProgress(c.build, c.step), c.drawn) << c.step;
  EXPECT_EQ(ModuleModelKind(nullptr, nullptr), -1);
  EXPECT_EQ(BaseModuleModelKind(-1, nullptr), -1);
  EXPECT_EQ(BaseModuleModelKind(50, nullptr), -1);
}

}  // namespace
