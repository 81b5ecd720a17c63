/*
 * Measures what one item or one added unit does to the battle balance. Both trials gather balance
 * x 100 into a score for each item or unit, and the table writers divide by the rows completed, so
 * they serve both during and after the grid. The equipment trial changes the crew before the
 * encounter is loaded and takes items back at the end; the impact trial adds its unit through the
 * populate hook. Both depend on the grid's call order, since BeginRow writes the scores that
 * Report gathered in earlier rows.
 */
#include "devtools/trials/UnitTrials.h"

#include <algorithm>

#include "battle/CritterClass.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/Spawning.h"
#include "devtools/deploy/BattleDeployment.h"
#include "devtools/trials/AspectTrackers.h"
#include "devtools/trials/BattleScore.h"
#include "devtools/trials/TrialEncounters.h"
#include "devtools/trials/TrialReport.h"
#include "research/TechItem.h"
#include "strategy/base/OutputFile.h"
#include "strategy/base/Player.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"

namespace {

void ClearSlots(CUnit& unit, int first, int last) {
  for (int n = first; n <= last; ++n) unit.ClearSlot(n);
}

}  // namespace

// ---- the unit equipment trial

namespace UnitEquip {

UnitEquipTrial& Get() {
  static UnitEquipTrial trial;
  return trial;
}

void Start() { BeginEncounterTrial(Get()); }

// The automatic outfit runs first, so that the tried item is put in on top of it and not
// overwritten by it. An index with no item returns before that and leaves the crew as it is.
void EquipTrialItem(int item) {
  const TechItem* tech = item >= 0 ? TechAt(item) : nullptr;
  if (!tech) return;
  AutoEquip::Get().Run(false, true);
  const int slot = tech->mSlotClass;
  for (CUnit* unit : CPlayer::Get().mCrew) {
    if (!unit || !unit->mDeployed) continue;
    // An item of class 0, 7 or 3 has a run of slots emptied before it goes in; for other classes
    // nothing is cleared here.
    if (slot == 0) ClearSlots(*unit, 12, 20);
    else if (slot == 7) ClearSlots(*unit, 7, 10);
    else if (slot == 3) ClearSlots(*unit, 3, 6);
    unit->PutInSlot(slot, item);
    unit->RecalcStats();
    unit->mAutoEquip = false;
  }
}

// Removes trial items that AutoEquipUsable rejects and leaves the others in place. The whole crew
// is searched, deployed or not, and the result counts slots, so a unit holding an item twice adds
// 2.
int TakeBackTrialItems(const std::vector<int32_t>& items) {
  int emptied = 0;
  for (const int32_t item : items) {
    const TechItem* tech = item >= 0 ? TechAt(item) : nullptr;
    if (!tech || AutoEquipUsable(*tech)) continue;
    for (CUnit* unit : CPlayer::Get().mCrew) {
      if (!unit) continue;
      bool held = false;
      for (int n = 0; n < kCrewSlotCount; ++n)
        if (unit->SlotItem(n) == item) {
          unit->ClearSlot(n);
          held = true;
          ++emptied;
        }
      if (!held) continue;
      unit->mAutoEquip = true;
      unit->RecalcStats();
    }
  }
  if (emptied > 0) AutoEquip::Get().Run(false, true);
  return emptied;
}

// Here n is the number of rows completed. Row 0 passes 0 and writes nothing.
void WriteEquipTable(const UnitEquipTrial& trial, int n) {
  if (n < 1) return;
  std::string path;
  PrepareOutputFile(path, kOutPath, false);
  AppendToFile(path, "%s", "TECH,SCORE\n");
  for (size_t i = 0; i < trial.mItems.size(); ++i) {
    const TechItem* tech = TechAt(trial.mItems[i]);
    std::string label = "NULL,NULL";
    if (tech) {
      const char* type = TechTypeName(tech->mType);
      label = std::string(type ? type : "") + "," + tech->mName;
    }
    // One value is added per row, so 120, 90 and 60 after three rows read 90.000.
    const double v = i < trial.mScores.size() ? TrialMean(trial.mScores[i], n) : 0.0;
    AppendToFile(path, "%s,%s\n", label.c_str(), ThreeDecimals(v).c_str());
  }
}

void UnitEquipTrial::Start() {
  TrialTriggersOff();
  mEncounters = {kEncounter};
  mItems = {FindTechIndex("Fire")};
  TrialRows = 1;
  TrialVariantsA = static_cast<int32_t>(mItems.size());
  TrialVariantsB = 1;
  TrialRepeats = 1;
  TrialMgr::AllocResults();
  mScores.assign(mItems.size(), 0.0);
  mCellSum = 0.0f;
  StartTrialTimer(*this, "UnitEquipTrial");
}

void UnitEquipTrial::BeginRow(int row) { WriteEquipTable(*this, row); }

void UnitEquipTrial::BeginVariantA(int a) {
  int row, ca, b, repeat;
  CellOf(row, ca, b, repeat);
  const int e = row >= 0 && row < int(mEncounters.size()) ? mEncounters[size_t(row)] : -1;
  // The save is loaded before the item goes in, since a later load would replace the crew carrying
  // it.
  LoadPlaytestSave(e);
  EquipTrialItem(a >= 0 && a < int(mItems.size()) ? mItems[size_t(a)] : -1);
  PrepareAndLoadEncounter(e);
}

void UnitEquipTrial::Report() {
  mCellSum += BattleScore::Balance();
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  if (repeat != TrialRepeats - 1) return;
  if (a >= 0 && a < int(mScores.size())) mScores[size_t(a)] += TrialMean(double(mCellSum) * 100.0, TrialRepeats);
  mCellSum = 0.0f;
}

void UnitEquipTrial::OnGridEnd() {
  EndEncounterGrid(*this);
  WriteEquipTable(*this, TrialRows);
  TakeBackTrialItems(mItems);
}

}  // namespace UnitEquip

