// Action deeds and weapon deeds: their use, readiness and reach.

#include "battle/Deeds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/ActorBrain.h"
#include "battle/ActorStats.h"
#include "battle/DeedSet.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "research/TechItem.h"
#include "strategy/insights/Insight.h"
#include "battle/TargetChoice.h"

const TechItem* Deed::Item() const { return TechAt(mItem); }

bool Deed::ItemHas(int flag) const {
  const TechItem* item = Item();
  return item && item->HasFlag(flag);
}

bool Deed::RequirementBlocks(const RActor* unit) const {
  // The item's effect stats are its requirement list: an effect still
  // running on the unit keeps the item from being used again.
  const TechItem* item = Item();
  if (!item || !unit) return false;
  for (const auto& [stat, value] : item->mEffectModifiers) {
    (void)value;
    // The value counts with either sign and whichever item set it; the margin of 0.01 ignores
    // float remainders. If stat 4 stands at -60, Haste is blocked, because it lists stats 7 and 4.
    if (std::fabs(unit->Stat(stat)) > 0.01f) return true;
  }
  return false;
}

// ---- action deeds

DeedAction::DeedAction(RActor* owner, int item, int kind) : Deed(owner, item, kind) {
  const TechItem* tech = Item();
  mUses = tech ? tech->GetMedicalCharges(owner && owner->mEnemy) : 0;
  // Zero charges mean unlimited use. mUses stays 0 in that case, and ChargeFraction then reports a
  // full 1.
  mUsesLeft = mUses == 0 ? kUnlimited : mUses;
}

void DeedAction::Activate() {
  mCooldown = mCooldownLength;
  // The unlimited mark is the number 1000 itself, so counting it down would leave a deed with 999
  // ordinary uses.
  if (!Unlimited()) mUsesLeft -= 1;
  if (mOwner && mOwner->mStats && mItem >= 0) mOwner->mStats->AddEffect(mOwner, mItem, 1.0f, 1.0f);
}

namespace {
// A group leader, attacked, whose follower in the slot exists and follows.
bool LeaderMayCall(const RActor* owner, int slot) {
  if (!owner || owner->mGroupRole != 0 || !owner->mBrain || !owner->mBrain->mWasAttacked) return false;
  const RActor* follower = owner->mGroup[slot];
  return follower && follower->mGroupRole == slot;
}
}  // namespace

bool DeedAction::IsUsable() {
  // This test must come first: DeedSet::Tick skips unusable deeds, so a false here would stop the
  // countdown for good. It also makes Plan wait out the cooldown, even after the last charge is
  // spent.
  if (mCooldown > 0.0f) return true;
  const TechItem* item = Item();
  if (item && item->HasFlag(TF_RECOVERY) && mOwner && mOwner->mHealthMax > 0.0f &&
      mOwner->mHealth / mOwner->mHealthMax > 0.75f)
    return false;  // a kit is kept until the wearer is down to three quarters
  if (mUsesLeft <= 0) return false;
  if (item && item->mName == "Phase" && !LeaderMayCall(mOwner, 1)) return false;
  if (item && item->mName == "Timeshift" && !LeaderMayCall(mOwner, 2)) return false;
  return !RequirementBlocks(mOwner);
}

void DeedAction::Tick(float dt) {
  if (mCooldown > 0.0f) mCooldown -= dt;
}

std::string DeedAction::ChargesText() const { return Unlimited() ? std::string() : std::to_string(mUsesLeft); }

float DeedAction::ChargeFraction() const {
  if (Unlimited() || mUses <= 0) return 1.0f;
  return static_cast<float>(mUsesLeft) / static_cast<float>(mUses);
}

// ---- weapon deeds

DeedWeapon::DeedWeapon(RActor* owner, int item, int kind) : Deed(owner, item, kind), mState(owner) {
  mState.SetItem(item);
  const TechItem* tech = Item();
  if (tech && owner) {
    // The owner remembers the item index under these exact names; a later deed of the same name
    // overwrites it.
    if (tech->mName == "Rifle") owner->mRifleItem = item;
    if (tech->mName == "Grenade Launcher") owner->mLauncherItem = item;
  }
}

