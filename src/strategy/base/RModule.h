#pragma once
// One of the fifty module slots of the base and its lander (module ids
// 21..70): the tech it holds or builds, its level 1..3 with the running
// upgrade step, and its condition 0..1.

#include <cstdint>

#include "research/TechItem.h"

class SArc;

class RModule : public Project {
 public:
  RModule();
  void Serialise(SArc& arc) override;
  // The fields a saved game holds, from another module.
  void CopySaved(const RModule& from);
  bool Reset() override;
  // Production finished the module.
  void CompleteMessage() override { OnComplete(); }
  void OnComplete();

  TechItem* Tech() const { return TechAt(mTarget); }
  bool IsWorking() const { return mDone && Tech(); }
  // Level plus the running step's progress.
  float EffectiveLevel() const { return static_cast<float>(mLevel) + (mStepProgress < 1.0f ? mStepProgress : 0.0f); }

  static float LevelFraction(int level);
  bool StartUpgradeStep();
  void AdvanceUpgrade(float amount);
  float UpgradeTime() const;
  float UpgradeValue() const { return EffectiveLevel() * 10.0f; }
  int TechValue() const;

  int32_t mLevel = 1;
  float mStepProgress = 1.0f;
  float mCondition = 1.0f;
  int32_t mAllottedStaff = 0;  // not saved
  int32_t mUpgradeSequence = -1;
};

// The time one unit of an item takes to make.
float ProductionTime(const TechItem& item);
