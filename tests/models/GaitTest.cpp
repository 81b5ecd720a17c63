// The procedural gait: the step cycle, foot planting and swinging over flat
// and sloped ground, the walk clip slaved to the cycle, the knee solver and
// leg matrices in the palette, and the body tilt.

#include <gtest/gtest.h>

#include <cmath>

#include "core/tweaks/GaitTweaks.h"
#include "core/tweaks/Tweaks.h"
#include "models/anim/AnimTrack.h"
#include "models/anim/Gait.h"
#include "models/anim/Skinning.h"
#include "models/rig/Rig.h"

namespace {

class GaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGaitParams();
    // As the shell installs it at start-up.
    SetGaitTweakRegistration(&RegisterGaitTweaks);
    mActor.timeScale = 0.05f;
    mActor.speedLevel = 3;
    mGait = std::make_unique<Gait>(&mActor);
    mGait->InitLegs();
  }
  void TearDown() override {
    ResetGaitParams();
    while (BoneCallbackCount() > 0) PopBoneCallback();
  }
  // One drawn frame: the actor moves by step, the gait updates.
  void Frame(const Vec3f& step) {
    mActor.position = xm::Add(mActor.position, step);
    mGait->BeginDraw();
    mGait->EndDraw();
  }
  GaitActor mActor;
  std::unique_ptr<Gait> mGait;
};

Rig FlatRig(int bones) {
  Rig rig;
  rig.bones.resize(size_t(bones));
  rig.palette.assign(size_t(bones), xm::Identity());
  return rig;
}

}  // namespace

TEST_F(GaitTest, StoppedGameMovesNothing) {
  mActor.speedLevel = 2;
  const Vec3f foot = mGait->legs[0].foot;
  for (int i = 0; i < 10; ++i) Frame({1, 0, 0});
  EXPECT_EQ(mGait->phase, 0);
  EXPECT_EQ(mGait->legs[0].foot.x, foot.x);
  EXPECT_EQ(mGait->speed, 0);
}

TEST_F(GaitTest, StandingActorStepsInPlaceOnTheSlowestCycle) {
  for (int i = 0; i < 8; ++i) Frame({0, 0, 0});
  EXPECT_FLOAT_EQ(mGait->speed, 0);
  EXPECT_FLOAT_EQ(mGait->legs[0].speedFrac, 0);
  // 4 x GaitDuration seconds a cycle: 8 steps of 0.05 s.
  EXPECT_NEAR(mGait->phase, 0.4f / (4 * 0.8663793f), 1e-5f);
  // Leg 1 (phase offset 0.5) swings toward its side offset of the position.
  const GaitLeg& leg = mGait->legs[1];
  EXPECT_FALSE(leg.down);
  EXPECT_NEAR(leg.swingTarget.x, -0.2f * mGait->side.x, 1e-5f);
  EXPECT_NEAR(leg.swingTarget.y, -0.2f * mGait->side.y, 1e-5f);
}

TEST_F(GaitTest, TeleportIsClampedToNineUnitsASecond) {
  Frame({90, 0, 0});
  EXPECT_NEAR(mGait->speed, 9.0f, 1e-4f);
  EXPECT_NEAR(mGait->velocity.x, 9.0f, 1e-4f);
  EXPECT_EQ(mGait->velocity.z, 0);
}

TEST(GaitLegTest, DownPropSplitsTheCycleAndLiftPeaksMidSwing) {
  ResetGaitParams();
  GaitLeg leg;
  leg.down = true;
  leg.foot = {1, 1, 0};
  leg.Step(0.25f, 0.5f, {3, 0, 0}, {4, 0, 0});
  EXPECT_TRUE(leg.down);
  EXPECT_EQ(leg.foot.x, 1);
  leg.Step(0.5f, 0.5f, {3, 0, 0}, {4, 0, 0});  // lift-off
  EXPECT_FALSE(leg.down);
  EXPECT_EQ(leg.swingStart.x, 1);
  leg.Step(0.75f, 0.5f, {3, 0, 0}, {4, 0, 0});
  EXPECT_FLOAT_EQ(leg.lift, 1);
  // Halfway: target halfway from A to B, foot halfway from start to it.
  EXPECT_FLOAT_EQ(leg.swingTarget.x, 3.5f);
  EXPECT_FLOAT_EQ(leg.foot.x, 2.25f);
  leg.Step(0.1f, 0.5f, {3, 0, 0}, {4, 0, 0});  // landing
  EXPECT_TRUE(leg.down);
  EXPECT_EQ(leg.footprintIndex, 1);
  EXPECT_FLOAT_EQ(leg.foot.x, 2.25f);
}

