/*
 * Fights the encounters one per grid row and turns the balance of their battles into table lines.
 * Start sizes the grid and prepares the output, the Begin methods set up a row or variant, and
 * Report adds up the balance until a cell's last repeat. The flat trial then writes the
 * encounter's line; the tuning trial first tries up to ten unit-count variants and writes the bias
 * that came closest to its target. Both read their place from the shared TrialIndex, which the
 * tuning trial also moves forward to cut a row short.
 */
#include "devtools/trials/TuningTrials.h"

#include <algorithm>
#include <cmath>

#include "battle/FactionTable.h"
#include "battle/RArena.h"
#include "battle/encounters/EncTable.h"
#include "battle/encounters/UnitScaling.h"
#include "devtools/trials/BattleScore.h"
#include "devtools/trials/TrialEncounters.h"
#include "devtools/trials/TrialReport.h"
#include "strategy/base/OutputFile.h"
#include "strategy/base/Player.h"

namespace {

int TotalCount(const std::vector<IMP_UNIT>& units) {
  int total = 0;
  for (const IMP_UNIT& u : units) total += u.Num;
  return total;
}

int32_t EncounterOfRow(const std::vector<int32_t>& list, int row) {
  return row >= 0 && row < static_cast<int>(list.size()) ? list[static_cast<size_t>(row)] : -1;
}

const char* OrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

// ---- the flat threat trial

namespace ThreatFlat {

namespace {
constexpr int kRepeats = 5;
}

ThreatFlatTrial& Get() {
  static ThreatFlatTrial trial;
  return trial;
}

void Start() { BeginEncounterTrial(Get()); }

std::string ReportLine(const EncImp& e, int index, float mean) {
  char line[256];
  std::snprintf(line, sizeof line, "%d,%d,%s,%s,%s,%d\n", index, TruncatedInt(e.mThreat), e.mStory.mName.c_str(),
                OrEmpty(FactionDisplayName(e.mFaction)), OrEmpty(FactionDisplayName(e.GetFactionId())),
                TruncatedInt(double(mean) * 100.0));
  return line;
}

void ThreatFlatTrial::Start() {
  TrialTriggersOff();
  mEncounters = AllEncounterIndices();
  TrialRows = static_cast<int32_t>(mEncounters.size());
  TrialVariantsA = 1;
  TrialVariantsB = 1;
  TrialRepeats = kRepeats;
  TrialMgr::AllocResults();
  StartTrialTimer(*this, "ThreatFlatTrial");
  PrepareOutputFile(mOutPath, kOutPath, false);
  AppendToFile(mOutPath, "%s", "Enc, Threat, Story, Faction, FacBase, Score\n");
  CPlayer::Get().mBattleTime[0] = 1.0f;
  mCellSum = 0.0f;
}

void ThreatFlatTrial::BeginRow(int row) { PrepareAndStartEncounter(EncounterOfRow(mEncounters, row)); }

// Each row is a single cell here, so the sum covers the five battles of one encounter. It is
// cleared before the table lookup, so a row without an entry leaves nothing to the next.
void ThreatFlatTrial::Report() {
  mCellSum += BattleScore::Balance();
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  if (repeat != TrialRepeats - 1) return;
  const float mean = static_cast<float>(TrialMean(mCellSum, TrialRepeats));
  mCellSum = 0.0f;
  const int index = EncounterOfRow(mEncounters, row);
  if (const EncImp* e = EncTable::Get().At(index)) AppendToFile(mOutPath, "%s", ReportLine(*e, index, mean).c_str());
}

void ThreatFlatTrial::OnGridEnd() { EndEncounterGrid(*this); }

}  // namespace ThreatFlat

// ---- the encounter tuning trial

namespace TuneEnc {

// A ratio of 1.125 gives s = 0.5 and a target of 0.9 + 0.55 = 1.45.
float TuneTarget(float r) {
  const float s = std::clamp((r - 0.75f) / 0.75f, 0.0f, 1.0f);
  return (1.0f - s) * 1.8f + s * 1.1f;
}

BiasSweep SweepUnitBias(const std::vector<IMP_UNIT>& base) {
  BiasSweep sweep;
  float x = -2.0f;
  int k = 0;
  for (int tries = 0; k < kBiasSteps && tries < kMaxBiasTries; ++tries) {
    std::vector<IMP_UNIT> candidate = ScaleUnitCounts(base, x);
    // Totals of 3, 3 and 5 keep the first and third candidates; a bias that adds no unit takes up
    // no step.
    if (k == 0 || TotalCount(candidate) > TotalCount(sweep.variants[size_t(k - 1)])) {
      sweep.variants[size_t(k)] = std::move(candidate);
      sweep.bias[size_t(k)] = x;
      ++k;
    }
    x += 0.4f;
  }
  sweep.found = k;
  // The first candidate is always kept, so there is a variant to copy from.
  for (int i = std::max(k, 1); i < kBiasSteps; ++i) {
    sweep.variants[size_t(i)] = sweep.variants[size_t(i - 1)];
    sweep.bias[size_t(i)] = sweep.bias[size_t(i - 1)];
  }
  return sweep;
}

// Scores are sums over the repeats, so the smoothed sum is divided twice. With two repeats,
// neighbours of 3.6, 3.0 and 2.4 give 9.0 / 3 / 2 = 1.5. The end steps average two values instead
// of three.
int ChooseBias(const std::array<float, kBiasSteps>& scores, int repeats, float target) {
  int best = 0;
  float bestDistance = 1.0e9f;
  for (int i = 0; i < kBiasSteps; ++i) {
    const int lo = std::max(i - 1, 0), hi = std::min(i + 1, kBiasSteps - 1);
    float sum = 0.0f;
    for (int j = lo; j <= hi; ++j) sum += scores[size_t(j)];
    const double m = TrialMean(TrialMean(sum, hi - lo + 1), repeats);
    const float distance = std::fabs(static_cast<float>(m) - target);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

TuneEncTrial& Get() {
  static TuneEncTrial trial;
  return trial;
}

void Start() { BeginEncounterTrial(Get()); }

void TuneEncTrial::Start() {
  TrialTriggersOff();
  mEncounters = AllEncounterIndices();
  TrialRows = static_cast<int32_t>(mEncounters.size());
  TrialVariantsA = kBiasSteps;
  TrialVariantsB = 1;
  TrialRepeats = kRepeats;
  TrialMgr::AllocResults();
  StartTrialTimer(*this, "TuneEncTrial");
  PrepareOutputFile(mOutPath, kOutPath, false);
  AppendToFile(mOutPath, "%s", "Enc,Bias\n");
}

void TuneEncTrial::BeginRow(int row) {
  const int e = EncounterOfRow(mEncounters, row);
  StartTrialEncounter(e);
  const EncImp* encounter = EncTable::Get().At(e);
  // The list is copied because BeginVariantA later overwrites the encounter's own with the
  // variants made here.
  mBaseUnits = encounter ? encounter->mUnits : std::vector<IMP_UNIT>{};
  BiasSweep sweep = SweepUnitBias(mBaseUnits);
  mBias = sweep.bias;
  mVariantUnits = std::move(sweep.variants);
}

void TuneEncTrial::BeginVariantA(int a) {
  int row, ca, b, repeat;
  CellOf(row, ca, b, repeat);
  if (EncImp* e = EncTable::Get().At(EncounterOfRow(mEncounters, row)); e && a >= 0 && a < kBiasSteps)
    e->mUnits = mVariantUnits[size_t(a)];
  if (a >= 0 && a < kBiasSteps) mScores[size_t(a)] = 0.0f;
}

void TuneEncTrial::Report() {
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  if (a < 0 || a >= kBiasSteps) return;
  mScores[size_t(a)] += BattleScore::Balance();
  if (repeat != TrialRepeats - 1) return;
  const int e = EncounterOfRow(mEncounters, row);
  const float target = TuneTarget(BattleScore::EncThreatRatio(e));
  const double mean = TrialMean(mScores[size_t(a)], TrialRepeats);
  // At a target of 1.5, a mean below 1.3 ends the search. With a = 2 and a sum of 1.0, steps 3 and
  // 4 are given 0.7 and 0.6, which lie still farther below the target.
  if (target - 0.2f > mean) {
    // The enemy is already too strong at this bias: the later biases are
    // given falling scores and the row ends with this cell.
    for (int i = a + 1; i < kBiasSteps; ++i) mScores[size_t(i)] = mScores[size_t(a)] - static_cast<float>(i) * 0.1f;
    // Moves to the row's last battle, so that the next one opens a new row. Reading the cell again
    // makes a the last variant, which lets the check below pass and the row's line be written now.
    TrialIndex = CellIndex(row, TrialVariantsA - 1, TrialVariantsB - 1, repeat);
    CellOf(row, a, b, repeat);
  }
  if (a != TrialVariantsA - 1 || b != 0) return;
  const int best = ChooseBias(mScores, TrialRepeats, target);
  AppendToFile(mOutPath, "%d,%.3f\n", e, static_cast<double>(mBias[size_t(best)]));
}

void TuneEncTrial::OnGridEnd() { EndEncounterGrid(*this); }

}  // namespace TuneEnc
