#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "battle/BattleFixture.h"
#include "battle/RMotor.h"
#include "battle/RMotorFly.h"
#include "battle/RMotorTurret.h"
#include "battle/RMotorVO.h"
#include "core/math/Random.h"
#include "core/tweaks/TweakVal.h"
#include "core/tweaks/Tweaks.h"
#include "platform/os/CRand.h"

namespace {

void ExpectVec(const Vec3& v, float x, float y, float z, float tol = 1e-5f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

// Records the order of the three frame steps and answers only the pure slots.
class LogMotor : public RMotor {
 public:
  void GetPosition(Vec3& out) const override { out = mAt; }
  void SetPosition(const Vec3& p) override {
    mAt = p;
    mLog += "S";
  }
  void SetFacing(const Vec3&) override {}
  void RandomPointNear(Vec3& out, int) override { out = mAt; }
  void UpdatePose(float dt) override { mLog += "P" + std::to_string(int(dt * 100)); }
  void Tick(float dt) override { mLog += "T" + std::to_string(int(dt * 100)); }
  void Move(float dt) override { mLog += "M" + std::to_string(int(dt * 100)); }
  Vec3 mAt{1.5f, -2.0f, 0.25f};
  std::string mLog;
};

}  // namespace

TEST(Motor, BaseSlotsAndTheFrameOrder) {
  LogMotor m;
  m.Update(0.07f);
  EXPECT_EQ(m.mLog, "T7P7M7");

  Vec3 v;
  m.GetVelocity(v);
  ExpectVec(v, 0, 0, 0);
  m.GetFacing(v);
  ExpectVec(v, 0, 1, 0);
  m.GetSmoothedPosition(v);
  ExpectVec(v, 1.5f, -2.0f, 0.25f);
  m.GetSeparationPosition(v);
  ExpectVec(v, 1.5f, -2.0f, 0.25f);
  EXPECT_EQ(m.GetAvoidWeight(), 1.0f);
  EXPECT_FALSE(m.IsManoeuvring());
  EXPECT_EQ(m.GetTurretPart(), nullptr);
  EXPECT_EQ(m.AsFlyer(), nullptr);
  // The separation pass's pushes move nothing.
  m.AddPush(Vec3(5, 5, 5));
  m.AddWallPush(Vec3(-5, 0, 0));
  m.ResetPush(Vec3(0, 0, 0));
  m.GetPosition(v);
  ExpectVec(v, 1.5f, -2.0f, 0.25f);
  m.Teleport(Vec3(4, 5, 6));
  EXPECT_EQ(m.mLog, "T7P7M7S");
  m.GetPosition(v);
  ExpectVec(v, 4, 5, 6);
}

TEST(Motor, StickToSpotIsADeveloperToggleOffAtFirst) {
  // Registered once, then emptied out of the registry as a game object's
  // teardown does: the next read registers it again.
  EXPECT_FALSE(RMotor::IsStuckToSpot());
  Tweaks::Get().Clear();
  EXPECT_FALSE(RMotor::IsStuckToSpot());
  TweakVal* tweak = Tweaks::Get().Find("motor.StickToSpot");
  ASSERT_NE(tweak, nullptr);
  auto* record = static_cast<TweakToggleRec*>(tweak->Target());
  EXPECT_EQ(record->key, -1);
  record->on = 1;
  EXPECT_TRUE(RMotor::IsStuckToSpot());
  record->on = 0;
  EXPECT_FALSE(RMotor::IsStuckToSpot());
}

TEST(MotorFly, PlacedAtFlyingHeightAndFacingItsTurn) {
  RMotorFly fly;
  EXPECT_EQ(fly.mOwner, nullptr);
  EXPECT_EQ(fly.mOrientation.w, 1.0f);
  EXPECT_EQ(fly.AsFlyer(), &fly);
  Vec3 p;
  for (const Vec3& at : {Vec3(12.5f, 40.25f, 0.0f), Vec3(3.0f, 7.0f, -9.0f), Vec3(100.0f, 1.0f, 55.0f)}) {
    fly.SetPosition(at);
    fly.GetPosition(p);
    ExpectVec(p, at.x, at.y, 6.0f);
    ExpectVec(fly.mPosition, at.x, at.y, 6.0f);
  }
  // Facing +y turns the orientation a quarter about z; the reported facing is
  // the rotation's third row, which stays up.
  fly.SetFacing(Vec3(0.0f, 2.0f, 0.0f));
  xm::Matrix m;
  QuatToMatrix(fly.mOrientation, m);
  ExpectVec(Vec3(m.m[0][0], m.m[0][1], m.m[0][2]), 0, 1, 0);
  fly.GetFacing(p);
  ExpectVec(p, 0, 0, 1);
}

TEST(MotorFly, ManoeuvringStopAndLean) {
  RMotorFly fly;
  struct Case {
    uint8_t behind;
    float bank;
    bool manoeuvring;
  };
  for (const Case& c : {Case{0, 0.15f, false}, Case{0, 0.25f, true}, Case{0, -0.25f, true}, Case{1, 0.0f, true}}) {
    fly.mGoalBehind = c.behind;
    fly.mBank = c.bank;
    EXPECT_EQ(fly.IsManoeuvring(), c.manoeuvring) << int(c.behind) << " " << c.bank;
  }
  // Flying +y with the shown position lagging along -x and climbing.
  fly.mShownPosition = Vec3(0.0f, 0.0f, 6.0f);
  fly.mPosition = Vec3(1.0f, 0.0f, 6.0f);
  fly.mVelocity = Vec3(0.0f, 8.0f, 4.0f);
  const Vec2 lean = fly.FlyState();
  EXPECT_NEAR(lean.x, 0.947214f, 1e-5f);
  EXPECT_NEAR(lean.y, -0.236803f, 1e-5f);
  fly.mDesired = Vec3(0.0f, 1.0f, 0.0f);
  fly.mGoalBehind = 1;
  fly.Stop();
  EXPECT_EQ(fly.mGoalBehind, 0);
  ExpectVec(fly.mVelocity, 0, 0, 0);
  ExpectVec(fly.mDesired, 0, 0, 0);
}

TEST(MotorFly, RandomPointFromTheLibraryGeneratorYFirst) {
  RMotorFly fly;
  fly.SetPosition(Vec3(30.0f, 50.0f, 0.0f));
  os::CSRand(1);  // draws 41, then 18467
  Vec3 p;
  fly.RandomPointNear(p, 4);
  ExpectVec(p, 30.0f - 4.0f + 8.0f * 18467.0f / 32767.0f, 50.0f - 4.0f + 8.0f * 41.0f / 32767.0f, 6.0f);
}

TEST(MotorVO, StartingVelocityAndFacing) {
  SeedGameRand(77);
  RMotorVO walker;
  // The starting velocity is the stream's first vector, each part in [-1, 1).
  SeedGameRand(77);
  const Vec3 first = RandGameVec3();
  ExpectVec(walker.mVelocity, first.x, first.y, first.z);
  EXPECT_EQ(walker.mGround, 3.0f);

  struct Case {
    Vec3 d;
    float angle;
  };
  for (const Case& c : {Case{Vec3(1, 0, 0), 0.0f}, Case{Vec3(0, 1, 0), -1.5707963f}, Case{Vec3(-0.6f, -0.8f, 0), 2.2142975f}}) {
    walker.SetFacing(c.d);
    Vec3 p;
    walker.GetFacing(p);
    ExpectVec(p, c.d.x, c.d.y, c.d.z);
    EXPECT_NEAR(walker.mAngle.current, c.angle, 1e-5f);
  }
  walker.mPosition = Vec3(1.0f, 2.0f, 3.5f);
  walker.DebugDrawHook();
  EXPECT_EQ(walker.mDebugHeight, 4.5f);
}

TEST(MotorVO, RouteCooldownRunsDownOnlyWhileNotNegative) {
  RMotorVO walker;
  walker.mRouteCooldown = 0.3f;
  walker.Tick(0.5f);
  EXPECT_NEAR(walker.mRouteCooldown, -0.2f, 1e-6f);
  walker.Tick(0.5f);
  EXPECT_NEAR(walker.mRouteCooldown, -0.2f, 1e-6f);
  struct Case {
    uint8_t moving;
    float dwell;
    bool manoeuvring;
  };
  for (const Case& c : {Case{1, 0.5f, true}, Case{1, 1.0f, false}, Case{0, 0.2f, false}}) {
    walker.mMoving = c.moving;
    walker.mDwellTime = c.dwell;
    EXPECT_EQ(walker.IsManoeuvring(), c.manoeuvring) << int(c.moving) << " " << c.dwell;
  }
}

TEST(MotorTurret, StandsStillWithOneOfEightHeadings) {
  // The turret keeps its height only in the open field.
  battletest::ResetArena();
  // Enough turrets from a seeded stream to meet every eighth of a turn: a
  // heading drawn from fewer bits misses some.
  SeedGameRand(7);
  std::set<int> headings;
  for (int i = 0; i < 64; ++i) {
    RMotorTurret turret;
    const float steps = turret.mTurn.heading / 0.7853982f;
    EXPECT_NEAR(steps, std::round(steps), 1e-5f);
    EXPECT_GE(steps, -0.001f);
    EXPECT_LE(steps, 7.001f);
    headings.insert(int(std::lround(steps)));
    EXPECT_EQ(turret.mTurn.orientation.w, 1.0f);
    EXPECT_EQ(turret.GetTurretPart(), &turret.mTurn);
  }
  EXPECT_EQ(headings, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));

