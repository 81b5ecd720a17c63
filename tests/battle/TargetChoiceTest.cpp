// Target choice by jitter, policy and distance; the firing-cell window; and
// the brain's choice of state and its re-plans.

#include <cmath>

#include "FightFixture.h"
#include "battle/CritterClass.h"
#include "battle/RMotor.h"
#include "battle/TargetChoice.h"
#include "effects/weapons/VecOps.h"

namespace {

using fighttest::FightTest;

class TargetTest : public FightTest {
 protected:
  // A unit that keeps its point but is no turret to the brain (the turret
  // motor's kind bit is the class's TURRET flag).
  RActor* At(int side, float x, float y, int serial) {
    RActor* u = Add(side, Vec3(x, y, 0));
    u->mSerial = serial;
    u->mKindFlags &= ~uint32_t{CF_TURRET};
    return u;
  }
  // A 40 x 40 map of open ground with heights 0.
  void OpenMap() {
    RArena* arena = RArena::Get();
    arena->mMap.Resize(GridSize{40, 40});
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) arena->mMap.CellAt(x, y).Type = kCellOpen;
    arena->mTerrainFlag = 1;
  }
};

TEST_F(TargetTest, TheJitterOfTheSerialAndTheDistanceDecide) {
  EXPECT_FLOAT_EQ(TargetJitter(0), 0.0f);
  EXPECT_FLOAT_EQ(TargetJitter(1), 0.14f);  // 371 mod 17
  EXPECT_FLOAT_EQ(TargetJitter(2), 0.11f);
  RActor* me = At(2, 0, 0, 50);  // an enemy: policy 8
  RActor* near = At(1, 5, 0, 0);
  RActor* far = At(1, 15, 0, 1);
  EXPECT_EQ(FindTarget(me), far) << "0.14 - 0.15 beats 0 - 0.05";
  far->SetPosition(Vec3(20, 0, 0));
  EXPECT_EQ(FindTarget(me), near) << "0.14 - 0.20 loses";
  // Equal scores: the first in the side list wins.
  RActor* twin = At(1, 5, 0, 17);  // jitter 0 as well, same distance
  EXPECT_EQ(FindTarget(me), near);
  (void)twin;
  // A unit that may not act gets nothing and re-plans in a second.
  SetStat(me, AS_INCAPACITATED, 1.0f);
  me->mBrain->mReplanTimer = 0.0f;
  EXPECT_EQ(FindTarget(me), nullptr);
  EXPECT_FLOAT_EQ(me->mBrain->mReplanTimer, 1.0f);
}

TEST_F(TargetTest, TheSquadsPolicyPicksTheWoundedOrTheHealthy) {
  RActor* me = At(1, 0, 0, 50);
  RActor* healthy = At(2, 5, 0, 0);
  RActor* wounded = At(2, 6, 0, 17);
  wounded->mHealth = 200.0f;  // a fifth of its maximum
  const struct {
    int policy;
    RActor* want;
  } cases[] = {{8, healthy}, {11, wounded}, {12, healthy}};
  for (const auto& c : cases) {
    RBattlefield::SquadRow(me->GetSquad())[2] = c.policy;
    EXPECT_EQ(FindTarget(me), c.want) << "policy " << c.policy;
  }
  // A confused unit attacks its own side.
  RActor* friendOf = At(1, 3, 0, 3);
  SetStat(me, AS_CONFUSED, 1.0f);
  EXPECT_EQ(FindTarget(me), friendOf);
}