// Walking at 3 units a second up a slope of 0.5: a planted foot never
// moves; every landing is ahead of the last and at the height of the
// ground about where the body was.
TEST_F(GaitTest, FeetPlantAndStepAheadOnFlatAndSlopedGround) {
  for (float slope : {0.0f, 0.5f}) {
    SCOPED_TRACE(slope);
    mActor = GaitActor{};
    SetUp();
    int landings = 0;
    Vec3f lastLanding{-1e9f, 0, 0};
    for (int i = 0; i < 200; ++i) {
      const bool wasDown = mGait->legs[0].down;
      const Vec3f before = mGait->legs[0].foot;
      Frame({0.15f, 0, 0.15f * slope});
      const GaitLeg& leg = mGait->legs[0];
      if (wasDown && leg.down) {
        EXPECT_EQ(leg.foot.x, before.x);
        EXPECT_EQ(leg.foot.z, before.z);
      }
      if (!wasDown && leg.down && i > 20) {
        ++landings;
        EXPECT_GT(leg.foot.x, lastLanding.x);
        // The targets lie ahead of the body at its height: on the slope the
        // foot lands a little below the ground under it, never above.
        EXPECT_LE(leg.foot.z, leg.foot.x * slope + 1e-3f);
        EXPECT_GE(leg.foot.z, (leg.foot.x - 3) * slope);
        lastLanding = leg.foot;
      }
    }
    EXPECT_GE(landings, 3);
    EXPECT_NEAR(mGait->speed, 3.0f, 1e-3f);
  }
}

TEST_F(GaitTest, WalkClipFollowsThePhase) {
  AnimTrack track;
  track.current = {12, 20, 0, 1};
  mActor.track = &track;
  for (int i = 0; i < 5; ++i) Frame({0.1f, 0, 0});
  EXPECT_NEAR(track.current.position, mGait->phase * 8, 1e-4f);
}

TEST_F(GaitTest, ZeroDurationMakesTheGaitInvalid) {
  EXPECT_TRUE(mGait->IsValid());
  gGaitParams[kGaitDuration] = 0;
  Frame({0.1f, 0, 0});
  EXPECT_FALSE(mGait->IsValid());
}

TEST_F(GaitTest, LegsHeldKeepsUpdatingButPosesNothing) {
  mActor.legsHeld = true;
  mGait->BeginDraw();
  EXPECT_EQ(CurrentGait(), nullptr);
  EXPECT_EQ(BoneCallbackCount(), 1);
  mGait->EndDraw();
  EXPECT_EQ(BoneCallbackCount(), 0);
  EXPECT_GT(mGait->phase, 0);
}

TEST_F(GaitTest, PosingReplacesTheLegBonesOnlyWithinThePalette) {
  Rig rig = FlatRig(10);
  rig.palette[3](3, 1) = 2.0f;
  mGait->BeginDraw();
  rig.UpdatePalette();
  mGait->EndDraw();
  // Bones 4 to 7 come from the leg matrices (hip height 2 in their fourth
  // row); 8 and 9 keep their own.
  EXPECT_NE(rig.palette[4](1, 1), 1.0f);
  EXPECT_FLOAT_EQ(rig.palette[8](1, 1), 1.0f);
  EXPECT_FALSE(mGait->firstFrame);

  // A rig without a hip bone is drawn as its clip posed it.
  Rig tiny = FlatRig(3);
  mGait->BeginDraw();
  tiny.UpdatePalette();
  mGait->EndDraw();
  for (const xm::Matrix& m : tiny.palette) EXPECT_FLOAT_EQ(m(1, 1), 1.0f);
}

