// The effect sprite queue and its render pass on the null device: the
// lists' order and flush, each list's geometry, the reflection size rule,
// the shield's fade, an empty pass that leaves every state as it found it,
// and the headless arena that empties the queue without drawing.

#include <cmath>
#include <memory>
#include <vector>

#include "EffectsFixture.h"
#include "effects/queue/FXQueue.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"

namespace {

struct Batch {
  std::vector<Gfx::Vertex> vertices;
  uint32_t destBlend;
  uint32_t depthWrite;
};

class SpriteQueue : public ParticleWorld {
 protected:
  static inline std::vector<Batch> sBatches;
  static inline bool sHeadless = false;

  void SetUp() override {
    ParticleWorld::SetUp();
    mDevice = std::make_unique<gfx::NullDevice>(640, 480);
    D3DDevice = mDevice.get();
    sBatches.clear();
    sHeadless = false;
    Gfx::SetEndHook([] {
      const Gfx::Vertex* v = Gfx::GetBatch();
      sBatches.push_back({std::vector<Gfx::Vertex>(v, v + Gfx::GetBatchCount()),
                          D3DDevice->GetRenderState(gfx::RenderState::DestBlend),
                          D3DDevice->GetRenderState(gfx::RenderState::DepthWrite)});
      return 0;
    });
    // The camera looks along +y: right +x, up +z.
    ParticleLinks links;
    links.cameraAxes = [](Vec3& right, Vec3& up, Vec3& look) {
      right = Vec3(1, 0, 0), up = Vec3(0, 0, 1), look = Vec3(0, 1, 0);
    };
    links.headlessSimulation = [] { return sHeadless; };
    SetParticleLinks(links);
  }
  void TearDown() override {
    for (int i = 0; i < FXL_COUNT; ++i) FXClearList(i);
    Gfx::SetEndHook(nullptr);
    D3DDevice = nullptr;
    mDevice.reset();
    ParticleWorld::TearDown();
  }

  static int Corners(int list, FXQueue::Corner out[12]) {
    return FXQueue::Geometry(list, *FXQueue::Head(list), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), out);
  }

  std::unique_ptr<gfx::NullDevice> mDevice;
};

TEST_F(SpriteQueue, NewRecordsGoAtTheHeadAndTheFlushGivesThemBack) {
  const int before = FXQueue::LiveRecords();
  FXQueueBeam(Vec3(0, 0, 0), Vec3(1, 0, 0), 1.0f, 0.0f, 1.0f, 0xFF000001u);
  FXQueueBeam(Vec3(0, 0, 0), Vec3(2, 0, 0), 1.0f, 0.0f, 1.0f, 0xFF000002u);
  FXQueueBillboard(Vec3(0, 0, 0), 1.0f, 0xFF000003u);
  EXPECT_EQ(FXQueue::Count(FXL_BEAMS), 2);
  EXPECT_EQ(FXQueue::Head(FXL_BEAMS)->colour, 0xFF000002u) << "newest first";
  EXPECT_EQ(FXQueue::Head(FXL_BEAMS)->next->colour, 0xFF000001u);
  EXPECT_EQ(FXQueue::LiveRecords(), before + 3);
  RenderWeaponFX();
  for (int i = 0; i < FXL_COUNT; ++i) EXPECT_EQ(FXQueue::Count(i), 0) << "list " << i;
  EXPECT_EQ(FXQueue::LiveRecords(), before);
  // A deferred list takes shots only.
  FXQueueShotPass(nullptr, FXL_STRANDS);
  FXQueueShotPass(reinterpret_cast<FXShot*>(this), FXL_BEAMS);
  EXPECT_EQ(FXQueue::LiveRecords(), before);
}

