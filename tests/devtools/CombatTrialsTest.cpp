// The combat trials: the encounter trial's squads, wins and lines, and the
// unit trial's group counts.

#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "devtools/trials/CombatTrials.h"

namespace {

using battletest::BattleTest;

TEST(EncTrialSquad, TheSoldiersGrowOneGroupEveryEightEncounters) {
  const struct {
    int row, groups;
  } cases[] = {{0, 5}, {7, 5}, {8, 6}, {15, 6}, {16, 7}, {17, 7}, {39, 9}, {199, 29}};
  for (const auto& c : cases) EXPECT_EQ(CombatTrials::SoldierGroups(c.row), c.groups) << "encounter " << c.row;
}

TEST(EncTrialLine, TheWinRateInWholePerCent) {
  EXPECT_EQ(EncTrial::WinLine(3, 10, 10), "3: Wins 100%\n");
  EXPECT_EQ(EncTrial::WinLine(12, 7, 10), "12: Wins 70%\n");
  EXPECT_EQ(EncTrial::WinLine(0, 0, 10), "0: Wins 0%\n");
  EXPECT_EQ(EncTrial::WinLine(5, 1, 3), "5: Wins 33%\n");
  // No battle fought is no win, not a share of nothing.
  EXPECT_EQ(EncTrial::WinLine(4, 0, 0), "4: Wins 0%\n");
}

class EncTrialReport : public BattleTest {
 protected:
  void TearDown() override {
    TrialIndex = -1;
    EncWins = 0;
    BattleTest::TearDown();
  }
};

TEST_F(EncTrialReport, AsManyLeftStandingAsTheEnemyIsAWin) {
  EncTrial trial;
  TrialRows = 1;
  TrialVariantsA = TrialVariantsB = 1;
  TrialRepeats = 10;
  TrialIndex = 0;
  EncWins = 0;
  // Ended by time with 3 against 3: a win.
  for (int i = 0; i < 3; ++i) Add(1, Vec3(1, float(i), 0));
  for (int i = 0; i < 3; ++i) Add(2, Vec3(9, float(i), 0));
  trial.Report();
  EXPECT_EQ(EncWins, 1);
  // 2 against 3: a loss.
  Field().List(0).front()->mAlive = false;
  trial.Report();
  EXPECT_EQ(EncWins, 1);
}

TEST(UnitTrialCounts, AdjustedCountsNeverFallBelowOne) {
  UnitTrial& trial = CombatTrials::Units();
  TrialRows = 1;
  TrialVariantsA = TrialVariantsB = UnitTrial::kClasses;
  TrialRepeats = 1;
  TrialMgr::AllocResults();
  // Class 0 loses every cell (mean -50), class 1 wins (mean 30), the rest draw.
  for (int b = 0; b < UnitTrial::kClasses; ++b) {
    TrialResults[size_t(TrialMgr::CellIndex(0, 0, b, 0))] = -50.0f;
    TrialResults[size_t(TrialMgr::CellIndex(0, 1, b, 0))] = 30.0f;
  }
  for (int i = 0; i < UnitTrial::kClasses; ++i) trial.mGroupCounts[i] = 4.0f;
  trial.mGroupCounts[2] = 1.2f;
  trial.mGroupCounts[33] = 0.0f;
  trial.mPasses = UnitTrial::kPasses;  // the last pass: no rewind
  trial.OnGridEnd();
  EXPECT_FLOAT_EQ(trial.mGroupCounts[0], 4.36f);
  EXPECT_FLOAT_EQ(trial.mGroupCounts[1], 3.64f);
  EXPECT_FLOAT_EQ(trial.mGroupCounts[2], 1.0f) << "0.84 is held at 1";
  EXPECT_FLOAT_EQ(trial.mGroupCounts[33], 1.0f) << "a class that spawned nothing spawns from the next pass";
  EXPECT_EQ(trial.mPasses, UnitTrial::kPasses);
}

TEST(MixedTrialArmies, TheFactionNames) {
  const char* names[6] = {"PLAYER", "GREEN", "GREY", "NECRO", "WHITE", "PURE"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(CombatTrials::Mixed().VariantName(i), names[i]);
  EXPECT_EQ(CombatTrials::Mixed().VariantName(6), "");
  EXPECT_EQ(CombatTrials::Encounters().VariantName(0), "Army");
}

}  // namespace
