#pragma once
// The player's base emptied between tests: no crew, no selection, no flags
// or counters (the upgrade sequence back at 0 too), every module slot reset,
// the squad table empty, every staff group at rate 1 and the base's figures
// at their start.

#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace testsupport {

inline void ClearPlayer() {
  CPlayer& p = CPlayer::Get();
  for (CUnit* unit : p.mCrew) delete unit;
  p.mCrew.clear();
  p.mSelected = -1;
  p.mFlags = 0;
  p.mCounters.clear();
  p.mSequence = 0;
  for (int32_t& n : p.mStatus) n = 0;
  for (RModule& m : p.mModules) {
    m.Reset();
    m.mStepProgress = 1.0f;
  }
  for (SlotEntry& e : p.mSlots) e = SlotEntry{};
  for (int32_t& n : p.mClaimedSites) n = 0;
  for (auto& g : p.mStaff) g->mRate = 1.0f;
  p.mStoredResearch = 0.0f;
  p.mStats = BaseStats{};
}

}  // namespace testsupport
