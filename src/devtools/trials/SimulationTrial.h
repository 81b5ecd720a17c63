#pragma once
// The mission forecast: the intel page's selected site's encounter fought
// 100 times with the player's squad in the second arena, while the live
// arena stands still. Each battle's balance (and a pessimistic echo of it
// at half weight) goes into 21 outcome buckets and the chance of victory;
// every unit's damage over the run gives its share for the intel rows.

#include <string>
#include <vector>

#include "devtools/trials/TrialMgr.h"

class SimulationTrial : public TrialMgr {
 public:
  static constexpr int kBuckets = 21;
  static constexpr int kBattles = 100;
  // The intel page; leaving it stops a simulation.
  static constexpr int kIntelScreen = 36;

  void Start() override;
  void Report() override;
  bool KeepRunning() override;
  void OnGridEnd() override;

  // SIMULATION_TRIALS when the second arena runs no trial: with a world-map
  // cell of a site selected, the simulation begins in the second arena.
  // The squad loadouts are left as they are.
  static void Run();
  // SIMULATION_TRIALS while the second arena's trial runs: it ends there.
  static void Finish();
  // The 21 outcome buckets, from heavy defeat to overwhelming victory.
  static const float* Histogram();
  static std::vector<float> HistogramCopy();
  static std::string ResultText();
  // The current arena's trial flag cleared and the result forgotten.
  static void Clear();
  // The unit's damage over the last simulation over the largest; 0 before
  // the first battle has ended, outside the list, or when no unit has done
  // damage.
  static float UnitDamageShare(int serial);
  // An applied hit of the unit while a trial battle runs.
  static void AddDamage(int serial, float amount);
  // A battle balance (0..2) of that weight: its bucket int(balance x 11)
  // held to 0..20, a win at 1 or more.
  static void AddSample(float balance, float weight);
  // The text after the battles so far: "SIM RESULTS" and the chance. With
  // no win the chance is 0; otherwise it is the share of the weight won, in
  // whole per cent, but never below floor (2 to 7).
  static std::string ResultFor(float winWeight, float totalWeight, int floor);

  std::string mResultText;
  float mWinWeight = 0.0f;
  float mTotalWeight = 0.0f;
  float mHistogram[kBuckets] = {};
  float mMaxUnitDamage = 0.0f;
  std::vector<float> mUnitDamage;
};

namespace SimulationTrials {
// The heap trial made by TrialMgr::CreateAll; null before and after.
SimulationTrial* Get();
void Create();
void Destroy();
}  // namespace SimulationTrials
