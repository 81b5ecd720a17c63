// The gradient trial: its factors and scale key, the walk through its grid
// with the reports it writes, and the scale it puts on the enemy side's
// units while it runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrialGridFixture.h"
#include "battle/BattleStatScale.h"
#include "battle/RActor.h"
#include "devtools/trials/GradientTrial.h"
#include "devtools/trials/TrialEncounters.h"

namespace {

using trialtest::EncounterTrialTest;

TEST(GradientFactors, SevenStepsFromZeroToTwo) {
  const int saved = TrialVariantsA;
  TrialVariantsA = 7;
  const float expected[7] = {0.0f, 1.0f / 3, 2.0f / 3, 1.0f, 4.0f / 3, 5.0f / 3, 2.0f};
  for (int a = 0; a < 7; ++a) EXPECT_NEAR(Gradient::GradientFactor(a), expected[a], 1e-6f) << "factor " << a;
  // One variant is the largest factor, never a division by nothing.
  TrialVariantsA = 1;
  EXPECT_FLOAT_EQ(Gradient::GradientFactor(0), 2.0f);
  TrialVariantsA = saved;
}

TEST(GradientScaleKey, OnlyTheCellsStatisticOfTheCellsSideIsScaled) {
  const float savedScale = Gradient::TrialScale;
  const Gradient::ScaleKey savedKey = Gradient::TrialScaleKey;
  Gradient::TrialScale = 4.0f / 3;
  Gradient::TrialScaleKey = {3, 2};
  const struct {
    int stat, side;
    float out;
  } cases[] = {{3, 2, 80.0f}, {3, 1, 60.0f}, {2, 2, 60.0f}, {4, 2, 60.0f}, {-1, -1, 60.0f}};
  for (const auto& c : cases)
    EXPECT_NEAR(Gradient::GradientScale(60.0f, {c.stat, c.side}), c.out, 1e-4f) << c.stat << "/" << c.side;
  Gradient::TrialScale = savedScale;
  Gradient::TrialScaleKey = savedKey;
}

class GradientGrid : public EncounterTrialTest {};

// The player side's health by cell, 12.5 to 100 of 100 with no enemy left:
// balances 1 + (h / 100)^2, so per cent 101, 106, 125, 156, 176 and 200.
constexpr float kHealth[6] = {12.5f, 25.0f, 50.0f, 75.0f, 87.5f, 100.0f};
constexpr int kPerCent[6] = {101, 106, 125, 156, 176, 200};

TEST_F(GradientGrid, EveryEncounterOfTheSampleFightsFortyTwoCellsAndTheReportsSayWhatTheyMeasure) {
  const std::vector<int32_t> sample = TrialEncounterSample(5);
  ASSERT_FALSE(sample.empty());
  // The scale the enemy side's units are built with, against an unscaled one.
  RActor plain(1, nullptr);
  plain.mEnemy = true;
  plain.InitStats();
  float doubledHealth = -1.0f, playerHealth = -1.0f;

  Gradient::Start();
  ASSERT_TRUE(TrialMgr::Running());
  EXPECT_EQ(TrialRows, static_cast<int>(sample.size()));
  EXPECT_EQ(TrialVariantsA, 7);
  EXPECT_EQ(TrialVariantsB, 6);
  const int battles = RunGrid([&](int row, int a, int b, int) {
    if (row == 0 && a == 6 && b == 0) {
      RActor enemy(1, nullptr), player(1, nullptr);
      enemy.mEnemy = true;
      enemy.InitStats();
      player.InitStats();
      doubledHealth = enemy.mHealthMax;
      playerHealth = player.mHealthMax;
    }
    Sides(kHealth[(a + b) % 6], -1.0f);
  });
  EXPECT_FALSE(TrialMgr::Running());
  EXPECT_EQ(battles, static_cast<int>(sample.size()) * 42);
  EXPECT_NEAR(doubledHealth, 2.0f * plain.mHealthMax, 1e-3f) << "HP at the factor 2 on the enemy side";
  EXPECT_NEAR(playerHealth, plain.mHealthMax, 1e-3f) << "the player side is never scaled";
  // After the grid nothing is scaled.
  RActor after(1, nullptr);
  after.mEnemy = true;
  after.InitStats();
  EXPECT_NEAR(after.mHealthMax, plain.mHealthMax, 1e-3f);
  EXPECT_FLOAT_EQ(Gradient::TrialScale, 1.0f);

  // The detail: what it measures, the factors, one line per encounter with
  // six values per factor, the elapsed time.
  const std::vector<std::string> detail = Lines("GradientTrial.csv");
  ASSERT_EQ(detail.size(), sample.size() + 3);
  EXPECT_NE(detail[0].find("Battle balance x 100"), std::string::npos) << detail[0];
  EXPECT_NE(detail[0].find("HP EVADE WEAPONSKILL ARMORHP SHIELDS DAMAGE"), std::string::npos);
  const std::vector<std::string> header = Fields(detail[1]);
  ASSERT_EQ(header.size(), 8u);
  EXPECT_EQ(header[0], "ENC");
  EXPECT_EQ(header[2], "0.333");
  EXPECT_EQ(header[6], "1.67");
  for (size_t r = 0; r < sample.size(); ++r) {
    const std::vector<std::string> fields = Fields(detail[r + 2]);
    ASSERT_EQ(fields.size(), 43u) << detail[r + 2];
    EXPECT_EQ(fields[0], "Enc:" + std::to_string(sample[r]));
    for (int a = 0; a < 7; ++a)
      for (int b = 0; b < 6; ++b)
        EXPECT_EQ(fields[size_t(1 + a * 6 + b)], std::to_string(kPerCent[(a + b) % 6])) << "row " << r << " a " << a
                                                                                         << " b " << b;
  }
  EXPECT_EQ(detail.back().back(), 's');

  // The summary: what it measures, the factors, the mean per statistic and factor.
  const std::vector<std::string> summary = Lines("GradientTrials.csv");
  ASSERT_EQ(summary.size(), 8u);
  EXPECT_NE(summary[0].find("Mean battle balance x 100"), std::string::npos) << summary[0];
  EXPECT_EQ(Fields(summary[1]).front(), "GRAD");
  EXPECT_EQ(Fields(summary[1]).size(), 8u);
  const char* names[6] = {"HP", "EVADE", "WEAPONSKILL", "ARMORHP", "SHIELDS", "DAMAGE"};
  for (int b = 0; b < 6; ++b) {
    const std::vector<std::string> fields = Fields(summary[size_t(2 + b)]);
    ASSERT_EQ(fields.size(), 8u);
    EXPECT_EQ(fields[0], names[b]);
    for (int a = 0; a < 7; ++a) EXPECT_EQ(fields[size_t(1 + a)], std::to_string(kPerCent[(a + b) % 6]));
  }
}

TEST_F(GradientGrid, AStoppedTrialScalesNothingMore) {
  Gradient::Start();
  ASSERT_TRUE(TrialMgr::Running());
  // Factor 0 on the enemy side's HP (the first cell), then stopped there.
  EXPECT_FLOAT_EQ(Gradient::TrialScale, 0.0f);
  EXPECT_EQ(Gradient::TrialScaleKey, (Gradient::ScaleKey{0, 2}));
  EXPECT_FLOAT_EQ(ScaleBattleStat(120.0f, BSS_HP, 2), 1.1f) << "no unit is built dead";
  TrialMgr::Stop();
  EXPECT_FLOAT_EQ(ScaleBattleStat(120.0f, BSS_HP, 2), 120.0f);
  EXPECT_FLOAT_EQ(ScaleBattleStat(30.0f, BSS_DAMAGE, 2), 30.0f);
}

TEST_F(GradientGrid, AnEmptySampleWritesAZeroSummary) {
  EncTable::Get().Clear();
  Gradient::Start();
  EXPECT_FALSE(TrialMgr::Running()) << "no row: the grid ends at once";
  const std::vector<std::string> summary = Lines("GradientTrials.csv");
  ASSERT_EQ(summary.size(), 8u);
  EXPECT_EQ(summary[2], "HP,0,0,0,0,0,0,0") << "no encounter: no mean, not a division by nothing";
}

}  // namespace
