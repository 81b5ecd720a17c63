#include "battle/ShipTrack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectVec(const Vec3& v, float x, float y, float z, float tol = 1e-5f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

ShipTrack TrackLooking(const Vec3& d, float speed) {
  ShipTrack t;
  t.heading = 1.25f;
  t.Init();
  t.orientation = LookRotation(d);
  t.speed = speed;
  return t;
}

}  // namespace

TEST(ShipTrack, InitKeepsTheHeading) {
  ShipTrack t{0.5f, 0.25f, 0.75f, 0.125f, 2.5f, Quat{0.5f, 0.5f, 0.5f, 0.5f}};
  t.Init();
  EXPECT_EQ(t.yaw, 0.0f);
  EXPECT_EQ(t.pitch, 0.0f);
  EXPECT_EQ(t.speed, 0.0f);
  EXPECT_EQ(t.wantedSpeed, 0.0f);
  EXPECT_EQ(t.heading, 2.5f);
  EXPECT_EQ(t.orientation.w, 1.0f);
  EXPECT_EQ(t.orientation.x, 0.0f);
}

TEST(ShipTrack, LookRotationPointsTheFirstAxis) {
  ExpectVec(QuatAxisX(LookRotation(Vec3(3.0f, 4.0f, 0.0f))), 0.6f, 0.8f, 0.0f);
  ExpectVec(QuatAxisX(LookRotation(Vec3(2.0f, 0.0f, 2.0f))), 0.7071068f, 0.0f, 0.7071068f);
  ExpectVec(QuatAxisX(LookRotation(Vec3(0.0f, -0.5f, 0.0f))), 0.0f, -1.0f, 0.0f);
  // Straight up still gives a rotation whose first axis is up.
  ExpectVec(QuatAxisX(LookRotation(Vec3(0.0f, 0.0f, 7.0f))), 0.0f, 0.0f, 1.0f);
}

TEST(ShipTrack, FlyTowardsEasesTheTurn) {
  const Vec3 from(10.0f, 20.0f, 1.0f);
  struct Case {
    const char* what;
    Vec3 looking;  // where the head looks at first
    float speed;
    Vec3 toward;  // direction of the target from `from`
    float rate;
    float speedAfter, yawAfter;
  };
  const float a = 2.0f * std::asin(0.05f);  // an error of exactly 0.1
  const Case cases[] = {
      // Error sqrt 2: the speed climbs by the rate, the head turns by
      // 2 x 0.1 x 0.1 / sqrt 2 of the 90 degrees.
      {"a quarter turn from rest", Vec3(1, 0, 0), 0.0f, Vec3(0, 5, 0), 0.1f, 0.1f, 0.0222144f},
      // The step 2 x 1 x 1 reaches the error: half way at once.
      {"a full-speed step", Vec3(1, 0, 0), 1.0f, Vec3(0, 5, 0), 1.0f, 1.0f, 0.7853982f},
      // Error 0.1 asks for 1 - (1 - 0.1 / 0.2)^2 = 0.75 and the speed drops
      // to it; 2 x 0.1 x 0.75 reaches the error, so half way.
      {"easing off near the target", Vec3(std::cos(a), std::sin(a), 0), 0.9f, Vec3(4, 0, 0), 0.1f, 0.75f, a / 2},
      // Under 0.01 the speed drops to 0 and the head stays.
      {"already on target", Vec3(0.6f, 0.8f, 0), 0.7f, Vec3(3, 4, 0), 0.1f, 0.0f, std::atan2(0.8f, 0.6f)},
  };
  for (const Case& c : cases) {
    ShipTrack t = TrackLooking(c.looking, c.speed);
    ArenaShip::FlyTowards(t, from, xm::Add(from, c.toward), c.rate);
    EXPECT_NEAR(t.speed, c.speedAfter, 1e-5f) << c.what;
    EXPECT_NEAR(t.yaw, c.yawAfter, 1e-4f) << c.what;
    EXPECT_NEAR(t.pitch, 0.0f, 1e-5f) << c.what;
    EXPECT_EQ(t.heading, 1.25f) << c.what;
  }
}

TEST(ShipTrack, PitchStopsJustBelowLevel) {
  ShipTrack t = TrackLooking(Vec3(1, 0, 0), 0.0f);
  const Vec3 from(0.0f, 0.0f, 5.0f);
  // The head settles once its error is under 0.01, where the speed drops to 0.
  for (int i = 0; i < 200; ++i) ArenaShip::FlyTowards(t, from, Vec3(3.0f, 0.0f, 2.0f), 0.1f);
  ExpectVec(QuatAxisX(t.orientation), 0.7071068f, 0.0f, -0.7071068f, 0.01f);
  EXPECT_EQ(t.speed, 0.0f);
  EXPECT_NEAR(t.yaw, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(t.pitch, -0.1f);
  // Looking up is reported as it is.
  for (int i = 0; i < 200; ++i) ArenaShip::FlyTowards(t, from, Vec3(0.0f, 2.0f, 7.0f), 0.1f);
  EXPECT_NEAR(t.pitch, 0.7853982f, 0.01f);
  EXPECT_NEAR(t.yaw, 1.5707963f, 0.01f);
}
