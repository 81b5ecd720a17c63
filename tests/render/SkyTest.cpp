// The sky drawers on the recording null device: what each draws, with which
// texture, technique and fade, and what states it leaves behind.

#include <algorithm>
#include <cmath>
#include <functional>

#include "SkyFixture.h"
#include "core/math/ScreenCoords.h"
#include "models/StaticModel.h"
#include "render/engine/Graphics.h"
#include "render/sky/Sky.h"

using gfx::RenderState;
using Draw = RecordingDevice::Draw;

namespace {

// Reads a draw's recorded vertices in the immediate-mode layout. It suits the unindexed draws
// here; the indexed balls come from mesh buffers with another layout.
std::vector<Gfx::Vertex> Immediate(const Draw& d) { return d.As<Gfx::Vertex>(); }
int Alpha(uint32_t argb) { return int(argb >> 24); }

}  // namespace

// Every drawer pops what it pushes: the matrix stacks, the technique stack
// and the selected stack are as they were, whatever it drew.
TEST_F(SkyTest, EveryDrawerLeavesTheStacksAsItFoundThem) {
  GetSkyInputs().arenaIndex = 1;  // the band then runs under a technique too
  const std::vector<std::pair<const char*, std::function<void()>>> drawers = {
      {"star dome", [] { Sky::RenderStarDome(1.0f); }},
      {"sky dome", [] { Sky::RenderSkyDome(); }},
      {"moons, map", [] { Sky::RenderMoons(false); }},
      {"moons, planet", [] { Sky::RenderMoons(true); }},
      {"glow", [] { Sky::RenderHorizonGlow(1.0f); }},
      {"band", [] { Sky::RenderSkyBand(0, false, 1.0f); }},
      {"ring", [] { Sky::RenderWeatherRing(0, 2.0f, 1.0f, 3.0f, 0.5f, 0xFFFFFFFFu); }},
      {"box", [] { Sky::RenderSkyBox(0, 1); }},
      {"camera-centred pair", [] {
         // Begin and End share one entry because the stacks balance only after both have run.
         Sky::BeginCameraCentred();
         Sky::EndCameraCentred();
       }},
  };
  // View and world get different translations, so a matrix popped from the wrong stack shows up in
  // the checks below. The world mode is selected last and is the mode each drawer must leave
  // selected.
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::LoadMatrix(xm::Translation(5, 6, 7));
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::LoadMatrix(xm::Translation(1, 2, 3));
  for (const auto& [name, draw] : drawers) {
    SCOPED_TRACE(name);
    // Nothing is reset between drawers, so whatever one leaves behind also reaches the checks of
    // those after it.
    draw();
    EXPECT_EQ(Gfx::GetStackDepth(Gfx::STACK_WORLD), 0);
    EXPECT_EQ(Gfx::GetStackDepth(Gfx::STACK_VIEW), 0);
    EXPECT_EQ(Gfx::GetTechniqueDepth(), 0);
    EXPECT_EQ(Gfx::GetMatrixMode(), Gfx::STACK_WORLD);
    EXPECT_FLOAT_EQ(Gfx::GetViewMatrix().m[3][0], 5);
    EXPECT_FLOAT_EQ(Gfx::GetWorldMatrix().m[3][2], 3);
    float fader = 0;
    // The fader has to be back at full, or whatever is drawn next with this effect would come out
    // dimmed.
    mEffect->GetFloats("gUIFader", &fader, 1);
    EXPECT_FLOAT_EQ(fader, 1.0f);
  }
}