// ---- the unit impact trial

namespace UnitImpact {

UnitImpactTrial& Get() {
  static UnitImpactTrial trial;
  return trial;
}

void Start() { BeginEncounterTrial(Get()); }

// The leading -1 stands for no added unit, a battle to compare the others with.
std::vector<int32_t> ImpactUnitList() {
  std::vector<int32_t> list = {-1};
  for (int u = 0; u < CritterUnit::Count(); ++u) {
    const CritterUnit* row = CritterUnit::Get(u);
    const CritterClass* c = row ? CritterClass::Get(row->mCritter) : nullptr;
    if (c && c->mIcon != kLeftOutIcon) list.push_back(u);
  }
  return list;
}

// Being a plain function, it finds the trial through Get and the unit through the current cell.
// The battle's own units come first, then the cell's unit; for -1 nothing more is added.
void UnitImpactPopulate() {
  int row, a, b, repeat;
  TrialMgr::CellOf(row, a, b, repeat);
  if (RBattle* battle = RunningBattle()) battle->Populate();
  const UnitImpactTrial& trial = Get();
  const int u = b >= 0 && b < int(trial.mUnits.size()) ? trial.mUnits[size_t(b)] : -1;
  const CritterUnit* row_ = u >= 0 ? CritterUnit::Get(u) : nullptr;
  if (!row_) return;
  const CritterClass* c = CritterClass::Get(row_->mCritter);
  // The spawn call takes a class and a position in its list: unit 12 in a list of 10, 11, 12 has
  // position 2. A unit not listed uses 0.
  int position = 0;
  if (c) {
    const auto it = std::find(c->mUnits.begin(), c->mUnits.end(), u);
    if (it != c->mUnits.end()) position = static_cast<int>(it - c->mUnits.begin());
  }
  SpawnActorGroups(1, 2, row_->mCritter, position);
}

void WriteImpactTable(const UnitImpactTrial& trial, int n) {
  if (n < 1) return;
  std::string path;
  PrepareOutputFile(path, kOutPath, false);
  AppendToFile(path, "%s", "UNIT,SCORE\n");
  for (size_t i = 0; i < trial.mUnits.size(); ++i) {
    std::string label = "NULL:NULL";
    if (trial.mUnits[i] >= 0) SubClassLabel(label, trial.mUnits[i]);
    const double v = i < trial.mUnitScores.size() ? TrialMean(trial.mUnitScores[i], n) : 0.0;
    AppendToFile(path, "%s,%s\n", label.c_str(), ThreeDecimals(v).c_str());
  }
  AppendToFile(path, "%s", "\n");
  for (int j = 0; j < kClasses; ++j) {
    const CritterClass* c = CritterClass::Get(j);
    // A class sum gathers a value per unit and row: 1200 over 3 rows and 4 units is 1200 / 12 =
    // 100.000. A class without units gives a divisor of 0, which TrialMean answers with 0.
    const double units = c ? c->UnitCount() : 0;
    const double sum = size_t(j) < trial.mClassScores.size() ? trial.mClassScores[size_t(j)] : 0.0;
    AppendToFile(path, "%s:,%s,%d\n", c ? c->mName.c_str() : "", ThreeDecimals(TrialMean(sum, n * units)).c_str(),
                 c ? TruncatedInt(c->mThreat) : 0);
  }
}

void UnitImpactTrial::Start() {
  TrialTriggersOff();
  PopulateHook() = &UnitImpactPopulate;
  mEncounters = TrialEncounterSample(kSampleSize);
  mUnits = ImpactUnitList();
  TrialRows = static_cast<int32_t>(mEncounters.size());
  TrialVariantsA = 1;
  TrialVariantsB = static_cast<int32_t>(mUnits.size());
  TrialRepeats = 1;
  TrialMgr::AllocResults();
  mUnitScores.assign(mUnits.size(), 0.0);
  mClassScores.assign(kClasses, 0.0);
  mCellSum = 0.0f;
  StartTrialTimer(*this, "UnitImpactTrial");
}

void UnitImpactTrial::BeginRow(int row) {
  StartTrialEncounter(row >= 0 && row < int(mEncounters.size()) ? mEncounters[size_t(row)] : -1);
  // Row r has r completed rows before it. Writing their table here means that a trial stopped
  // early, which skips OnGridEnd, still leaves their results.
  WriteImpactTable(*this, row);
}

void UnitImpactTrial::Report() {
  mCellSum += BattleScore::Balance();
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  if (repeat != TrialRepeats - 1) return;
  const double v = TrialMean(double(mCellSum) * 100.0, TrialRepeats);
  mCellSum = 0.0f;
  if (b < 0 || b >= int(mUnits.size())) return;
  mUnitScores[size_t(b)] += v;
  if (const CritterUnit* unit = CritterUnit::Get(mUnits[size_t(b)]))
    if (unit->mCritter >= 0 && unit->mCritter < kClasses) mClassScores[size_t(unit->mCritter)] += v;
}

void UnitImpactTrial::OnGridEnd() {
  EndEncounterGrid(*this);
  WriteImpactTable(*this, TrialRows);
}

}  // namespace UnitImpact
