#include <gtest/gtest.h>

#include <cmath>

#include "battle/MotorFixture.h"
#include "battle/RMotorFly.h"

namespace {

using battletest::MotorBattle;

class Flyer : public MotorBattle {
 protected:
  RMotorFly& Fly(RActor* unit) { return *unit->mMotor->AsFlyer(); }
};

TEST_F(Flyer, WithoutEnemiesItHeadsForAWanderPointFromItsRandomByte) {
  struct Case {
    uint8_t variation;
    float x, y;
  };
  // n = (byte + 37) x 1371 on a 40 x 40 map: (n mod 40, (n / 40) mod 40).
  for (const Case& c : {Case{5, 22.0f, 39.0f}, Case{200, 7.0f, 3.0f}}) {
    Field().ClearActors();
    RActor* unit = AddMover(2, AMK_FLY, Vec3(12.0f, 14.0f, 0.0f));
    unit->mVariation = c.variation;
    unit->mMotor->Update(0.05f);
    const Vec3& spot = unit->mBrain->mOrderPoint;
    EXPECT_FLOAT_EQ(spot.x, c.x) << int(c.variation);
    EXPECT_FLOAT_EQ(spot.y, c.y) << int(c.variation);
    EXPECT_FLOAT_EQ(spot.z, 10.0f) << int(c.variation);
    EXPECT_EQ(unit->mBrain->mState, BS_AIR_IDLE);
  }
  // It flies there (and circles it, being a flyer), at height 5 or more.
  RActor* unit = Field().List(0).back();
  const Vec3 goal(7.0f, 3.0f, 10.0f);
  const float before = std::hypot(At(unit).x - goal.x, At(unit).y - goal.y);
  float nearest = before;
  for (int i = 0; i < 200; ++i) {
    unit->mMotor->Update(0.05f);
    nearest = std::min(nearest, std::hypot(At(unit).x - goal.x, At(unit).y - goal.y));
    EXPECT_GE(Fly(unit).mPosition.z, 5.0f);
  }
  EXPECT_LT(nearest, 0.25f * before);
}

TEST_F(Flyer, BankHeightAndTheArenaCircleStayInBounds) {
  RActor* unit = AddMover(2, AMK_FLY, Vec3(20.0f, 20.0f, 0.0f), 6.0f);
  RActor* other = AddMover(1, AMK_TURRET, Vec3(30.0f, 8.0f, 0.0f));
  unit->mBrain->mTarget = other;
  RMotorFly& fly = Fly(unit);
  fly.mVelocity = Vec3(0.0f, 14.0f, 0.0f);
  float widest = 0.0f;
  for (int i = 0; i < 300; ++i) {
    // The target hops about, so the flyer keeps turning hard.
    if (i % 40 == 0) other->SetPosition(Vec3(i % 80 == 0 ? 2.0f : 38.0f, float(i % 37), 0.0f));
    unit->mMotor->Update(0.05f);
    EXPECT_LE(std::fabs(fly.mBank), 0.3f);
    widest = std::max(widest, std::fabs(fly.mBank));
    EXPECT_LE(fly.mPosition.z, 20.0f);
    EXPECT_LE(std::hypot(fly.mPosition.x - 20.0f, fly.mPosition.y - 20.0f), 30.0f + 1e-3f);
  }
  EXPECT_GT(widest, 0.1f);

  // Far outside and far too high: pulled onto the circle of 0.75 W around
  // the centre (20, 20) and capped at 20.
  fly.mPosition = Vec3(120.0f, 20.0f, 60.0f);
  fly.mShownPosition = fly.mPosition;
  unit->mMotor->Update(0.05f);
  EXPECT_NEAR(std::hypot(fly.mPosition.x - 20.0f, fly.mPosition.y - 20.0f), 30.0f, 1e-3f);
  EXPECT_LE(fly.mPosition.z, 20.0f);
  EXPECT_TRUE(fly.IsManoeuvring() || std::fabs(fly.mBank) <= 0.2f);
}

TEST_F(Flyer, ADeadFlyerDivesIntoTheGroundAndStays) {
  RActor* unit = AddMover(2, AMK_FLY, Vec3(10.0f, 10.0f, 0.0f));
  RMotorFly& fly = Fly(unit);
  unit->mAlive = false;
  float last = fly.mShownPosition.z;
  int frames = 0;
  while (fly.mShownPosition.z >= 0.0f && frames < 2000) {
    unit->mMotor->Update(0.05f);
    EXPECT_LE(fly.mShownPosition.z, last + 1e-4f);
    last = fly.mShownPosition.z;
    ++frames;
  }
  ASSERT_LT(fly.mShownPosition.z, 0.0f);
  EXPECT_GT(frames, 1);
  const Vec3 shown = fly.mShownPosition, real = fly.mPosition;
  for (int i = 0; i < 20; ++i) unit->mMotor->Update(0.05f);
  EXPECT_EQ(fly.mShownPosition.z, shown.z);
  EXPECT_EQ(fly.mShownPosition.x, shown.x);
  EXPECT_EQ(fly.mPosition.x, real.x);
  EXPECT_EQ(fly.mPosition.y, real.y);
}

TEST_F(Flyer, TwoFlyersSpreadAndTheEarlierOneClimbs) {
  RActor* first = AddMover(2, AMK_FLY, Vec3(20.0f, 20.0f, 0.0f));
  RActor* second = AddMover(2, AMK_FLY, Vec3(21.0f, 20.0f, 0.0f));
  for (RActor* u : {first, second}) Fly(u).mPosition.z = Fly(u).mShownPosition.z = 12.0f;
  // One spread step each, with no speed so nothing else moves them.
  first->mMoveSpeed = second->mMoveSpeed = 0.0f;
  Fly(first).mVelocity = Fly(second).mVelocity = Vec3(0.0f, 0.0f, 0.0f);
  first->mMotor->Update(0.1f);
  second->mMotor->Update(0.1f);
  // s = 1, k = 1 / 400: each moves k dt away from the other; the one whose
  // neighbour comes after it in the list also rises by 4 k dt.
  EXPECT_NEAR(Fly(first).mPosition.x, 20.0f - 0.1f / 400.0f, 1e-5f);
  EXPECT_NEAR(Fly(second).mPosition.x, 21.0f + 0.1f / 400.0f, 1e-5f);
  EXPECT_NEAR(Fly(first).mPosition.z, 12.0f + 4.0f * 0.1f / 400.0f, 1e-5f);
  EXPECT_NEAR(Fly(second).mPosition.z, 12.0f, 1e-5f);
}

TEST_F(Flyer, StickToSpotKeepsFlyersAndWalkersInPlace) {
  RActor* flyer = AddMover(2, AMK_FLY, Vec3(10.0f, 10.0f, 0.0f));
  RActor* walker = AddMover(1, AMK_WALK, Vec3(5.5f, 5.5f, 0.0f));
  walker->mMotor->SetTarget(Vec3(15.5f, 5.5f, 0.0f), true);
  walker->mBrain->mState = BS_CLOSE_IN;
  RMotor::IsStuckToSpot();
  auto* record = static_cast<TweakToggleRec*>(Tweaks::Get().Find("motor.StickToSpot")->Target());
  record->on = 1;
  const Vec3 f = At(flyer), w = At(walker);
  for (int i = 0; i < 20; ++i) {
    flyer->mMotor->Update(0.05f);
    walker->mMotor->Update(0.05f);
  }
  record->on = 0;
  EXPECT_EQ(At(flyer).x, f.x);
  EXPECT_EQ(At(flyer).y, f.y);
  EXPECT_EQ(At(walker).x, w.x);
  EXPECT_EQ(At(walker).y, w.y);
  // Released, both move again.
  for (int i = 0; i < 20; ++i) {
    flyer->mMotor->Update(0.05f);
    walker->mMotor->Update(0.05f);
  }
  EXPECT_NE(At(flyer).x, f.x);
  EXPECT_GT(At(walker).x, w.x + 1.0f);
}

}  // namespace