TEST_F(SpriteQueue, ThePassDrawsBlendedListsBeforeTheAdditiveOnesInItsFixedOrder) {
  // One record in each drawn list, told apart by colour.
  FXQueueShield(Vec3(0, 0, 0), 1.0f, 1.0f, 0x00000D);
  FXQueueFlash(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), 1.0f);
  FXQueueQuad(FXL_RINGS, Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), 1.0f, 0xFF00000Eu);
  FXQueuePin(Vec3(0, 0, 0), Vec3(1, 0, 0), 1.0f, 1.0f, 0.4f, 0.6f, 0xFF000007u);
  FXQueueGroundSquare(Vec3(0, 0, 0), 1.0f, 0xFF00000Au);
  FXQueueBillboard(Vec3(0, 0, 0), 1.0f, 0xFF000009u);
  FXQueueGlowBeam(Vec3(0, 0, 0), Vec3(1, 0, 0), 1.0f, 0.0f, 1.0f, 0xFF000006u);
  FXQueueBeam(Vec3(0, 0, 0), Vec3(1, 0, 0), 1.0f, 0.0f, 1.0f, 0xFF000008u);
  AddGroundDecal(Vec3(0, 0, 0), 2, 1.0f, 0xFF000000u);
  RenderWeaponFX();
  // decals, beams, {glow beams, billboards, ground squares}, pins, rings,
  // flashes, shields.
  ASSERT_EQ(sBatches.size(), 7u);
  const uint32_t firstColour[7] = {0xFF000000u, 0xFF000008u, 0xFF000006u, 0xFF000007u,
                                   0xFF00000Eu, 0xFFFFFFFFu, 0xFF00000Du};
  // Quads reach the device as two triangles each.
  const size_t vertices[7] = {6, 12, 24, 18, 6, 6, 6};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(sBatches[i].vertices.size(), vertices[i]) << "batch " << i;
    EXPECT_EQ(sBatches[i].vertices[0].colour, firstColour[i]) << "batch " << i;
    EXPECT_EQ(sBatches[i].depthWrite, 0u) << "batch " << i;
  }
  EXPECT_EQ(sBatches[1].destBlend, uint32_t(gfx::Blend::InvSrcAlpha)) << "beams blend";
  for (size_t i = 2; i < 7; ++i) EXPECT_EQ(sBatches[i].destBlend, uint32_t(gfx::Blend::One)) << "batch " << i;
}

TEST_F(SpriteQueue, AnEmptyPassDrawsNothingAndLeavesEveryStateAsItFoundIt) {
  using gfx::RenderState;
  const std::pair<RenderState, uint32_t> states[] = {
      {RenderState::BlendEnable, 1},  {RenderState::AlphaTestEnable, 1},
      {RenderState::CullMode, uint32_t(gfx::Cull::Clockwise)},
      {RenderState::DepthWrite, 1},   {RenderState::DepthEnable, 0},
      {RenderState::SrcBlend, uint32_t(gfx::Blend::One)}, {RenderState::DestBlend, uint32_t(gfx::Blend::Zero)}};
  for (auto [state, value] : states) D3DDevice->SetRenderState(state, value);
  RenderWeaponFX();
  EXPECT_TRUE(sBatches.empty());
  for (auto [state, value] : states) EXPECT_EQ(D3DDevice->GetRenderState(state), value) << int(state);
  // With sprites, too, the caller's depth writes and blend come back.
  FXQueueBillboard(Vec3(0, 0, 0), 1.0f, 0xFFFFFFFFu);
  RenderWeaponFX();
  EXPECT_EQ(sBatches.size(), 1u);
  for (auto [state, value] : states) EXPECT_EQ(D3DDevice->GetRenderState(state), value) << int(state);
}

TEST_F(SpriteQueue, TheHeadlessArenaEmptiesTheQueueWithoutDrawing) {
  const int before = FXQueue::LiveRecords();
  sHeadless = true;
  FXQueueBeam(Vec3(0, 0, 0), Vec3(1, 0, 0), 1.0f, 0.0f, 1.0f, 0xFFFFFFFFu);
  AddReflectionSprite(Vec3(0, 0, 0), 1, 1.0f, 0xFFFFFFFFu);
  RenderWeaponFX();
  EXPECT_TRUE(sBatches.empty());
  EXPECT_EQ(FXQueue::LiveRecords(), before);
  // Nothing leaks into the next live frame.
  sHeadless = false;
  RenderWeaponFX();
  EXPECT_TRUE(sBatches.empty());
}

TEST_F(SpriteQueue, ABeamSpansItsWidthSidewaysFlatAndUpright) {
  FXQueueBeam(Vec3(0, 0, 0), Vec3(10, 0, 0), 1.0f, 0.25f, 0.75f, 0xFF102030u);
  FXQueue::Corner c[12];
  ASSERT_EQ(Corners(FXL_BEAMS, c), 2);
  // The flat quad spans y -1..1, the upright one z -1..1.
  const float flatY[4] = {-1, 1, 1, -1}, uprightZ[4] = {-1, 1, 1, -1};
  const float x[4] = {0, 0, 10, 10}, u[4] = {0.25f, 0.25f, 0.75f, 0.75f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(c[i].p.x, x[i]);
    EXPECT_FLOAT_EQ(c[i].p.y, flatY[i]);
    EXPECT_FLOAT_EQ(c[i].p.z, 0.0f);
    EXPECT_FLOAT_EQ(c[i].u, u[i]);
    EXPECT_FLOAT_EQ(c[4 + i].p.y, 0.0f);
    EXPECT_FLOAT_EQ(c[4 + i].p.z, uprightZ[i]);
  }
}