TEST(KneeSolver, ReachLimitsAndFarFeet) {
  ResetGaitParams();
  GaitLeg leg;
  leg.hip = {0.2f, 2, 0.1f};
  leg.knee = {0.2f, 1.1f, -0.1f};
  leg.ankle = {0.2f, 0.1f, -0.2f};
  // Hip height 0: r = 0.815 below m: the knee bends by acos(r / m).
  leg.foot = {0.4f, 0, 0};
  leg.Aim(0.1f, 0, xm::Identity());
  EXPECT_NEAR(leg.kneeTarget, std::acos(0.815f), 1e-5f);
  EXPECT_NEAR(leg.kneeAngle, std::acos(0.815f), 1e-5f);  // k = 10 dt = 1
  // Hip height 2 gives r = 1.815 >= m: straight, plus the lift term.
  leg.lift = 1;
  leg.speedFrac = 0.5f;
  leg.Aim(0.05f, 2, xm::Identity());
  EXPECT_NEAR(leg.kneeTarget, 0.5f * 0.7543104f, 1e-5f);
  EXPECT_NEAR(leg.kneeAngle, 0.5f * std::acos(0.815f) + 0.5f * leg.kneeTarget, 1e-5f);
  // A foot far away counts as one unit away in its direction.
  leg.foot = {0.4f, 0, -40};
  leg.Aim(0.1f, 2, xm::Identity());
  EXPECT_NEAR(xm::Length(leg.footLocal), 1.0f, 1e-5f);
  EXPECT_NEAR(leg.pitch, std::atan(1.0f), 1e-4f);
  // Negative reach below -m is clamped before acos.
  gGaitParams[kHeight] = -1;
  leg.foot = {0.4f, 0, 0};
  leg.lift = 0;
  leg.Aim(0.1f, -2, xm::Identity());
  EXPECT_NEAR(leg.kneeTarget, std::acos(-0.999f), 1e-5f);
  ResetGaitParams();
}

TEST_F(GaitTest, TiltLeansIntoAccelerationOnlyForTheLivingWhileRunning) {
  mGait->acceleration = {4, 0, 0};
  mActor.effectDelta = 1;
  xm::Matrix m = xm::Identity();
  mActor.alive = false;
  mGait->Tilt(m);
  EXPECT_FLOAT_EQ(m(2, 0), 0);
  mActor.alive = true;
  mGait->Tilt(m);
  // Up leans toward +x by atan(4) / 2 over 2.
  const float lean = std::atan(4.0f) * 0.5f;
  const float length = std::sqrt(lean * lean + 4);
  EXPECT_NEAR(mGait->up.x, lean / length, 1e-5f);
  EXPECT_NEAR(m(2, 0), lean / length, 1e-5f);
  // Stopped: the tilt holds.
  mActor.speedLevel = 0;
  mGait->acceleration = {0, 0, 0};
  xm::Matrix n = xm::Identity();
  mGait->Tilt(n);
  EXPECT_NEAR(n(2, 0), lean / length, 1e-5f);
}

namespace {

TEST_F(GaitTest, TheFirstGaitRegistersBothFootTweaksOverTheLiveValues) {
  TweakVal* first = Tweaks::Get().Find("FootParam0");
  TweakVal* second = Tweaks::Get().Find("FootParam1");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Target(), &gGaitParams[kPredict]);
  EXPECT_EQ(second->Target(), &gGaitParams[kGaitPhase]);
  std::string label;
  second->GetLabel(label, 2);
  EXPECT_EQ(label, "LandSpeed");
  float lo[4], hi[4];
  second->GetRange(lo, hi);
  EXPECT_EQ(hi[2], 9.0f);
  EXPECT_EQ(lo[0], -1.0f);
  // The editor's writes reach the gait.
  const float v[4] = {0.25f, 0.5f, 4.0f, 0.75f};
  second->SetVec4(v);
  EXPECT_EQ(GaitParamValue(kLandSpeed), 4.0f);
}

}  // namespace
