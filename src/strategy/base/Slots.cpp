// The module slots, the slot id space and the squad and decoy slot table.

#include <algorithm>

#include "research/RResearch.h"
#include "strategy/base/Player.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"
#include "strategy/links/ScreenLinks.h"

namespace {

// The first id of each slot class. The order must stay ascending, because SlotClassOf keeps the
// last start that is not above the id: 25 gives 21 and 45 gives 42.
constexpr int kClassStarts[] = {0,  2,  3,  7,  11, 15, 16, 17, 18, 19, 20, 21, 39, 40,
                                41, 42, 46, 47, 48, 49, 50, 58, 59, 67, 72, 78, 90};

struct HullRow {
  int squad, aux, equip;
};
// Indexed by HullClass(), which clamps to 0..3; a further hull class needs a row here and a wider
// clamp there.
constexpr HullRow kHulls[4] = {{6, 0, 0}, {6, 1, 3}, {8, 2, 6}, {12, 4, 8}};

bool InRange(int id, int first, int last) { return id >= first && id <= last; }

}  // namespace

int SlotClassOf(int id) {
  int result = 0;
  for (int start : kClassStarts)
    if (start <= id) result = start;
  return result;
}

bool IsBaseModuleId(int id) { return InRange(id, 21, 38) || InRange(id, 50, 57); }

bool IsSlotRemovable(int id) {
  // These ids are fixed on whatever screen is shown; the remaining ones depend on the screen test
  // below.
  if (InRange(id, 15, 19) || InRange(id, 39, 49) || id == 58 || InRange(id, 67, 70)) return false;
  // The loadouts page shows a preview: its slots are edited by restoring.
  return ScreenLinks::ShownScreen() != 38;
}

RModule* CPlayer::ModuleById(int id) {
  const int slot = id - kFirstModuleId;
  return slot >= 0 && slot < kModuleCount ? &mModules[slot] : nullptr;
}

float CPlayer::StaffRate(int group) const { return group == 0 || group == 1 ? mStaff[group]->mRate : 0.0f; }

Project* CPlayer::ModuleSlot(int slot) { return slot >= 0 ? ModuleById(kFirstModuleId + slot) : nullptr; }

// An empty lander slot counts as a Cedar, one of the three listed names stands for itself, and
// other tech falls back to Raven. The hull is then looked up by name, so these strings must match
// the tech names exactly.
TechItem* CPlayer::ShipItem() const {
  static const char* const kHullNames[3] = {"Cedar", "Condor", "Hawk"};
  const TechItem* held = mModules[58 - kFirstModuleId].Tech();
  const char* name = "Raven";
  if (!held) name = "Cedar";
  else
    for (const char* hull : kHullNames)
      if (held->mName == hull) name = hull;
  return TechAt(SearchTechIndex(name));
}

int CPlayer::HullClass() const {
  const TechItem* hull = ShipItem();
  return hull ? std::clamp(hull->mPrimary, 0, 3) : 0;
}
int CPlayer::HullSquadSlots() const { return kHulls[HullClass()].squad; }
int CPlayer::HullAuxSlots() const { return kHulls[HullClass()].aux; }
int CPlayer::HullEquipSlots() const { return kHulls[HullClass()].equip; }

// Counts researched upgrades whichever they are, so two of them open slots 67 and 68 in that
// order, not a slot tied to each name.
int CPlayer::LanderUpgrades() const {
  static const char* const kUpgrades[4] = {"Turbo Jet", "Refuel Cells", "Storm Shield", "Gravitron"};
  int n = 0;
  for (const char* name : kUpgrades)
    if (const TechItem* item = TechAt(SearchTechIndex(name)); item && item->mResearched) ++n;
  return n;
}

// The unlocked slots of a range are its first ones. With hull class 1 (6, 1, 3), squad ids 78..83,
// auxiliary id 90 and equipment ids 59..61 are open. Ids outside the four ranges, decoy slots
// included, count as unlocked.
bool CPlayer::IsSlotUnlocked(int id) const {
  if (InRange(id, 78, 89)) return id - 78 < HullSquadSlots();
  if (InRange(id, 90, 93)) return id - 90 < HullAuxSlots();
  if (InRange(id, 67, 70)) return id - 67 < LanderUpgrades();
  if (InRange(id, 59, 66)) return id - 59 < HullEquipSlots();
  return true;
}

