// The star and beam batches on the recording null device: queue limits,
// the vertices each record becomes, the states of both drawing paths and
// the point hook of the drawing layer.

#include <cmath>
#include <numbers>

#include "SkyFixture.h"
#include "core/math/ScreenCoords.h"
#include "render/sky/StarBatch.h"

using gfx::RenderState;

namespace {

// Runs the batches at a fixed 1280 by 720, since the star and beam sizes depend on the aspect
// ratio, and puts back the global state that its tests change.
class StarBatchTest : public SkyTest {
 protected:
  void SetUp() override {
    SkyTest::SetUp();
    mOldScreen = UIScreenSize;
    UIScreenSize = {1280, 720};
  }
  void TearDown() override {
    // The hook is global and works on mBatches, which dies with the fixture, so it must be gone
    // before the next test.
    StarBeamBatches::RemovePointHook();
    UIScreenSize = mOldScreen;
    Gfx::SetShaderPath(true);
    SkyTest::TearDown();
  }
  static StarRecord Star(float x, float y, float z, uint32_t colour = 0xFFFFFFFFu, float size = 1.0f) {
    return StarRecord{{x, y, z}, colour, size};
  }
  // A beam of length 10 along x and width 2, with the colours of its two ends given separately.
  static BeamRecord Beam(uint32_t a, uint32_t b, int32_t flags = 0, float phase = 0.0f) {
    return BeamRecord{{0, 0, 0}, {10, 0, 0}, a, b, 2.0f, flags, phase};
  }

  StarBeamBatches mBatches;
  UIScreenSizeRecord mOldScreen{};
};

}  // namespace

TEST_F(StarBatchTest, QueuesHoldAtMost1048RecordsAFrame) {
  for (int i = 0; i < StarBeamBatches::kQueueLimit; ++i) {
    // Each star's x is its index, so the last vertex drawn tells which record was the last one
    // accepted.
    ASSERT_TRUE(mBatches.AddStar(Star(float(i), 0, 0)));
    ASSERT_TRUE(mBatches.AddBeam(Beam(0xFFFFFFFFu, 0xFFFFFFFFu)));
  }
  EXPECT_FALSE(mBatches.AddStar(Star(-1, 0, 0)));
  EXPECT_FALSE(mBatches.AddBeam(Beam(0xFFFFFFFFu, 0xFFFFFFFFu)));
  EXPECT_EQ(mBatches.StarCount(), 1048);
  EXPECT_EQ(mBatches.BeamCount(), 1048);

  mBatches.RenderStars();
  mBatches.RenderBeams();
  EXPECT_EQ(mBatches.StarCount(), 0);
  EXPECT_EQ(mBatches.BeamCount(), 0);
  // The dropped star never reached the draw.
  ASSERT_EQ(Draws().size(), 2u);
  // A star is one quad; a beam is three in a row, hence six triangles.
  EXPECT_EQ(Draws()[0].primitives, 2 * 1048);
  EXPECT_EQ(Draws()[1].primitives, 6 * 1048);
  const auto stars = Draws()[0].As<CtnVertex>();
  EXPECT_FLOAT_EQ(stars.back().position[0], 1047);
  // After a draw the queue takes records again.
  EXPECT_TRUE(mBatches.AddStar(Star(0, 0, 0)));
}

TEST_F(StarBatchTest, StarsShowOnlyWithTheLightsOptionButEmptyEitherWay) {
  SetDebugOptions("CACHE_TEX 0\nLIGHTS 0\n");
  mBatches.AddStar(Star(1, 2, 3));
  mBatches.RenderStars();
  EXPECT_TRUE(Draws().empty());
  // The queue is emptied even when the option hides the stars. Otherwise hidden stars would pile
  // up to the limit and appear once it is switched on.
  EXPECT_EQ(mBatches.StarCount(), 0);

  SetDebugOptions("CACHE_TEX 0\n");
  mBatches.RenderStars();  // nothing queued: nothing drawn
  EXPECT_TRUE(Draws().empty());
}

