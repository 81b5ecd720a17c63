// The trial framework: the walk through a trial's grid and the order of its
// hooks, the score of a battle, the cell means, the end test, rewinding and
// every way out of a trial.

#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleFixture.h"
#include "battle/TrialStepLinks.h"
#include "devtools/deploy/BattleDeployment.h"
#include "devtools/trials/CombatTrials.h"
#include "devtools/trials/TrialMgr.h"
#include "events/TriggerRegistry.h"

namespace {

using battletest::BattleTest;

// A trial that counts its hooks and spawns `players` player units against
// `enemies` enemy units in every battle.
class CountingTrial : public TrialMgr {
 public:
  void Start() override {
    ++starts;
    if (setGrid) {
      TrialRows = rows;
      TrialVariantsA = a;
      TrialVariantsB = b;
      TrialRepeats = repeats;
    }
    AllocResults();
    if (clearHook) PopulateHook() = nullptr;
  }
  void PopulateSide(int side, int variant) override {
    populated.push_back(side * 100 + variant);
    for (int i = 0; i < (side == 1 ? players : enemies); ++i) {
      RActor* unit = new RActor(5, nullptr);
      unit->mEnemy = side != 1;
      unit->CreateMotor(AMK_TURRET);
      unit->mHealthMax = 100.0f;
      RBattlefield::Get()->AddActor(unit);
    }
  }
  void BeginRow(int) override { ++rowCalls; }
  void BeginVariantA(int) override { ++aCalls; }
  void BeginVariantB(int) override { ++bCalls; }
  void BeforeBattle() override { ++battles; }
  void Report() override { ++reports; }
  void OnGridEnd() override {
    ++gridEnds;
    if (rewindsLeft > 0) {
      --rewindsLeft;
      Rewind();
      NextBattle();
    }
  }
  bool KeepRunning() override { return keepRunning; }
  void OnFinished() override { ++finishes; }

  bool setGrid = true, clearHook = false, keepRunning = true;
  int rows = 1, a = 1, b = 1, repeats = 1, players = 0, enemies = 0, rewindsLeft = 0;
  int starts = 0, rowCalls = 0, aCalls = 0, bCalls = 0, battles = 0, reports = 0, gridEnds = 0, finishes = 0;
  std::vector<int> populated;
};

class TrialFramework : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    RArena& arena = *RArena::Get();
    mSavedLive = arena.mLiveFlag;
    // A battle on a location: every restart deploys.
    arena.mLiveFlag = 1;
    arena.mPlayerMain = Vec3(10, 10, 0);
    arena.mEnemyMain = Vec3(60, 10, 0);
    arena.mPlayerSpawns = {Vec3(10, 10, 0)};
    arena.mEnemySpawns = {Vec3(60, 10, 0)};
  }
  void TearDown() override {
    // The test's trial went with its body: the framework names the
    // encounter trial again, as before any trial began, and then stops.
    CurrentTrial = &CombatTrials::Encounters();
    TrialMgr::Stop();
    RArena::Get()->mLiveFlag = mSavedLive;
    RArena::Get()->mSimulationFlag = 0;
    BattleTest::TearDown();
  }
  // Kills the first n living units of a side.
  static void Kill(int side, int n) {
    for (RActor* unit : Field().List(0))
      if (n > 0 && unit->GetSide() == side && unit->mAlive) {
        unit->mAlive = false;
        --n;
      }
  }
  uint8_t mSavedLive = 0;
};

TEST_F(TrialFramework, ASixBySixGridCallsItsHooksInOrderAndFinishesOnce) {
  CountingTrial trial;
  trial.a = 6;
  trial.b = 6;
  TrialMgr::Begin(&trial);
  EXPECT_EQ(CurrentTrial, &trial);
  EXPECT_TRUE(RArena::Get()->mSimulationFlag);
  EXPECT_EQ(TrialTotal, 36);
  for (int i = 1; i < 36; ++i) TrialMgr::NextBattle();
  EXPECT_TRUE(TrialMgr::Running());
  EXPECT_EQ(trial.finishes, 0);
  TrialMgr::NextBattle();
  EXPECT_EQ(trial.starts, 1);
  EXPECT_EQ(trial.rowCalls, 1);
  EXPECT_EQ(trial.aCalls, 6);
  EXPECT_EQ(trial.bCalls, 36);
  EXPECT_EQ(trial.battles, 36);
  EXPECT_EQ(trial.reports, 36);
  EXPECT_EQ(trial.gridEnds, 1);
  EXPECT_EQ(trial.finishes, 1);
  // Each battle's deployment filled side 1 with variant a, then side 2 with b.
  ASSERT_EQ(trial.populated.size(), 72u);
  EXPECT_EQ(trial.populated[0], 100);
  EXPECT_EQ(trial.populated[1], 200);
  EXPECT_EQ(trial.populated[2 * 7], 101) << "battle 7: a 1, b 1";
  EXPECT_EQ(trial.populated[2 * 7 + 1], 201);
  EXPECT_EQ(trial.populated[2 * 35 + 1], 205);
  // Finished: the flag and the hook are clear, the game paused at level 1.
  EXPECT_FALSE(RArena::Get()->mSimulationFlag);
  EXPECT_EQ(PopulateHook(), nullptr);
  EXPECT_FALSE(TrialMgr::Running());
}

