// The weapon deed's fire state: set-up from the item and its effect row,
// ranges and visibility, the hit scan, and what its shots ask of it.

#include "battle/WeaponState.h"

#include <algorithm>
#include <cmath>

#include "platform/os/CRand.h"

#include "battle/ActorStats.h"
#include "battle/ArenaLocationLinks.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncTable.h"
#include "effects/weapons/FXMgr.h"
#include "effects/weapons/VecOps.h"
#include "research/TechItem.h"

namespace {
// The centre a shot aims at and a hit scan tests: this far above the unit.
constexpr float kCentreLift = 1.0f;
// The most shots one cycle of a weapon fires.
constexpr float kMaxBurst = 1000.0f;

Vec3 Raised(const RActor& unit) {
  const Vec3 p = unit.Position();
  return Vec3(p.x, p.y, p.z + kCentreLift);
}
}  // namespace

WeaponState::WeaponState(RActor* owner) : mOwner(owner) {
  Reset();
  mShotsLeft = 0;
}

WeaponState::~WeaponState() {
  // Shots in flight must not ask a weapon that is gone.
  if (FXMgr* fx = FXMgr::Get()) fx->ForgetOwner(this);
}

const TechItem* WeaponState::Item() const { return mItem >= 0 ? TechAt(mItem) : nullptr; }

// Doubles as the row number in the effect table, so callers test for a negative value before
// looking a row up.
int WeaponState::Style() const {
  const TechItem* item = Item();
  return item ? item->mFX : -1;
}

void WeaponState::SetItem(int item) {
  // Setting the same item again must not go through Reset, which would refill the ammunition and
  // restart the cooldown.
  if (item == mItem) return;
  mItem = item;
  Reset();
}

RuleQuery WeaponState::OwnerQuery() const {
  RuleQuery query;
  // The query is marked valid only for player units; an enemy owner or no owner leaves it at 0.
  query.mValid = mOwner && !mOwner->mEnemy ? 1 : 0;
  query.SetBattleUnit(mOwner);
  query.mItem = mItem;
  return query;
}

void WeaponState::Reset() {
  mCooldown = 0.0f;
  mBurstClock = 0.0f;
  mSpare = 0.0f;
  mBurstFinished = true;
  mShotsInBurst = 0;
  const TechItem* item = Item();
  const FXMgr* fx = FXMgr::Get();
  const int style = Style();
  if (item && fx && style >= 0 && fx->HasRow(style)) {
    const FXWeaponParams& p = *fx->Params(style);
    mPause = p.mPause;
    // The table's values are finite; counts are held to a sane burst.
    mMulti = static_cast<int32_t>(std::clamp(p.mMulti, 0.0f, kMaxBurst));
    mBurst = static_cast<int32_t>(std::clamp(p.mBurst, 0.0f, kMaxBurst));
    mBurstSep = p.mBurstSep;
    mPreShoot = p.mPreShoot;
    mBursting = mBurst > 1;
    mInstant = p.mInsta > 0.0f;
    // A first shot after 0.1 to 0.2 s.
    mCooldown = static_cast<float>(os::CRand()) * (0.1f / static_cast<float>(os::CRAND_MAX)) + 0.1f;
    mRL = p.mRL;
    mRM = p.mRM;
    mRS = p.mRS;
    mHitMod = p.mHitMod;
    mScatter = p.mScatter;
    mAoE = p.mAoE;
    mCriticals = p.mCriticals;
  }
  if (item) {
    const int charges = item->GetMedicalCharges(mOwner && mOwner->mEnemy);
    // An item with no charges counts as unlimited, not as empty.
    mUnlimited = item->HasFlag(TF_FALLBACK) || charges == 0;
    static RuleHandle sAmmo("AmmoRule");
    const float shots = sAmmo.Apply(static_cast<float>(charges), OwnerQuery());
    // The rule's result is checked and clamped before the cast, because converting a non-finite or
    // out-of-range float to an integer is undefined. Both the total and the remainder are set, so
    // each Reset with an item refills the weapon.
    mShots = mShotsLeft = std::isfinite(shots) ? static_cast<int32_t>(std::clamp(shots, 0.0f, 1e6f)) : 0;
  }
  mSounds[0] = mSounds[1] = -1;
  mBurstPending = false;
  mTrigger = false;
}

