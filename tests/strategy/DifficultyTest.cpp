// Difficulty levels: the cost factors, the threat curve at both ends of the
// campaign, the thresholds and the per-level tables.

#include <gtest/gtest.h>

#include "strategy/difficulty/Difficulty.h"
#include "support/RuleWorld.h"

using testsupport::FakeWorld;

// Pins the numbers behind the four campaign levels. Each test builds a FakeWorld and writes a
// level, and in some cases a progress, into it. The functions under test take neither as an
// argument, so they must read the current world at each call. Expected values mostly sit in arrays
// indexed by level, so the order of the rows matters.
TEST(Difficulty, FactorsGrowWithTheLevel) {
  FakeWorld world;
  // Both rows rise in equal steps from level 0 to 3: (1.6 - 1.25) / 3 = 0.116667 for index 0 and
  // (7 - 5) / 3 = 0.666667 for index 3.
  const float research[4] = {1.25f, 1.366667f, 1.483333f, 1.6f};
  const float time[4] = {5.0f, 5.666667f, 6.333333f, 7.0f};
  for (int d = 0; d < 4; ++d) {
    world.mDifficulty = d;
    EXPECT_NEAR(DifficultyFactor(0), research[d], 1e-5f) << d;
    EXPECT_NEAR(DifficultyFactor(3), time[d], 1e-5f) << d;
    EXPECT_FLOAT_EQ(DifficultyFactor(1), 1.0f);
    EXPECT_FLOAT_EQ(DifficultyFactor(2), 1.0f);
  }
}

TEST(Difficulty, ThreatCurveAtTheStartAndEndOfACampaign) {
  FakeWorld world;
  world.mDifficulty = 1;
  world.mProgress = 0.0f;
  EXPECT_NEAR(DifficultyThreatCurve(10.0f), 12.4f, 1e-5f);
  world.mProgress = 1.0f;
  EXPECT_NEAR(DifficultyThreatCurve(10.0f), 8.7f, 1e-5f);
  world.mDifficulty = 0;
  EXPECT_NEAR(DifficultyThreatCurve(10.0f), 15.0f - 0.7f - 0.2f, 1e-5f);
  world.mDifficulty = 3;
  world.mProgress = 0.5f;
  // Halfway through, each progress term counts half: 8 - 0.95 + 1.2 - 0.2 = 8.05.
  EXPECT_NEAR(DifficultyThreatCurve(10.0f), 8.0f + 0.5f * -1.9f + 0.5f * 2.4f - 0.2f, 1e-5f);
}

TEST(Difficulty, ThresholdsRageMoraleAndNemesisByLevel) {
  FakeWorld world;
  world.mProgress = 0.5f;
  // At level 0 the two flags make no difference; from level 1 on they raise the threshold.
  const int both[4] = {2, 3, 5, 6};
  const int neither[4] = {2, 2, 3, 4};
  const float rage[4] = {-0.25f, 0.0f, 0.25f, 0.5f};
  const float morale[4] = {0.0f, -0.25f, -0.5f, -1.0f};
  const float nemesis[4][2] = {{1.8f, 1.5f}, {1.7f, 1.3f}, {1.65f, 1.25f}, {1.6f, 1.2f}};
  const float bounds[4][2] = {{0.5f, 1.2f}, {0.9f, 1.3f}, {1.0f, 1.35f}, {1.1f, 1.4f}};
  for (int d = 0; d < 4; ++d) {
    world.mDifficulty = d;
    EXPECT_EQ(DifficultyThreatThreshold(true, true), both[d]) << d;
    EXPECT_EQ(DifficultyThreatThreshold(false, false), neither[d]) << d;
    EXPECT_FLOAT_EQ(DifficultyRageFactor(), rage[d]);
    EXPECT_FLOAT_EQ(DifficultyMoraleBase(), morale[d]);
    EXPECT_FLOAT_EQ(DifficultyNemesisTarget().first, nemesis[d][0]);
    EXPECT_FLOAT_EQ(DifficultyNemesisTarget().second, nemesis[d][1]);
    EXPECT_FLOAT_EQ(DifficultyNemesisBounds().first, bounds[d][0]);
    EXPECT_FLOAT_EQ(DifficultyNemesisBounds().second, bounds[d][1]);
    EXPECT_EQ(DifficultyIsExtreme(), d == 3);
  }
}

TEST(Difficulty, NamesAndTheDefaultLevel) {
  EXPECT_EQ(DifficultyCount(), 4);
  EXPECT_EQ(DefaultDifficulty(), 1);
  EXPECT_STREQ(DifficultyName(0), "Casual");
  EXPECT_STREQ(DifficultyName(3), "Extreme");
  EXPECT_STREQ(DifficultyDescription(1), "Good challenge for beginners.");
  EXPECT_STREQ(DifficultyDescription(3), "Experts Only - a high risk campaign!");
  // One past the last level must give an empty string, not null: EXPECT_STREQ tells the two apart.
  EXPECT_STREQ(DifficultyName(4), "");
  EXPECT_STREQ(CurrentDifficultyName(), "Normal");  // no player state yet
  FakeWorld world;
  world.mDifficulty = 2;
  EXPECT_STREQ(CurrentDifficultyName(), "Tough");
  world.mDifficulty = 7;  // a level outside the table reads as the default
  EXPECT_STREQ(CurrentDifficultyName(), "Normal");
}