TEST_F(TrialFramework, TenRepeatsCallTheCellHooksOnceAndStoreTheCellMeans) {
  CountingTrial trial;
  trial.a = 2;
  trial.repeats = 10;
  trial.players = 4;
  trial.enemies = 5;
  TrialMgr::Begin(&trial);
  // Cell 0: ten player wins with 3 of 4 left (75 each). Cell 1: five
  // losses with 2 of 5 enemies left (-40) and five draws (0).
  for (int i = 0; i < 20; ++i) {
    if (i < 10) {
      Kill(1, 1);
      Kill(2, 5);
    } else if (i < 15) {
      Kill(1, 4);
      Kill(2, 3);
    }
    TrialMgr::NextBattle();
  }
  EXPECT_EQ(trial.aCalls, 2);
  EXPECT_EQ(trial.bCalls, 2);
  EXPECT_EQ(trial.battles, 20);
  ASSERT_EQ(TrialResults.size(), 20u);
  EXPECT_FLOAT_EQ(TrialResults[0], 75.0f);
  EXPECT_FLOAT_EQ(TrialResults[1], -20.0f);
  EXPECT_EQ(trial.finishes, 1);
}

TEST(TrialScore, WinsLossesAndDraws) {
  struct Case {
    int alive1, alive2, dead1, dead2;
    float score;
  } cases[] = {
      {3, 0, 1, 6, 75.0f},   // won with 3 of 4 left
      {0, 2, 5, 3, -40.0f},  // lost to 2 of 5 left
      {2, 3, 1, 1, 0.0f},    // both sides stand
      {0, 0, 3, 4, 0.0f},    // both wiped out
      {0, 0, 2, 0, 0.0f},    // the enemy side had nobody: 0 / 0 is 0
      {1, 0, 0, 0, 100.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(TrialMgr::ScoreOf(c.alive1, c.alive2, c.dead1, c.dead2), c.score)
        << c.alive1 << " " << c.alive2 << " " << c.dead1 << " " << c.dead2;
}

TEST_F(TrialFramework, TheSidesAreCountedOverLeadersAndSingleUnitsOnTheField) {
  Add(1, Vec3(1, 1, 0));
  Add(1, Vec3(2, 1, 0), 0.0f)->mAlive = false;
  Add(1, Vec3(3, 1, 0), 100.0f, 1);  // a first follower
  RActor* off = Add(2, Vec3(9, 9, 0));
  off->mInactive = true;
  Add(2, Vec3(8, 9, 0));
  Add(2, Vec3(7, 9, 0));
  Add(2, Vec3(6, 9, 0), 0.0f)->mAlive = false;
  int a1, a2, d1, d2;
  TrialMgr::CountSides(a1, a2, d1, d2);
  EXPECT_EQ(a1, 1);
  EXPECT_EQ(d1, 1);
  EXPECT_EQ(a2, 2);
  EXPECT_EQ(d2, 1);
}

TEST_F(TrialFramework, ABattleIsOverPastNinetySecondsOrWithASideGone) {
  Add(1, Vec3(1, 1, 0));
  RActor* enemy = Add(2, Vec3(9, 9, 0));
  BattleClock::sElapsed = 89.9f;
  EXPECT_FALSE(TrialMgr::BaseIsBattleOver());
  BattleClock::sElapsed = 90.01f;
  EXPECT_TRUE(TrialMgr::BaseIsBattleOver());
  BattleClock::sElapsed = 1.0f;
  enemy->mInactive = true;
  EXPECT_TRUE(TrialMgr::BaseIsBattleOver()) << "no active unit on side 2";
  BattleClock::sElapsed = 0.0f;
}

TEST_F(TrialFramework, ATrialThatClearsTheHookIsFilledFromItsEncounter) {
  CountingTrial trial;
  trial.clearHook = true;
  trial.repeats = 2;
  TrialMgr::Begin(&trial);
  TrialMgr::NextBattle();
  EXPECT_TRUE(trial.populated.empty());
  EXPECT_EQ(trial.battles, 2);
}

TEST_F(TrialFramework, ARepeatCountLeftByTheLastTrialStands) {
  CountingTrial first;
  first.repeats = 10;
  TrialMgr::Begin(&first);
  TrialMgr::Stop();
  CountingTrial second;
  second.setGrid = false;
  TrialRows = TrialVariantsA = TrialVariantsB = 1;
  TrialMgr::Begin(&second);
  EXPECT_EQ(TrialTotal, 10);
  for (int i = 0; i < 9; ++i) TrialMgr::NextBattle();
  EXPECT_EQ(second.battles, 10);
  EXPECT_EQ(second.bCalls, 1);
}

TEST_F(TrialFramework, ARewoundGridRunsAgainAndFinishesOnce) {
  CountingTrial trial;
  trial.a = 2;
  trial.rewindsLeft = 1;
  TrialMgr::Begin(&trial);
  TrialMgr::NextBattle();
  TrialMgr::NextBattle();  // grid end: rewound
  EXPECT_TRUE(TrialMgr::Running());
  EXPECT_EQ(trial.gridEnds, 1);
  EXPECT_EQ(trial.finishes, 0);
  TrialMgr::NextBattle();
  TrialMgr::NextBattle();
  EXPECT_EQ(trial.gridEnds, 2);
  EXPECT_EQ(trial.finishes, 1);
  EXPECT_EQ(trial.aCalls, 2 + 1 + 2) << "the rewound first cell's hooks run twice";
}

TEST_F(TrialFramework, AnEmptyGridFinishesAtItsFirstBattle) {
  CountingTrial trial;
  trial.b = 0;
  TrialMgr::Begin(&trial);
  EXPECT_EQ(TrialTotal, 0);
  EXPECT_EQ(trial.battles, 0);
  EXPECT_EQ(trial.finishes, 1);
  EXPECT_FALSE(RArena::Get()->mSimulationFlag);
}

TEST_F(TrialFramework, AStoppedTrialRunsItsEndStep) {
  TriggerRegistry registry;
  static int fired;
  fired = 0;
  RegisterTriggerFn("INIT ENC:7", [](const std::string&) { ++fired; });
  CountingTrial trial;
  trial.repeats = 5;
  TrialMgr::Begin(&trial);
  // The campaign's triggers stay silent while the trial runs.
  GetTriggerRegistry()->Fire("INIT ENC:7");
  EXPECT_EQ(fired, 0);
  // The trial wants to stop before a step.
  trial.keepRunning = false;
  EXPECT_FALSE(TrialMgr::CheckEnd());
  EXPECT_FALSE(RArena::Get()->mSimulationFlag);
  EXPECT_EQ(PopulateHook(), nullptr);
  EXPECT_FALSE(TrialMgr::Running());
  EXPECT_EQ(trial.gridEnds, 0);
  EXPECT_EQ(trial.finishes, 0);
  GetTriggerRegistry()->Fire("INIT ENC:7");
  EXPECT_EQ(fired, 1) << "triggers are back on";
  // An ordinary battle goes on: CheckEnd carries on.
  EXPECT_TRUE(TrialMgr::CheckEnd());
}

TEST_F(TrialFramework, TheCellOfABattleAndItsIndex) {
  TrialRows = 2;
  TrialVariantsA = 3;
  TrialVariantsB = 4;
  TrialRepeats = 5;
  TrialIndex = 1 * 60 + 2 * 20 + 3 * 5 + 4;
  int row, a, b, repeat;
  TrialMgr::CellOf(row, a, b, repeat);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(repeat, 4);
  EXPECT_EQ(TrialMgr::CellIndex(1, 2, 3, 4), TrialIndex);
  TrialIndex = -1;
  TrialMgr::CellOf(row, a, b, repeat);
  EXPECT_EQ(row + a + b + repeat, 0) << "before the first battle the cell is battle 0's";
}

TEST(TrialStart, CreateAllInstallsTheBattlesLinksAndDeleteAllRemovesThem) {
  TrialMgr::CreateAll();
  const TrialStepLinks& links = GetTrialStepLinks();
  EXPECT_EQ(links.checkEnd, &TrialMgr::CheckEnd);
  EXPECT_EQ(links.nextBattle, &TrialMgr::NextBattle);
  EXPECT_NE(links.isBattleOver, nullptr);
  EXPECT_NE(links.recordAspects, nullptr);
  TrialMgr::DeleteAll();
  EXPECT_EQ(GetTrialStepLinks().checkEnd, nullptr);
}

}  // namespace