void DeedWeapon::Activate() {
  // The brain carries out the shot at the target that Plan stored there. No shot is deducted in
  // this method.
  if (mOwner && mOwner->mBrain) mOwner->mBrain->AimShot(this, mOwner->mBrain->mTarget);
}

bool DeedWeapon::CanTarget(const RActor* unit) const {
  // A target that already has one of the item's listed stats set is passed over, so the effect is
  // not laid on it again. A null target passes here and is refused by WantsToUse.
  if (unit && RequirementBlocks(unit)) return false;
  const TechItem* item = Item();
  if (item && (item->mName == "Smoke Grenade" || item->mName == "Stun Grenade")) {
    const RBattlefield* field = RBattlefield::Get();
    // With five zones counted the grenade may still be used; the sixth stops it.
    if (field && mOwner && field->CountCloudZones(mOwner->mEnemy ? 1 : 0, this) > 5) return false;
  }
  return true;
}

bool DeedWeapon::CanHit(const Vec3& from, const Vec3& to, uint32_t kindBits, float distance, int& cache) {
  if (!IsUsable() || !IsWeapon()) return false;
  // The minimum range is included and the maximum is not: with limits of 2 and 20, a distance of 2
  // can hit and 20 cannot.
  if (distance < mState.MinRange() || distance >= mState.MaxRange()) return false;
  const bool ownerFlies = mOwner && mOwner->IsFlyingKind();
  const bool targetFlies = (kindBits & (AMK_FLY | AMK_HOVER)) != 0;
  // Only direct fire between an owner and a target that both stay on the ground needs a clear
  // line. A flyer at either end, or an indirect item, skips the test.
  if (ownerFlies || targetFlies != ownerFlies || ItemHas(TF_INDIRECT)) return true;
  // The first deed that needs the line tests it, and later deeds given the same cache reuse the
  // answer. The cache must not outlive a change of either point.
  if (cache < 0) cache = LineOfFireClear(from, to) ? 1 : 0;
  return cache == 1;
}

bool DeedWeapon::WantsToUse(float, int& cache) {
  const RActor* target = mOwner && mOwner->mBrain ? mOwner->mBrain->mTarget : nullptr;
  if (!target) return false;
  const Vec3 from = mOwner->Position(), to = target->Position();
  // The distance handed in is ignored; the range check uses this one, taken between the current
  // positions with height included.
  const float d = std::sqrt((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y) +
                            (to.z - from.z) * (to.z - from.z));
  return CanHit(from, to, target->mKindFlags, d, cache);
}

std::string DeedWeapon::ChargesText() const {
  return mState.mUnlimited ? std::string() : std::to_string(mState.mShotsLeft);
}

float DeedWeapon::ChargeFraction() const {
  if (mState.mUnlimited || mState.mShots <= 0) return 1.0f;
  return std::clamp(static_cast<float>(mState.mShotsLeft) / static_cast<float>(mState.mShots), 0.0f, 1.0f);
}

float DeedWeapon::Value(int index) const {
  // The item's damage, where insight row 9 + index exists to weigh it.
  const TechItem* item = Item();
  return item && InsightAt(9 + index) ? item->GetDamage() : 0.0f;
}

Deed* MakeDeed(RActor* unit, int item, int kind) {
  const TechItem* tech = TechAt(item);
  if (!tech) return nullptr;
  // This must precede the tests below, which would make a deed of a passive item. The null return
  // tells AddWeapon that there is nothing to store; in the other cases the caller owns the new
  // deed.
  if (tech->HasFlag(TF_PASSIVE)) {
    if (unit && unit->mStats) unit->mStats->AddEffect(nullptr, item, 1.0f, 1.0f);
    return nullptr;
  }
  if (tech->mFX < 1 || tech->HasFlag(TF_SHIELD) || tech->HasFlag(TF_TRANCE)) return new DeedAction(unit, item, kind);
  return new DeedWeapon(unit, item, kind);
}

