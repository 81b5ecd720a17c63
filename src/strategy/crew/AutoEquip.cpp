/*
 * Dresses the flagged crew from one shared stock, greedily and in order of rank. RunOn strips the
 * candidates, gives each fit one a main weapon, armour and equipment (pass 0), and after that a
 * second weapon and abilities (pass 1). The searches walk lists of tech indexes grouped by slot
 * class, which Rebuild fills. PickItem reads the unit's present slots and the present stock, so
 * each placement changes what the next search may take.
 */
#include "strategy/crew/AutoEquip.h"

#include <algorithm>

#include "gui/tree/UIColours.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewStats.h"

const char* const kRoleNames[kRoleCount] = {"Assault", "Scout",  "Sniper",  "Skirmisher", "Heavy",
                                            "Tank",    "Ranged", "Support", "Shaman",     "Priest"};

namespace {

constexpr int kWeapons = 0, kArmour = 2, kEquipment = 3;

int RoleValue(const TechItem* item, int role) {
  if (!item || role < 0 || role >= kRoleCount) return 0;
  return item->mClassValues[role];
}

}  // namespace

int RoleLoadClass(int role) {
  switch (role) {
    case 0: case 2: case 7: return 1;
    case 4: case 5: case 6: return 2;
    default: return 0;
  }
}

int RoleLoadLimit(const CUnit& unit, int loadClass) {
  const int capacity = unit.CarryCapacity();
  if (loadClass == 1) return capacity < kCarryBase ? 60 : capacity * 2;
  if (loadClass == 2) return capacity < kCarryBase ? 90 : capacity * 3;
  return std::max(capacity, kCarryBase);
}

float RoleRank(const CUnit& unit) {
  // The gaps outweigh a skill difference of less than 5000, so jobs 0, 1 and 2 come in that order,
  // while jobs 3 and 4 are ranked by skill alone.
  static const float kPrecedence[5] = {20000.0f, 10000.0f, 5000.0f, 0.0f, 0.0f};
  const float precedence = unit.mJob >= 0 && unit.mJob < 5 ? kPrecedence[unit.mJob] : 0.0f;
  return CrewSkillForJob(unit.mStats, unit.mJob) + precedence;
}

namespace {
// The two stats of each role's score.
constexpr int kRoleStats[kRoleCount][2] = {{8, 10}, {7, 6}, {6, 7}, {6, 8}, {9, 5},
                                           {1, 5},  {6, 9}, {10, 9}, {11, 5}, {11, 7}};
}  // namespace

float RoleScore(const CUnit& unit, int role) {
  if (role < 0 || role >= kRoleCount) return 0.0f;
  return unit.mStats.Value(kRoleStats[role][0]) + 0.5f * unit.mStats.Value(kRoleStats[role][1]);
}

int BestRoleOf(const CUnit& unit, int roleCount) {
  int best = 0;
  for (int role = 1; role < roleCount && role < kRoleCount; ++role)
    if (RoleScore(unit, role) > RoleScore(unit, best)) best = role;
  return best;
}

bool AutoEquipUsable(const TechItem& item) { return (!item.mBatch || item.mStock > 0.0f) && !item.mEquipMark; }

AutoEquip& AutoEquip::Get() {
  static AutoEquip instance;
  return instance;
}

// The lists come from the tech list as it stands, so that must be loaded before the first Get, or
// Rebuild called afterwards.
AutoEquip::AutoEquip() { Rebuild(); }

void AutoEquip::Rebuild() {
  for (std::vector<int32_t>& list : mLists) list.clear();
  mAbilities.clear();
  mAbilitiesBuilt = false;
  for (int i = 0; i < TechCount(); ++i) {
    const TechItem* item = TechAt(i);
    if (item->mSlotClass >= 0 && item->mSlotClass <= 20) mLists[item->mSlotClass].push_back(i);
  }
  // Stable, so equal values keep the tech-list order on every build.
  for (std::vector<int32_t>& list : mLists)
    std::stable_sort(list.begin(), list.end(),
                     [](int a, int b) { return RoleValue(TechAt(a), 0) < RoleValue(TechAt(b), 0); });
}

void AutoEquip::Run(bool settle, bool skipHover) {
  // Screens: the crew lists are marked for refresh;
  const CPlayer& player = CPlayer::Get();
  RunOn(player.mCrew, settle, skipHover, player.SelectedUnit());
}