// Ranges are computed from the effect row on each call, not from the current members, so repeated
// calls don't compound the scale. If the rule turns 1 into 1.2, a row of 10, 5 and 2 gives long
// 12, medium 6 and short 2, as the short range is left unscaled.
void WeaponState::BindRanges(const RuleQuery& query) {
  const FXMgr* fx = FXMgr::Get();
  const int style = Style();
  if (!fx || style < 0 || !fx->HasRow(style)) return;
  RuleQuery q = query;
  q.mItem = mItem;
  // A negative mAdd marks a rule not evaluated yet. Once a result with a non-negative mAdd is
  // stored, later calls reuse it whatever query they bring.
  if (mRangeRule.mAdd < 0.0f) {
    static RuleHandle sRange("WepRange");
    mRangeRule = sRange.Evaluate(q);
  }
  const float x = mRangeRule.ApplyTo(1.0f);
  const FXWeaponParams& p = *fx->Params(style);
  mRL = p.mRL * x;
  mRM = p.mRM * x;
  mRS = p.mRS;
}

void WeaponState::SetShot(const Vec3& start, const Vec3& end) {
  mShotStart = start;
  mShotEnd = end;
}

void WeaponState::PullTrigger() {
  // A pull during the cooldown is dropped, not remembered, so the caller has to pull again once
  // the weapon is idle.
  if (mCooldown <= 0.0f) mTrigger = true;
}

bool WeaponState::IsAoe() const {
  const TechItem* item = Item();
  return item && item->HasFlag(TF_AOE);
}

bool WeaponState::IsIndirect() const {
  const TechItem* item = Item();
  return item && item->HasFlag(TF_INDIRECT);
}

// Visibility runs from 0.5 to 1, so this factor runs from 0.875 to 1. No target is passed, so
// clouds in between and cloaking don't shorten the ranges.
float WeaponState::VisibilityFactor() const { return 0.75f + 0.25f * Visibility(mOwner, nullptr); }
float WeaponState::MaxRange() const { return mRL * VisibilityFactor(); }
float WeaponState::MinRange() const { return mRS * VisibilityFactor(); }

// Starts at the medium range and lets a player squad's stance shift it; enemies keep the medium
// range. With short 2, medium 6 and long 10, stance 4 gives 4 and stance 2 gives 9, before the
// visibility factor.
float WeaponState::PreferredRange() const {
  float a = mRM;
  if (mOwner && !mOwner->mEnemy) {
    const int stance = RBattlefield::SquadSetting(1, mOwner->GetSquad());
    if (stance == 4) a += (mRS - a) * 0.5f;
    else if (stance == 2) a += (mRL - a) * 0.75f;
  }
  return a * VisibilityFactor();
}

float WeaponState::RangeFalloff(float distance) const {
  const float f = VisibilityFactor();
  const float far = mRL * f, near = mRM * f;
  float d;
  // The case far <= near must be settled before the division, which would otherwise divide by zero
  // or turn the blend around. With near 6, far 10 and mHitMod 0.5, a distance of 8 gives d = 0.5
  // and a result of 0.75.
  if (distance > far) d = 1.0f;
  else if (distance <= near || far <= near) d = 0.0f;
  else d = (distance - near) / (far - near);
  return mHitMod * d + (1.0f - d);
}

RActor* WeaponState::HitScan(const Vec3& from, const Vec3& to) const {
  if (!mOwner) return nullptr;
  RActor* best = nullptr;
  float bestDistance = 0.0f;
  SideIter it;
  it.Begin(SIF_LIVING | SIF_ACTIVE | SIF_NOT_FIRST_FOLLOWER, 0);
  while (RActor* unit = it.Next()) {
    if (unit->mEnemy == mOwner->mEnemy) continue;
    const Vec3 c = Raised(*unit);
    // Each unit is treated as a ball of radius 1 around its raised centre, so a shot passing close
    // by still counts as crossing it.
    if (vecops::SegmentPointDistance(from, to, c) > 1.0f) continue;
    const float d = vecops::Distance(c, from);
    // On equal distances the unit met first stays.
    if (!best || d < bestDistance) {
      best = unit;
      bestDistance = d;
    }
  }
  return best;
}

namespace {
// The effects side knows units by their index in the battlefield's full list. Such an index means
// the same unit only while that list keeps its order; UnitAt turns it back.
int ListIndexOf(const RActor* unit) {
  const RBattlefield* field = RBattlefield::Get();
  if (!field || !unit) return -1;
  const std::vector<RActor*>& all = field->List(0);
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == unit) return static_cast<int>(i);
  return -1;
}

RActor* UnitAt(int index) {
  const RBattlefield* field = RBattlefield::Get();
  // An index past the current list yields null, and Strike then does nothing.
  if (!field || index < 0 || static_cast<size_t>(index) >= field->List(0).size()) return nullptr;
  return field->List(0)[static_cast<size_t>(index)];
}
}  // namespace