TEST_F(TargetTest, AFiringCellLiesWithinTheMaximumRangeOfTheTarget) {
  OpenMap();
  RActor* me = At(1, 5.5f, 20.5f, 1);
  RActor* target = At(2, 34.5f, 20.5f, 2);
  Arm(me, "Rifle");  // maximum range 30 in full light
  Vec3 cell;
  ChooseFiringCell(cell, me, target);
  const float d = vecops::Distance2D(cell, target->Position());
  EXPECT_LE(d, 30.0f);
  EXPECT_GT(d, 1.0f) << "a cell, not the target's own point";
  EXPECT_EQ((int(cell.x) + int(cell.y)) % 2, 0) << "the checkerboard's cells only";
  EXPECT_FLOAT_EQ(cell.x - std::floor(cell.x), 0.5f);
  EXPECT_FLOAT_EQ(me->mBrain->mReplanTimer, 3.0f);
  // Without a usable weapon the window is empty: the target's own position.
  RActor* unarmed = At(1, 5.5f, 10.5f, 3);
  ChooseFiringCell(cell, unarmed, target);
  EXPECT_FLOAT_EQ(cell.x, 34.5f);
  EXPECT_FLOAT_EQ(cell.y, 20.5f);
}

TEST_F(TargetTest, ARockWallStopsTheLineOfFireAndWaterDoesNot) {
  OpenMap();
  CCubeMap& map = RArena::Get()->mMap;
  map.CellAt(10, 5).Type = kCellWater;
  EXPECT_TRUE(LineOfFireClear(Vec3(2.5f, 5.5f, 0), Vec3(20.5f, 5.5f, 0)));
  map.CellAt(12, 5).Type = kCellRockWall;
  EXPECT_FALSE(LineOfFireClear(Vec3(2.5f, 5.5f, 0), Vec3(20.5f, 5.5f, 0)));
  map.CellAt(12, 5).Type = kCellObstacle;
  EXPECT_FALSE(LineOfFireClear(Vec3(2.5f, 5.5f, 0), Vec3(20.5f, 5.5f, 0)));
  EXPECT_FALSE(LineOfFireClear(Vec3(2.5f, 5.5f, 0), Vec3(45.0f, 5.5f, 0))) << "off the map";
}

TEST_F(TargetTest, AGuardMoveUnitEngagesOnlyAtItsOrderPoint) {
  RActor* me = At(1, 10, 10, 1);
  At(2, 25, 10, 2);
  Arm(me, "Rifle");
  me->mCanSprint = true;
  ActorBrain& brain = *me->mBrain;
  brain.mFreeToEngage = false;
  const struct {
    float offset;
    int state;
  } cases[] = {{0.05f, BS_ENGAGE_A}, {0.2f, BS_CLOSE_IN}};
  for (const auto& c : cases) {
    brain.mState = BS_APPROACH;
    brain.mOrderPoint = Vec3(10.0f + c.offset, 10, 0);
    RBattlefield::SquadRow(me->GetSquad())[1] = 5;  // engage style 0
    brain.ChooseState();
    EXPECT_EQ(brain.mState, c.state) << c.offset;
  }
}

TEST_F(TargetTest, AirborneUnitsAndTurretsShowTheirOwnStates) {
  RActor* flyer = At(1, 0, 0, 1);
  flyer->mKindFlags |= CF_FLY;
  flyer->mBrain->ChooseState();  // no target, no sprint: 4, shown as 8
  EXPECT_EQ(flyer->mBrain->mState, BS_AIR_APPROACH);
  RActor* hoverer = At(1, 0, 5, 2);
  hoverer->mKindFlags |= CF_HOVER;
  Arm(hoverer, "Rifle");
  At(2, 0, 45, 3);  // 40 away, beyond the rifle's 30
  hoverer->mBrain->ChooseState();
  EXPECT_EQ(hoverer->mBrain->mState, BS_AIR_IDLE) << "cannot engage: 4, shown as 6";
  RActor* turret = At(1, 0, 40, 4);
  turret->mKindFlags |= CF_TURRET;
  turret->mBrain->ChooseState();
  EXPECT_EQ(turret->mBrain->mState, BS_ENGAGE_A) << "a turret with a target";
}

