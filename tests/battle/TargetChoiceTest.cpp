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
  // Class 0 with two unit rows: threat 3 (row 0) and threat 20 (row 1).
  void ThreatRows() {
    WriteData("Units.csv", "UID,Name,Index,Faction,Flags,ARMOR,Threat\nC0,Class 0,0,CREATURE,WALK,0,1\n");
    WriteData("UnitSubClass.csv", "UID,Name,Critter,Rank,Threat\n1,Runt,C0,1,3\n2,Brute,C0,4,20\n");
    Load();  // the data library reads the sheets it finds when it is made
    testing::internal::CaptureStderr();
    CritterClass::LoadAll();
    CritterUnit::LoadAll();
    testing::internal::GetCapturedStderr();
  }
  void TearDown() override {
    Field().ClearActors();
    CritterUnit::FreeAll();
    CritterClass::FreeAll();
    FightTest::TearDown();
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
  // The healthy one is the strong one (threat 20), the wounded one weak (3).
  ThreatRows();
  for (RActor* u : {healthy, wounded}) u->mClassIndex = 0;
  healthy->mUnitIndex = 1;
  wounded->mUnitIndex = 0;
  ASSERT_EQ(healthy->GetUnitThreat(), 20);
  ASSERT_EQ(wounded->GetUnitThreat(), 3);
  // Weak: -2.05 against -0.36; strong: 1.95 against 0.24; wounded: -1.05
  // against -0.26; healthy: 0.95 against 0.14; proximity: the nearer one.
  const struct {
    int policy;
    RActor* want;
  } cases[] = {{8, healthy}, {9, wounded}, {10, healthy}, {11, wounded}, {12, healthy}};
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
  EXPECT_FLOAT_EQ(cell.y, 20.5f) << "on the line of fire: cells off it lose 8 - distance x side weight";
  EXPECT_FLOAT_EQ(cell.x - std::floor(cell.x), 0.5f);
  EXPECT_FLOAT_EQ(me->mBrain->mReplanTimer, 3.0f);
  // Without a usable weapon the window is empty: the target's own position.
  RActor* unarmed = At(1, 5.5f, 10.5f, 3);
  ChooseFiringCell(cell, unarmed, target);
  EXPECT_FLOAT_EQ(cell.x, 34.5f);
  EXPECT_FLOAT_EQ(cell.y, 20.5f);
}

TEST_F(TargetTest, AFiringCellIsOpenGroundThatNobodyHolds) {
  // The best cells lie on the line between the two (y = 20); a band of
  // water or of held cells around it leaves only cells off the band.
  const struct {
    const char* what;
    uint8_t type;
    bool held;
  } cases[] = {{"water", kCellWater, false}, {"held ground", kCellOpen, true}};
  for (const auto& c : cases) {
    Field().ClearActors();
    OpenMap();
    CCubeMap& map = RArena::Get()->mMap;
    for (int y = 17; y <= 23; ++y)
      for (int x = 0; x < 40; ++x) {
        map.CellAt(x, y).Type = c.type;
        map.CellAt(x, y).Occupied = c.held;
      }
    RActor* me = At(1, 5.5f, 20.5f, 1);
    RActor* target = At(2, 34.5f, 20.5f, 2);
    Arm(me, "Rifle");
    Vec3 cell;
    ChooseFiringCell(cell, me, target);
    EXPECT_TRUE(cell.y < 17.0f || cell.y > 24.0f) << c.what << ": " << cell.y;
  }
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

// The brain chooses its state again once the state's timer passes 2 s.
TEST_F(TargetTest, TheBrainChoosesAgainOnceItsStateHasLastedTwoSeconds) {
  const struct {
    float timer, step;
    int state;
  } cases[] = {{1.5f, 0.4f, BS_INITIAL}, {1.9f, 0.2f, BS_APPROACH}, {2.0f, 0.5f, BS_APPROACH}};
  for (const auto& c : cases) {
    Field().ClearActors();
    RActor* me = At(1, 0, 0, 1);  // no target, no sprint: state 4
    ActorBrain& brain = *me->mBrain;
    brain.mState = BS_INITIAL;
    brain.mStateTimer[BS_INITIAL] = c.timer;
    brain.Tick(c.step);
    EXPECT_EQ(brain.mState, c.state) << c.timer << " + " << c.step;
  }
}

// A unit that cannot shoot at its target sprints only when it can and the
// target is at least its closing range (the rifle's preferred 10) away.
TEST_F(TargetTest, AUnitThatCannotShootSprintsOnlyWhenAbleAndFarEnough) {
  OpenMap();
  RArena::Get()->mMap.CellAt(13, 10).Type = kCellRockWall;
  const struct {
    float x;  // of the target on row 10; the unit stands at 10.5
    bool canSprint;
    int state;
  } cases[] = {{50.5f, false, BS_APPROACH}, {50.5f, true, BS_SPRINT}, {15.5f, true, BS_APPROACH},
               {15.5f, false, BS_APPROACH}, {38.5f, true, BS_SPRINT}};
  for (const auto& c : cases) {
    Field().ClearActors();
    RActor* me = At(1, 10.5f, 10.5f, 1);
    At(2, c.x, 10.5f, 2);
    Arm(me, "Rifle");
    me->mCanSprint = c.canSprint;
    me->mBrain->mState = BS_INITIAL;
    me->mBrain->ChooseState();
    EXPECT_EQ(me->mBrain->mState, c.state) << c.x << (c.canSprint ? " sprinter" : " walker");
  }
}

// The aim ends 1.5 above the target's feet, shortened to the weapon's
// maximum range (30) when the target is farther.
TEST_F(TargetTest, TheAimIsShortenedToTheMaximumRangeOnly) {
  RActor* me = At(1, 0, 0, 1);
  DeedWeapon* rifle = Arm(me, "Rifle");
  rifle->mState.mCooldown = 0.0f;
  RActor* near = At(2, 12, 5, 2);
  me->mBrain->AimShot(rifle, near);
  const WeaponState& w = rifle->mState;
  EXPECT_TRUE(w.mTrigger);
  EXPECT_FLOAT_EQ(w.mShotEnd.x, 12.0f);
  EXPECT_FLOAT_EQ(w.mShotEnd.y, 5.0f);
  EXPECT_FLOAT_EQ(w.mShotEnd.z, 1.5f);
  RActor* far = At(2, 80, 0, 3);
  rifle->mState.mTrigger = false;
  me->mBrain->AimShot(rifle, far);
  EXPECT_NEAR(vecops::Distance(w.mShotStart, w.mShotEnd), 30.0f, 1e-3f);
  const Vec3 aim = vecops::Sub(Vec3(80, 0, 1.5f), w.mShotStart);
  const Vec3 shot = vecops::Sub(w.mShotEnd, w.mShotStart);
  EXPECT_NEAR(vecops::Distance(vecops::Scale(aim, 30.0f / vecops::Distance(Vec3(80, 0, 1.5f), w.mShotStart)), shot),
              0.0f, 1e-3f)
      << "along the line to the target";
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
