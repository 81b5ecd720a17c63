/*
 * Reads the player's data afresh on each call to decide what a slot shows beside its content. A
 * failed lookup gives a neutral result: false, -1 or 0.
 */
#include "screens/SlotMarks.h"

#include "research/TechItem.h"
#include "screens/CrewStatusTexts.h"
#include "screens/PageSelect.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"
#include "strategy/crew/CUnit.h"

bool SlotWound(int slot, bool& untreated) {
  untreated = false;
  const CUnit* member = GetSelectedUnit();
  if (!member || slot < kFirstLimbSlot || slot >= kSignSlot || !member->HasWound(slot)) return false;
  untreated = member->mSlots[slot].mContent < 0;
  return true;
}

int CrewWeaponIcon(int crew) {
  const CUnit* unit = CPlayer::Get().Unit(crew);
  if (!unit) return -1;
  int32_t icon, icon2;
  uint32_t colour, colour2;
  CrewStatusIcon(*unit, CI_WEAPON, icon, colour, icon2, colour2, nullptr);
  return icon;
}

int ModuleSlotMark(int slot, int& level) {
  level = 0;
  if (slot < 21 || slot > 58) return 0;
  RModule* module = CPlayer::Get().ModuleById(slot);
  const TechItem* item = module ? module->Tech() : nullptr;
  if (!item) return 0;
  // Tested before the id and level limits, so an unfinished module gets mark 2 even in slots 51 to
  // 58, where a finished one gets none.
  if (!module->mDone) return 2;
  if (slot >= 51 || module->TechValue() < 2 || item->mLevelMode < 2) return 0;
  level = module->mLevel;
  return 1;
}

// On false the three outputs are left untouched, so callers must check the result before reading
// them.
bool SelectedMemberSkills(int& level, int& abilitySlots, int& psi) {
  const CUnit* member = GetSelectedUnit();
  if (!member) return false;
  level = member->mLevel;
  abilitySlots = member->LimitedSlotCount();
  psi = static_cast<int>(member->mStats[ST_PSI].Current());
  return true;
}
