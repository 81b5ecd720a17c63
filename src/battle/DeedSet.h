#pragma once
// The things a battle unit can do with the items it carries: its weapons and
// usable items, made and chosen by the brain.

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