TEST_F(SkyTest, CameraCentredDrawingDropsTheViewTranslationOnly) {
  // Vectors multiply from the left, so the translation (10, 20, 30) sits in row 3 and the rotation
  // in rows 0 to 2. That lets the loop below compare the rotation alone.
  const xm::Matrix view = xm::RotationZ(0.5f) * xm::Translation(10, 20, 30);
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::LoadMatrix(view);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::LoadMatrix(xm::Translation(4, 4, 4));
  Sky::BeginCameraCentred();
  const xm::Matrix& centred = Gfx::GetViewMatrix();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(centred.m[r][c], view.m[r][c]);
  EXPECT_FLOAT_EQ(centred.m[3][0], 0);
  EXPECT_FLOAT_EQ(centred.m[3][1], 0);
  EXPECT_FLOAT_EQ(centred.m[3][2], 0);
  // The world translation of 4 is gone too while the pair is open, so a dome is placed around the
  // camera and not around the caller's object.
  EXPECT_FLOAT_EQ(Gfx::GetWorldMatrix().m[3][0], 0);
  Sky::EndCameraCentred();
  EXPECT_FLOAT_EQ(Gfx::GetViewMatrix().m[3][1], 20);
  EXPECT_FLOAT_EQ(Gfx::GetWorldMatrix().m[3][0], 4);
}

TEST_F(SkyTest, StarDomeBelowOnePercentDrawsNothing) {
  // Comparing the state counter as well as the draws shows that the early return comes before any
  // render state is touched.
  const int changes = mDevice->Counters().renderStateChanges;
  Sky::RenderStarDome(0.005f);
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(mDevice->Counters().renderStateChanges, changes);
}

TEST_F(SkyTest, StarDomeDrawsTheGroundPlaneThenTheFadedStarBall) {
  GetSkyInputs().calendarDay = 100;
  Sky::RenderStarDome(0.5f);
  ASSERT_EQ(Draws().size(), 2u);

  const Draw& ground = Draws()[0];
  EXPECT_FALSE(ground.indexed);
  EXPECT_TRUE(ground.technique.empty());
  const auto quad = Immediate(ground);
  // One quad as two triangles, 20 below the origin, with its corners 800 out along x.
  ASSERT_EQ(quad.size(), 6u);
  for (const auto& v : quad) {
    EXPECT_FLOAT_EQ(v.z, -20);
    EXPECT_FLOAT_EQ(std::abs(v.x), 800);
    // 0.5 x 255 = 127.5 is cut to 127, which is 0x7F.
    EXPECT_EQ(v.colour, 0x7F000000u);  // black at half alpha
  }
  EXPECT_EQ(ground.texture0, nullptr);
  EXPECT_EQ(ground.State(RenderState::DepthWrite), 1u);

  const Draw& ball = Draws()[1];
  EXPECT_TRUE(ball.indexed);
  EXPECT_EQ(ball.technique, "ColColTex");
  EXPECT_FLOAT_EQ(ball.fader, 0.5f);
  EXPECT_EQ(ball.texture0, SlotTexture(TEX_STARS));
  // The ball is drawn with position and one texture coordinate only, though the mesh vertex also
  // carries colour, normal and tangents.
  EXPECT_EQ(ball.fvf, uint32_t(gfx::VF_POSITION | gfx::VF_TEX1));
  EXPECT_EQ(ball.primitives, mBall->mPrimitiveCount);
  // Faded towards black: the stars' own alpha scales them, nothing shows through.
  EXPECT_EQ(ball.State(RenderState::BlendEnable), 1u);
  // SrcAlpha with Zero gives source x alpha and discards what was on the target.
  EXPECT_EQ(ball.State(RenderState::SrcBlend), uint32_t(gfx::Blend::SrcAlpha));
  EXPECT_EQ(ball.State(RenderState::DestBlend), uint32_t(gfx::Blend::Zero));
  EXPECT_EQ(ball.State(RenderState::DepthWrite), 1u);

  // The ball's blend must not outlast the call: the destination factor returns to the usual
  // InvSrcAlpha.
  EXPECT_EQ(RS(RenderState::DepthWrite), 1u);
  EXPECT_EQ(RS(RenderState::DestBlend), uint32_t(gfx::Blend::InvSrcAlpha));
}

TEST_F(SkyTest, StarDomeWithoutItsModelDrawsTheGroundPlaneOnly) {
  // The lambda captures nothing, so it reaches the static sBall and not the fixture's mBall. Only
  // the star slot comes back empty.
  GetSkyInputs().builtinMesh = [](int slot) -> const MeshBuffer* { return slot == SKY_STAR_BALL ? nullptr : sBall; };
  Sky::RenderStarDome(1.0f);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_FALSE(Draws()[0].indexed);
}

