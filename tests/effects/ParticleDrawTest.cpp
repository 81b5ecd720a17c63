// The sprite, smoky and puff draws on the null device: what each pass
// draws, the colour ramp, the streak, the smoky atlas cell and fade-in, the
// puff sort, and the states the draws leave behind.

#include <vector>

#include "EffectsFixture.h"
#include "effects/particles/ParticleDraw.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"

namespace {

struct Batch {
  std::vector<Gfx::Vertex> vertices;
  uint32_t destBlend;
};

class DrawTest : public ParticleWorld {
 protected:
  static inline std::vector<Batch> sBatches;

  void SetUp() override {
    ParticleWorld::SetUp();
    mDevice = std::make_unique<gfx::NullDevice>(640, 480);
    D3DDevice = mDevice.get();
    sBatches.clear();
    Gfx::SetEndHook([] {
      const Gfx::Vertex* v = Gfx::GetBatch();
      sBatches.push_back({std::vector<Gfx::Vertex>(v, v + Gfx::GetBatchCount()),
                          D3DDevice->GetRenderState(gfx::RenderState::DestBlend)});
      return 0;
    });
    // The camera looks along +y: right +x, up +z.
    ParticleLinks links;
    links.cameraAxes = [](Vec3& right, Vec3& up, Vec3& look) {
      right = Vec3(1, 0, 0), up = Vec3(0, 0, 1), look = Vec3(0, 1, 0);
    };
    SetParticleLinks(links);
  }
  void TearDown() override {
    Gfx::SetEndHook(nullptr);
    D3DDevice = nullptr;
    mDevice.reset();
    ParticleWorld::TearDown();
  }

  std::unique_ptr<gfx::NullDevice> mDevice;
};

uint32_t Alpha(uint32_t c) { return c >> 24; }
uint32_t Red(uint32_t c) { return (c >> 16) & 0xFF; }
uint32_t Green(uint32_t c) { return (c >> 8) & 0xFF; }
uint32_t Blue(uint32_t c) { return c & 0xFF; }

TEST(SpriteColour, RampsTintQuadraticallyAndAlphaLinearly) {
  // Distinct channels and alpha bytes that must be ignored.
  const uint32_t start = 0x10C08040u, end = 0x7F2040F0u;
  const uint32_t at0 = SpriteColour(start, end, 0.0f);
  EXPECT_EQ(Alpha(at0), 255u);
  // d = 254: (s·254 + e·1) >> 8.
  EXPECT_EQ(Red(at0), (0xC0u * 254 + 0x20u) >> 8);
  EXPECT_EQ(Green(at0), (0x80u * 254 + 0x40u) >> 8);
  EXPECT_EQ(Blue(at0), (0x40u * 254 + 0xF0u) >> 8);
  const uint32_t half = SpriteColour(start, end, 0.5f);
  EXPECT_EQ(Alpha(half), 128u);
  // b = 127, d = 64: three quarters of the way to the end colour.
  EXPECT_EQ(Red(half), (0xC0u * 64 + 0x20u * 191) >> 8);
  EXPECT_EQ(Green(half), (0x80u * 64 + 0x40u * 191) >> 8);
  EXPECT_EQ(Blue(half), (0x40u * 64 + 0xF0u * 191) >> 8);
  const uint32_t done = SpriteColour(start, end, 1.0f);
  EXPECT_EQ(Alpha(done), 0u);
  EXPECT_EQ(Red(done), (0x20u * 255) >> 8);
}

TEST(SmokyAtlas, CellAndBlendFromTheAnimationTime) {
  struct Case {
    float animTime;
    int column, row;
    float blend;
  };
  for (const Case c : {Case{25.625f, 0, 0, 0.25f}, Case{1.625f, 0, 1, 0.25f}, Case{3.0f, 14, 1, 0.0f},
                       Case{0.0f, 0, 0, 0.0f}, Case{25.55f, 15, 15, 0.5f}}) {
    const SmokyCell cell = SmokyAtlasCell(c.animTime);
    EXPECT_FLOAT_EQ(cell.u0, 0.0625f * float(c.column)) << c.animTime;
    EXPECT_FLOAT_EQ(cell.v0, 0.0625f * float(c.row)) << c.animTime;
    EXPECT_FLOAT_EQ(cell.u1, cell.u0 + 0.0625f);
    EXPECT_FLOAT_EQ(cell.v1, cell.v0 + 0.0625f);
    EXPECT_NEAR(cell.blend, c.blend, 1e-3f) << c.animTime;
  }
}

TEST_F(DrawTest, EachPassDrawsItsOwnKindsWithItsOwnBlending) {
  for (int kind = 0; kind < PK_COUNT; ++kind) Add(kind, 1.0f)->startColour = 0xFF000000u | uint32_t(kind);
  ParticleSystem::DrawSprites(0);
  ASSERT_EQ(sBatches.size(), 3u);
  // One quad (six vertices) per kind; the blue byte names the kind.
  const int pass0[] = {PK_SMOKE, PK_SMOKE_GLOW, PK_SMASH};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(sBatches[size_t(i)].vertices.size(), 6u);
    EXPECT_EQ(Blue(sBatches[size_t(i)].vertices[0].colour), (uint32_t(pass0[i]) * 254) >> 8);
    EXPECT_EQ(sBatches[size_t(i)].destBlend, uint32_t(gfx::Blend::InvSrcAlpha));
  }
  sBatches.clear();
  ParticleSystem::DrawSprites(1);
  ASSERT_EQ(sBatches.size(), 4u);
  const int pass1[] = {PK_POW, PK_CLOUD_CELL, PK_SPARK, PK_SICK};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Blue(sBatches[size_t(i)].vertices[0].colour), (uint32_t(pass1[i]) * 254) >> 8);
    EXPECT_EQ(sBatches[size_t(i)].destBlend,
              uint32_t(pass1[i] == PK_POW ? gfx::Blend::One : gfx::Blend::InvSrcAlpha));
  }
  // Empty kinds cost nothing.
  ParticleSystem::ClearAll();
  sBatches.clear();
  ParticleSystem::DrawSprites(0);
  ParticleSystem::DrawSprites(1);
  EXPECT_TRUE(sBatches.empty());
}

