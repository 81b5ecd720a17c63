// The lander's trails and orbit: the ring of 128 points with its timer, the
// drift, the quads a trail draws, and the orbit offset from the developer
// values.

#include <gtest/gtest.h>

#include <cmath>

#include "terrain/view/ArenaShip.h"

namespace {

TEST(ArenaShipTest, TrailRingKeepsTheNewest128AndWaitsOnItsTimer) {
  ShipTrail t;
  t.AddPoint(Vec3(1, 0, 0), 0.004f);
  EXPECT_EQ(t.count, 1);
  // The timer (0.01) holds the next two points back: 0.01 - 0.004 - 0.004 > 0.
  t.AddPoint(Vec3(2, 0, 0), 0.004f);
  t.AddPoint(Vec3(3, 0, 0), 0.004f);
  EXPECT_EQ(t.count, 1);
  t.timer = 0.0f;
  for (int i = 0; i < 200; ++i) {
    t.AddPoint(Vec3(float(100 + i), 0, 0), 0.02f);
    t.timer = 0.0f;
  }
  EXPECT_EQ(t.count, 128);
  EXPECT_FLOAT_EQ(t.At(0).x, float(100 + 200 - 128)) << "the oldest went first";
  EXPECT_FLOAT_EQ(t.At(127).x, 299.0f);
}

TEST(ArenaShipTest, DriftWeighsTheNewestPointMost) {
  ShipTrail t;
  t.points[0] = Vec3(0, 0, 0);
  t.points[1] = Vec3(0, 0, 0);
  t.count = 2;
  t.Drift(0.1f, Vec3(0, 1, 0), true);
  EXPECT_FLOAT_EQ(t.At(1).y, -2.0f);  // 1 x 0.1 x 20
  EXPECT_FLOAT_EQ(t.At(0).y, -1.6f);  // 1 x 0.1 x 16
  EXPECT_FLOAT_EQ(t.At(0).x, 1.0f) << "carried along x while parked: 10 x 0.1";
}

TEST(ArenaShipTest, OrbitWithoutAnXYOffsetOnlyBobs) {
  int n = 0;
  ArenaShip::Tweak* tweaks = ArenaShip::Tweaks(n);
  ASSERT_EQ(n, 3);
  float* pos = tweaks[0].values;
  const float old[3] = {pos[0], pos[1], pos[2]};
  pos[0] = 0, pos[1] = 0, pos[2] = 1.5f;
  const Vec3 o = ArenaShip::OrbitOffset(8.0);
  EXPECT_FLOAT_EQ(o.x, 0.0f);
  EXPECT_FLOAT_EQ(o.y, 0.0f);
  EXPECT_NEAR(o.z, 2.0f * std::sin(2.0f) + 1.5f, 1e-5f);
  pos[0] = 3, pos[1] = 4;
  // h = (0.6 sin(T / 6) + 1) x 5 at T = 0: 5.
  const Vec3 p = ArenaShip::OrbitOffset(0.0);
  EXPECT_FLOAT_EQ(p.x, 15.0f);
  EXPECT_FLOAT_EQ(p.y, 20.0f);
  pos[0] = old[0], pos[1] = old[1], pos[2] = old[2];
}

// Three points along +x seen from straight above the newest: the side is
// +y and the lift -x, so every number below is worked by hand.
TEST(ArenaShipTest, ATrailDrawsAnEntryABodyAndAnExitPerOlderPoint) {
  ShipTrail t;
  t.points[0] = Vec3(0, 0, 0);
  t.points[1] = Vec3(1, 0, 0);
  t.points[2] = Vec3(2, 0, 0);
  t.count = 3;
  ArenaShip::TrailLook look;
  look.eye = Vec3(2, 0, 10);
  const float base[4] = {0.2f, 0.3f, 0.4f, 1}, highlight[4] = {0.5f, 0.6f, 0.7f, 1};
  for (int i = 0; i < 4; ++i) look.base[i] = base[i], look.highlight[i] = highlight[i];
  const std::vector<ArenaShip::TrailQuad> q = ArenaShip::TrailQuads(t, 1, look);
  ASSERT_EQ(q.size(), 6u);
  // Point 1 (q = 1): base width 0.5 x 0.25 x (5/6 + 0.8), Q's width 0.8 of
  // it at t 1/2, P's 0.2 of it; alpha 2/9 + 0.5.
  const float beta = 0.125f * (5.0f / 6.0f + 0.8f), wq = 0.8f * beta, wp = 0.2f * beta, alpha = 2.0f / 9.0f + 0.5f;
  const ArenaShip::TrailQuad& entry = q[0];
  const ArenaShip::TrailQuad& body = q[1];
  const ArenaShip::TrailQuad& exit = q[2];
  const float qx = 1.0f - 0.2f * wq;  // Q pulled back along the trail
  EXPECT_NEAR(entry.corners[0].p.x, qx - wq, 1e-5f) << "the entry starts one width up the lift";
  EXPECT_NEAR(entry.corners[0].p.y, -wq, 1e-5f);
  EXPECT_EQ(entry.corners[0].v, 0.0f);
  EXPECT_EQ(entry.corners[1].v, 1.0f);
  EXPECT_EQ(entry.corners[0].a, 0.0f);
  EXPECT_NEAR(entry.corners[0].u, 17.372f, 1e-4f);
  EXPECT_NEAR(body.corners[0].p.x, qx, 1e-5f);
  EXPECT_NEAR(body.corners[0].a, 0.0625f * alpha, 1e-5f) << "(1 - t)^4 at t 1/2";
  EXPECT_NEAR(body.corners[0].r, 0.55f, 1e-5f) << "halfway from 1.2 x the highlight to it";
  EXPECT_NEAR(body.corners[2].p.x, 2.0f, 1e-5f);
  EXPECT_NEAR(body.corners[2].p.y, wp, 1e-5f);
  EXPECT_NEAR(body.corners[2].a, alpha, 1e-5f);
  EXPECT_NEAR(body.corners[2].g, 0.72f, 1e-5f);
  EXPECT_NEAR(body.corners[2].u, 17.872f, 1e-4f);
  EXPECT_NEAR(exit.corners[2].p.x, 2.0f + wp, 1e-5f) << "the exit ends one width down the lift";
  EXPECT_EQ(exit.corners[2].a, 0.0f);
  // Point 0 (q = 0): the width ramp has grown to 0.625; t 1 at Q is clear.
  EXPECT_NEAR(q[4].corners[0].p.y, -1.75f * 0.8f * 0.5f * 0.625f * 0.8f, 1e-5f);
  EXPECT_EQ(q[4].corners[0].a, 0.0f);
  // The lower layer: base colours as they are, a quarter of the alpha, 0.1 down.
  const std::vector<ArenaShip::TrailQuad> low = ArenaShip::TrailQuads(t, 0, look);
  ASSERT_EQ(low.size(), 6u);
  EXPECT_NEAR(low[1].corners[2].r, 0.2f, 1e-5f);
  EXPECT_NEAR(low[1].corners[2].a, 0.25f * alpha, 1e-5f);
  EXPECT_NEAR(low[1].corners[2].p.z, -0.1f, 1e-5f);
  // A trail of one point draws nothing.
  t.count = 1;
  EXPECT_TRUE(ArenaShip::TrailQuads(t, 1, look).empty());
}

}  // namespace