TEST_F(StarBatchTest, ShadedStarsAreCentredSquaresWithTheirOffsetsInTheNormals) {
  const float t = 1.5f;
  mBatches.SetEffectTime(t);
  mBatches.AddStar(Star(1, 2, 3, 0x80FF0000u, 2.0f));
  mBatches.RenderStars();
  ASSERT_EQ(Draws().size(), 1u);
  const auto& d = Draws()[0];
  EXPECT_EQ(d.technique, "RenderStar");
  // On the shaded path stars are cut out by the alpha test and not blended; the threshold of 128
  // equals this star's alpha of 0x80.
  EXPECT_EQ(d.State(RenderState::BlendEnable), 0u);
  EXPECT_EQ(d.State(RenderState::AlphaTestEnable), 1u);
  EXPECT_EQ(d.State(RenderState::AlphaRef), 128u);
  EXPECT_EQ(d.State(RenderState::CullMode), uint32_t(gfx::Cull::None));
  EXPECT_EQ(RS(RenderState::AlphaRef), 1u);
  EXPECT_EQ(RS(RenderState::CullMode), uint32_t(gfx::Cull::CounterClockwise));
  EXPECT_EQ(d.fvf, uint32_t(gfx::VF_POSITION | gfx::VF_NORMAL | gfx::VF_DIFFUSE | gfx::VF_TEX1));

  const auto v = d.As<CtnVertex>();
  ASSERT_EQ(v.size(), 6u);
  // k is 1.778 x 0.06 = 0.1067, so at size 2 hy is 0.213 and hx, narrowed by the aspect ratio, is
  // 0.12.
  const float k = 1280.0f / 720.0f * 6.0f / 100.0f;
  const float hy = 2.0f * k, hx = hy * 720.0f / 1280.0f;
  // At 1.5 seconds the six-second swing is a quarter through, so b is at its peak of 0.05 radians.
  const float b = 0.05f * std::sin(2 * std::numbers::pi_v<float> * t / 6);  // star 0 has no phase of its own
  const float corners[6][2] = {{-1, -1}, {1, -1}, {-1, 1}, {-1, 1}, {1, -1}, {1, 1}};
  for (int i = 0; i < 6; ++i) {
    const float ex = corners[i][0], ey = corners[i][1];
    // All six vertices share the star's centre; only the normals tell the corners apart.
    EXPECT_FLOAT_EQ(v[i].position[0], 1);
    EXPECT_FLOAT_EQ(v[i].position[2], 3);
    EXPECT_EQ(v[i].colour, 0x80FF0000u);
    EXPECT_FLOAT_EQ(v[i].u, (ex + 1) / 2);
    EXPECT_FLOAT_EQ(v[i].v, (ey + 1) / 2);
    // The corner is turned first and scaled per axis afterwards, so the square stays square on a
    // wide screen.
    EXPECT_NEAR(v[i].normal[0], hx * (ex * std::cos(b) - ey * std::sin(b)), 1e-6f);
    EXPECT_NEAR(v[i].normal[1], hy * (ex * std::sin(b) + ey * std::cos(b)), 1e-6f);
    EXPECT_FLOAT_EQ(v[i].normal[2], -0.002575f);
  }
}

TEST_F(StarBatchTest, EachStarSwingsWithinItsLimitEverySixSeconds) {
  std::vector<StarRecord> stars;
  for (int i = 0; i < 40; ++i) stars.push_back(Star(0, 0, 0));
  std::vector<CtnVertex> a, b;
  int differing = 0;
  for (float t : {0.0f, 0.7f, 2.2f, 4.9f}) {
    StarBeamBatches::BuildStarVertices(stars.data(), int(stars.size()), t, 1, 1, a);
    // Six seconds later the same stars must give the same corners.
    StarBeamBatches::BuildStarVertices(stars.data(), int(stars.size()), t + 6, 1, 1, b);
    for (size_t s = 0; s < stars.size(); ++s) {
      // Corner (1, 1) sits at 45 degrees plus the swing.
      const CtnVertex& c = a[s * 6 + 5];
      // Both scales are 1, so the corner's angle is not distorted and the swing is what remains
      // after 45 degrees.
      const float swing = std::atan2(c.normal[1], c.normal[0]) - std::numbers::pi_v<float> / 4;
      EXPECT_LE(std::abs(swing), 0.05f + 1e-5f);
      EXPECT_NEAR(c.normal[0], b[s * 6 + 5].normal[0], 1e-4f);
      // a[5] is the same corner of star 0, the one without a phase of its own.
      if (s > 0 && std::abs(c.normal[0] - a[5].normal[0]) > 1e-4f) ++differing;
    }
  }
  EXPECT_GT(differing, 0);  // the stars do not swing in step
}

