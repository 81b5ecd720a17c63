// The mission forecast: its outcome buckets and chance of victory, the
// echo of every battle, the units' damage shares, and how leaving the intel
// page or giving the command again ends it.

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <string>

#include "app/clock/GameClock.h"
#include "battle/BattleFixture.h"
#include "battle/TrialStepLinks.h"
#include "devtools/trials/CombatTrials.h"
#include "devtools/trials/SimulationTrial.h"
#include "devtools/trials/TrialMgr.h"
#include "strategy/links/ScreenLinks.h"
#include "worldmap/RWorldMap.h"

namespace {

using battletest::BattleTest;

float Total(const float* h) { return std::accumulate(h, h + SimulationTrial::kBuckets, 0.0f); }

class Simulation : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    TrialMgr::CreateAll();
    mTrial = SimulationTrials::Get();
    ASSERT_NE(mTrial, nullptr) << "the game's start makes the simulation trial";
    mTrial->Start();
  }
  void TearDown() override {
    ScreenLinks::SetShownScreen(nullptr);
    for (int i = 0; i < RArena::kCount; ++i) RArena::GetAt(i)->mSimulationFlag = 0;
    RArena::SetCurrent(0);
    CurrentTrial = &CombatTrials::Encounters();
    TrialMgr::DeleteAll();
    BattleTest::TearDown();
  }
  SimulationTrial* mTrial = nullptr;
};

TEST_F(Simulation, ASampleGoesToItsBucketAndCountsAsAWinFromOne) {
  const struct {
    float balance, weight;
    int bucket;
    bool win;
  } cases[] = {
      {1.4f, 1.0f, 15, true},   // 15.4
      {0.95f, 0.5f, 10, false},  // 10.45, just short of even
      {1.0f, 1.0f, 11, true},
      {2.0f, 1.0f, 20, true},   // 22 held at the last bucket
      {0.0f, 0.5f, 0, false},
      {-0.3f, 1.0f, 0, false},  // below the first bucket
      {0.5f, 2.0f, 5, false},   // 5.5
  };
  float wins = 0.0f, total = 0.0f;
  for (const auto& c : cases) {
    const float before = mTrial->mHistogram[c.bucket];
    SimulationTrial::AddSample(c.balance, c.weight);
    EXPECT_FLOAT_EQ(mTrial->mHistogram[c.bucket], before + c.weight) << "balance " << c.balance;
    if (c.win) wins += c.weight;
    total += c.weight;
    EXPECT_FLOAT_EQ(mTrial->mWinWeight, wins) << "balance " << c.balance;
    EXPECT_FLOAT_EQ(mTrial->mTotalWeight, total);
  }
  EXPECT_FLOAT_EQ(Total(mTrial->mHistogram), total);
  // A balance that is no number lands in the first bucket and wins nothing.
  SimulationTrial::AddSample(std::numeric_limits<float>::quiet_NaN(), 1.0f);
  EXPECT_FLOAT_EQ(mTrial->mHistogram[0], 0.5f + 1.0f + 1.0f);
  EXPECT_FLOAT_EQ(mTrial->mWinWeight, wins);
}

TEST(SimulationResult, TheChanceOfVictoryShown) {
  const struct {
    float wins, total;
    int floor;
    const char* text;
  } cases[] = {
      {100.0f, 150.0f, 5, "SIM RESULTS\n\r66% Chance of Victory\n\r"},
      {150.0f, 150.0f, 7, "SIM RESULTS\n\r100% Chance of Victory\n\r"},
      {3.0f, 150.0f, 5, "SIM RESULTS\n\r5% Chance of Victory\n\r"},  // 2 is shown as the floor
      {15.0f, 150.0f, 2, "SIM RESULTS\n\r10% Chance of Victory\n\r"},
      {0.0f, 150.0f, 6, "SIM RESULTS\n\r0% Chance of Victory\n\r"},  // no win: 0, not the floor
      {0.0f, 0.0f, 4, "SIM RESULTS\n\r"},                             // no sample: no chance
  };
  for (const auto& c : cases)
    EXPECT_EQ(SimulationTrial::ResultFor(c.wins, c.total, c.floor), c.text) << c.wins << " of " << c.total;
}

