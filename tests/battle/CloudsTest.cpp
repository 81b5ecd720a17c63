// Smoke and poison clouds blocking lines of fire, the tracers every test
// leaves, and the aging of both.

#include <gtest/gtest.h>

#include "battle/BattleFixture.h"

namespace {

using battletest::BattleTest;

class Clouds : public BattleTest {};

TEST_F(Clouds, ALineAtExactlyTheRadiusIsBlocked) {
  Field().AddCloudZone(Vec3(20, 20, 0), 3.0f, 12.0f, 2);
  struct Case {
    Vec3 from, to;
    bool blocked;
  } cases[] = {
      {Vec3(10, 23, 0), Vec3(30, 23, 0), true},       // passes 3 from the centre
      {Vec3(10, 23.01f, 0), Vec3(30, 23.01f, 0), false},
      {Vec3(10, 10, 0), Vec3(16.5f, 20, 0), false},   // ends short of the cloud
      {Vec3(10, 10, 5), Vec3(17, 20, -5), true},      // its end touches the rim; heights do not count
  };
  for (const Case& c : cases) EXPECT_EQ(Field().LineThroughClouds(c.from, c.to), c.blocked) << c.from.x << "," << c.from.y;

  // Every line left a tracer, one metre above its ends, red when blocked.
  const std::vector<Tracer>& t = Field().Tracers();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].mColour, 0xFFFF0000u);
  EXPECT_EQ(t[1].mColour, 0xFF0088FFu);
  EXPECT_FLOAT_EQ(t[3].mFrom.z, 6.0f);
  EXPECT_FLOAT_EQ(t[3].mTo.z, -4.0f);
  EXPECT_FLOAT_EQ(t[3].mTo.x, 17.0f);
  EXPECT_FLOAT_EQ(t[0].mLifetime, 2.0f);
}

TEST_F(Clouds, AnyOfSeveralCloudsBlocks) {
  Field().AddCloudZone(Vec3(5, 5, 0), 1.0f, 10.0f, 3);
  Field().AddCloudZone(Vec3(40, 10, 0), 2.0f, 10.0f, 2);
  EXPECT_TRUE(Field().LineThroughClouds(Vec3(30, 11, 0), Vec3(50, 11, 0)));
  EXPECT_FALSE(Field().LineThroughClouds(Vec3(30, 13, 0), Vec3(50, 13, 0)));
  EXPECT_EQ(Field().CountCloudZones(1, nullptr), 2);
}

TEST_F(Clouds, AgeEqualToLifetimeSurvivesTheStep) {
  Field().AddCloudZone(Vec3(1, 1, 0), 1.0f, 1.5f, 2);
  Field().AddCloudZone(Vec3(2, 2, 0), 1.0f, 0.75f, 3);
  Field().AddCloudZone(Vec3(3, 3, 0), 1.0f, 4.0f, 2);
  Field().AgeCloudZones(0.75f);
  ASSERT_EQ(Field().Clouds().size(), 3u) << "age 0.75 of 0.75 stays";
  Field().AgeCloudZones(0.75f);
  // The second passed its lifetime; the others keep their order.
  ASSERT_EQ(Field().Clouds().size(), 2u);
  EXPECT_FLOAT_EQ(Field().Clouds()[0].mCentre.x, 1.0f);
  EXPECT_FLOAT_EQ(Field().Clouds()[1].mCentre.x, 3.0f);
  EXPECT_FLOAT_EQ(Field().Clouds()[1].mAge, 1.5f);
  Field().AgeCloudZones(0.01f);
  ASSERT_EQ(Field().Clouds().size(), 1u);
  EXPECT_EQ(Field().Clouds()[0].mKind, 2);

  Field().AddTracer(Vec3(0, 0, 0), Vec3(1, 0, 0), 2.0f, 0xFF00FF00u);
  Field().AgeTracers(2.0f);
  EXPECT_EQ(Field().Tracers().size(), 1u);
  Field().AgeTracers(0.001f);
  EXPECT_TRUE(Field().Tracers().empty());
}

}  // namespace