namespace {

// Four walls stand 30 cells outside the map; within 10 of one a flyer is
// pushed off it by 25 x (1 - distance / 10).
TEST_F(Flyer, TheWallsOutsideTheMapPushAFlyerBack) {
  struct Case {
    Vec3 at;
    Vec3 force;
  };
  // The map is 40 x 40: the walls are at -30 and at 70 in x and y.
  for (const Case& c : {Case{Vec3(-25.0f, 20.0f, 10.0f), Vec3(12.5f, 0.0f, 0.0f)},
                        Case{Vec3(20.0f, 68.0f, 10.0f), Vec3(0.0f, -20.0f, 0.0f)},
                        Case{Vec3(-22.0f, 62.0f, 10.0f), Vec3(5.0f, -5.0f, 0.0f)},
                        Case{Vec3(20.0f, 20.0f, 10.0f), Vec3(0.0f, 0.0f, 0.0f)}}) {
    Field().ClearActors();
    RActor* unit = AddMover(2, AMK_FLY, c.at);
    Fly(unit).mPosition = Fly(unit).mShownPosition = c.at;
    unit->mMotor->Update(0.05f);
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    ExpectNear(Fly(unit).mSeparationForce, c.force);
  }
}

// Whatever it did this step, the flyer's speed is held to its goal and
// then loses a tenth per second: 0.9 to the power of the step.
TEST_F(Flyer, DragTakesATenthOfTheSpeedPerSecond) {
  RActor* unit = AddMover(2, AMK_FLY, Vec3(12.0f, 14.0f, 10.0f));
  unit->mVariation = 5;  // wandering to (22, 39): ahead of its heading +x
  RMotorFly& fly = Fly(unit);
  fly.mPosition = fly.mShownPosition = Vec3(12.0f, 14.0f, 10.0f);
  fly.mVelocity = Vec3(60.0f, 0.0f, 0.0f);  // far above any goal speed
  const float top = unit->mMotor->GetSpeed() * 2.5f;
  ASSERT_GT(top, 0.0f);
  for (float dt : {0.05f, 0.1f}) {
    fly.mVelocity = Vec3(60.0f, 0.0f, 0.0f);
    unit->mMotor->Update(dt);
    EXPECT_NEAR(xm::Length(fly.mVelocity), 0.5f * top * std::pow(0.9f, dt), 1e-4f) << dt;
  }
}

}  // namespace