TEST_F(StarBatchTest, FixedPathDrawsTheStarsThenTheirWhiteCores) {
  // Without shaders the offsets cannot be applied from the normals, so they are added to the
  // positions on the CPU.
  Gfx::SetShaderPath(false);
  mBatches.AddStar(Star(5, 0, 0, 0x40FF0000u, 1.0f));
  mBatches.RenderStars();
  ASSERT_EQ(Draws().size(), 2u);
  const auto full = Draws()[0].As<CtnVertex>();
  const auto core = Draws()[1].As<CtnVertex>();
  EXPECT_TRUE(Draws()[0].technique.empty());
  EXPECT_EQ(Draws()[0].State(RenderState::BlendEnable), 1u);
  EXPECT_EQ(Draws()[0].State(RenderState::DepthWrite), 0u);
  const float k = 1280.0f / 720.0f * 6.0f / 100.0f;  // no aspect squeeze on this path
  for (size_t i = 0; i < 6; ++i) {
    // The view is the identity, so the offsets land in world x and y.
    const float dx = full[i].position[0] - 5, dy = full[i].position[1];
    EXPECT_NEAR(std::hypot(dx, dy), k * std::sqrt(2.0f), 1e-5f);
    // The core is the same square at 0.34 of its size, turned by the same swing.
    EXPECT_NEAR(core[i].position[0] - 5, 0.34f * dx, 1e-5f);
    EXPECT_NEAR(core[i].position[1], 0.34f * dy, 1e-5f);
    EXPECT_EQ(full[i].colour, 0x40FF0000u);
    // The core keeps the star's alpha of 0x40 and takes white for its colour.
    EXPECT_EQ(core[i].colour, 0x40FFFFFFu);
  }
  EXPECT_EQ(RS(RenderState::BlendEnable), 0u);
  EXPECT_EQ(RS(RenderState::AlphaTestEnable), 1u);
  EXPECT_EQ(RS(RenderState::DepthWrite), 1u);
}

TEST_F(StarBatchTest, BeamIsClearAtBothEndsAndOpaqueOverItsMiddle) {
  mBatches.AddBeam(Beam(0xFFFFFFFFu, 0xFFFFFFFFu));
  mBatches.RenderBeams();
  ASSERT_EQ(Draws().size(), 1u);
  const auto& d = Draws()[0];
  EXPECT_EQ(d.technique, "RenderBeam");
  EXPECT_EQ(d.State(RenderState::DestBlend), uint32_t(gfx::Blend::One));
  EXPECT_EQ(d.State(RenderState::CullMode), uint32_t(gfx::Cull::None));
  EXPECT_EQ(d.primitives, 6);

  // 2 x 0.5625 x 0.6 = 0.675 to either side of the axis.
  const float halfWidth = 2.0f * 720.0f * 0.6f / 1280.0f;
  for (const CtnVertex& v : d.As<CtnVertex>()) {
    const float x = v.position[0];
    // The ends lose their colour as well as their alpha, so under additive blending they add
    // nothing.
    if (x == 0.0f || x == 10.0f)
      EXPECT_EQ(v.colour, 0u) << x;
    else
      EXPECT_EQ(v.colour, 0xFFFFFFFFu) << x;
    // The inner cuts lie a fifth of the length from each end: 2 and 8 on a beam of 10.
    EXPECT_TRUE(x == 0.0f || x == 10.0f || std::abs(x - 2) < 1e-5f || std::abs(x - 8) < 1e-5f) << x;
    // Across a beam along x, seen down the view's z: the offset is in y.
    EXPECT_FLOAT_EQ(std::abs(v.normal[1]), halfWidth);
    EXPECT_FLOAT_EQ(v.normal[0], 0);
    EXPECT_FLOAT_EQ(v.u, 0.5f);
  }
  // Beams leave culling at Clockwise, whereas the star draw leaves it at CounterClockwise.
  EXPECT_EQ(RS(RenderState::CullMode), uint32_t(gfx::Cull::Clockwise));
  EXPECT_EQ(RS(RenderState::BlendEnable), 0u);
  EXPECT_EQ(RS(RenderState::DestBlend), uint32_t(gfx::Blend::InvSrcAlpha));
  EXPECT_EQ(mBatches.BeamCount(), 0);
}

TEST_F(StarBatchTest, BeamTextureScrollsByItsFlags) {
  struct Case {
    int32_t flags;
    float time, phase;
    float uStart, uEnd;
  };
  // Without flags u stays at 0.5 and ignores time and phase. Slow scrolling spreads a fifth of the
  // texture over the beam, fast scrolling half of it; time moves u down and the phase is added on
  // top. The slow case at 5 seconds runs from -0.2 + 0.25 = 0.05 to 0.25.
  const Case cases[] = {
      {0, 3.0f, 0.7f, 0.5f, 0.5f},
      {kBeamScrollSlow, 0.0f, 0.0f, 0.0f, 0.2f},
      {kBeamScrollSlow, 5.0f, 0.25f, (0 - 1.0f) / 5 + 0.25f, (1 - 1.0f) / 5 + 0.25f},
      {kBeamScrollFast, 1.0f, 0.0f, -0.5f, 0.0f},
      {kBeamScrollFast, 0.0f, 0.5f, 0.5f, 1.0f},
  };
  const xm::Matrix view = xm::Identity();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " t " << c.time);
    const BeamRecord beam = Beam(0xFFFFFFFFu, 0xFFFFFFFFu, c.flags, c.phase);
    std::vector<CtnVertex> v;
    StarBeamBatches::BuildBeamVertices(&beam, 1, c.time, 1.0f, &view.m[0][0], v);
    ASSERT_EQ(v.size(), 18u);
    EXPECT_NEAR(v[0].u, c.uStart, 1e-6f);   // first vertex: the start
    EXPECT_NEAR(v[17].u, c.uEnd, 1e-6f);    // last vertex: the end
  }
}