TEST_F(Simulation, EveryBattleAtOneAndThreeQuartersGivesAHundredSamplesAndHalfWeightEchoesBelow) {
  // The player side untouched, the enemy side at half health: side
  // strengths 1 and 0.25, a balance of 1.75 (bucket 19).
  Add(1, Vec3(1, 1, 0), 100.0f);
  Add(2, Vec3(9, 1, 0), 50.0f);
  EXPECT_EQ(SimulationTrial::ResultText(), "");
  for (int i = 0; i < SimulationTrial::kBattles; ++i) mTrial->Report();
  const float* h = SimulationTrial::Histogram();
  // Every echo lies between 0.25 and 1.75, at bucket 2 to 19.
  EXPECT_GE(h[19], 100.0f);
  EXPECT_FLOAT_EQ(Total(h), 150.0f);
  EXPECT_FLOAT_EQ(h[0] + h[1] + h[20], 0.0f);
  const std::string text = SimulationTrial::ResultText();
  ASSERT_EQ(text.rfind("SIM RESULTS\n\r", 0), 0u) << text;
  const int chance = std::stoi(text.substr(13));
  EXPECT_GE(chance, 66) << "the hundred battles alone are 100 of 150";
  EXPECT_LE(chance, 100);
  EXPECT_NE(text.find("% Chance of Victory\n\r"), std::string::npos);
}

TEST_F(Simulation, UnitsShareTheDamageOfTheSimulationOnceABattleHasEnded) {
  RArena::Get()->mSimulationFlag = 0;
  SimulationTrial::AddDamage(2, 50.0f);
  EXPECT_TRUE(mTrial->mUnitDamage.empty()) << "no trial battle runs";
  RArena::Get()->mSimulationFlag = 1;
  SimulationTrial::AddDamage(3, 10.0f);
  SimulationTrial::AddDamage(1, 40.0f);
  SimulationTrial::AddDamage(3, 20.0f);
  EXPECT_EQ(mTrial->mUnitDamage.size(), 4u);
  EXPECT_FLOAT_EQ(mTrial->mMaxUnitDamage, 40.0f);
  EXPECT_FLOAT_EQ(SimulationTrial::UnitDamageShare(3), 0.0f) << "no battle has ended yet";
  mTrial->mResultText = "SIM RESULTS\n\r";
  EXPECT_FLOAT_EQ(SimulationTrial::UnitDamageShare(3), 0.75f);
  EXPECT_FLOAT_EQ(SimulationTrial::UnitDamageShare(1), 1.0f);
  EXPECT_FLOAT_EQ(SimulationTrial::UnitDamageShare(2), 0.0f);
  EXPECT_FLOAT_EQ(SimulationTrial::UnitDamageShare(4), 0.0f) << "outside the list";
  EXPECT_FLOAT_EQ(SimulationTrial::UnitDamageShare(-1), 0.0f);
  // A new simulation starts from nothing: no unit has done damage, and no
  // share divides by the largest of none.
  mTrial->Start();
  EXPECT_FLOAT_EQ(SimulationTrial::UnitDamageShare(1), 0.0f);
  SimulationTrial::Clear();
  EXPECT_EQ(SimulationTrial::ResultText(), "");
}

TEST_F(Simulation, TheBattlesHitsReachTheTrialThroughTheLinkTheGameInstalls) {
  const auto addDamage = GetTrialStepLinks().addDamage;
  ASSERT_NE(addDamage, nullptr);
  RArena::Get()->mSimulationFlag = 1;
  addDamage(5, 12.5f);
  ASSERT_EQ(mTrial->mUnitDamage.size(), 6u);
  EXPECT_FLOAT_EQ(mTrial->mUnitDamage[5], 12.5f);
}

TEST_F(Simulation, LeavingTheIntelPageStopsTheSimulationAndUnpausesTheGame) {
  static int shown;
  ScreenLinks::SetShownScreen([] { return shown; });
  RArena::GetAt(1)->mSimulationFlag = 1;
  shown = SimulationTrial::kIntelScreen;
  EXPECT_TRUE(mTrial->KeepRunning());
  EXPECT_TRUE(RArena::GetAt(1)->mSimulationFlag);
  GameClock::SetSpeedLevel(1);
  shown = 30;
  EXPECT_FALSE(mTrial->KeepRunning());
  EXPECT_FALSE(RArena::GetAt(1)->mSimulationFlag);
  EXPECT_EQ(RArena::CurrentIndex(), 0);
  EXPECT_EQ(GameClock::StoredLevel(), 3);
  GameClock::SetSpeedLevel(1);
}

TEST_F(Simulation, WithoutASelectedCellTheCommandStartsNothing) {
  ASSERT_LT(GetSelectedCellSite(), 0);
  SimulationTrial::Run();
  EXPECT_FALSE(TrialMgr::Running());
  EXPECT_FALSE(RArena::GetAt(1)->mSimulationFlag);
  EXPECT_EQ(RArena::CurrentIndex(), 0);
}

}  // namespace
