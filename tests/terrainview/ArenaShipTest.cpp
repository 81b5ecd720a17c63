// The lander's trails and orbit: the ring of 128 points with its timer, the
// drift, and the orbit offset from the developer values.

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

}  // namespace