TEST_F(SkyTest, CloudCrossFadeDrawsEachLayerWithItsShare) {
  struct Case {
    float fade;
    std::vector<std::pair<int, float>> layers;  // texture slot, fader
  };
  // At fade f the first layer gets 1 - f and the second f. A layer whose share is 0 is not drawn
  // at all, so both ends of the range give a single ball.
  const Case cases[] = {
      {0.0f, {{TEX_MAP_CLOUD, 1.0f}}},
      {1.0f, {{TEX_MAP_CLOUD1, 1.0f}}},
      {0.25f, {{TEX_MAP_CLOUD, 0.75f}, {TEX_MAP_CLOUD1, 0.25f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fade);
    // The device keeps adding to its list of draws, so each case starts from an empty one.
    Draws().clear();
    GetSkyInputs().weather.cloudFade = c.fade;
    Sky::RenderSkyDome();
    std::vector<Draw> balls;
    // The same call also draws the cirrus ceiling, which is unindexed; the filter leaves just the
    // cloud balls, in drawing order.
    for (const Draw& d : Draws())
      if (d.indexed) balls.push_back(d);
    ASSERT_EQ(balls.size(), c.layers.size());
    for (size_t i = 0; i < balls.size(); ++i) {
      EXPECT_EQ(balls[i].texture0, SlotTexture(c.layers[i].first));
      EXPECT_FLOAT_EQ(balls[i].fader, c.layers[i].second);
      EXPECT_EQ(balls[i].technique, "ColColTex");
      EXPECT_EQ(balls[i].State(RenderState::DestBlend), uint32_t(gfx::Blend::One));  // additive
      EXPECT_EQ(balls[i].State(RenderState::DepthWrite), 0u);
      EXPECT_EQ(balls[i].State(RenderState::CullMode), uint32_t(gfx::Cull::None));
    }
  }
}

TEST_F(SkyTest, CirrusCeilingCurvesFromSixtyOverheadToMinusSixtyAtTheCorners) {
  // Moving 600 out along one axis takes 60 off the height, and a corner pays for both axes: 60 -
  // 60 - 60 = -60.
  EXPECT_FLOAT_EQ(Sky::CirrusHeight(0, 0), 60);
  EXPECT_FLOAT_EQ(Sky::CirrusHeight(600, 0), 0);
  EXPECT_FLOAT_EQ(Sky::CirrusHeight(0, -600), 0);
  EXPECT_FLOAT_EQ(Sky::CirrusHeight(600, 600), -60);
  EXPECT_FLOAT_EQ(Sky::CirrusHeight(-600, -600), -60);

  GetSkyInputs().weather.colour[0] = {1.0f, 0.5f, 0.0f, 1.0f};
  Sky::RenderSkyDome();
  // The ceiling comes after the cloud layers, so it is the last draw recorded.
  const Draw& cirrus = Draws().back();
  EXPECT_FALSE(cirrus.indexed);
  EXPECT_EQ(cirrus.texture0, SlotTexture(TEX_CIRRUS));
  const auto v = Immediate(cirrus);
  // A grid of 12 by 12 cells with two triangles in each, 864 vertices.
  ASSERT_EQ(v.size(), 12u * 12u * 6u);
  float top = -1e9f, bottom = 1e9f;
  for (const auto& p : v) {
    top = std::max(top, p.z);
    bottom = std::min(bottom, p.z);
    // The weather colour (1, 0.5, 0) is cut to bytes, not rounded: 127.5 becomes 0x7F.
    EXPECT_EQ(p.colour, 0xFFFF7F00u);
    // The texture repeats every 400 units: x = 600 gives u = 1.5.
    EXPECT_FLOAT_EQ(p.u, 0.0025f * p.x);
  }
  // Some vertex has to reach each extreme, so the drawn grid must cover the middle and the corners
  // of the height function.
  EXPECT_FLOAT_EQ(top, 60);
  EXPECT_FLOAT_EQ(bottom, -60);
  EXPECT_EQ(RS(RenderState::DepthWrite), 1u);
  EXPECT_EQ(RS(RenderState::DepthFunc), uint32_t(gfx::Compare::LessEqual));
}

TEST_F(SkyTest, MoonsOnDayZeroStandInLineAndDrawFromTheSmallest) {
  const Sky::MoonLayout day0 = Sky::ComputeMoons(0);
  // All depths tie on day 0, so the order is settled by the tie alone: 2, 1, 0. The big moon comes
  // last and covers the others, since the moons do not write depth.
  for (const auto& m : day0.moon) EXPECT_FLOAT_EQ(m.depth, 0);
  EXPECT_EQ(day0.order[0], 2);
  EXPECT_EQ(day0.order[1], 1);
  EXPECT_EQ(day0.order[2], 0);
  EXPECT_FLOAT_EQ(day0.moon[0].size, 0.3f);
  EXPECT_FLOAT_EQ(day0.moon[0].position.y, 1.0f);
  EXPECT_FLOAT_EQ(day0.moon[1].size, 0.06f);
  EXPECT_FLOAT_EQ(day0.moon[2].size, 0.025f);
}

TEST_F(SkyTest, MoonsAreDrawnBackToFrontWhateverTheDay) {
  for (float day : {10.0f, 30.0f, 61.0f, 100.0f, 200.0f, 333.0f, 1000.0f}) {
    SCOPED_TRACE(day);
    const Sky::MoonLayout m = Sky::ComputeMoons(day);
    // A larger depth is farther away, and order[0] names the moon to draw first.
    EXPECT_GE(m.moon[m.order[0]].depth, m.moon[m.order[1]].depth);
    EXPECT_GE(m.moon[m.order[1]].depth, m.moon[m.order[2]].depth);
    EXPECT_FLOAT_EQ(m.moon[0].depth, 0);  // the big moon keeps its place
    // A moon shrinks by a tenth of its base size per unit of depth: at depth 1 moon 1 measures
    // 0.06 x 0.9 = 0.054. Dividing that factor out must give the base size back on any of these
    // days.
    for (int i = 1; i < 3; ++i)
      EXPECT_NEAR(m.moon[i].size / (1.0f - 0.1f * m.moon[i].depth), i == 1 ? 0.06f : 0.025f, 1e-6f);
  }
}

TEST_F(SkyTest, MoonsAreLitOnOneSideAndDimmedByTheSkyInMapStyle) {
  struct Case {
    bool planet;
    float skyValue;
    uint32_t lit;
    const char* technique;
  };
  // In map style the brightness is 1 - 0.6 x skyValue: at 0.5 that is 0.7, and 0.7 x 255 = 178.5
  // is cut to 0xB2. The planet case gives 0x66 even with a sky value of 0, and runs under a
  // technique.
  const Case cases[] = {
      {false, 0.0f, 0xFFFFFFFFu, ""},
      {false, 1.0f, 0xFF666666u, ""},
      {false, 0.5f, 0xFFB2B2B2u, ""},
      {true, 0.0f, 0xFF666666u, "RenderWorldDirectCT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skyValue);
    Draws().clear();
    GetSkyInputs().weather.skyValue = c.skyValue;
    Sky::RenderMoons(c.planet);
    ASSERT_EQ(Draws().size(), 1u);
    const Draw& d = Draws()[0];
    EXPECT_EQ(d.technique, c.technique);
    const auto v = Immediate(d);
    // Three moons of four quads each, six vertices per quad, all in one batch: 72 vertices.
    ASSERT_EQ(v.size(), 3u * 4u * 6u);
    // Per moon: two lit quads, then two black ones.
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].colour, (i % 24) < 12 ? c.lit : 0xFF000000u) << i;
    EXPECT_EQ(d.State(RenderState::DepthWrite), 0u);
    EXPECT_EQ(d.State(RenderState::AlphaTestEnable), 0u);
    // Whole discs, whatever culling the caller left; its culling comes back.
    EXPECT_EQ(d.State(RenderState::CullMode), uint32_t(gfx::Cull::None));
    // These read the device after the call, whereas the checks on d read the states captured at
    // the draw.
    EXPECT_EQ(RS(RenderState::CullMode), uint32_t(gfx::Cull::CounterClockwise));
    EXPECT_EQ(mDevice->GetSamplerState(0, gfx::SamplerState::AddressU), uint32_t(gfx::Address::Wrap));
    EXPECT_EQ(RS(RenderState::AlphaTestEnable), 1u);
    EXPECT_EQ(RS(RenderState::DepthWrite), 1u);
  }
}

TEST_F(SkyTest, MoonQuadSpreadsTheQuarterTextureFromTheCentre) {
  // The batch is left open on purpose, because its vertices are read before any flush.
  Gfx::Begin(Gfx::GFX_QUADS);
  Sky::DrawMoonQuad(Vec3(0, 1, 0.15f), 0.5f, 0.0f, false);
  // Nothing is drawn: the quads are read from the batch.
  ASSERT_EQ(Gfx::GetBatchCount(), 4 * 6);
  const Gfx::Vertex* v = Gfx::GetBatch();
  // The position (0, 1) in the plane comes out a quarter turn on, at (-1, 0), and is pulled onto
  // the unit sphere: about (-0.989, 0, 0.148).
  const Vec3 c = xm::Normalise(Vec3(-1, 0, 0.15f));
  for (int q = 0; q < 4; ++q) {
    // Vertex 0 is the corner shared by all four quads at the moon's centre, and vertex 2 is the
    // corner opposite it.
    const Gfx::Vertex* t = v + q * 6;  // (a, b, c) then (d, a, c)
    EXPECT_NEAR(t[0].x, c.x, 1e-6f);
    EXPECT_NEAR(t[0].z, c.z, 1e-6f);
    EXPECT_FLOAT_EQ(t[0].u, 0);
    EXPECT_FLOAT_EQ(t[0].v, 0);
    EXPECT_FLOAT_EQ(t[2].u, 1);
    EXPECT_FLOAT_EQ(t[2].v, 1);
    // The far corner lies at the size times the square's diagonal.
    const Vec3 far(t[2].x - c.x, t[2].y - c.y, t[2].z - c.z);
    // For size 0.5 this is 0.5 x 1.414 = 0.707.
    EXPECT_NEAR(xm::Length(far), 0.5f * std::sqrt(2.0f), 1e-5f);
  }
  // No End follows the Begin above, so the balance is brought down by hand for the tests that run
  // after.
  Gfx::SubBeginBalance();
}

TEST_F(SkyTest, HorizonGlowRingsFadeOutAboveAndBelow) {
  // Just under one percent, the glow is skipped altogether.
  Sky::RenderHorizonGlow(0.009f);
  EXPECT_TRUE(Draws().empty());

  GetSkyInputs().weather.colour[0] = {0.5f, 0.25f, 0.0f, 1};
  GetSkyInputs().weather.colour[1] = {0.5f, 0.5f, 1.0f, 1};
  GetSkyInputs().eye = Vec3(0, 0, 36);
  Sky::RenderHorizonGlow(0.5f);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].type, gfx::Primitive::TriangleStrip);
  const auto v = Immediate(Draws()[0]);
  // Two rings of 33 columns with two vertices each. The last column closes the circle over 32
  // segments.
  ASSERT_EQ(v.size(), 2u * 33u * 2u);
  // At eye height 36 this is 32 x -0.1 / 32 = -0.1, so the lower ring runs from -0.4 to -0.15 and
  // the upper one on from there to 0.1.
  const float h = (36.0f - 4.0f) * -0.1f / 32.0f;
  // P is weather colour 0 and Q is colour 1. In red, 0.5 / 4 + 0.5 / 2 = 0.375, and 0.375 x 255 =
  // 95.6 is cut to 0x5F.
  const uint32_t glowRgb = 0x005F3F3Fu;  // Q / 4 + P / 2 = (0.375, 0.25, 0.25), truncated
  for (size_t i = 0; i < v.size(); ++i) {
    // Vertices 0 to 65 form the lower ring, and within a ring the odd ones lie on its upper edge.
    const bool ring2 = i >= 66, upper = i % 2 == 1;
    const float z = ring2 ? (upper ? h + 0.2f : h - 0.05f) : (upper ? h - 0.05f : h - 0.3f);
    EXPECT_NEAR(v[i].z, z, 1e-6f) << i;
    EXPECT_NEAR(std::hypot(v[i].x, v[i].y), 1.0f, 1e-5f);
    if (ring2 && upper) {
      EXPECT_EQ(v[i].colour, 0x00BF9FFFu) << i;  // Q + P / 2, clear
    } else {
      EXPECT_EQ(v[i].colour & 0xFFFFFFu, glowRgb & 0xFFFFFFu) << i;
      // The edge where the rings meet carries the intensity, 0.5 x 255 cut to 127. The lower
      // ring's bottom edge is clear, as is the top of the upper ring tested above.
      EXPECT_EQ(Alpha(v[i].colour), ring2 == upper ? 0 : 127) << i;
    }
  }
  EXPECT_EQ(Draws()[0].texture0, nullptr);
}