TEST_F(SpriteQueue, ReflectionSpritesAboveTwoAndAHalfAreHeldAtOneAndAHalf) {
  struct Case {
    float size, height;
  } cases[] = {{1.4f, 6.0f * 2.4f}, {1.6f, 6.0f * 1.5f}, {0.0f, 6.0f}};
  for (const Case& k : cases) {
    AddReflectionSprite(Vec3(1, 2, 3), 5, k.size, 0xFFFFFFFFu);
    const FXQuad& q = *FXQueue::Head(FXL_REFLECTIONS);
    EXPECT_FLOAT_EQ(q.c.z, k.height) << k.size;
    EXPECT_FLOAT_EQ(q.a.z, 3.25f);
    EXPECT_FLOAT_EQ(q.b.x, 3.0f) << "the camera's right x 3";
    EXPECT_FLOAT_EQ(q.texU, 321.0f / 1024.0f);
    FXClearList(FXL_REFLECTIONS);
  }
}

TEST_F(SpriteQueue, DecalsAndPinsAndFlashesHaveTheirShapes) {
  AddGroundDecal(Vec3(4, 4, 1), 3, 2.0f, 0xFFFFFFFFu);
  FXQueue::Corner c[12];
  ASSERT_EQ(Corners(FXL_DECALS, c), 1);
  EXPECT_FLOAT_EQ(c[0].p.x, 3.0f);
  EXPECT_FLOAT_EQ(c[2].p.y, 5.0f);
  EXPECT_FLOAT_EQ(c[0].u, 193.0f / 1024.0f);
  EXPECT_FLOAT_EQ(c[0].v, 257.0f / 1024.0f);
  EXPECT_FLOAT_EQ(c[2].u, 255.0f / 1024.0f);

  // Foam is a flat patch of the blob cell twice its size across, lifted
  // off the water; there is no other effect sprite kind.
  AddEffectSprite(Vec3(4, 4, 1.75f), 11, 1.5f, 0x80112233u);
  AddEffectSprite(Vec3(4, 4, 1.75f), 10, 1.5f, 0x80112233u);
  AddEffectSprite(Vec3(4, 4, 1.75f), 11, std::nanf(""), 0x80112233u);
  EXPECT_EQ(FXQueue::Count(FXL_DECALS), 2);
  ASSERT_EQ(Corners(FXL_DECALS, c), 1);
  EXPECT_FLOAT_EQ(c[0].p.x, 2.5f);
  EXPECT_FLOAT_EQ(c[2].p.y, 5.5f);
  EXPECT_FLOAT_EQ(c[0].p.z, 1.77f);
  EXPECT_FLOAT_EQ(c[0].u, 385.0f / 1024.0f);
  EXPECT_EQ(c[0].colour, 0x80112233u);

  // A pin along +x seen along +y: its side is x cross y = +z.
  FXQueuePin(Vec3(0, 0, 0), Vec3(4, 0, 0), 2.0f, 1.0f, 0.3f, 0.6f, 0xFFFFFFFFu);
  ASSERT_EQ(Corners(FXL_PINS, c), 3);
  EXPECT_FLOAT_EQ(c[0].p.x, -1.0f) << "start cap half a width back";
  EXPECT_FLOAT_EQ(c[1].p.z, 2.0f);
  EXPECT_FLOAT_EQ(c[4].u, 0.3f);
  EXPECT_FLOAT_EQ(c[6].p.z, 1.0f) << "end width at the end of the body";
  EXPECT_FLOAT_EQ(c[10].p.x, 4.5f);
  EXPECT_FLOAT_EQ(c[10].u, 1.0f);

  // A flash starts at the muzzle and reaches along its direction, in white.
  FXQueueFlash(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), 0.5f);
  ASSERT_EQ(Corners(FXL_FLASHES, c), 1);
  EXPECT_FLOAT_EQ(c[0].p.z, -0.25f);
  EXPECT_FLOAT_EQ(c[2].p.y, 0.5f);
  EXPECT_EQ(c[2].colour, 0xFFFFFFFFu);
}

TEST_F(SpriteQueue, AShieldFadesFromItsColourAtTheTopToNothingAtTheBottom) {
  FXQueueShield(Vec3(0, 0, 0), 2.0f, 0.5f, 0x33446688u);
  EXPECT_EQ(FXQueue::Head(FXL_SHIELDS)->colour, 0x7F446688u) << "alpha 0.5 x 255, the colour's own rgb";
  FXQueue::Corner c[12];
  ASSERT_EQ(Corners(FXL_SHIELDS, c), 1);
  EXPECT_FLOAT_EQ(c[0].p.z, 2.0f);
  EXPECT_EQ(c[0].colour, 0x7F446688u);
  EXPECT_EQ(c[1].colour, 0x7F446688u);
  EXPECT_FLOAT_EQ(c[2].p.z, -2.0f);
  EXPECT_EQ(c[2].colour, 0u);
  EXPECT_EQ(c[3].colour, 0u);
  FXQueueShield(Vec3(0, 0, 0), 2.0f, 3.0f, 0x00112233u);
  EXPECT_EQ(FXQueue::Head(FXL_SHIELDS)->colour, 0xFF112233u) << "alpha clamped";
}

}  // namespace
