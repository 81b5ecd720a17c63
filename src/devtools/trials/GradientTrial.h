#pragma once
// The gradient trial: for each encounter of a sample (a row) seven scale
// factors from 0 to 2 (variant A) on six numbers of the enemy side (variant
// B), one battle per cell, each scored by the battle's balance. It writes a
// detail table per encounter ("Out\GradientTrial.csv") and a summary per
// number and factor ("Out\GradientTrials.csv"); each file opens with a line
// that says what its values measure. While the trial runs, the battle's
// stat scale hook multiplies the cell's number of every enemy unit by the
// cell's factor.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "devtools/trials/TrialMgr.h"

namespace Gradient {

constexpr int kFactors = 7;
constexpr int kStats = 6;
constexpr int kEnemySide = 2;
constexpr const char* kDetailPath = "Out\\GradientTrial.csv";
constexpr const char* kSummaryPath = "Out\\GradientTrials.csv";

// The six numbers by variant B: "HP", "EVADE", "WEAPONSKILL", "ARMORHP",
// "SHIELDS", "DAMAGE" (the battle's BSS_ order).
extern const char* const GradientStatNames[kStats];

// The statistic index and the side the current cell scales.
struct ScaleKey {
  int32_t stat = -1;
  int32_t side = -1;
  bool operator==(const ScaleKey&) const = default;
};
extern float TrialScale;
extern const float TrialScaleMax;
extern ScaleKey TrialScaleKey;

// a / (TrialVariantsA - 1) x TrialScaleMax; TrialScaleMax when there is only one variant.
float GradientFactor(int a);
// value x TrialScale when key is TrialScaleKey, else value.
float GradientScale(float value, ScaleKey key);

class GradientTrial : public TrialMgr {
 public:
  void Start() override;
  void BeginRow(int row) override;
  void BeginVariantA(int a) override;
  void BeginVariantB(int b) override;
  void Report() override;
  void OnGridEnd() override;

  // Score sums per (statistic, factor) over all rows.
  std::vector<std::vector<float>> mResults;
  std::vector<int32_t> mEncounters;
  std::string mDetailPath;
  float mCellSum = 0.0f;
  std::string mLine;
};

GradientTrial& Get();
// The developer command GRADIENT_TRIALS.
void Start();
// The factors' header fields: each factor in three digits and ",".
std::string FactorFields();

}  // namespace Gradient
