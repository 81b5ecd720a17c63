#pragma once
// One thing a battle unit can do with an item it carries: fire a weapon
// (DeedWeapon) or use an action item such as a grenade, a shield, a trance
// or a recovery kit (DeedAction). The unit's deed set owns them.

#include <cstdint>
#include <string>

#include "battle/WeaponState.h"
#include "core/math/Vec3.h"

class RActor;
class TechItem;
struct RuleQuery;

class Deed {
 public:
  Deed(RActor* owner, int item, int kind) : mKind(kind), mOwner(owner), mItem(item) {}
  virtual ~Deed() = default;
  Deed(const Deed&) = delete;
  Deed& operator=(const Deed&) = delete;

  virtual void Activate() = 0;
  virtual int ItemIndex() const { return mItem; }
  virtual bool IsUsable() { return true; }
  virtual bool IsReady() const { return true; }
  // cache: the line of fire to the brain's target, -1 until tested.
  virtual bool WantsToUse(float distance, int& cache) {
    (void)distance;
    (void)cache;
    return true;
  }
  virtual bool CanTarget(const RActor* unit) const {
    (void)unit;
    return true;
  }
  virtual void Tick(float dt) { (void)dt; }
  virtual void BindRules(const RuleQuery& query) { (void)query; }
  virtual bool IsAttack() const { return false; }
  virtual WeaponState* GetWeaponState() { return nullptr; }
  virtual bool IsWeapon() const { return false; }
  virtual float PreferredRange() const { return 0.0f; }
  virtual float MaxRange() const { return 0.0f; }
  virtual bool CanHit(const Vec3& from, const Vec3& to, uint32_t kindBits, float distance, int& cache) {
    (void)from, (void)to, (void)kindBits, (void)distance, (void)cache;
    return true;
  }
  virtual std::string ChargesText() const { return std::string(); }
  virtual float ChargeFraction() const { return 1.0f; }
  virtual float Value(int index) const = 0;

  const TechItem* Item() const;
  bool ItemHas(int flag) const;
  // A stat named in the item's requirement list is set on the unit.
  bool RequirementBlocks(const RActor* unit) const;

  float mWeight = 0.0f;
  int32_t mKind = -1;
  RActor* mOwner = nullptr;
  int32_t mItem = -1;
};

class DeedAction : public Deed {
 public:
  DeedAction(RActor* owner, int item, int kind);
  void Activate() override;
  bool IsUsable() override;
  bool IsReady() const override { return mCooldown <= 0.0f; }
  void Tick(float dt) override;
  std::string ChargesText() const override;
  float ChargeFraction() const override;
  float Value(int) const override { return 0.0f; }
  bool Unlimited() const { return mUsesLeft == kUnlimited; }

  static constexpr int32_t kUnlimited = 1000;
  int32_t mUsesLeft = kUnlimited;
  int32_t mUses = 0;
  float mCooldown = 0.0f;
  float mCooldownLength = 0.5f;
};

class DeedWeapon : public Deed {
 public:
  DeedWeapon(RActor* owner, int item, int kind);
  void Activate() override;
  bool IsUsable() override { return mState.mUnlimited || mState.mShotsLeft > 0; }
  bool IsReady() const override { return mState.IsIdle(); }
  bool WantsToUse(float distance, int& cache) override;
  bool CanTarget(const RActor* unit) const override;
  void Tick(float dt) override { mState.Update(dt); }
  void BindRules(const RuleQuery& query) override { mState.BindRanges(query); }
  bool IsAttack() const override { return true; }
  WeaponState* GetWeaponState() override { return &mState; }
  bool IsWeapon() const override { return true; }
  float PreferredRange() const override { return mState.PreferredRange(); }
  float MaxRange() const override { return mState.MaxRange(); }
  bool CanHit(const Vec3& from, const Vec3& to, uint32_t kindBits, float distance, int& cache) override;
  std::string ChargesText() const override;
  float ChargeFraction() const override;
  float Value(int index) const override;

  WeaponState mState;
};

// The deed an item gives: none for a PASSIVE item (applied to the unit's
// stats at once), an action for an item without a weapon effect or with
// SHIELD or TRANCE, a weapon otherwise.
Deed* MakeDeed(RActor* unit, int item, int kind);
