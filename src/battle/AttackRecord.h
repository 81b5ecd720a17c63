#pragma once
// One attack of a weapon on a unit, resolved in full when the record is
// made: the evasion roll, the damage from the weapon's rate and the hit
// chance, criticals, damage types, cover, the status effect, shields and
// armour, and finally the target's health. The hit chance never makes a
// shot miss; it scales the damage. Only the evasion roll misses.

#include <cstdint>

#include "core/math/Vec3.h"
#include "strategy/rules/Rule.h"

class RActor;
class TechItem;
class WeaponState;

class AttackRecord {
 public:
  AttackRecord(RActor* target, WeaponState* shot, float factor);

  void Resolve();
  void Setup();
  float HitChance();
  float EvadeChance();
  float BaseDamage();
  void ApplyCritical();
  void ApplyTypeFactors();
  void ApplyCover();
  void ApplyEffect();
  void ApplyShields();
  void ApplyArmour();
  void ApplyDefence();
  void Apply();

  bool Hit() const { return mResultCode == 'H'; }

  RActor* mTarget = nullptr;
  WeaponState* mShot = nullptr;
  float mFactor = 1.0f;
  RuleQuery mAttackerQuery;
  RuleQuery mTargetQuery;
  char mResultCode = '-';
  uint32_t mSpare = 0;
  float mDamage = 0.0f;
  bool mCritical = false;
  Vec3 mTargetPos{0.0f, 0.0f, 0.0f};
  const TechItem* mItem = nullptr;
  uint64_t mItemFlags = 0;
  int32_t mStyle = -1;
  bool mHoming = false;
  bool mAreaEffect = false;
  RActor* mAttacker = nullptr;
  float mSkill = 0.0f;
  int32_t mArmourItemUsed = -1;
  float mTotalBefore = 0.0f;
  // The accuracy share of the weapon's Scatter: the shot's Scatter value.
  float mScatter = 1.0f;

 private:
  bool Has(int flag) const { return (mItemFlags >> flag) & 1u; }
};

// The accuracy factor of the weapon at the target's distance, lowered
// against stealth armour beyond 8 units.
float WeaponRangeFactor(const WeaponState& shot, const RActor& target);
// The weapon item's damage per fire cycle.
float WeaponDamageRate(const WeaponState& shot);
// 1 for the first 45 s of a battle, then 1 + 2 ((t - 45) / 45)^2; every
// hit on either side and the armour wear it causes grow by it.
float LateBattleEscalation();
// The share of damage armour lets through for a penetration p.
float ArmourPassThrough(float penetration);
