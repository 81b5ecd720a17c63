// The base screen's variables: their names and their integer, float and
// text values, and the elements of the sequences a text walks.

#include <bit>
#include <iterator>

#include "core/data/CDatum.h"
#include "screens/BaseScreen.h"
#include "strategy/base/Hardpoints.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewStats.h"

namespace {

// Entry i is the name of the variable whose id is i, so the order here has to match the BV_
// constants. A list shorter than BV_COUNT would leave null entries at its end, which
// FindBaseVariable must not compare against.
constexpr const char* kVariableNames[BV_COUNT] = {
    "BASE_POWER",         "BASE_UTILITY_POINTS", "HARDPOINT_SELECTED",     "LIST_ID",
    "UNIT_SEQUENCE",      "MODULE_SEQUENCE",     "MODULE_BUILD_SEQUENCE",  "MODULE_UPGRADE_SEQUENCE",
    "MODULE_EQUIP_SEQUENCE", "JOB_SEQUENCE",     "TRAIN_SEQUENCE",         "UNIT_NAME",
    "MODULE_NAME",        "MODULE_BUILD_NAME",   "MODULE_UPGRADE_NAME",    "MODULE_EQUIP_NAME",
    "JOB_NAME",           "CUR_JOB_NAME",        "TRAIN_NAME",             "CUR_TRAIN_NAME",
    "WOUNDS",             "ARMY_SIZE",           "WORKFORCE_BAR",          "POWER_BAR",
    "REPAIR_BAR",
};

// The sequence element a text is at. BV_WOUNDS and the name variables of list entries read it, so
// SetBaseListIndex has to run before their values are asked for.
int32_t gListIndex = 0;

CUnit* CurrentCrewMember() { return CPlayer::Get().SelectedUnit(); }

// Every crew job and every training record is open to every crew member.
int JobCount() { return CurrentCrewMember() ? JOB_COUNT : 0; }
int TrainingCount() {
  return CurrentCrewMember() ? CDatumRegistry::Get().CategoryCount(CDC_UNIT_TRAINING) : 0;
}

// A negative number stands for no job and reads "None"; one past the table gives an empty text
// instead of reading beyond JobNames.
std::string JobName(int job) {
  if (job < 0) return "None";
  return job < JOB_COUNT ? JobNames[job] : "";
}

std::string TrainingName(int training) {
  if (training < 0) return "None";
  const CDatum* record = CDatumRegistry::Get().CategoryRecord(CDC_UNIT_TRAINING, training);
  return record ? record->mName : "";
}

// Both ends of the range are tested before the cast, since a selection of -1 would become a huge
// size_t index.
bool SelectedHardpointHasModule() {
  const Hardpoints& h = Hardpoints::Get();
  return h.mSelected >= 0 && h.mSelected < h.Count() && h.mHardpoints[size_t(h.mSelected)].mLoadout;
}

}  // namespace

// The match is exact and case-sensitive. An unknown name gives -1, which BaseVariableInt turns
// into 0 and BaseVariableText into an empty text.
int FindBaseVariable(const std::string& name) {
  for (int i = 0; i < BV_COUNT; ++i)
    if (name == kVariableNames[i]) return i;
  return -1;
}

void SetBaseListIndex(int32_t index) { gListIndex = index; }
int32_t BaseListIndex() { return gListIndex; }

// For a sequence id the value is the sequence's length, the bound for the n passed to
// BaseListItem.
int BaseVariableInt(int id) {
  const CPlayer& player = CPlayer::Get();
  const Hardpoints& hardpoints = Hardpoints::Get();
  switch (id) {
    case BV_BASE_POWER: return player.mBasePower;
    case BV_BASE_UTILITY_POINTS: return player.mBaseUtility;
    case BV_HARDPOINT_SELECTED: return SelectedHardpointHasModule() ? 0 : 1;
    case BV_LIST_ID: return gListIndex;
    case BV_UNIT_SEQUENCE:
    case BV_ARMY_SIZE: return player.CrewCount();
    case BV_MODULE_SEQUENCE: return hardpoints.Count();
    case BV_MODULE_BUILD_SEQUENCE: return hardpoints.ModuleChoices();
    case BV_MODULE_UPGRADE_SEQUENCE: return hardpoints.UpgradeChoices();
    case BV_MODULE_EQUIP_SEQUENCE: return hardpoints.UpgradeCount();
    case BV_JOB_SEQUENCE: return JobCount();
    case BV_TRAIN_SEQUENCE: return TrainingCount();
    case BV_WOUNDS: {
      // The number of wounded body parts.
      const CUnit* unit = player.Unit(gListIndex);
      // Each wounded part is one set bit of mWounds, so 0b0101 counts as 2. A list index without a
      // unit gives 0.
      return unit ? std::popcount(unit->mWounds) : 0;
    }
    default: return 0;
  }
}

// Only the ids listed are converted: BV_JOB_SEQUENCE gives 0 here although BaseVariableInt returns
// its length.
float BaseVariableFloat(int id) {
  switch (id) {
    case BV_BASE_POWER:
    case BV_BASE_UTILITY_POINTS:
    case BV_HARDPOINT_SELECTED:
    case BV_LIST_ID:
    case BV_WOUNDS:
    case BV_ARMY_SIZE: return static_cast<float>(BaseVariableInt(id));
    default: return 0.0f;
  }
}

std::string BaseVariableText(int id) {
  const CPlayer& player = CPlayer::Get();
  const Hardpoints& hardpoints = Hardpoints::Get();
  const CUnit* current = CurrentCrewMember();
  switch (id) {
    case BV_UNIT_NAME: return player.UnitName(gListIndex);
    case BV_MODULE_NAME: return hardpoints.Label(gListIndex);
    case BV_MODULE_BUILD_NAME: return Hardpoints::ModuleName(gListIndex);
    case BV_MODULE_UPGRADE_NAME: return Hardpoints::UpgradeName(gListIndex);
    case BV_MODULE_EQUIP_NAME: return hardpoints.SelectedUpgradeName(gListIndex);
    case BV_JOB_NAME: return JobName(gListIndex);
    // "..." means that no crew member is selected, while "None" from JobName means that the
    // selected one has no job.
    case BV_CUR_JOB_NAME: return current ? JobName(current->mJob) : "...";
    case BV_TRAIN_NAME: return TrainingName(gListIndex);
    case BV_CUR_TRAIN_NAME: return current ? TrainingName(current->mTraining) : "...";
    default:
      // Numeric variables end up here and become decimal text, so a base power of 12 reads "12".
      // The range test keeps an id outside the table empty rather than "0".
      if (id < 0 || id >= BV_COUNT) return std::string();
      return std::to_string(BaseVariableInt(id));
  }
}

// Upgrades go through a lookup, so their element can differ from n. Jobs and trainings test n
// against the current length and give -1 outside it, which is the case for every n while no crew
// member is selected.
int BaseListItem(int sequence, int n) {
  switch (sequence) {
    case BV_UNIT_SEQUENCE:
    case BV_MODULE_SEQUENCE:
    case BV_MODULE_BUILD_SEQUENCE:
    case BV_MODULE_EQUIP_SEQUENCE: return n;
    case BV_MODULE_UPGRADE_SEQUENCE: return Hardpoints::Get().UpgradeChoice(n);
    case BV_JOB_SEQUENCE: return n >= 0 && n < JobCount() ? n : -1;
    case BV_TRAIN_SEQUENCE: return n >= 0 && n < TrainingCount() ? n : -1;
    default: return 0;
  }
}