TEST_F(DrawTest, SpritesFaceTheCameraAndTurnWithSpin) {
  Particle* p = Add(PK_SMOKE, 2.0f, Vec3(10, 20, 30));
  p->startSize = 4.0f, p->endSize = 4.0f;  // half-size 2
  p->age = 0.5f;
  p->spin = 3.14159265f;  // half a turn a second: a quarter turn now
  ParticleSystem::DrawSprites(0);
  ASSERT_EQ(sBatches.size(), 1u);
  const Gfx::Vertex& topLeft = sBatches[0].vertices[0];
  // R' = 2·(R cos θ + U sin θ) = 2·up; U' = 2·(U cos θ − R sin θ) = −2·right.
  // Top-left = centre − R' + U' = (10 − 2, 20, 30 − 2).
  EXPECT_NEAR(topLeft.x, 8.0f, 1e-4f);
  EXPECT_NEAR(topLeft.y, 20.0f, 1e-4f);
  EXPECT_NEAR(topLeft.z, 28.0f, 1e-4f);
  EXPECT_EQ(topLeft.u, 0.0f);
  EXPECT_EQ(topLeft.v, 1.0f);
}

TEST_F(DrawTest, CloudCellsUseTheirOwnRectangle) {
  Particle* p = Add(PK_CLOUD_CELL, 1.0f);
  p->SetCloudCell(11);  // 8 cells a row of the sheet: column 3, row 1
  ParticleSystem::DrawSprites(1);
  ASSERT_EQ(sBatches.size(), 1u);
  const Gfx::Vertex& topLeft = sBatches[0].vertices[0];
  EXPECT_FLOAT_EQ(topLeft.u, 0.375f);
  EXPECT_FLOAT_EQ(topLeft.v, 0.5f);
}

TEST_F(DrawTest, SmashStreaksCollapseOrTipDown) {
  Particle* flat = Add(PK_SMASH, 1.0f, Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 0));
  flat->startSize = flat->endSize = 2.0f;  // h = 1
  ParticleSystem::DrawSprites(0);
  ASSERT_EQ(sBatches.size(), 1u);
  // Zero width vector: the corners pair up on one line.
  const auto& v = sBatches[0].vertices;
  EXPECT_FLOAT_EQ(v[0].y, v[1].y);
  EXPECT_FLOAT_EQ(v[0].z, v[1].z);
  EXPECT_FLOAT_EQ(v[0].x, -0.1f);  // centre pulled back by a tenth of the length
  ParticleSystem::ClearAll();
  sBatches.clear();
  Particle* still = Add(PK_SMASH, 4.0f, Vec3(5, 5, 5), Vec3(0, 0, 0), Vec3(0, 1, 0));
  still->startSize = still->endSize = 2.0f;
  still->age = 1.0f;
  ParticleSystem::DrawSprites(0);
  ASSERT_EQ(sBatches.size(), 1u);
  // Corner 3 is centre + F + S with F = (0, 0, −age).
  const auto& w = sBatches[0].vertices;
  const Gfx::Vertex& c0 = w[0];  // centre − S
  EXPECT_FLOAT_EQ(c0.z, 5.0f);
  // The quad's third corner (after the split into triangles, index 2).
  EXPECT_FLOAT_EQ(w[2].z, 4.0f);
}