int WeaponState::FirstCrossed(const Vec3& from, const Vec3& to) { return ListIndexOf(HitScan(from, to)); }

void WeaponState::Strike(int unit, float factor) {
  if (RActor* target = UnitAt(unit)) target->Attack(this, factor);
}

float WeaponState::AreaRadius(float base) {
  static RuleHandle sArea("AoERange");
  // This query names only the unit; unlike OwnerQuery it sets neither the item nor mValid. The two
  // rules for missiles and clouds below do the same.
  RuleQuery query;
  query.SetBattleUnit(mOwner);
  return sArea.Apply(base, query);
}

void WeaponState::HostilesWithin(const Vec3& point, float radius, int excluded, std::vector<FXAreaCandidate>& out) {
  const RBattlefield* field = RBattlefield::Get();
  if (!field || !mOwner) return;
  const int hostile = mOwner->GetTargetSide();
  const std::vector<RActor*>& all = field->List(0);
  for (size_t i = 0; i < all.size(); ++i) {
    const RActor* unit = all[i];
    // The index i is the same numbering FirstCrossed returns, so a unit already struck can be left
    // out by passing its index as excluded.
    if (static_cast<int>(i) == excluded || unit->GetSide() != hostile) continue;
    if (!SideIter::Passes(*unit, SIF_LIVING | SIF_ACTIVE)) continue;
    const float d = vecops::Distance(unit->Position(), point);
    // Hits are appended and the list is not cleared first. Distance is measured to the unit's
    // position, not to its raised centre, and a unit exactly at the radius is outside.
    if (d < radius) out.push_back(FXAreaCandidate{d, static_cast<int>(i)});
  }
}

float WeaponState::MissileSpeed(float base) {
  static RuleHandle sSpeed("Missile Speed");
  RuleQuery query;
  query.SetBattleUnit(mOwner);
  return sSpeed.Apply(base, query);
}

float WeaponState::CloudDuration(float base) {
  static RuleHandle sCloud("CloudDuration");
  RuleQuery query;
  query.SetBattleUnit(mOwner);
  return sCloud.Apply(base, query);
}

bool TestSwitchArmed = false;
bool TestSwitchValue = false;

float EncounterLight() {
  const RArena* arena = RArena::Get();
  const EncImp* e = arena ? EncTable::Get().At(arena->mEncounterIndex) : nullptr;
  const auto percent = GetArenaLocationLinks().siteVisibilityPercent;
  if (!e || !percent) return 1.0f;
  const int p = percent(e->mSite);
  // A negative percentage means no value and counts as full light.
  return p < 0 ? 1.0f : static_cast<float>(p) / 100.0f;
}

// Adds an equipment bonus to the light, applies the penalties and the unit's rule, then clamps.
// Binoculars with light 0.8 through clouds give 0.4 + 0.4 = 0.8; a cloaked target halves that to
// 0.4, which the clamp lifts to 0.5 if the rule changes nothing.
float Visibility(RActor* unit, const RActor* target) {
  if (!unit) return 1.0f;
  float base = 0.0f;
  // Only the best of the three items counts; they don't add up.
  if (unit->StatSet(AS_GOGGLES)) base = 0.5f;
  else if (unit->StatSet(AS_BINOCULARS)) base = 0.4f;
  else if (unit->StatSet(AS_RADIO)) base = 0.3f;
  float light = EncounterLight();
  // Goggles also see through clouds, so their wearer skips the line test.
  if (target && !unit->StatSet(AS_GOGGLES))
    if (RBattlefield* field = RBattlefield::Get())
      if (field->LineThroughClouds(unit->Position(), target->Position())) light *= 0.5f;
  if (unit->mEnemy ? TestSwitchArmed : TestSwitchValue) light *= 0.75f;
  float h = base + light;
  if (target && target->StatSet(AS_CLOAKED)) h *= 0.5f;
  // The rule result is cached on the unit while its mAdd is not negative. Whoever changes
  // something the rule depends on must set mAdd negative again to have it evaluated anew.
  if (unit->mVisibilityRule.mAdd < 0.0f) {
    static RuleHandle sVisibility("Visibility");
    RuleQuery query;
    query.mValid = unit->mEnemy ? 0 : 1;
    query.SetBattleUnit(unit);
    query.mJobFilter = 9;
    unit->mVisibilityRule = sVisibility.Evaluate(query);
  }
  float v = unit->mVisibilityRule.ApplyTo(h);
  if (v < 0.5f) v = 0.5f;
  if (v > 1.0f) v = 1.0f;
  return v;
}