  RMotorTurret turret;
  turret.SetPosition(Vec3(14.0f, 22.0f, 1.75f));
  Vec3 p;
  turret.GetPosition(p);
  ExpectVec(p, 14.0f, 22.0f, 1.75f);
  turret.RandomPointNear(p, 9);
  ExpectVec(p, 14.0f, 22.0f, 1.75f);
  turret.GetFacing(p);
  ExpectVec(p, 0, 1, 0);
}

// The actor drawing turns its world matrix by the motor: the motor's own
// rotation goes in front, so a model point is turned first and then placed.
// A quarter turn towards +y takes the model's x axis onto +y, for the walker
// (about z by its angle) and the flyer (by its quaternion) alike.
TEST(MotorOrientation, TurnsTheDrawingMatrixBeforeItsPlacement) {
  RMotorVO walker;
  RMotorFly fly;
  struct Case {
    RMotor* motor;
    Vec3 place, want;
  };
  for (const Case& c : {Case{&walker, Vec3(10, 0, 0), Vec3(10, 1, 0)}, Case{&fly, Vec3(0, 0, 5), Vec3(0, 1, 5)}}) {
    c.motor->SetFacing(Vec3(0.0f, 2.0f, 0.0f));
    xm::Matrix world = xm::Translation(c.place.x, c.place.y, c.place.z);
    c.motor->ApplyOrientation(world);
    const xm::Vector3 p = xm::TransformCoord(xm::Vector3{1, 0, 0}, world);
    ExpectVec(Vec3(p.x, p.y, p.z), c.want.x, c.want.y, c.want.z);
  }
}
