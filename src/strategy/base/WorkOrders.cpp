// The four work orders: cryo transitions, surgery, module upgrades, repairs;
// and the cryo button.

#include <algorithm>

#include "gui/pages/ProtoPage.h"
#include "gui/text/Tag.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/links/AchievementLinks.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/ProgressLinks.h"

// ---- cryo

int CryoMgr::Count() const { return mOwner->CrewCount(); }

// A unit wants work while its state differs from its target, and the lowest transition stamp is
// served first.
int CryoMgr::Key(int i) const {
  const CUnit* unit = mOwner->Unit(i);
  return unit && unit->mState != unit->mTargetState ? unit->mTransitionStamp : -1;
}

void CryoMgr::Advance(int i, float amount) {
  CUnit* unit = mOwner->Unit(i);
  if (!unit || unit->mState == unit->mTargetState) return;
  // Revival takes five times the work of other transitions: an amount of 0.5 moves it on by 0.05,
  // the others by 0.25.
  unit->mTransition += amount / (unit->mState == CS_DEAD ? 10.0f : 2.0f);
  if (unit->mTransition < 1.0f) return;
  // Counted before SetState, while mState still tells what the unit is coming from.
  if (unit->mState == CS_DEAD) CountProgress(PROGRESS_RESUS, -1, -1);
  else if (unit->mState == CS_CRYO) CountProgress(PROGRESS_CRYO, -1, -1);
  unit->SetState(unit->mTargetState, true);
  Notify("Cryo Transition Complete");
  mOwner->SetDirty();
  if (unit->mState == CS_AWAKE) ReportCrewAwakened();
}

// ---- surgery

int AugsMgr::Count() const { return mOwner->CrewCount() * kCrewSlotCount; }

// One index covers crew and slots together: dividing by kCrewSlotCount gives the unit, the
// remainder its slot. Content from 0 to 999 that is not yet finished asks for work.
int AugsMgr::Key(int i) const {
  const CUnit* unit = mOwner->Unit(i / kCrewSlotCount);
  if (!unit) return -1;
  const CrewSlot& slot = unit->mSlots[i % kCrewSlotCount];
  return slot.mContent >= 0 && slot.mContent < 1000 && slot.mProgress < 1.0f ? slot.mStamp : -1;
}

void AugsMgr::Advance(int i, float amount) {
  CUnit* unit = mOwner->Unit(i / kCrewSlotCount);
  if (!unit) return;
  CrewSlot& slot = unit->mSlots[i % kCrewSlotCount];
  TechItem* item = TechAt(slot.mContent);
  if (!item || slot.mProgress >= 1.0f) return;
  static RuleHandle surgery("Surgery Speed");
  RuleQuery query;
  query.mJobFilter = 7;
  const float d = ProductionTime(*item);
  const float remaining = (1.0f - std::min(slot.mProgress, 1.0f)) * d;
  const float work = surgery.Apply(1.0f, query) * amount;
  // An item with no production time finishes at once, which also keeps the division below from a
  // zero divisor.
  if (remaining <= work || d <= 0.0f) slot.mProgress = 1.0f;
  else slot.mProgress = std::min(slot.mProgress + work / d, 1.0f);
  if (slot.mProgress < 1.0f) return;
  Notify("Augmentation Complete: " + item->mName);
  unit->mDescription.clear();
  unit->mDirty = true;  // the item's stats come back with the next recalculation
  SetPageDirty();  // the pages show the finished augmentation
  ++item->mBuiltCount;
  CountProgress(PROGRESS_BUILD, item->mIndex, -1);
  mOwner->SetDirty();
  mOwner->SetFlag(21);
  ReportAugmentation(*unit);
}

// ---- module upgrades and repairs

int ModMgr::Key(int i) const {
  const RModule& module = mOwner->mModules[i];
  if (!module.Tech() || module.mStepProgress >= 1.0f) return -1;
  // A sequence below 1 is raised to 0, because a negative key would mean that the module wants no
  // work. Such a module goes to the front.
  return module.mUpgradeSequence < 1 ? 0 : module.mUpgradeSequence;
}

void ModMgr::Advance(int i, float amount) { mOwner->mModules[i].AdvanceUpgrade(amount); }

int RepairMgr::Key(int i) const {
  const RModule& module = mOwner->mModules[i];
  if (!module.Tech() || module.mCondition >= 1.0f) return -1;
  // Orders repairs by damage rather than age. At condition 0.5, level 2 gives 1480 and level 3
  // gives 1470, so the higher level goes first; one level weighs as much as 0.01 of condition. The
  // added 1000 keeps the key from turning negative.
  return static_cast<int>(module.mCondition * 1000.0f + 1000.0f - static_cast<float>(module.mLevel) * 10.0f);
}

void RepairMgr::Advance(int i, float amount) {
  RModule& module = mOwner->mModules[i];
  if (module.mCondition >= 1.0f) return;
  static RuleHandle repair("Repair Speed");
  const float l = module.EffectiveLevel();
  RuleQuery query;
  query.mJobFilter = 5;
  // The gain shrinks with the level: before the rule, an amount of 1 restores 0.0025 at level 1
  // and 0.00125 at level 2.
  const float c = repair.Apply(amount * 0.025f / (l * 10.0f), query);
  // Booked before the condition changes, and only for the part still missing, so the last repair
  // does not charge for surplus work.
  mOwner->mRepairSpending += std::min(c, 1.0f - module.mCondition) * l * 10.0f;
  module.mCondition = std::min(module.mCondition + c, 1.0f);
}

// ---- the cryo button

void CPlayer::CryoAction(int i, std::string* text) {
  // With a text pointer this only writes the button's label and changes nothing; with null it
  // carries the action out. Both uses run through the same branches, so the label matches what a
  // press would do.
  CUnit* unit = Unit(i);
  if (!unit) return;
  const auto label = [text](int icon, const char* words) {
    if (text) *text = MakeIconTag(icon) + words;
  };
  if (unit->mState != unit->mTargetState) {
    label(10, " Cancel");
    // Cancels by setting the state the unit is still in. The flag is true here, as when a
    // transition ends, and false where one is started.
    if (!text) unit->SetState(unit->mState, true);
    return;
  }
  // Leaves the caller's text untouched, since there is no revival to offer yet.
  if (unit->mState == CS_DEAD && !IsMorgueReanimatorDone()) return;
  if (unit->mState == CS_AWAKE) {
    label(804, " Sleep");
    if (!text) {
      // The unit leaves its squad or decoy slot before it goes to sleep, so no slot keeps a
      // sleeper.
      RemoveFromSlots(*unit);
      unit->SetState(CS_CRYO, false);
    }
    return;
  }
  label(unit->mState == CS_DEAD ? 813 : 994, unit->mState == CS_DEAD ? " Revive" : " Wake");
  if (!text) unit->SetState(CS_AWAKE, false);
}
