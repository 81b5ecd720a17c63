#pragma once
// Two trials of what one thing is worth in the campaign's battles: the unit
// equipment trial gives the squad one test item and writes the mean balance
// per item ("Out\UnitEquipTrials.csv"); the unit impact trial adds one
// group of an enemy unit to the enemy side of sample encounters and writes
// the mean balance per unit and per enemy class ("Out\UnitImpactTrials.csv").
// Both tables are written again at every new row, so an interrupted trial
// leaves the means of the rows completed so far.

#include <cstdint>
#include <string>
#include <vector>

#include "devtools/trials/TrialMgr.h"

namespace UnitEquip {

constexpr int kEncounter = 100;
constexpr const char* kOutPath = "Out\\UnitEquipTrials.csv";

class UnitEquipTrial : public TrialMgr {
 public:
  void Start() override;
  void BeginRow(int row) override;
  void BeginVariantA(int a) override;
  void Report() override;
  void OnGridEnd() override;

  std::vector<int32_t> mEncounters;
  std::vector<int32_t> mItems;  // tech indices, -1 none
  std::vector<double> mScores;
  float mCellSum = 0.0f;
};

UnitEquipTrial& Get();
// The developer command UNITEQUIP_TRIALS.
void Start();
// Every squad member gets the item (nothing for -1): the crew re-equipped by
// role, the slots of the item's kind emptied, the item put in its slot, the
// member's stats recomputed and its automatic equipment turned off, so that
// no re-equip takes the item back during the trial.
void EquipTrialItem(int item);
// A trial item the base holds none of leaves every crew member's slots,
// whose automatic equipment comes back on; then the crew is re-equipped by
// role. The count of slots emptied.
int TakeBackTrialItems(const std::vector<int32_t>& items);
// The table over n rows (nothing when n is below 1).
void WriteEquipTable(const UnitEquipTrial& trial, int n);

}  // namespace UnitEquip

namespace UnitImpact {

constexpr int kClasses = 39;
constexpr int kSampleSize = 4;
constexpr int kLeftOutIcon = 360;
constexpr const char* kOutPath = "Out\\UnitImpactTrials.csv";

class UnitImpactTrial : public TrialMgr {
 public:
  void Start() override;
  void BeginRow(int row) override;
  void Report() override;
  void OnGridEnd() override;

  std::vector<int32_t> mEncounters;
  std::vector<int32_t> mUnits;  // enemy unit rows, -1 none
  std::vector<double> mClassScores;
  std::vector<double> mUnitScores;
  float mCellSum = 0.0f;
};

UnitImpactTrial& Get();
// The developer command UNITIMPACT_TRIALS.
void Start();
// -1, then every enemy unit row whose class's icon is not kLeftOutIcon.
std::vector<int32_t> ImpactUnitList();
// The populate hook: the sides from the encounter, then one group of the
// cell's unit on the enemy side.
void UnitImpactPopulate();
// The table over n rows (nothing when n is below 1). A class without unit
// rows has nothing to average: its value is 0.
void WriteImpactTable(const UnitImpactTrial& trial, int n);

}  // namespace UnitImpact