TEST_F(DrawTest, SmokyQuadsFadeInAndDepthWritesComeBack) {
  D3DDevice->SetRenderState(gfx::RenderState::DepthWrite, 1);
  Particle* young = Add(PK_SMOKY_CLOUD, 1.0f);
  young->uMin = 0.0f, young->vMin = 0.0f;
  ParticleSystem::DrawSmoky();
  ASSERT_EQ(sBatches.size(), 1u);
  EXPECT_EQ(Alpha(sBatches[0].vertices[0].colour), 0u);
  EXPECT_EQ(D3DDevice->GetRenderState(gfx::RenderState::DepthWrite), 1u);
  sBatches.clear();
  young->age = 0.2f;  // fade-in 1, opacity 1 − 0.04
  ParticleSystem::DrawSmoky();
  ASSERT_EQ(sBatches.size(), 1u);
  EXPECT_EQ(Alpha(sBatches[0].vertices[0].colour), uint32_t(0.96f * 255.0f));
  // Green carries 1 − t.
  EXPECT_EQ(Green(sBatches[0].vertices[0].colour), uint32_t(0.8f * 255.0f));
  EXPECT_EQ(D3DDevice->GetRenderState(gfx::RenderState::DepthWrite), 1u);
}

TEST_F(DrawTest, PuffsSortFarthestFirstAndTiesKeepListOrder) {
  const Vec3 look(0, 1, 0);
  Particle* nearA = Add(PK_BILLOW, 4.0f, Vec3(0, 1, 0));
  Particle* far = Add(PK_BILLOW, 4.0f, Vec3(0, 9, 0));
  Particle* nearB = Add(PK_BILLOW, 4.0f, Vec3(3, 1, 0));
  for (Particle* p : {nearA, far, nearB}) p->startColour = 2;
  ASSERT_EQ(BuildPuffDrawList(look), 3);
  const auto& list = PuffDrawList();
  EXPECT_EQ(list[0].particle, far);
  // Equal depths: list order, newest first.
  EXPECT_EQ(list[1].particle, nearB);
  EXPECT_EQ(list[2].particle, nearA);
}

TEST_F(DrawTest, ExplodePuffsBlendTheirDisplacementsAndSizesEaseOut) {
  Particle* p = Add(PK_BILLOW, 2.0f, Vec3(1, 0, 0), Vec3(0, 4, 0), Vec3(0, 0, 8));
  p->startColour = 1;
  p->startSize = 1.0f, p->endSize = 3.0f;
  p->age = 1.0f;  // t = 0.5
  ASSERT_EQ(BuildPuffDrawList(Vec3(0, 1, 0)), 1);
  const PuffDrawEntry& e = PuffDrawList()[0];
  EXPECT_FLOAT_EQ(e.position.y, 4.0f * 0.25f);   // t²
  EXPECT_FLOAT_EQ(e.position.z, 8.0f * 0.75f);   // 1 − (1 − t)²
  EXPECT_FLOAT_EQ(e.depth, 1.0f);
  EXPECT_FLOAT_EQ(e.size, 1.0f * 0.0625f + 3.0f * 0.9375f);  // G = (1 − t)⁴
}

TEST_F(DrawTest, TheDrawListGrowsByHundredsAndKeepsItsSize) {
  for (int i = 0; i < 101; ++i) Add(PK_BILLOW, 1.0f)->startColour = 2;
  const size_t before = PuffDrawList().size();
  BuildPuffDrawList(Vec3(0, 1, 0));
  EXPECT_EQ(PuffDrawList().size(), std::max<size_t>(before, 200));
  EXPECT_EQ(PuffDrawList().size() % 100, 0u);
  ParticleSystem::ClearAll();
  Add(PK_BILLOW, 1.0f)->startColour = 2;
  EXPECT_EQ(BuildPuffDrawList(Vec3(0, 1, 0)), 1);
  EXPECT_GE(PuffDrawList().size(), 200u);
}

}  // namespace