TEST_F(StarBatchTest, BeamWidthLiesAcrossTheBeamAndTheLineOfSight) {
  const Vec3 eye(3, -5, 4);
  const xm::Matrix view = xm::LookAtLH(eye, Vec3(5, 0, 0), Vec3(0, 0, 1));
  const BeamRecord beam{{0, 0, 0}, {10, 2, 1}, 0xFFFFFFFFu, 0xFFFFFFFFu, 3.0f, 0, 0.0f};
  std::vector<CtnVertex> v;
  StarBeamBatches::BuildBeamVertices(&beam, 1, 0, 0.5f, &view.m[0][0], v);
  const Vec3 along = xm::Normalise(Vec3(10, 2, 1));
  for (const CtnVertex& p : v) {
    const Vec3 n(p.normal[0], p.normal[1], p.normal[2]);
    // Width 3 times the scale 0.5 passed in gives 1.5.
    EXPECT_NEAR(xm::Length(n), 1.5f, 1e-4f);
    EXPECT_NEAR(xm::Dot(n, along), 0, 1e-4f);
    // Side-on to the camera: near the normal of the plane through the eye
    // and the beam (exactly so only on the view axis, as the ribbon faces
    // the view direction, not each point's line of sight).
    const Vec3 toPoint = xm::Normalise(xm::Subtract(Vec3(p.position[0], p.position[1], p.position[2]), eye));
    const Vec3 planeNormal = xm::Normalise(xm::Cross(along, toPoint));
    EXPECT_NEAR(std::abs(xm::Dot(xm::Normalise(n), planeNormal)), 1.0f, 0.2f);
  }
}

TEST_F(StarBatchTest, PointHookTurnsPointListsIntoStarsAndDrawsTheRest) {
  mBatches.InstallPointHook();
  // The translation is in force only while the points are submitted, so the stars can carry it
  // later only if it was applied at that time.
  Gfx::LoadMatrix(xm::Translation(1, 2, 3));
  Gfx::Begin(Gfx::GFX_POINTS);
  Gfx::SetColour(0xFF00FF00u);
  Gfx::Vertex3(0, 0, 0);
  Gfx::SetColour(0x80FFFFFFu);
  Gfx::Vertex3(10, 0, 0);
  Gfx::End();
  // The hook takes the point list over: it reaches the star queue and nothing is drawn.
  EXPECT_TRUE(Draws().empty());
  ASSERT_EQ(mBatches.StarCount(), 2);

  Gfx::Begin(Gfx::GFX_TRIANGLES);
  Gfx::Vertex3(0, 0, 0);
  Gfx::Vertex3(1, 0, 0);
  Gfx::Vertex3(0, 1, 0);
  Gfx::End();
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].primitives, 1);
  // The hook has to settle the Begin count for the points it keeps as well as for the triangles it
  // passes on.
  EXPECT_EQ(Gfx::GetBeginBalance(), 0);
  EXPECT_NE(Gfx::GetEndHook(), nullptr);

  // The stars came out at their world positions with sizes from their alpha.
  Draws().clear();
  // With the world matrix back at identity, the positions checked below must already be in world
  // space.
  Gfx::LoadIdentity();
  mBatches.RenderStars();
  ASSERT_EQ(Draws().size(), 1u);
  const auto v = Draws()[0].As<CtnVertex>();
  EXPECT_FLOAT_EQ(v[0].position[0], 1);
  EXPECT_FLOAT_EQ(v[0].position[2], 3);
  // The second point's x of 10 plus the translation of 1.
  EXPECT_FLOAT_EQ(v[6].position[0], 11);
  const float k = 1280.0f / 720.0f * 6.0f / 100.0f;
  // Full alpha gives a size of 32. The tolerance leaves room for a swing of up to 0.05 radians.
  EXPECT_NEAR(std::abs(v[0].normal[1]), 32.0f * k * std::cos(0.0f), 0.05f * 32.0f * k);
  // Alpha 0x80 gives 128 / 255 of the full size, about 16. The ratio is loose because the second
  // star swings with its own phase.
  EXPECT_NEAR(std::abs(v[6].normal[1]) / std::abs(v[0].normal[1]), 128.0f / 255.0f, 0.06f);

  StarBeamBatches::RemovePointHook();
  EXPECT_EQ(Gfx::GetEndHook(), nullptr);
}
