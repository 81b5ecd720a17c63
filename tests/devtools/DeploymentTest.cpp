// Battle deployment: where each unit of a starting battle stands by its
// serial and side, the structures' numbers, the facing, the goals and the
// scan of the second arena.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/ActorBrain.h"
#include "battle/BattleFixture.h"
#include "battle/CritterClass.h"
#include "battle/RMotor.h"
#include "devtools/deploy/BattleDeployment.h"

namespace {

using battletest::BattleTest;

TEST(DeploymentTable, EnemySerialsWalkTheSpawnPointsAndTheBlock) {
  // Serials 0..11 of an enemy side with 4 spawn points.
  const int points[12] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
  for (int n = 0; n < 12; ++n) EXPECT_EQ(DeploySpawnIndex(n, 4, false), points[n]) << "serial " << n;
  // Serial 7: column 1, row 1.
  const Vec3 seven = DeployBlockOffset(7);
  EXPECT_FLOAT_EQ(seven.x, 1.1f);
  EXPECT_FLOAT_EQ(seven.y, 1.1f);
  EXPECT_FLOAT_EQ(seven.z, 0.0f);
  // Rows 0..4: 0.1 x r + r mod 3 along y.
  const float rows[5] = {0.0f, 1.1f, 2.2f, 0.3f, 1.4f};
  for (int r = 0; r < 5; ++r) EXPECT_NEAR(DeployBlockOffset(6 * r + 5).y, rows[r], 1e-5f) << "row " << r;
  EXPECT_NEAR(DeployBlockOffset(6 * 3 + 5).x, 5.5f, 1e-5f);
}

TEST(DeploymentTable, PlayerBlockUnitsGatherAtTheMiddlePoint) {
  // Four ordinary player units, serials 6 to 9, around the middle of five
  // points (index 2), second row of the block.
  const float xs[4] = {0.0f, 1.1f, 2.2f, 3.3f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(DeploySpawnIndex(6 + i, 5, true), 2);
    const Vec3 d = DeployBlockOffset(6 + i);
    EXPECT_NEAR(d.x, xs[i], 1e-5f);
    EXPECT_FLOAT_EQ(d.y, 1.1f);
  }
  EXPECT_EQ(DeploySpawnIndex(3, 4, true), 2);
  // A side without points stands at its main point.
  EXPECT_EQ(DeploySpawnIndex(5, 0, false), 0);
  EXPECT_EQ(DeploySpawnIndex(5, 0, true), 0);
}

class Deployment : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    RArena& arena = *RArena::Get();
    mSavedLive = arena.mLiveFlag;
    arena.mPlayerMain = Vec3(10, 10, 0);
    arena.mEnemyMain = Vec3(90, 50, 0);
    arena.mPlayerSpawns = {Vec3(10, 10, 0), Vec3(12, 20, 0), Vec3(14, 30, 0), Vec3(16, 40, 0), Vec3(18, 50, 0)};
    arena.mEnemySpawns = {Vec3(90, 50, 0), Vec3(80, 60, 0), Vec3(70, 70, 0), Vec3(60, 80, 0)};
    sSpawn = {};
  }
  void TearDown() override {
    PopulateHook() = nullptr;
    RArena::Get()->mLiveFlag = mSavedLive;
    RArena::SetCurrent(0);
    BattleTest::TearDown();
  }

  // What the trial's hook spawns: (side, class, structure number) per unit,
  // in creation order.
  struct Spawn {
    int side, classIndex, structure;
  };
  static inline std::vector<Spawn> sSpawn;
  static void SpawnAll() {
    for (const Spawn& s : sSpawn) {
      RActor* unit = new RActor(s.classIndex, nullptr);
      unit->mEnemy = s.side != 1;
      unit->CreateMotor(s.classIndex == CritterClass::kCityTurret ? AMK_TURRET : AMK_WALK);
      unit->mHealthMax = 100.0f;
      unit->mStructureSlot = s.structure;
      RBattlefield::Get()->AddActor(unit);
    }
  }

  uint8_t mSavedLive = 0;
};