// The lists are built once; an index the tech list no longer holds (a
// reload of the table made it shorter) is skipped wherever a list is read.
void AutoEquip::RunOn(const std::vector<CUnit*>& crew, bool settle, bool skipHover, const CUnit* selected) {
  std::vector<CUnit*> candidates;
  for (CUnit* unit : crew) {
    if (unit->mAutoEquip) candidates.push_back(unit);
    for (int n = 0; n < 7; ++n) unit->mSlots[n].mPrevious = -1;
  }
  // Earlier units have first choice of the stock: deployed ones, then higher rank, ties in crew
  // order.
  std::stable_sort(candidates.begin(), candidates.end(), [](const CUnit* a, const CUnit* b) {
    if (a->mDeployed != b->mDeployed) return a->mDeployed;
    return RoleRank(*a) > RoleRank(*b);
  });
  // Stripping comes before any dressing, so that what a low-ranked unit held is back in stock when
  // the first unit chooses. A candidate that is wounded or not awake stays stripped.
  for (CUnit* unit : candidates)
    for (int n = 0; n <= 10; ++n) unit->ClearSlot(n);
  // Pass 0 ends for the whole crew before pass 1 begins, so a second weapon cannot use up another
  // unit's main one.
  for (int pass = 0; pass < 2; ++pass)
    for (CUnit* unit : candidates) {
      const int condition = unit->ConditionClass();
      if ((condition == 2 || condition == 3) && unit->mState == CS_AWAKE) EquipUnit(*unit, pass, skipHover);
    }
  if (!settle) return;
  for (CUnit* unit : candidates) {
    // The load is judged while the items are still in the slots; the loop below then returns them
    // to stock and notes them as mPrevious.
    unit->LoadStatus(unit->mLoadCode, unit->mLoadColour, unit->mLoadIcon, GetUIColour(3));
    if (unit == selected) continue;
    for (int n = 0; n < 7; ++n) unit->ClearSlotRemember(n);
  }
}

void AutoEquip::EquipUnit(CUnit& unit, int pass, bool skipHover) {
  if (pass == 0) EquipPass0(unit, skipHover);
  else EquipPass1(unit);
}

void AutoEquip::EquipPass0(CUnit& unit, bool skipHover) {
  for (int n = 0; n <= 10; ++n) unit.ClearSlot(n);
  const int loadClass = RoleLoadClass(unit.mRole);
  const int base = unit.mJob != JOB_SOLDIER ? kCarryBase : 0;
  int bestArmour = -1, bestWeapon = -1;
  float bestScore = -1000.0f;
  bool found = false;
  // The -1 tries no armour first, and as a later pair must score strictly more, it wins ties.
  std::vector<int32_t> armours = {-1};
  armours.insert(armours.end(), mLists[kArmour].begin(), mLists[kArmour].end());
  for (const int32_t armour : armours) {
    const TechItem* a = TechAt(armour);
    if (a && (!AutoEquipUsable(*a) || (skipHover && a->HasFlag(TF_HOVER)))) continue;
    // Written straight into the slot because CarryCapacity reads the worn armour and the limit
    // depends on it. No stock moves, so the slot must be set back to -1 before PutInSlot, which
    // would otherwise return an item never taken.
    unit.mSlots[kArmourSlot].mContent = a ? armour : -1;
    const int limit = RoleLoadLimit(unit, loadClass);
    for (const int32_t weapon : mLists[kWeapons]) {
      const TechItem* w = TechAt(weapon);
      if (!w || !AutoEquipUsable(*w)) continue;
      const float weight = static_cast<float>(base) + (a ? a->GetArmourWeight() : 0.0f) + w->GetArmourWeight();
      // A weapon worth 70 with armour worth 50 scores 70 + 15 = 85.
      const float score = static_cast<float>(RoleValue(w, unit.mRole)) + 0.3f * static_cast<float>(RoleValue(a, unit.mRole));
      if (weight <= static_cast<float>(limit) && score > bestScore) {
        bestScore = score;
        bestArmour = armour;
        bestWeapon = weapon;
        found = true;
      }
    }
  }
  unit.mSlots[kArmourSlot].mContent = -1;
  // When no pair fits the limit, the allowance of 10000 in effect sets weight aside and the unit
  // gets the best weapon alone.
  const int weapon = found ? bestWeapon : PickItem(unit, mLists[kWeapons], 10000, 0, 1, false);
  if (weapon >= 0) unit.PutInSlot(0, weapon);
  if (found && bestArmour >= 0) unit.PutInSlot(kArmourSlot, bestArmour);

  const int last = unit.mJob != JOB_SOLDIER ? 4 : 6;
  const int limit = RoleLoadLimit(unit, loadClass);
  bool exclusive = true;
  // At most two rounds: the first keeps compatibility groups apart, and if it runs out of picks
  // with slots left, the second drops that rule. The allowance is worked out anew for each slot
  // because the last pick added weight.
  for (;;) {
    bool endedEarly = false;
    for (int slot = 3; slot <= last; ++slot) {
      if (unit.mSlots[slot].mContent >= 0) continue;
      const int item = PickItem(unit, mLists[kEquipment], limit - unit.CarriedWeight(), 3, 6, exclusive);
      if (item < 0) {
        endedEarly = true;
        break;
      }
      unit.PutInSlot(slot, item);
    }
    if (!endedEarly || !exclusive) break;
    exclusive = false;
  }
}

