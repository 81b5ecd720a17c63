#include <gtest/gtest.h>

#include <cmath>

#include "battle/ActorStats.h"
#include "battle/CityRing.h"
#include "battle/MotorFixture.h"
#include "battle/RMotorTurret.h"
#include "strategy/rules/RuleBonus.h"

namespace {

using battletest::MotorBattle;

class TurretMotor : public MotorBattle {
 protected:
  static RMotorTurret& Turret(RActor* unit) { return *static_cast<RMotorTurret*>(unit->mMotor); }
};

TEST_F(TurretMotor, SitsOnTheMapButKeepsItsHeightInTheOpenField) {
  RActor* unit = AddMover(1, AMK_TURRET, Vec3(23.5f, 4.5f, 9.0f));
  ExpectNear(At(unit), Vec3(23.5f, 4.5f, 2.3f));
  RArena::Get()->mTerrainFlag = 0;
  unit->SetPosition(Vec3(17.25f, 3.5f, 9.0f));
  ExpectNear(At(unit), Vec3(17.25f, 3.5f, 9.0f));
  RArena::Get()->mTerrainFlag = 1;
}

TEST_F(TurretMotor, TickHoldsALivingTurretInTheEngageState) {
  RActor* unit = AddMover(1, AMK_TURRET, Vec3(5.5f, 5.5f, 0.0f));
  ActorBrain& brain = *unit->mBrain;
  brain.mState = BS_CLOSE_IN;
  brain.mStateTimer[BS_ENGAGE_A] = 0.25f;
  unit->mMotor->Update(0.05f);
  EXPECT_EQ(brain.mState, BS_ENGAGE_A);
  EXPECT_EQ(brain.mStateTimer[BS_ENGAGE_A], 5.0f);
  unit->mAlive = false;
  brain.mState = BS_APPROACH;
  brain.mStateTimer[BS_ENGAGE_A] = 0.25f;
  unit->mMotor->Update(0.05f);
  EXPECT_EQ(brain.mState, BS_APPROACH);
  EXPECT_EQ(brain.mStateTimer[BS_ENGAGE_A], 0.25f);
  ExpectNear(At(unit), Vec3(5.5f, 5.5f, 0.5f));
}

TEST_F(TurretMotor, AimsAtTheTargetOrTheOrderPointRaisedByOne) {
  RActor* turret = AddMover(1, AMK_TURRET, Vec3(5.5f, 5.5f, 0.0f));
  RActor* enemy = AddMover(2, AMK_TURRET, Vec3(30.5f, 12.5f, 0.0f));
  turret->mBrain->mOrderPoint = Vec3(7.0f, 9.0f, 0.25f);
  turret->mMotor->Update(0.05f);
  ExpectNear(Turret(turret).mAimPoint, Vec3(7.0f, 9.0f, 1.25f));
  turret->mBrain->mTarget = enemy;
  turret->mMotor->Update(0.05f);
  ExpectNear(Turret(turret).mAimPoint, Vec3(30.5f, 12.5f, 4.0f));
}

TEST_F(TurretMotor, FacesOutwardFromTheBaseBentTowardTheGivenWay) {
  RArena::Get()->MainPoint(1) = Vec3(10.0f, 10.0f, 0.0f);
  RActor* unit = AddMover(1, AMK_TURRET, Vec3(20.5f, 10.0f, 0.0f));
  RMotorTurret& turret = Turret(unit);
  unit->mMotor->SetFacing(Vec3(0.0f, 1.0f, 0.0f));
  // v = 10 x (0.5 d + outward + (0, 0, 0.2)) with outward (1, 0, 0).
  ExpectNear(turret.mAimPoint, Vec3(30.5f, 15.0f, 4.0f));
  EXPECT_NEAR(turret.mTurn.heading, 1.5707963f, 1e-5f);
  // Twenty eased turns bring the head round to the aim (yaw atan(5 / 10)).
  EXPECT_NEAR(turret.mTurn.yaw, 0.4636476f, 0.03f);
  EXPECT_GT(turret.mTurn.pitch, 0.0f);
}

TEST_F(TurretMotor, ACityTurretStandsOnItsSlotsMountInTheOpenFieldOnly) {
  CityRing::SetCentre(Vec3(64.0f, 64.0f, 4.0f));
  CityRing::Get().PlaceMountsAt(0.0);
  RActor* city = AddMover(1, AMK_TURRET, Vec3(23.5f, 4.5f, 0.0f));
  RActor* loose = AddMover(1, AMK_TURRET, Vec3(17.5f, 3.5f, 0.0f));
  city->mStructureSlot = 3;
  const Vec3 looseAt = At(loose);
  // On a battle map the slot means nothing: the turret stays on its cell.
  city->mMotor->Update(0.05f);
  ExpectNear(At(city), Vec3(23.5f, 4.5f, 2.3f));
  RArena::Get()->mTerrainFlag = 0;
  city->mMotor->Update(0.05f);
  loose->mMotor->Update(0.05f);
  // Mount 3 at 180 + 135 + 10 degrees, 6 x 1.594828 + 9 out, 6 x -0.2155173 - 2 up.
  ExpectNear(At(city), Vec3(64.0f + 0.5735764f * 18.568968f, 64.0f - 0.8191520f * 18.568968f, 0.7068962f));
  ExpectNear(At(loose), looseAt);
  // The ring turns with the city; the drawing puts the turret back on it.
  CityRing::Get().PlaceMountsAt(10.0);
  xm::Matrix world = xm::Identity();
  city->mMotor->ApplyOrientation(world);
  ExpectNear(At(city), CityRing::Get().MountAt(3).mPosition);
  RArena::Get()->mTerrainFlag = 1;
  CityRing::SetCentre(Vec3(90.0f, 90.0f, 4.0f));
}

class MotorSpeed : public MotorBattle {};

TEST_F(MotorSpeed, TheSpeedRuleAppliesToTheBoostedBase) {
  RuleRegistry registry;
  // A standing +20 % on "Speed", one of the rules "ActorSpeed" sums.
  AddRuleBonus("Speed", RTK_TACTIC, -1, RTF_PERCENT, 20, 1);
  RActor* unit = AddMover(1, AMK_WALK, Vec3(5.5f, 5.5f, 0.0f), 4.0f);
  unit->mStats->AddToStat(AS_WALK_SPEED, 25.0f);
  // 4 x 1.25 = 5, then x 1.2.
  EXPECT_FLOAT_EQ(unit->mMotor->GetSpeed(), 6.0f);
  EXPECT_FLOAT_EQ(unit->mSpeedRule.mPercent, 20.0f);
  // A second unit evaluates the rule for itself.
  RActor* slow = AddMover(1, AMK_WALK, Vec3(8.5f, 5.5f, 0.0f), 2.5f);
  EXPECT_FLOAT_EQ(slow->mMotor->GetSpeed(), 3.0f);
}

TEST_F(MotorSpeed, BaseSpeedWithWalkingEffectsThroughTheCachedRule) {
  RActor* unit = AddMover(1, AMK_WALK, Vec3(5.5f, 5.5f, 0.0f), 4.0f);
  unit->mStats->AddToStat(AS_WALK_SPEED, 25.0f);
  // 4 x 1.25; no speed bonus anywhere, and the unit's cache is filled.
  EXPECT_FLOAT_EQ(unit->mMotor->GetSpeed(), 5.0f);
  EXPECT_EQ(unit->mSpeedRule.mAdd, 0.0f);
  EXPECT_EQ(unit->mSpeedRule.mMultiplier, 1.0f);
  // A filled cache is used as it is: (5 + 1) x 1.2.
  unit->mSpeedRule = RuleResult{1.0f, 20.0f, 1.0f};
  EXPECT_FLOAT_EQ(unit->mMotor->GetSpeed(), 7.2f);
  unit->mStats->AddToStat(AS_WALK_SPEED, -75.0f);
  EXPECT_FLOAT_EQ(unit->mMotor->GetSpeed(), (2.0f + 1.0f) * 1.2f);

  // The unit's own speed query adds the sprint: 1.5 times in state 5 for a
  // unit that can sprint.
  struct Case {
    int state;
    bool canSprint;
    float speed;
  };
  for (const Case& c : {Case{BS_SPRINT, true, 5.4f}, Case{BS_SPRINT, false, 3.6f}, Case{BS_APPROACH, true, 3.6f}}) {
    unit->mBrain->mState = c.state;
    unit->mCanSprint = c.canSprint;
    EXPECT_FLOAT_EQ(unit->GetMoveSpeed(), c.speed) << c.state << " " << c.canSprint;
  }
}

}  // namespace