// The checks run from the slot to the content: trash takes anything, even an empty code, and after
// that the kind of the reference decides which ids fit.
bool CanPlaceInSlot(int id, int32_t code, float extra) {
  if (id == kTrashSlotId) return true;
  if (code < 0) return false;
  CPlayer& player = CPlayer::Get();
  // An upgrade slot that already holds tech must be emptied before it takes something else.
  if (InRange(id, 67, 70)) {
    const RModule* module = player.ModuleById(id);
    if (module && module->Tech()) return false;
  }
  const ItemRef ref = ItemRef::Decode(code);
  if (ref.mKind == IK_ITEM) {
    TechItem* item = TechAt(ref.mIndex);
    if (!item) return false;
    if (InRange(id, 90, 93)) return true;
    if (InRange(id, 94, 99)) return false;
    if (item->mSlotClass >= 15 && item->MaxCraftable() < 1) return false;
    // The extra amount is added to the stock before the test: with a stock of 0, an extra of 1
    // passes and an extra of 0 is refused.
    if (item->mBatch && item->mStock + extra <= 0.0f) return false;
    return item->mSlotClass == SlotClassOf(id);
  }
  if (ref.mKind == IK_CREW) {
    if (!player.Unit(ref.mIndex)) return false;
    return (InRange(id, 78, 89) && player.IsSlotUnlocked(id)) || InRange(id, 94, 99);
  }
  if (ref.mKind == IK_PERK) {
    const CUnit* unit = player.SelectedUnit();
    if (!unit || ref.mIndex < 0) return false;
    // The upper bound grows with the unit's perk slots: with two of them, the last id accepted is
    // 12.
    if (id < kFirstPerkSlot || id > 10 + unit->PerkSlotCount()) return false;
    for (int n = kFirstPerkSlot; n < kFirstLimbSlot; ++n)
      if (unit->mSlots[n].mContent == code) return false;
    return true;
  }
  // Other kinds of reference fit the auxiliary slots and nowhere else.
  return InRange(id, 90, 93);
}

int32_t CPlayer::SquadSlotContent(int id) const {
  const int entry = id - kFirstSquadId;
  return entry >= 0 && entry < kSlotTableSize ? mSlots[entry].mRef.Code() : -1;
}

bool CPlayer::InDecoySquad(const CUnit& unit) const {
  const int32_t code = ItemRef::Encode(IK_CREW, IndexOf(&unit));
  if (code < 0) return false;
  for (int id = kFirstDecoyId; id <= 99; ++id)
    if (SquadSlotContent(id) == code) return true;
  return false;
}

// Replaces what a slot holds and settles what follows from it: the batch item that leaves goes
// back to stock, the new one is taken out, the deployed flags are rebuilt and automatic equipping
// runs. An id outside the table changes nothing.
void CPlayer::SetSquadSlot(int id, int32_t code) {
  const int entry = id - kFirstSquadId;
  if (entry < 0 || entry >= kSlotTableSize) return;
  const ItemRef ref = ItemRef::Decode(code);
  // A crew member may sit in one slot at a time, squad or decoy, so earlier places are cleared
  // first.
  if (ref.mKind == IK_CREW)
    for (SlotEntry& other : mSlots)
      if (other.mRef.Code() == code) other.mRef = ItemRef{};
  const ItemRef old = mSlots[entry].mRef;
  if (old.mKind == IK_ITEM)
    if (TechItem* item = TechAt(old.mIndex); item && item->mBatch) {
      // The returned unit enters the average at factor 1: a stock of 3 at 0.8 becomes (2.4 + 1) /
      // 4 = 0.85. This has to precede AddAmount, since it weighs by the old stock.
      item->mCostFactor = (item->mCostFactor * item->mStock + 1.0f) / (item->mStock + 1.0f);
      item->AddAmount(1.0f, FLOW_EQUIP);
    }
  mSlots[entry].mRef = ref;
  if (ref.mKind == IK_ITEM)
    if (TechItem* item = TechAt(ref.mIndex); item && item->mBatch) item->AddAmount(-1.0f, FLOW_EQUIP);
  // Flags are cleared for the whole crew and set again from the first kSquadSlots entries, so
  // members standing in decoy slots do not count as deployed.
  for (CUnit* unit : mCrew) unit->mDeployed = false;
  for (int i = 0; i < kSquadSlots; ++i)
    if (mSlots[i].mRef.mKind == IK_CREW)
      if (CUnit* unit = Unit(mSlots[i].mRef.mIndex)) unit->mDeployed = true;
  AutoEquip::Get().Run(true, true);
}

