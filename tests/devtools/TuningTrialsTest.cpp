// The encounter tuning trial's target, its sweep of unit-count biases and
// its choice, and the walks through the tuning and flat threat grids.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrialGridFixture.h"
#include "battle/FactionTable.h"
#include "devtools/trials/TuningTrials.h"

namespace {

using trialtest::EncounterTrialTest;

TEST(TuneTarget, FromOnePointEightAtLowThreatToOnePointOneAtHigh) {
  const struct {
    float ratio, target;
  } cases[] = {{0.0f, 1.8f}, {0.5f, 1.8f}, {0.75f, 1.8f}, {1.125f, 1.45f}, {0.9f, 1.66f}, {1.5f, 1.1f}, {2.0f, 1.1f}};
  for (const auto& c : cases) EXPECT_NEAR(TuneEnc::TuneTarget(c.ratio), c.target, 1e-5f) << "ratio " << c.ratio;
}

int Total(const std::vector<IMP_UNIT>& units) {
  int total = 0;
  for (const IMP_UNIT& u : units) total += u.Num;
  return total;
}

TEST(TuneSweep, TenVariantsOfGrowingSizeWithTheBiasAtWhichEachFirstGrew) {
  // One entry of 3: trunc(3.5 + 2x), the first entry held at 1 or more.
  const TuneEnc::BiasSweep sweep = TuneEnc::SweepUnitBias({IMP_UNIT{7, 1, 3}});
  EXPECT_EQ(sweep.found, 10);
  const float bias[10] = {-2.0f, -0.4f, 0.0f, 0.4f, 0.8f, 1.6f, 2.0f, 2.4f, 2.8f, 3.6f};
  for (int k = 0; k < 10; ++k) {
    EXPECT_NEAR(sweep.bias[size_t(k)], bias[k], 1e-4f) << "variant " << k;
    ASSERT_EQ(sweep.variants[size_t(k)].size(), 1u);
    EXPECT_EQ(sweep.variants[size_t(k)][0].Num, k + 1) << "variant " << k;
    EXPECT_EQ(sweep.variants[size_t(k)][0].Unit, 7);
    EXPECT_EQ(sweep.variants[size_t(k)][0].SubClass, 1);
  }
}

TEST(TuneSweep, TwoEntriesGrowTheFirstFaster) {
  // w is 3 for the first entry and 1.5 for the last.
  const TuneEnc::BiasSweep sweep = TuneEnc::SweepUnitBias({IMP_UNIT{1, -1, 6}, IMP_UNIT{2, -1, 2}});
  EXPECT_EQ(sweep.found, 10);
  // x = -2: trunc(6.5 - 6) = 0 raised to 1, trunc(2.5 - 3) = 0.
  EXPECT_EQ(sweep.variants[0][0].Num, 1);
  EXPECT_EQ(sweep.variants[0][1].Num, 0);
  EXPECT_NEAR(sweep.bias[0], -2.0f, 1e-4f);
  // x = -1.6: trunc(1.7) = 1, 0: no growth. x = -1.2: trunc(2.9) = 2, trunc(0.7) = 0.
  EXPECT_NEAR(sweep.bias[1], -1.2f, 1e-4f);
  EXPECT_EQ(sweep.variants[1][0].Num, 2);
  for (int k = 1; k < 10; ++k)
    EXPECT_GT(Total(sweep.variants[size_t(k)]), Total(sweep.variants[size_t(k - 1)])) << "variant " << k;
}

TEST(TuneSweep, AListThatCannotGrowEndsTheSearch) {
  // No entry: nothing ever grows. One entry at the table's cap: it grows
  // until the cap, then no more.
  const TuneEnc::BiasSweep empty = TuneEnc::SweepUnitBias({});
  EXPECT_EQ(empty.found, 1);
  for (const auto& v : empty.variants) EXPECT_TRUE(v.empty());
  for (float b : empty.bias) EXPECT_FLOAT_EQ(b, -2.0f);

  const TuneEnc::BiasSweep capped = TuneEnc::SweepUnitBias({IMP_UNIT{3, -1, EncTable::kMaxGroups}});
  EXPECT_LT(capped.found, 10);
  EXPECT_GT(capped.found, 1);
  EXPECT_EQ(capped.variants[9][0].Num, EncTable::kMaxGroups);
  for (int k = 1; k < 10; ++k) EXPECT_GE(Total(capped.variants[size_t(k)]), Total(capped.variants[size_t(k - 1)]));
}

TEST(TuneChoice, TheSmoothedMeanClosestToTheTargetWinsAndTheFirstOfEquals) {
  // Sums over 2 repeats; smoothed over the neighbours within the row.
  const std::array<float, 10> falling = {4.0f, 3.875f, 3.5f, 3.21875f, 2.875f, 2.375f, 2.275f, 2.175f, 2.075f, 1.975f};
  EXPECT_EQ(TuneEnc::ChooseBias(falling, 2, 1.8f), 2);  // m = 1.766 there
  EXPECT_EQ(TuneEnc::ChooseBias(falling, 2, 1.96875f), 0);
  EXPECT_EQ(TuneEnc::ChooseBias(falling, 2, 1.1f), 7);  // m(7) = 1.0875; m(9) = 1.0125 is the lowest
  const std::array<float, 10> flat = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  EXPECT_EQ(TuneEnc::ChooseBias(flat, 2, 1.4f), 0);
  EXPECT_EQ(TuneEnc::ChooseBias(flat, 0, 1.4f), 0) << "no repeats: a defined choice";
}

class TuningGrid : public EncounterTrialTest {};

TEST_F(TuningGrid, EveryEncounterGetsOneBiasAndATooStrongEnemyEndsItsRow) {
  // Encounter 0 (threat 0: target 1.8) of one entry of 5: its biases are
  // -2, -1.6, -1.2, ... Its battles: the player side unhurt against an enemy
  // at 0, 25, 50, 62.5 then 75 of 100 health: balances 2, 1.9375, 1.75,
  // 1.609, 1.4375 - the last is more than 0.2 below the target, so the row
  // ends after five cells. Every other encounter has no units and starts
  // with a balance of 1.04: its row ends after its first cell.
  EncImp* first = EncTable::Get().At(0);
  first->mUnits = {IMP_UNIT{4, -1, 5}};
  first->mThreat = 0.0f;
  const float enemy[5] = {-1.0f, 25.0f, 50.0f, 62.5f, 75.0f};
  std::vector<int> cellsOfRow(203, 0);
  TuneEnc::Start();
  ASSERT_TRUE(TrialMgr::Running());
  const int battles = RunGrid([&](int row, int a, int, int repeat) {
    if (repeat == 0) ++cellsOfRow[size_t(row)];
    if (row == 0 && a < 5) Sides(100.0f, enemy[a]);
    else Sides(20.0f, 100.0f);
  });
  EXPECT_FALSE(TrialMgr::Running());
  EXPECT_EQ(cellsOfRow[0], 5);
  EXPECT_EQ(cellsOfRow[1], 1);
  EXPECT_EQ(cellsOfRow[202], 1);
  EXPECT_EQ(battles, 2 * (5 + 202));
  const std::vector<std::string> lines = Lines("TuneEncTrials.csv");
  ASSERT_EQ(lines.size(), 204u);
  EXPECT_EQ(lines[0], "Enc,Bias");
  // Filled in from 2.875 down by 0.1 a step, the closest smoothed mean to
  // 1.8 is the third (1.766): bias -1.2.
  EXPECT_EQ(lines[1], "0,-1.200");
  EXPECT_EQ(lines[2], "1,-2.000");
  EXPECT_EQ(lines[203], "202,-2.000");
  // The encounter keeps its last tried variant.
  EXPECT_EQ(first->mUnits.size(), 1u);
}

TEST_F(TuningGrid, TheFlatThreatTableHasALinePerEncounterEachTheMeanOfFiveBattles) {
  EncTable& table = EncTable::Get();
  for (int i = 0; i < 203; ++i) table.At(i)->mThreat = 10.0f * float(i) + 0.75f;
  table.At(3)->mStory = EncStory{"V2", false};
  // The five repeats of a row: the player side at 100, 50, 100 and 50 of
  // 100 health against no enemy (balances 2, 1.25, 2, 1.25), then no unit
  // on either side (1): the mean is 1.5.
  const float health[5] = {100.0f, 50.0f, 100.0f, 50.0f, -1.0f};
  ThreatFlat::Start();
  const int battles = RunGrid([&](int, int, int, int repeat) { Sides(health[repeat], -1.0f); });
  EXPECT_EQ(battles, 203 * 5);
  const std::vector<std::string> lines = Lines("ThreatFlatTrial.csv");
  ASSERT_EQ(lines.size(), 204u);
  EXPECT_EQ(lines[0], "Enc, Threat, Story, Faction, FacBase, Score");
  for (int i : {0, 3, 57, 202}) {
    const EncImp& e = *table.At(i);
    const char* faction = FactionDisplayName(e.mFaction);
    const char* base = FactionDisplayName(e.GetFactionId());
    const std::string expected = std::to_string(i) + "," + std::to_string(10 * i) + "," + (i == 3 ? "V2" : "") + "," +
                                 (faction ? faction : "") + "," + (base ? base : "") + ",150";
    EXPECT_EQ(lines[size_t(i + 1)], expected);
  }
}

}  // namespace
