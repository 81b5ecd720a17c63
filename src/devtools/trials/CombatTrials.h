#pragma once
// The combat trials: a generic army against armies of critter classes,
// counting who wins. The encounter trial fights every encounter of the
// campaign against a squad of soldiers that grows with the encounter's
// place, ten times each, and writes one line per encounter with its win
// rate to "Trials.txt" (and to the standard output). The faction, time and
// unit trials fight faction armies or single classes against each other;
// no command starts them.

#include <cstdint>
#include <string>

#include "devtools/trials/TrialMgr.h"

class RActor;

class EncTrial : public TrialMgr {
 public:
  void Start() override;
  void PopulateSide(int side, int variant) override;
  void BeginRow(int row) override;
  void Report() override;

  // The line written for an encounter: "row: Wins rate%" with the rate in
  // whole per cent of the repeats won.
  static std::string WinLine(int row, int wins, int repeats);

  std::string mOutPath;
  // The repeats per encounter (10) and, when above 0, the number of
  // encounters fought from the first (a short run); the command line sets
  // them, the developer command leaves them.
  int32_t mRepeats = 10;
  int32_t mRowLimit = 0;
};

class MixedTrial : public TrialMgr {
 public:
  void Start() override;
  void PopulateSide(int side, int variant) override;
  std::string VariantName(int index) const override;
};

class TimeTrial : public MixedTrial {
 public:
  void Start() override;
  void OnGridEnd() override;
};

class UnitTrial : public TrialMgr {
 public:
  static constexpr int kClasses = 39;
  static constexpr int kPasses = 256;
  void Start() override;
  void PopulateSide(int side, int variant) override;
  std::string VariantName(int index) const override;
  void OnGridEnd() override;

  int32_t mPasses = 0;
  float mGroupCounts[kClasses] = {};
};

// The number of battles of the current encounter the player side won.
extern int32_t EncWins;

namespace CombatTrials {
EncTrial& Encounters();
MixedTrial& Mixed();
TimeTrial& Time();
UnitTrial& Units();
// Side 1's groups of soldiers against encounter row: 5, one more every 8.
int SoldierGroups(int row);
// The weapon a trial soldier is given: the battle's primary pick for the
// weapon kind of its class (class mod 10), -1 when the battle drew none.
int PickUnitWeapon(const RActor& unit);
// Eight groups of soldiers for the side, every unit of the side given the
// tech item of that index (none when it is below 0).
void SpawnArmedSquad(int side, int tech);
}  // namespace CombatTrials