TEST_F(TargetTest, AHeldUnitStopsAndWaitsASecond) {
  OpenMap();
  RActor* me = At(1, 10, 10, 1);
  At(2, 30, 10, 2);
  ActorBrain& brain = *me->mBrain;
  brain.mState = BS_APPROACH;
  brain.mStateTimer[BS_APPROACH] = 1.5f;
  brain.mReplanTimer = 0.0f;
  SetStat(me, AS_HELD, 1.0f);
  brain.Replan(false);
  EXPECT_FLOAT_EQ(brain.mReplanTimer, 1.0f);
}

TEST_F(TargetTest, AfterVictoryEveryUnitReplansWhateverItsState) {
  OpenMap();
  RActor* me = At(1, 10, 10, 1);
  At(2, 30, 10, 2);
  ActorBrain& brain = *me->mBrain;
  // Held in place: a re-plan that goes as far as the motor stops it and
  // waits a second, which shows on the timer.
  SetStat(me, AS_HELD, 1.0f);
  RArena& arena = *RArena::Get();
  arena.mRequest = RBattle{};
  arena.mRequest.mState = 3;
  arena.mBattle = &arena.mRequest;
  const struct {
    int result;
    int state;
    bool replans;
  } cases[] = {{BR_NONE, BS_ENGAGE_A, false},    {BR_DEFEAT, BS_ENGAGE_A, false},
               {BR_RETREAT, BS_ENGAGE_B, false}, {BR_VICTORY, BS_ENGAGE_A, true},
               {BR_VICTORY, BS_INITIAL, true},   {BR_NONE, BS_APPROACH, true}};
  for (const auto& c : cases) {
    arena.mRequest.mResult = c.result;
    brain.mState = c.state;
    brain.mStateTimer[c.state] = 1.5f;
    brain.mReplanTimer = 0.0f;
    brain.Replan(false);
    EXPECT_FLOAT_EQ(brain.mReplanTimer, c.replans ? 1.0f : 0.0f) << "result " << c.result << " state " << c.state;
  }
}

TEST_F(TargetTest, WithoutTheShootingSwitchesNobodyFires) {
  const struct {
    const char* options;
    bool playerFires, enemyFires;
  } cases[] = {{"ACTORS_SHOOT 1\nENEMIES_SHOOT 1\n", true, true},
               {"ACTORS_SHOOT 1\nENEMIES_SHOOT 0\n", true, false},
               {"ACTORS_SHOOT 0\nENEMIES_SHOOT 1\n", false, false}};
  for (const auto& c : cases) {
    SetDebugOptions(c.options);
    Field().ClearActors();
    RActor* mine = At(1, 0, 0, 1);
    RActor* theirs = At(2, 10, 0, 2);
    for (RActor* u : {mine, theirs}) {
      DeedWeapon* d = Arm(u, "Rifle");
      d->mState.mCooldown = 0.0f;
      u->mBrain->mState = BS_ENGAGE_A;
      u->mBrain->mStateTimer[BS_ENGAGE_A] = 1.5f;
      u->mBrain->Replan(false);
    }
    auto fired = [](RActor* u) {
      return dynamic_cast<DeedWeapon*>(u->mBrain->mDeeds->mDeeds.back())->mState.mTrigger;
    };
    EXPECT_EQ(fired(mine), c.playerFires) << c.options;
    EXPECT_EQ(fired(theirs), c.enemyFires) << c.options;
  }
}

TEST_F(TargetTest, AGroundCircleTouchingARockIsBlocked) {
  OpenMap();
  RArena::Get()->mMap.CellAt(5, 5).Type = kCellRockWall;
  EXPECT_TRUE(GroundCircleBlocked(Vec3(4.8f, 5.5f, 0)));
  EXPECT_FALSE(GroundCircleBlocked(Vec3(2.5f, 2.5f, 0)));
  RArena::Get()->mTerrainFlag = 0;
  EXPECT_FALSE(GroundCircleBlocked(Vec3(4.8f, 5.5f, 0))) << "the open field";
}

}  // namespace
