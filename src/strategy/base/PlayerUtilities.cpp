/*
 * Adds up outstanding cryo and surgery work, picks a trial unit's weapons and holds the battle's
 * heat grids. The two totals walk the crew without changing it and share one way of reporting that
 * nothing is left. The heat record is built once, on the first call to its getter, and takes its
 * size from the battle grid current at that moment.
 */
#include "strategy/base/PlayerUtilities.h"

#include <algorithm>

#include "core/math/Random.h"
#include "strategy/base/FreeSpot.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/crew/CUnit.h"

namespace {
constexpr float kNothingLeft = 0.000000001f;
float OrNone(float total) { return total < kNothingLeft ? -1.0f : total; }
}  // namespace

float CryoTimeLeft(const CPlayer& player) {
  float total = 0.0f;
  for (int i = 0; i < player.CrewCount(); ++i) {
    const CUnit* unit = player.Unit(i);
    if (!unit || unit->mState == unit->mTargetState) continue;
    // At a quarter of the way, a revival still counts 7.5 and any other transition 1.5.
    total += (1.0f - unit->mTransition) * (unit->mState == CS_DEAD ? 10.0f : 2.0f);
  }
  return OrNone(total);
}

float SurgeryTimeLeft(const CPlayer& player) {
  float total = 0.0f;
  for (int i = 0; i < player.CrewCount(); ++i) {
    const CUnit* unit = player.Unit(i);
    if (!unit) continue;
    for (const CrewSlot& slot : unit->mSlots) {
      if (slot.mContent < 0 || slot.mContent >= 1000 || slot.mProgress >= 1.0f) continue;
      const TechItem* item = TechAt(slot.mContent);
      if (!item) continue;
      // ProjectRate is at least 1, so the division holds even with no staff.
      total += ItemDuration(*item) * (1.0f - slot.mProgress) / ProjectRate(*item);
    }
  }
  return OrNone(total);
}

TrialWeapons TrialWeaponPick(const TrialWeaponTable& table, int unitClass, bool elite, uint32_t typeFlags) {
  TrialWeapons out;
  if (unitClass < 0 || unitClass >= kTrialUnitClasses) return out;
  bool second;
  // The flag is tested first, so a unit that carries it draws no random number.
  if (elite) second = (typeFlags & kTrialEliteSecondFlag) != 0 || RandGameInt(3) == 0;
  else second = RandGameInt(2) == 0;
  out.mWeapon = second ? table.mSecond[unitClass] : table.mFirst[unitClass];
  out.mExtra = table.mExtra[unitClass];
  return out;
}

BattleHeat::BattleHeat() {
  // The size is read only here. Without a current battle grid it stays 0 by 0 and the grids stay
  // empty.
  if (const BattleGridView* grid = CurrentBattleGrid()) {
    mWidth = std::max(grid->mWidth, 0);
    mHeight = std::max(grid->mHeight, 0);
  }
  for (std::vector<int32_t>& cells : mGrids)
    cells.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), 0);
}

BattleHeat& BattleHeat::Get() {
  static BattleHeat heat;
  return heat;
}
