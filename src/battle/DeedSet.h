#pragma once
// A battle unit's deeds: the weapons and usable items it carries. The set
// holds the deed list, the current and preferred deeds and the planner's
// stores; it starts empty and nothing fills it yet.

#include <cstdint>
#include <vector>

class Deed;
class RActor;

class DeedSet {
 public:
  explicit DeedSet(RActor* owner) : mOwner(owner) {}
  DeedSet(const DeedSet&) = delete;
  DeedSet& operator=(const DeedSet&) = delete;

  RActor* mOwner = nullptr;
  std::vector<Deed*> mDeeds;
  Deed* mCurrent = nullptr;
  float mClock = 0.0f;
  Deed* mPreferred = nullptr;
  std::vector<Deed*> mShortlist;
  bool mHasAttack = false;
  Deed* mPistolFallback = nullptr;
  Deed* mRecovery = nullptr;
};
