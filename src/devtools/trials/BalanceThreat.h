#pragma once
// The threat balance trial: every critter subclass fights every subclass,
// each side fielding as many groups as make both sides' threat about equal;
// the mean rating of each pairing goes into a square table. The grid is
// fought again on the next encounter's map, up to 256 further passes. It
// writes under "Out\\BalanceThreat\\": the subclass threats
// ("Threats.csv"), the strength each pairing is expected to have
// ("Battles.csv"), the measured ratings ("Balance.csv", one line per
// side-1 subclass and pass) and the subclass powers ("Power.csv", kept
// across runs: its header once per program run, then one row per pass).

#include <cstdint>
#include <string>
#include <vector>

#include "devtools/trials/TrialMgr.h"

namespace BalanceThreat {

class BalanceTrial : public TrialMgr {
 public:
  static constexpr int kPasses = 256;

  void Start() override;
  void PopulateSide(int side, int variant) override;
  void OnGridEnd() override;
  void Report() override;
  // Over after 90 s, or when either side has lost half of its health.
  bool IsBattleOver() override;

  // The threat of subclass i as the last start read it (0 outside).
  float ThreatOf(int i) const;
  // The power of subclass i from the balance table: the mean of its
  // ratings as side 1 and of one minus its ratings as side 2.
  float PowerOf(int i) const;

  std::string mOutPath;
  std::string mPowerPath = "Out\\BalanceThreat\\Power.csv";
  float mCellSum = 0.0f;
  // The mean rating of subclass a (side 1) against b (side 2) at n x a + b.
  std::vector<float> mBalance;
  int32_t mCount = 0;
  int32_t mPasses = 0;
  int32_t mEncounter = -1;
  // How often the power file was prepared since the program started.
  int32_t mExperiments = 0;
  std::vector<float> mThreats;

 private:
  void PreparePowerFile();
  void WritePowerRow();
  void StartPassEncounter();
};

// The trial, made by TrialMgr::CreateAll and deleted by DeleteAll; null
// outside a game.
BalanceTrial* Trial();
void CreateTrial();
void DeleteTrial();

// The BALANCE_THREAT command with no trial running: the big panel's page
// closes and the trial begins.
void Start();

// Groups for side 1 (threat ta) and side 2 (threat tb) so that g1 x ta and
// g2 x tb are about equal: 10 each for equal threats, never below 1 and
// never above the most groups an encounter may field; 10 each when a
// threat is not above 0 (nothing to balance by).
void GroupCounts(float ta, float tb, int& g1, int& g2);
// The subclass's position in its class's list of subclasses; -1 when absent.
int SubClassSlot(int classIndex, int subclass);
// The subclass's class name, ":", its name.
void Label(std::string& out, int i);
// The trial's progress for the developer menu, appended while it runs.
void ProgressText(std::string& text);
// "1h2m3s" from milliseconds.
void TimeText(std::string& out, float milliseconds);

}  // namespace BalanceThreat