// Goes through SetSquadSlot rather than wiping the entry, so that the deployed flags and the
// equipment follow.
void CPlayer::RemoveFromSlots(const CUnit& unit) {
  const int32_t code = ItemRef::Encode(IK_CREW, IndexOf(&unit));
  if (code < 0) return;
  for (int i = 0; i < kSlotTableSize; ++i)
    if (mSlots[i].mRef.Code() == code) SetSquadSlot(kFirstSquadId + i, -1);
}

// Works in two passes: the first withdraws the flag from wounded members and those not awake, the
// second empties the squad slots whose member is gone or no longer flagged. It writes the entries
// directly, so automatic equipping does not run here.
void CPlayer::CleanSquad() {
  for (CUnit* unit : mCrew)
    if (unit->mDeployed && (unit->mWounds || unit->mState != CS_AWAKE)) unit->mDeployed = false;
  for (int i = 0; i < kSquadSlots; ++i) {
    const ItemRef ref = mSlots[i].mRef;
    if (ref.mKind != IK_CREW) continue;
    const CUnit* unit = Unit(ref.mIndex);
    if (!unit || !unit->mDeployed) mSlots[i].mRef = ItemRef{};
  }
}

// To walk the squad, start with a cursor below kFirstSquadId and pass the same variable back until
// null comes out. The cursor is moved on before each test, so a member just returned is not met
// again.
CUnit* CPlayer::NextSquadMember(int& cursor) const {
  if (cursor < kFirstSquadId) cursor = kFirstSquadId - 1;
  while (++cursor <= 89) {
    if (!IsSlotUnlocked(cursor)) continue;
    const ItemRef ref = mSlots[cursor - kFirstSquadId].mRef;
    if (ref.mKind == IK_CREW)
      if (CUnit* unit = Unit(ref.mIndex)) return unit;
  }
  return nullptr;
}

// Returns the number of unlocked slots, filled or not, while the members found are appended to the
// list. The list is not cleared first.
int CPlayer::CollectSquad(std::vector<CUnit*>& list, bool decoy) const {
  const int first = decoy ? kFirstDecoyId : kFirstSquadId;
  const int last = decoy ? 99 : 89;
  int open = 0;
  for (int id = first; id <= last; ++id) {
    if (!IsSlotUnlocked(id)) continue;
    ++open;
    const ItemRef ref = mSlots[id - kFirstSquadId].mRef;
    if (ref.mKind == IK_CREW)
      if (CUnit* unit = Unit(ref.mIndex)) list.push_back(unit);
  }
  return open;
}

// The mean covers members of condition class 2 and up; the others lower neither the sum nor the
// count. Without such members the result is 0.
float CPlayer::SquadHealth(const std::vector<CUnit*>& list, int* healthy) {
  int n = 0;
  float sum = 0.0f;
  for (const CUnit* unit : list)
    if (unit->ConditionClass() >= 2) ++n, sum += unit->HealthRatio();
  if (healthy) *healthy = n;
  return n ? sum / static_cast<float>(n) : 0.0f;
}

int CPlayer::EmptySquadSlots() const {
  int n = 0;
  for (int id = kFirstSquadId; id <= 89; ++id)
    if (IsSlotUnlocked(id) && mSlots[id - kFirstSquadId].mRef.Empty()) ++n;
  return n;
}

// Orders tech for a module slot, or empties it with a negative index. Ordering the tech it already
// has does nothing, so running progress is kept.
void CPlayer::ModuleCommand(int id, int tech) {
  RModule* module = ModuleById(id);
  if (!module || module->mTarget == tech) return;
  // The old tech is taken off the queue and its count lowered before mTarget changes, because
  // Tech() reads mTarget.
  if (TechItem* old = module->Tech()) {
    if (ProductionQueue* queue = ProductionQueue::Get()) queue->Toggle(module, 1, false);
    old->CraftCount(-1, false, 0, 1.0f);
  }
  module->mTarget = tech;
  module->mDone = false;
  module->mProgress = 0.0f;
  if (ProductionQueue* queue = ProductionQueue::Get(); queue && tech >= 0) queue->Toggle(module, 1, true);
  mDirty = true;
}
