// The role trial's sides, margins and lines; the lockstep trial's step
// limit and state lines; and a trial that seeds its own battles keeping
// those seeds through the battle's restart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/TrialStepLinks.h"
#include "devtools/trials/CombatTrials.h"
#include "devtools/trials/LockstepTrial.h"
#include "devtools/trials/RoleTrial.h"
#include "devtools/trials/TrialMgr.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

namespace {

using battletest::BattleTest;

TEST(RoleTrialSides, OddRepeatsSwapTheRolesOfTheSides) {
  const struct {
    int side, a, b, repeat, role;
  } cases[] = {
      {1, 2, 5, 0, 2}, {2, 2, 5, 0, 5},  // even: the player side has role a
      {1, 2, 5, 1, 5}, {2, 2, 5, 1, 2},  // odd: the player side carries role b's weapon
      {1, 0, 3, 3, 3}, {2, 4, 1, 2, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RoleTrial::SideRole(c.side, c.a, c.b, c.repeat), c.role)
        << "side " << c.side << " a " << c.a << " b " << c.b << " repeat " << c.repeat;
}

TEST(RoleTrialMargin, TheHealthLeadOverHalfTheUnitsFromRoleAsSide) {
  const struct {
    float balance;
    int units, repeat;
    float margin;
  } cases[] = {
      {120.0f, 16, 0, 15.0f},
      {120.0f, 16, 1, -15.0f},  // negated: the player side fought for role b
      {-90.0f, 7, 0, -30.0f},   // half of 7 units is 3
      {-90.0f, 7, 1, 30.0f},
      {50.0f, 1, 0, 0.0f},  // half of one unit is none: no margin
      {50.0f, 0, 1, 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(RoleTrial::Margin(c.balance, c.units, c.repeat), c.margin)
        << c.balance << " over " << c.units << " units, repeat " << c.repeat;
}

TEST(RoleTrialLines, TheWeaponsInRoleOrderAndALineOfWholeMargins) {
  const char* names[6] = {"Shotgun", "Rifle", "Sniper Rifle", "Minigun", "Mortar", "Rocket Launcher"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(RoleTrial::WeaponName(i), names[i]);
  EXPECT_STREQ(RoleTrial::WeaponName(6), "");
  RoleTrial trial;
  trial.mRoles.assign(6, RoleTrial::Role{});
  const float results[6] = {0.0f, 12.9f, -3.7f, 140.0f, -0.5f, 7.0f};
  for (int b = 0; b < 6; ++b) trial.mRoles[2].results[b] = results[b];
  // With no tech list the weapon's own name stands in, quoted.
  EXPECT_EQ(trial.RoleLine(2), "\"Sniper Rifle\",0,12,-3,140,0,7\n");
  EXPECT_EQ(trial.RoleLine(6), "");
}

class RoleBattle : public BattleTest {};

TEST_F(RoleBattle, TheHealthBalanceCountsLivingLeadersAndSingleUnits) {
  Add(1, Vec3(1, 1, 0), 80.0f);
  Add(1, Vec3(2, 1, 0), 30.0f, 1);  // a first follower: not counted
  Add(1, Vec3(3, 1, 0), 60.0f)->mAlive = false;
  Add(2, Vec3(9, 1, 0), 25.0f);
  Add(2, Vec3(9, 2, 0), 40.0f)->mInactive = true;  // off the field
  EXPECT_FLOAT_EQ(BattleHealthBalance(), 80.0f - 25.0f);
}

class LockstepSteps : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ASSERT_TRUE(mFolder.MakeAndEnter("lockstep"));
    mSavedLimit = LockstepStepLimit;
  }
  void TearDown() override {
    LockstepStepLimit = mSavedLimit;
    TrialIndex = -1;
    RActor::SetFocused(nullptr, true);
    BattleTest::TearDown();
  }
  testsupport::ScratchFolder mFolder;
  int32_t mSavedLimit = 0;
};

TEST_F(LockstepSteps, ABattleRunsTheStepLimitThenTheTrialStopsWithItsStateWritten) {
  for (int i = 0; i < 8; ++i) Add(1 + i % 2, Vec3(float(i), 1, 0), 10.0f + float(i));
  LockstepTrial trial;
  trial.mOutPath = "LockstepTrials.csv";
  LockstepStepLimit = 3;
  TrialIndex = 1;
  BattleClock::sElapsed = 0.15f;
  EXPECT_TRUE(trial.KeepRunning());
  EXPECT_EQ(RActor::GetFocused(), Field().List(0)[6]) << "the seventh unit is followed";
  EXPECT_TRUE(testsupport::ReadFile("FightLog1.txt").empty()) << "the fight log is made empty";
  EXPECT_TRUE(trial.KeepRunning());
  EXPECT_TRUE(trial.KeepRunning());
  EXPECT_EQ(trial.mStepCount, 3);
  EXPECT_EQ(testsupport::ReadFile("LockstepTrials.csv"), "");
  EXPECT_FALSE(trial.KeepRunning()) << "the fourth check finds the limit reached";
  // Side 1 holds units 0, 2, 4, 6 (10 + 12 + 14 + 16), side 2 the others.
  EXPECT_EQ(testsupport::ReadFile("LockstepTrials.csv"), "1,3,0.150,4,52.000,4,56.000\n");
  BattleClock::sElapsed = 0.0f;
}

TEST_F(LockstepSteps, WithNoLimitTheTrialStopsAtItsFirstCheck) {
  LockstepTrial trial;
  trial.mOutPath = "LockstepTrials.csv";
  LockstepStepLimit = 0;
  EXPECT_FALSE(trial.KeepRunning());
  EXPECT_EQ(trial.mStepCount, 0);
}

// A trial that seeds the gameplay stream while its sides are filled.
class SeedingTrial : public TrialMgr {
 public:
  void Start() override {
    TrialRows = TrialVariantsA = TrialVariantsB = 1;
    TrialRepeats = 2;
    AllocResults();
  }
  void PopulateSide(int side, int) override {
    if (side == 1) SeedGameRand(123);
  }
  bool KeepsSeeds() const override { return keeps; }
  bool keeps = true;
};

class SeededRestart : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    TrialMgr::CreateAll();
    RArena& arena = *RArena::Get();
    mSavedLive = arena.mLiveFlag;
    arena.mLiveFlag = 1;
    arena.mPlayerMain = Vec3(10, 10, 0);
    arena.mEnemyMain = Vec3(60, 10, 0);
  }
  void TearDown() override {
    CurrentTrial = &CombatTrials::Encounters();
    TrialMgr::DeleteAll();
    RArena::Get()->mLiveFlag = mSavedLive;
    RArena::Get()->mSimulationFlag = 0;
    BattleTest::TearDown();
  }
  uint8_t mSavedLive = 0;
};

TEST_F(SeededRestart, ATrialsOwnSeedsSurviveTheRestartAndOthersAreReseeded) {
  MTRand expected;
  expected.Seed(123);
  const uint32_t first = expected.NextU32();
  SeedingTrial trial;
  TrialMgr::Begin(&trial);
  EXPECT_EQ(RandGameU32(), first) << "the restart kept the trial's seed";
  TrialMgr::NextBattle();  // the second repeat starts from the same seed
  EXPECT_EQ(RandGameU32(), first);
  TrialMgr::Stop();
  // A trial that leaves its seeds to the battle gets a stream from the clock.
  SeedingTrial reseeded;
  reseeded.keeps = false;
  TrialMgr::Begin(&reseeded);
  EXPECT_NE(RandGameU32(), first);
}

}  // namespace
