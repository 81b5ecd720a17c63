#pragma once
// The fire state of one weapon deed: the values of its effect row, its
// ranges after rules and visibility, its ammunition, its cooldown and burst
// counters, the aim of the current shot and the trigger. The brain aims and
// pulls the trigger; the deed's tick then fires the shots that fit the
// weapon's effect type through the effect manager. The shots it fires ask
// it (as their owner) whom they strike.

#include <cstdint>

#include "core/math/Vec3.h"
#include "effects/weapons/FXShotOwner.h"
#include "strategy/rules/Rule.h"

class RActor;
class TechItem;

class WeaponState : public FXShotOwner {
 public:
  explicit WeaponState(RActor* owner);
  ~WeaponState() override;
  WeaponState(const WeaponState&) = delete;
  WeaponState& operator=(const WeaponState&) = delete;

  void SetItem(int item);
  void Reset();
  // The "WepRange" rule scales the long and medium ranges.
  void BindRanges(const RuleQuery& query);
  void SetShot(const Vec3& start, const Vec3& end);
  void PullTrigger();
  bool IsIdle() const { return mCooldown <= 0.0f; }
  bool IsAoe() const;
  bool IsIndirect() const;
  const TechItem* Item() const;
  // The FX type of the item, -1 without one.
  int Style() const;
  // The living hostile unit whose raised centre lies within 1 of the
  // segment, nearest to from; null for none.
  RActor* HitScan(const Vec3& from, const Vec3& to) const;
  void Update(float dt);

  // Ranges scaled by 0.75 + 0.25 x the owner's visibility.
  float VisibilityFactor() const;
  float MaxRange() const;
  float MinRange() const;
  float PreferredRange() const;
  // 1 inside the medium range, HitMod beyond the long range, blended between.
  float RangeFalloff(float distance) const;

  // ---- FXShotOwner
  bool IsAreaWeapon() const override { return IsAoe(); }
  bool IsInstantHit() const override { return mInstant; }
  float AreaBase() const override { return mAoE; }
  int FirstCrossed(const Vec3& from, const Vec3& to) override;
  void Strike(int unit, float factor) override;
  float AreaRadius(float base) override;
  void HostilesWithin(const Vec3& point, float radius, int excluded, std::vector<FXAreaCandidate>& out) override;
  float MissileSpeed(float base) override;
  float CloudDuration(float base) override;

  RActor* mOwner = nullptr;
  int32_t mItem = -1;
  Vec3 mShotStart{0.0f, 0.0f, 0.0f};
  Vec3 mShotEnd{0.0f, 0.0f, 0.0f};
  float mCooldown = 0.0f;
  float mBurstClock = 0.0f;
  float mSpare = 0.0f;
  bool mBurstFinished = true;
  bool mBurstPending = false;
  int32_t mShotsInBurst = 0;
  int32_t mSounds[2] = {-1, -1};  // a looping cue and its buffer
  float mPause = 0.0f;
  int32_t mMulti = 0;
  int32_t mBurst = 0;
  float mBurstSep = 0.0f;
  float mPreShoot = 0.0f;
  bool mBursting = false;
  bool mInstant = false;
  float mRL = 0.0f, mRM = 0.0f, mRS = 0.0f, mHitMod = 0.0f, mScatter = 0.0f, mAoE = 0.0f;
  float mCriticals = 0.0f;
  bool mUnlimited = false;
  int32_t mShots = 0;
  int32_t mShotsLeft = 0;
  bool mTrigger = false;
  RuleResult mRateRule{-1.0f, 0.0f, 1.0f};
  RuleResult mRangeRule{-1.0f, 0.0f, 1.0f};
  // Set by the attack resolution when the target did not evade.
  bool mHitFlag = false;

 private:
  void InstantHit(const Vec3& from, Vec3& to);
  void FireEffects(int style, Vec3 from, const Vec3& to);
  void EndShot(int style, const Vec3& from);
  // A looping cue: its number and its buffer are kept so that the burst's
  // end can stop it.
  void StartLoop(int cue, const Vec3& at);
  RuleQuery OwnerQuery() const;
};

// The light of the place the arena's encounter is fought at: its site's
// visibility percentage over 100 (each of the site's weather conditions
// takes a tenth off), 1 without an encounter.
float EncounterLight();
// The balance tests' visibility switches, both off in play: while armed,
// enemy units see with the light term x 0.75; player units do so while the
// value is set.
extern bool TestSwitchArmed;
extern bool TestSwitchValue;
// How well the unit sees (the target, when given): 0.5 .. 1.0.
float Visibility(RActor* unit, const RActor* target);