void AutoEquip::EquipPass1(CUnit& unit) {
  const int limit = RoleLoadLimit(unit, RoleLoadClass(unit.mRole));
  const int allowance = limit - unit.CarriedWeight();
  int secondary = PickItem(unit, mLists[kWeapons], allowance, 0, 1, true);
  if (secondary < 0) secondary = PickItem(unit, mLists[kWeapons], allowance, 0, 1, false);
  if (secondary >= 0) unit.PutInSlot(1, secondary);

  const int n = unit.LimitedSlotCount();
  if (n <= 0) return;
  if (!mAbilitiesBuilt) {
    for (int i = 0; i < TechCount(); ++i)
      if (TechAt(i)->mType == TT_ABILITY) mAbilities.push_back(i);
    mAbilitiesBuilt = true;
  }
  std::vector<std::pair<int32_t, int>> buckets[3];
  for (const int32_t index : mAbilities) {
    const TechItem* item = TechAt(index);
    if (!item || !item->mResearched) continue;
    const int bucket = item->HasFlag(TF_TRANCE) ? 0 : item->HasFlag(TF_BUFF) ? 2 : 1;
    buckets[bucket].emplace_back(index, RoleValue(item, unit.mRole));
  }
  for (auto& bucket : buckets)
    std::stable_sort(bucket.begin(), bucket.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  size_t next[3] = {0, 0, 0};
  int placed = 0;
  // Takes the best of each bucket in turn: four slots with two trance, one plain and one buff
  // ability are filled trance, plain, buff, trance. It stops early when a round places nothing.
  while (placed < n) {
    bool any = false;
    for (int b = 0; b < 3 && placed < n; ++b) {
      if (next[b] >= buckets[b].size()) continue;
      unit.PutInSlot(kFirstLimitedSlot + placed, buckets[b][next[b]++].first);
      ++placed;
      any = true;
    }
    if (!any) break;
  }
}

// Returns -1 when nothing fits. The starting value of -1 lets an item worth 0 through but not one
// worth less, and among equals the first in the list wins.
int AutoEquip::PickItem(const CUnit& unit, const std::vector<int32_t>& list, int allowance, int first, int last,
                        bool exclusive) const {
  int best = -1;
  int bestValue = -1;
  for (const int32_t index : list) {
    const TechItem* item = TechAt(index);
    if (!item || !AutoEquipUsable(*item)) continue;
    const int value = RoleValue(item, unit.mRole);
    if (value <= bestValue || item->GetArmourWeight() > static_cast<float>(allowance)) continue;
    bool clash = false;
    for (int slot = first; slot <= last && !clash; ++slot) {
      const int32_t heldIndex = unit.SlotItem(slot);
      const TechItem* held = TechAt(heldIndex);
      if (!held) continue;
      // The same item twice is refused even when exclusive is off. The group test compares modulo
      // 32, so groups 1 and 33 clash, and it passes over an item of group 0.
      if (heldIndex == index) clash = true;
      else if (exclusive && item->mCompatGroup > 0 && held->mCompatGroup % 32 == item->mCompatGroup % 32) clash = true;
    }
    if (clash) continue;
    best = index;
    bestValue = value;
  }
  return best;
}