TEST_F(SkyTest, SkyBandShapeFollowsTheCloudKind) {
  // On a circle of radius 1 these are a quarter of the width of one repeat, for three and two
  // repeats: 6.28 / 3 / 4 and 6.28 / 2 / 4. The P and W bands are exactly that high.
  const float w3 = 6.28f / 12.0f, w2 = 6.28f / 8.0f;
  struct Case {
    char kind;
    bool faded;
    float eyeZ;
    Sky::SkyBandShape want;
  };
  // For the unfaded other kinds the lower edge is -0.5 x (1 - f) and its texture coordinate 0.25 x
  // f: f = 0.776 gives -0.112 and 0.194. The blend weight is the square of e, which runs from 0 at
  // eye height 8 to 1 at 49.
  const Case cases[] = {
      {'T', false, 8, {-0.5f, 1.5f, 0.5f, 0.75f, 1.5f, 4, false}},
      {'T', true, 8, {-2.5f, 1.5f, -1.5f, 0.5f, 1.5f, 4, true}},
      {'P', false, 8, {-0.2f * w3, 0.8f * w3, 0.0f, 0.25f, 1.0f, 3, false}},
      {'W', true, 8, {-0.5f * w2, 0.5f * w2, 0.0f, 0.5f, 1.0f, 2, true}},
      // Other kinds at eye height 8: f = 0.8, the lower edge drawn up.
      {'X', false, 8, {-0.1f, 1.5f, 0.2f, 0.25f, 1.0f, 4, false}},
      // Between: at eye 16.2, e = 0.2 and f = 0.04 x 0.2 + 0.96 x 0.8 = 0.776;
      // at eye 28.5, e = 0.5 and f = 0.05 + 0.6 = 0.65.
      {'X', false, 16.2f, {-0.112f, 1.5f, 0.194f, 0.25f, 1.0f, 4, false}},
      {'X', false, 28.5f, {-0.175f, 1.5f, 0.1625f, 0.25f, 1.0f, 4, false}},
      // High above (eye 49 and more): f = 0.2.
      {'X', false, 100, {-0.4f, 1.5f, 0.05f, 0.25f, 1.0f, 4, false}},
      {0, true, 100, {-2.5f, 1.5f, -2.0f, 0.0f, 1.0f, 4, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " faded " << c.faded << " eye " << c.eyeZ);
    const Sky::SkyBandShape s = Sky::ComputeSkyBand(c.kind, c.faded, c.eyeZ);
    EXPECT_NEAR(s.bottomZ, c.want.bottomZ, 1e-6f);
    EXPECT_NEAR(s.topZ, c.want.topZ, 1e-6f);
    EXPECT_NEAR(s.vBottom, c.want.vBottom, 1e-6f);
    EXPECT_NEAR(s.vHorizon, c.want.vHorizon, 1e-6f);
    EXPECT_NEAR(s.vTop, c.want.vTop, 1e-6f);
    EXPECT_FLOAT_EQ(s.repeats, c.want.repeats);
    EXPECT_EQ(s.transparentTop, c.want.transparentTop);
  }
  // The kind is the eighth character of the name, whatever stands before it. A name too short to
  // have one, or a null name, gives 0.
  EXPECT_EQ(Sky::CloudKind("Clouds/Thunder.png"), 'T');
  EXPECT_EQ(Sky::CloudKind("Clouds_T"), 'T');
  EXPECT_EQ(Sky::CloudKind("Short"), 0);
  EXPECT_EQ(Sky::CloudKind(nullptr), 0);
}

TEST_F(SkyTest, SkyBandDrawsAFadedRingInThePresetColour) {
  // A texture id of -1 means there is no band to draw.
  Sky::RenderSkyBand(-1, false, 1.0f);
  EXPECT_TRUE(Draws().empty());

  GetSkyInputs().bandColour = {1.0f, 0.5f, 0.25f, 0.8f};
  // The eighth letter is P, which selects three repeats and a lower edge at -0.2 w.
  GetSkyInputs().cloudTexture = "Clouds_P.png";
  const int tex = mHandler->gettextureid(TEX_CIRRUS);
  // The arena changes the technique only; vertices and states must be the same for both.
  for (int arena : {0, 1}) {
    SCOPED_TRACE(arena);
    Draws().clear();
    GetSkyInputs().arenaIndex = arena;
    Sky::RenderSkyBand(tex, false, 0.5f);
    ASSERT_EQ(Draws().size(), 1u);
    const Draw& d = Draws()[0];
    EXPECT_EQ(d.technique, arena == 1 ? "SimpleColTex" : "");
    EXPECT_EQ(d.texture0, SlotTexture(TEX_CIRRUS));
    EXPECT_EQ(d.State(RenderState::DepthWrite), 0u);
    const auto v = Immediate(d);
    ASSERT_EQ(v.size(), 2u * 32u * 6u);
    const float w = 6.28f / 12.0f;
    for (const auto& p : v) {
      // Only the bottom edge is clear. The top keeps its alpha because the band is not asked to
      // fade, and the colour bytes stay the same so that just the opacity changes along the
      // height.
      if (std::abs(p.z - (-0.2f * w)) < 1e-5f)
        EXPECT_EQ(p.colour, 0x00FF7F3Fu);
      else
        EXPECT_EQ(p.colour, 0x66FF7F3Fu);  // alpha 0.8 x 0.5
      EXPECT_GE(p.u, 0.0f);
      EXPECT_LE(p.u, 3.0f);
    }
  }
  EXPECT_EQ(RS(RenderState::DepthWrite), 1u);
  EXPECT_EQ(RS(RenderState::AlphaTestEnable), 1u);
  // The band's texture is unbound afterwards, so a later untextured draw does not pick it up.
  EXPECT_EQ(mDevice->GetTexture(0), nullptr);
}

TEST_F(SkyTest, WeatherRingFadesFromItsMiddleToBothEdges) {
  const int tex = mHandler->gettextureid(TEX_STARS);
  Gfx::LoadMatrix(xm::Translation(3, 4, 5));  // the ring stands where the caller puts it
  Sky::RenderWeatherRing(tex, 2.0f, 0.5f, 3.0f, 0.25f, 0xC0102030u);
  ASSERT_EQ(Draws().size(), 1u);
  const Draw& d = Draws()[0];
  EXPECT_EQ(d.texture0, SlotTexture(TEX_STARS));
  EXPECT_EQ(d.State(RenderState::AlphaTestEnable), 1u);
  EXPECT_EQ(d.State(RenderState::AlphaRef), 1u);
  EXPECT_EQ(d.State(RenderState::DepthFunc), uint32_t(gfx::Compare::Always));
  for (const auto& p : Immediate(d)) {
    // The recorded vertices are in the ring's own space: the middle is at z = 0 although the world
    // matrix lifts it by 5.
    if (p.z == 0.0f) {
      EXPECT_EQ(p.colour, 0xC0102030u);
      EXPECT_FLOAT_EQ(p.v, 0.25f);
    } else {
      // Half of the height 3 on either side of the middle.
      EXPECT_FLOAT_EQ(std::abs(p.z), 1.5f);
      EXPECT_EQ(p.colour, 0x00102030u);
      EXPECT_FLOAT_EQ(p.v, p.z > 0 ? 0.5f : 0.0f);
    }
    EXPECT_LE(p.u, 2.0f);
  }
  // Whatever the ring adds to the world matrix is removed again, while the caller's translation
  // stays.
  EXPECT_FLOAT_EQ(Gfx::GetWorldMatrix().m[0][0], 1);
  EXPECT_FLOAT_EQ(Gfx::GetWorldMatrix().m[3][0], 3);

  Draws().clear();
  // Depth writing is switched off first to show that the states are set to fixed values at the
  // end, not restored to what the caller had, and that this happens even when nothing is drawn.
  mDevice->SetRenderState(RenderState::DepthWrite, 0);
  Sky::RenderWeatherRing(-1, 2.0f, 0.5f, 3.0f, 0.25f, 0xFFFFFFFFu);
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(RS(RenderState::DepthWrite), 1u);
  EXPECT_EQ(RS(RenderState::DepthFunc), uint32_t(gfx::Compare::LessEqual));
}

TEST_F(SkyTest, HexOutlineIsAClosedRingOfSixDebugLines) {
  Sky::RenderHexOutline(Vec3(10, 20, 1), 2.0f, 0xFF00FF00u);
  // The outline goes into the debug line queue, so it is read from there and not from the recorded
  // draws.
  ASSERT_EQ(Gfx::GetDebugLineCount(), 6);
  const Gfx::DebugLine* lines = Gfx::GetDebugLines();
  for (int i = 0; i < 6; ++i) {
    const Gfx::DebugLine& a = lines[i];
    // The modulo ties the last line's end to the first line's start.
    const Gfx::DebugLine& b = lines[(i + 1) % 6];
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(a.to[k], b.from[k]);
    EXPECT_NEAR(std::hypot(a.from[0] - 10, a.from[1] - 20), 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(a.from[2], 1);
    EXPECT_EQ(a.colour, 0xFF00FF00u);
  }
  // The first corner at 30 degrees.
  EXPECT_NEAR(lines[0].from[0], 10 + 2 * std::cos(3.14159265f / 6), 1e-5f);
  // 20 + 2 x sin 30 degrees = 21.
  EXPECT_NEAR(lines[0].from[1], 21, 1e-5f);
}

// Left to itself the sky takes its balls from the renderer core's built-in
// models.
TEST_F(SkyTest, DomesDrawTheCoresOwnBallsUnlessTold) {
  // A tetrahedron with texture coordinates stands for both balls.
  const char* obj =
      "v 0 0 1\nv 1 0 -1\nv -1 1 -1\nv -1 -1 -1\nvt 0 0\nvt 1 0\nvt 0 1\n"
      "f 1/1 2/2 3/3\nf 1/1 3/3 4/2\nf 1/1 4/2 2/3\nf 2/1 4/2 3/3\n";
  // Each temporary stream closes at the end of its statement, so the files are complete before the
  // core is built.
  for (const char* name : {"BallMid.obj", "BallHi.obj", "StarBall.obj"}) std::ofstream(name) << obj;
  // Drops the mesh source set up by the fixture, which would otherwise take the place of the
  // core's models.
  GetSkyInputs() = SkyInputs{};
  const UIScreenSizeRecord oldScreen = UIScreenSize;
  UIScreenSize = {640, 480};
  {
    auto core = std::make_unique<CGraphics>();
    Gfx::SetEffect(mEffect.get());
    ASSERT_NE(core->GetBuiltinModel(CGraphics::kBuiltinStarBall), nullptr);
    // Discards anything recorded while the core was being built.
    Draws().clear();
    Sky::RenderStarDome(1.0f);
    Sky::RenderSkyDome();
    int balls = 0;
    for (const Draw& d : Draws())
      if (d.indexed) {
        // Four faces identify the tetrahedron, so the ball came from the files written above.
        EXPECT_EQ(d.primitives, 4);
        ++balls;
      }
    EXPECT_EQ(balls, 2);  // the star ball, then the first cloud layer
    // The core goes before the last check, where the sky must find no models and not hold on to
    // the old ones.
    core.reset();
  }
  UIScreenSize = oldScreen;
  Draws().clear();
  Sky::RenderStarDome(1.0f);  // no core: the ground plane alone
  EXPECT_EQ(Draws().size(), 1u);
}
