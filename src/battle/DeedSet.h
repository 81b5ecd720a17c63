#pragma once
// A battle unit's deeds: the weapons and usable items it carries. The set
// makes the deeds from item indices, ticks them, answers the range questions
// of movement and targeting, and, when the brain re-plans, chooses one deed
// and uses it.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/math/Vec3.h"

class Deed;
class RActor;
class TechItem;
struct RuleQuery;

class DeedSet {
 public:
  explicit DeedSet(RActor* owner) : mOwner(owner) {}
  ~DeedSet();
  DeedSet(const DeedSet&) = delete;
  DeedSet& operator=(const DeedSet&) = delete;

  // Nothing for a negative item; kind -1, or 2 for a spare copy.
  void AddWeapon(int item, int kind);
  void Tick(float dt);
  // The firing step: a plan when the brain may fire.
  void Fire(bool mayFire);
  void Plan();
  void RefreshWeights();
  void BindRules(const RuleQuery& query);
  // Over the usable weapons: the largest preferred range (the smallest for
  // an "Aggression" squad), the largest maximum range, the smallest minimum.
  float PreferredRange() const;
  float MaxRange() const;
  float MinRange() const;
  // The range the unit closes to before it stops sprinting.
  float ClosingRange() const { return PreferredRange(); }
  // A usable attack deed can hit a target at `to` (of those kind bits) from `from`.
  bool CanHitFrom(const Vec3& from, const Vec3& to, uint32_t kindBits) const;
  Deed* BestWeapon() const;
  Deed* ShownWeapon() const;
  float MaxValue(int index) const;
  std::string CurrentName() const;
  // The first of two weapons by the owner's stance and spread traits.
  static Deed* ChooseBetween(const RActor* owner, const std::vector<Deed*>& list);

  RActor* mOwner = nullptr;
  std::vector<Deed*> mDeeds;
  Deed* mCurrent = nullptr;
  float mClock = 0.0f;
  Deed* mPreferred = nullptr;
  std::vector<Deed*> mShortlist;
  std::deque<Deed*> mPriority;
  std::vector<Deed*> mWeighted;
  bool mHasAttack = false;
  Deed* mPistolFallback = nullptr;
  Deed* mRecovery = nullptr;
};

// The colour the unit's held item shows when a plan picks it (the cast
// flash round the unit): the item's colour, else 0xFF88FF44 for BIO, else
// white for BUFF, PSI, STORM and TEMPORAL items; 0 leaves the unit as it is.
uint32_t HeldItemTint(const TechItem* item);
