/*
 * Measures how the battle balance shifts when one number of the enemy side is scaled. Start
 * installs ScaleHook as the battle's stat hook; BeginVariantA then sets the factor and
 * BeginVariantB the number it applies to, both in globals the hook reads. Report adds each
 * battle's balance to the row's detail line and to mResults. OnGridEnd removes the hook and
 * averages mResults over the encounters for the summary.
 */
#include "devtools/trials/GradientTrial.h"

#include <algorithm>
#include <cstdio>

#include "battle/BattleStatScale.h"
#include "core/math/NumberText.h"
#include "devtools/trials/BattleScore.h"
#include "devtools/trials/TrialEncounters.h"
#include "devtools/trials/TrialReport.h"
#include "strategy/base/OutputFile.h"

namespace Gradient {

const char* const GradientStatNames[kStats] = {"HP", "EVADE", "WEAPONSKILL", "ARMORHP", "SHIELDS", "DAMAGE"};
float TrialScale = 1.0f;
const float TrialScaleMax = 2.0f;
ScaleKey TrialScaleKey;

namespace {

constexpr int kSampleSize = 5;
// A unit scaled to no health at all would be dead before it stood; it keeps
// the least health any creature has.
constexpr float kLeastHealth = 1.1f;

constexpr const char* kDetailNote =
    "Battle balance x 100 (100 even; 200 the player side unhurt; 0 the enemy side unhurt) per encounter: for "
    "each factor of the header six values with one enemy-side number multiplied by it, in the order HP EVADE "
    "WEAPONSKILL ARMORHP SHIELDS DAMAGE\n";
constexpr const char* kSummaryNote =
    "Mean battle balance x 100 over the sample encounters (100 even; 200 the player side unhurt) with the "
    "enemy-side number of each line multiplied by the factor of each column\n";

// The battle's stat scale while this trial runs; an ended or stopped trial
// scales nothing.
float ScaleHook(float value, int stat, int side) {
  if (!TrialMgr::Running() || CurrentTrial != &Get()) return value;
  const float scaled = GradientScale(value, ScaleKey{stat, side});
  // With factor 0, a health of 50 would become 0 and is held at 1.1, while a health of 0 stays 0.
  // The floor applies to both sides' health while the trial runs.
  return stat == BSS_HP && value > 0.0f ? std::max(scaled, kLeastHealth) : scaled;
}

}  // namespace

float GradientFactor(int a) {
  if (TrialVariantsA <= 1) return TrialScaleMax;
  // Seven variants give 0, 0.333, 0.667, 1, 1.333, 1.667 and 2, so variant 3 is the unscaled
  // battle.
  return static_cast<float>(a) / static_cast<float>(TrialVariantsA - 1) * TrialScaleMax;
}

float GradientScale(float value, ScaleKey key) { return key == TrialScaleKey ? value * TrialScale : value; }

// Reads TrialVariantsA, so it gives the right columns only after Start has set the grid's
// dimensions.
std::string FactorFields() {
  std::string fields;
  for (int a = 0; a < TrialVariantsA; ++a) fields += FloatToString(GradientFactor(a), 3) + ",";
  return fields;
}

GradientTrial& Get() {
  static GradientTrial trial;
  return trial;
}

void Start() { BeginEncounterTrial(Get()); }

void GradientTrial::Start() {
  TrialTriggersOff();
  mEncounters = TrialEncounterSample(kSampleSize);
  // The row count follows the sample actually returned, not the size asked for.
  TrialRows = static_cast<int32_t>(mEncounters.size());
  TrialVariantsA = kFactors;
  TrialVariantsB = kStats;
  TrialRepeats = 1;
  TrialMgr::AllocResults();
  // Indexed by statistic, then factor, and cleared for each run.
  mResults.assign(kStats, std::vector<float>(kFactors, 0.0f));
  PrepareOutputFile(mDetailPath, kDetailPath, false);
  mCellSum = 0.0f;
  StartTrialTimer(*this, "GradientTrial");
  // Stays installed until OnGridEnd; if the trial is stopped earlier, the hook's own check passes
  // values through unchanged.
  StatScaleHook() = &ScaleHook;
  AppendToFile(mDetailPath, "%s", kDetailNote);
  mLine = "ENC," + FactorFields();
  AppendToFile(mDetailPath, "%s\n", mLine.c_str());
}

void GradientTrial::BeginRow(int row) {
  const int e = row >= 0 && row < static_cast<int>(mEncounters.size()) ? mEncounters[static_cast<size_t>(row)] : -1;
  StartTrialEncounter(e);
  mLine = "Enc:" + IntToString(e) + ",";
}

void GradientTrial::BeginVariantA(int a) { TrialScale = GradientFactor(a); }

void GradientTrial::BeginVariantB(int b) { TrialScaleKey = ScaleKey{b, kEnemySide}; }

void GradientTrial::Report() {
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  const float s = BattleScore::Balance();
  // Sums the plain balance over the rows; the scaling by 100 and the division wait until the
  // summary.
  if (b >= 0 && b < kStats && a >= 0 && a < kFactors) mResults[static_cast<size_t>(b)][static_cast<size_t>(a)] += s;
  mCellSum += s;
  if (repeat != TrialRepeats - 1) return;
  mLine += IntToString(TruncatedInt(TrialMean(mCellSum * 100.0, TrialRepeats))) + ",";
  mCellSum = 0.0f;
  // The line is written once per encounter, after its last cell, when it holds 42 values.
  if (a == TrialVariantsA - 1 && b == TrialVariantsB - 1) AppendToFile(mDetailPath, "%s\n", mLine.c_str());
}

void GradientTrial::OnGridEnd() {
  if (mTimer) AppendToFile(mDetailPath, "%ds\n", static_cast<int>(mTimer->ElapsedMs() / 1000.0f));
  EndEncounterGrid(*this);
  // Factor and hook are both reset so that later battles use unscaled numbers.
  TrialScale = 1.0f;
  StatScaleHook() = nullptr;
  std::string summary;
  PrepareOutputFile(summary, kSummaryPath, false);
  AppendToFile(summary, "%s", kSummaryNote);
  AppendToFile(summary, "GRAD,%s\n", FactorFields().c_str());
  for (int b = 0; b < kStats; ++b) {
    std::string line = GradientStatNames[b];
    // A sum of 6.0 over five encounters is printed as 600 / 5 = 120.
    for (int a = 0; a < kFactors; ++a)
      line += "," + IntToString(TruncatedInt(
                        TrialMean(double(mResults[size_t(b)][size_t(a)]) * 100.0, TrialRows)));
    AppendToFile(summary, "%s\n", line.c_str());
  }
}

}  // namespace Gradient
