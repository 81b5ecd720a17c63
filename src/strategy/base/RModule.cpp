/*
 * Holds the rules for one module slot: saving, resetting, finishing construction and climbing from
 * level 1 to 3. StartUpgradeStep pays for a step and sets its progress to 0, then AdvanceUpgrade
 * feeds it work until it reaches 1 and the level rises. A step progress of 1 therefore means that
 * no upgrade is running. Most methods look the tech up through Tech() and must cope with an empty
 * slot.
 */
#include "strategy/base/RModule.h"

#include "core/files/SArc.h"
#include "strategy/base/Player.h"
#include "strategy/links/AchievementLinks.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/ProgressLinks.h"

RModule::RModule() {
  mProductionCode = -1;
  mTarget = -1;
  mBatch = false;
}

void RModule::Serialise(SArc& arc) {
  Project::Serialise(arc);
  arc.SerialiseInt(mLevel);
  arc.SerialiseFloat(mStepProgress);
  arc.SerialiseFloat(mCondition);
  arc.SerialiseInt(mUpgradeSequence);
}

// mAllottedStaff is left out because it is not saved, so this module keeps its own value.
void RModule::CopySaved(const RModule& from) {
  mProductionCode = from.mProductionCode;
  mTarget = from.mTarget;
  mProgress = from.mProgress;
  mQueued = from.mQueued;
  mBuild = from.mBuild;
  mDone = from.mDone;
  mBatch = from.mBatch;
  mCount = from.mCount;
  mLevel = from.mLevel;
  mStepProgress = from.mStepProgress;
  mCondition = from.mCondition;
  mUpgradeSequence = from.mUpgradeSequence;
}

bool RModule::Reset() {
  Project::Reset();
  mCondition = 1.0f;
  mLevel = 1;
  mUpgradeSequence = -1;
  return false;
}

void RModule::OnComplete() {
  TechItem* item = Tech();
  if (!item) return;
  Notify("Module Complete: " + item->mName);
  item->UnlockChildren();
  ++item->mBuiltCount;
  CountProgress(PROGRESS_BUILD, item->mIndex, -1);
  CPlayer& player = CPlayer::Get();
  player.SetDirty();
  if (item->HasFlag(TF_CORE) && item->HasFlag(TF_MED)) player.SetFlag(4);
  if (item->mName == "Far Scan") player.SetFlag(8);
  ReportModulesComplete();
}

// Level 3 falls to the default of 0, as nothing lies above it to pay for.
float RModule::LevelFraction(int level) {
  switch (level) {
    case 1: return 0.25f;
    case 2: return 0.75f;
    default: return 0.0f;
  }
}

bool RModule::StartUpgradeStep() {
  TechItem* item = Tech();
  if (!item || mStepProgress < 1.0f || mLevel >= 3) return false;
  const float fraction = LevelFraction(mLevel);
  if (!item->CanCraft(mLevel, fraction)) return false;
  item->CraftOne(mLevel, fraction);
  mStepProgress = 0.0f;
  mUpgradeSequence = CPlayer::Get().NextSequence();
  return true;
}

// An item that takes 1000 to make gives (1000 + 600) x 0.25 = 400 at level 1 and 1200 at level 2.
float RModule::UpgradeTime() const {
  const TechItem* item = Tech();
  return ((item ? ProductionTime(*item) : 0.0f) + 600.0f) * LevelFraction(mLevel);
}

void RModule::AdvanceUpgrade(float amount) {
  if (mStepProgress >= 1.0f) return;
  const float time = UpgradeTime();
  // A time of 0 finishes the step at once instead of dividing by zero.
  mStepProgress = time > 0.0f ? mStepProgress + amount / time : 1.0f;
  if (mStepProgress < 1.0f) return;
  // Work beyond the end of the step is dropped, not carried into the next level.
  mStepProgress = 1.0f;
  ++mLevel;
  if (TechItem* item = Tech()) {
    ++item->mModificationCount;
    CountProgress(PROGRESS_MODU, item->mIndex, mLevel);
  }
}

int RModule::TechValue() const {
  const TechItem* item = Tech();
  return item ? item->GetLevelValue(mLevel) : 1;
}

float ProductionTime(const TechItem& item) { return ItemDuration(item); }
