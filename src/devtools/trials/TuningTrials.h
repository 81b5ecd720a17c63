#pragma once
// Two trials of the campaign's encounters against the player's forces:
// the flat threat trial fights every encounter five times with the current
// crew and writes the mean balance next to the encounter's threat, story
// entry and factions ("Out\ThreatFlatTrial.csv"); the encounter tuning
// trial searches, for every encounter, the unit-count bias whose battles
// come closest to a balance that depends on the encounter's threat
// ("Out\TuneEncTrials.csv").

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/encounters/EncImp.h"
#include "devtools/trials/TrialMgr.h"

namespace ThreatFlat {

constexpr const char* kOutPath = "Out\\ThreatFlatTrial.csv";

class ThreatFlatTrial : public TrialMgr {
 public:
  void Start() override;
  void BeginRow(int row) override;
  void Report() override;
  void OnGridEnd() override;

  std::vector<int32_t> mEncounters;
  float mCellSum = 0.0f;
  std::string mOutPath;
};

ThreatFlatTrial& Get();
// The developer command THREATFLAT_TRIALS.
void Start();
// A table line: index, threat, story entry, faction, base faction, score.
std::string ReportLine(const EncImp& encounter, int index, float mean);

}  // namespace ThreatFlat

namespace TuneEnc {

constexpr int kBiasSteps = 10;
constexpr int kRepeats = 2;
constexpr const char* kOutPath = "Out\\TuneEncTrials.csv";

// The balance an encounter of threat ratio r is tuned to: 1.8 up to 0.75,
// falling to 1.1 at 1.5 and above.
float TuneTarget(float ratio);

// The ten variants of a unit list, their total counts strictly growing: x
// from -2 in steps of 0.4, a variant kept (with x as its bias) when it is
// the first or its total count exceeds the last kept one's. A list whose
// counts cannot grow ten times (an empty one, or one held at the table's
// cap) stops the search after kMaxBiasTries steps; the steps not found
// repeat the last variant found with its bias.
constexpr int kMaxBiasTries = 400;
struct BiasSweep {
  std::array<float, kBiasSteps> bias{};
  std::array<std::vector<IMP_UNIT>, kBiasSteps> variants;
  int found = 0;  // variants of strictly growing size found (the rest repeat)
};
BiasSweep SweepUnitBias(const std::vector<IMP_UNIT>& base);

// The row's choice: the i whose smoothed mean (scores over i - 1 .. i + 1
// within the row, over the repeats) lies closest to target, the first of
// equals winning.
int ChooseBias(const std::array<float, kBiasSteps>& scores, int repeats, float target);

class TuneEncTrial : public TrialMgr {
 public:
  void Start() override;
  void BeginRow(int row) override;
  void BeginVariantA(int a) override;
  void Report() override;
  void OnGridEnd() override;

  std::vector<int32_t> mEncounters;
  std::vector<IMP_UNIT> mBaseUnits;
  std::array<float, kBiasSteps> mBias{};
  std::array<float, kBiasSteps> mScores{};
  std::array<std::vector<IMP_UNIT>, kBiasSteps> mVariantUnits;
  std::string mOutPath;
};

TuneEncTrial& Get();
// The developer command TUNEENC_TRIALS.
void Start();

}  // namespace TuneEnc