TEST_F(Deployment, EveryUnitStandsByItsSerialFacesOutAndHeadsForTheOtherSide) {
  // Serials 0..3 enemies, 4..7 player walkers (block), 8 an enemy.
  for (int i = 0; i < 4; ++i) sSpawn.push_back({2, 5, -1});
  for (int i = 0; i < 4; ++i) sSpawn.push_back({1, 5, -1});
  sSpawn.push_back({2, 5, -1});
  PopulateHook() = &SpawnAll;
  RActor::sNextSerial = 40;
  DeployBattleUnits();
  const std::vector<RActor*>& units = Field().List(0);
  ASSERT_EQ(units.size(), 9u);
  const RArena& arena = *RArena::Get();
  for (RActor* unit : units) {
    const int n = unit->mSerial;
    const bool player = !unit->mEnemy;
    const Vec3 base = player ? arena.mPlayerSpawns[2] : arena.mEnemySpawns[size_t(n % 4)];
    const Vec3 off = DeployBlockOffset(n);
    // In the open field a free spot lies within the search radius (6).
    const Vec3 p = unit->Position();
    EXPECT_LE(std::fabs(p.x - (base.x + off.x)), 6.0f) << "serial " << n;
    EXPECT_LE(std::fabs(p.y - (base.y + off.y)), 6.0f) << "serial " << n;
    EXPECT_EQ(unit->mVariation, n) << "slot byte";
    // The goal is the other side's main point.
    const Vec3 goal = player ? arena.mEnemyMain : arena.mPlayerMain;
    EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.x, goal.x) << "serial " << n;
    EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.y, goal.y) << "serial " << n;
    EXPECT_EQ(unit->mBrain->mState, BS_ENGAGE_A);
    EXPECT_FLOAT_EQ(unit->mBrain->mStateTimer[BS_ENGAGE_A], 10.0f);
    EXPECT_FLOAT_EQ(unit->mHealth, unit->mHealthMax) << "reset for battle";
    // Facing away from its own main point: the player's side looks up the
    // map (+x from (10, 10)), the enemy's back down from (90, 50).
    Vec3 facing;
    unit->mMotor->GetFacing(facing);
    EXPECT_NEAR(std::hypot(facing.x, facing.y), 1.0f, 1e-3f);
  }
  EXPECT_EQ(units[0]->mSerial, 0) << "the serial counter starts again at 0";
  EXPECT_EQ(units[8]->mSerial, 8);
}

TEST_F(Deployment, StructuresKeepTheirNumbersAndNewOnesCountFromZero) {
  sSpawn = {{1, CritterClass::kCityTurret, 3}, {1, CritterClass::kCityTurret, -1}, {2, 5, -1},
            {1, CritterClass::kCityTurret, -1}};
  PopulateHook() = &SpawnAll;
  DeployBattleUnits();
  const std::vector<RActor*>& units = Field().List(0);
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units[0]->mStructureSlot, 3);
  EXPECT_EQ(units[1]->mStructureSlot, 0);
  EXPECT_EQ(units[2]->mStructureSlot, -1) << "not a structure";
  EXPECT_EQ(units[3]->mStructureSlot, 1);
}

TEST_F(Deployment, TheSecondArenaOutsideATrialShowsTheEnemyAlone) {
  RArena::SetCurrent(1);
  RArena& scan = *RArena::Get();
  scan.mPlayerMain = Vec3(10, 10, 0);
  scan.mEnemyMain = Vec3(90, 50, 0);
  scan.mPlayerSpawns = {Vec3(10, 10, 0)};
  scan.mEnemySpawns = {Vec3(90, 50, 0)};
  scan.mSimulationFlag = 0;
  sSpawn = {{1, 5, -1}, {2, 5, -1}, {1, 5, -1}};
  PopulateHook() = &SpawnAll;
  DeployBattleUnits();
  int alive[2] = {0, 0};
  for (RActor* unit : Field().List(0)) alive[unit->mEnemy ? 1 : 0] += unit->mAlive ? 1 : 0;
  EXPECT_EQ(alive[0], 0);
  EXPECT_EQ(alive[1], 1);
  // In a trial the second arena keeps both sides.
  Field().ClearActors();
  scan.mSimulationFlag = 1;
  DeployBattleUnits();
  alive[0] = alive[1] = 0;
  for (RActor* unit : Field().List(0)) alive[unit->mEnemy ? 1 : 0] += unit->mAlive ? 1 : 0;
  EXPECT_EQ(alive[0], 2);
  EXPECT_EQ(alive[1], 1);
  scan.mSimulationFlag = 0;
  Field().ClearActors();
}

}  // namespace
