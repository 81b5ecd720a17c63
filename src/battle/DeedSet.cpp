// The deed set: making deeds, their ranges, weights and the planner that
// picks one deed when the brain re-plans.

#include "battle/DeedSet.h"

#include <algorithm>
#include "platform/os/CRand.h"

#include "battle/ActorBrain.h"
#include "battle/ActorVisual.h"
#include "battle/Deeds.h"
#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "battle/TargetChoice.h"
#include "effects/weapons/VecOps.h"
#include "research/TechItem.h"

DeedSet::~DeedSet() {
  for (Deed* d : mDeeds) delete d;
}

// MakeDeed gives null for an index that names no item and for a passive item, which it has by then
// applied to the owner's stats, so neither leaves an entry. The order of calls matters:
// ChooseBetween compares the first two candidates in mDeeds order.
void DeedSet::AddWeapon(int item, int kind) {
  if (item < 0) return;
  if (Deed* d = MakeDeed(mOwner, item, kind)) mDeeds.push_back(d);
}

void DeedSet::Tick(float dt) {
  mClock += dt;
  // A deed that is not usable gets no time. DeedAction therefore reports itself usable during its
  // cooldown, so that the cooldown can run out here.
  for (Deed* d : mDeeds)
    if (d->IsUsable()) d->Tick(dt);
}

void DeedSet::Fire(bool mayFire) {
  if (mayFire) Plan();
}

void DeedSet::BindRules(const RuleQuery& query) {
  for (Deed* d : mDeeds) d->BindRules(query);
}

namespace {
int StanceCode(const RActor* owner) {
  if (!owner || owner->mEnemy) return 3;
  return RBattlefield::SquadSetting(1, owner->GetSquad());
}

bool ItemIs(const Deed* d, int type) {
  const TechItem* item = d->Item();
  return item && item->mType == type;
}
}  // namespace

float DeedSet::PreferredRange() const {
  const bool aggression = StanceCode(mOwner) == 4;
  // Preferred ranges of 10 and 25 give 10 for an aggressive squad and 25 otherwise. With no usable
  // weapon the start value itself is returned, 1024 or 0.
  float best = aggression ? 1024.0f : 0.0f;
  for (Deed* d : mDeeds) {
    if (!d->IsUsable() || !d->IsWeapon()) continue;
    const float r = d->PreferredRange();
    best = aggression ? std::min(best, r) : std::max(best, r);
  }
  return best;
}

float DeedSet::MaxRange() const {
  float best = 0.0f;
  for (Deed* d : mDeeds)
    if (d->IsUsable() && d->IsWeapon()) best = std::max(best, d->MaxRange());
  return best;
}

float DeedSet::MinRange() const {
  // Minus one means that no weapon has been seen yet, because 0 is a real minimum range; it turns
  // into 0 on return.
  float best = -1.0f;
  for (Deed* d : mDeeds)
    if (d->IsUsable() && d->IsWeapon()) {
      const float r = d->GetWeaponState()->MinRange();
      best = best < 0.0f ? r : std::min(best, r);
    }
  return best < 0.0f ? 0.0f : best;
}

bool DeedSet::CanHitFrom(const Vec3& from, const Vec3& to, uint32_t kindBits) const {
  const float distance = vecops::Distance(from, to);
  // One line-of-fire result serves the whole loop, since each deed is asked about the same two
  // points. It must start at -1 on every call because the points may differ.
  int cache = -1;
  for (Deed* d : mDeeds)
    if (d->IsUsable() && d->IsAttack() && d->CanHit(from, to, kindBits, distance, cache)) return true;
  return false;
}

Deed* DeedSet::BestWeapon() const {
  Deed* best = nullptr;
  for (Deed* d : mDeeds)
    if (d->IsWeapon() && (!best || d->ItemIndex() > best->ItemIndex())) best = d;
  return best;
}

Deed* DeedSet::ShownWeapon() const { return !mCurrent && mClock < 2.0f ? nullptr : mPreferred; }

float DeedSet::MaxValue(int index) const {
  float best = 0.0f;
  for (Deed* d : mDeeds) best = std::max(best, d->Value(index));
  return best;
}

std::string DeedSet::CurrentName() const {
  const TechItem* item = mCurrent ? mCurrent->Item() : nullptr;
  return item ? item->mName : std::string("None");
}

Deed* DeedSet::ChooseBetween(const RActor* owner, const std::vector<Deed*>& list) {
  if (list.empty()) return nullptr;
  if (list.size() == 1) return list[0];
  Deed* a = list[0];
  Deed* b = list[1];
  const TechItem* ia = a->Item();
  const TechItem* ib = b->Item();
  const int agroA = ia ? ia->mAgro : 0, agroB = ib ? ib->mAgro : 0;
  const int focusA = ia ? ia->mFocus : 0, focusB = ib ? ib->mFocus : 0;
  const int s = owner && !owner->mEnemy ? owner->TargetPreference() : 1;
  const int p = owner && !owner->mEnemy ? owner->EngageStyle() : 1;
  // x and y tell whether each trait favours b. A trait at 1 is neutral, equal ratings keep a, and
  // when both traits lean, both must favour b. With s = 2, p = 0, Agro 30 against 60 and Focus 20
  // against 50, x is true but y is false, so a stays; with p = 1 the same pair gives b.
  const bool x = (s < 1 && agroA > agroB) || (s > 1 && agroA < agroB);
  const bool y = (p < 1 && focusA > focusB) || (p > 1 && focusA < focusB);
  bool chooseB;
  if (p == 1) chooseB = x || (s == 1 && y);
  else if (s != 1) chooseB = x && y;
  else chooseB = y;
  return chooseB ? b : a;
}

void DeedSet::RefreshWeights() {
  mShortlist.clear();
  for (Deed* d : mDeeds) {
    d->mWeight = 0.0f;
    // A spare copy (kind 2) enters only while the list is still empty, so it cannot become the
    // second choice behind another weapon.
    if (d->IsUsable() && d->IsAttack() && ItemIs(d, TT_WEAPON) && (mShortlist.empty() || d->mKind != 2))
      mShortlist.push_back(d);
  }
  mPreferred = ChooseBetween(mOwner, mShortlist);
  mCurrent = nullptr;
  const float g = mOwner ? mOwner->TargetPreferenceWeight() : 0.5f;
  const float h = mOwner ? mOwner->EngageStyleWeight() : 0.5f;
  for (Deed* d : mDeeds) {
    if (d->IsAttack() && !d->IsUsable()) continue;
    const TechItem* item = d->Item();
    if (!item) continue;
    if (item->mType == TT_WEAPON) {
      // Once a weapon is preferred, the others keep the weight 0 set above. At g = 0.5 the
      // preferred one gets 1.05.
      if (!mPreferred || d == mPreferred) d->mWeight = 1.0f + 0.1f * g;
      continue;
    }
    // Each rating counts as it is from a trait weight of 0.9 up, reversed below 0.1 and as a flat
    // 0.5 between. Agro 80 and Focus 30 give 0.8 + 0.3 - 0.5 = 0.6 at g = h = 1, but 0.2 + 0.5 -
    // 0.5 = 0.2 at g = 0 and h = 0.5.
    float a = static_cast<float>(item->mAgro) / 100.0f;
    if (g < 0.1f) a = 1.0f - a;
    else if (g < 0.9f) a = 0.5f;
    float b = static_cast<float>(item->mFocus) / 100.0f;
    if (h < 0.1f) b = 1.0f - b;
    else if (h < 0.9f) b = 0.5f;
    d->mWeight = std::clamp(a + b - 0.5f, 0.0f, 1.0f);
  }
}

// Trances and buffs that can be used now go before everything else; the remaining deeds are drawn
// by the weights RefreshWeights set. A unit whose mGroupRole is 1 makes no plan.
void DeedSet::Plan() {
  if (!mOwner || mOwner->mGroupRole == 1 || !mOwner->mBrain) return;
  ActorBrain& brain = *mOwner->mBrain;
  mPriority.clear();
  mWeighted.clear();
  mHasAttack = false;
  mPistolFallback = nullptr;
  mRecovery = nullptr;
  // The target is stored before the deeds are asked, because a weapon's WantsToUse and Activate
  // read it from the brain.
  brain.mTarget = FindTarget(mOwner);
  const float distance = brain.mTarget ? vecops::Distance(mOwner->Position(), brain.mTarget->Position()) : 0.0f;
  int cache = -1;
  for (Deed* d : mDeeds) {
    if (!d->IsUsable()) continue;
    // A usable deed that is not ready holds the whole plan.
    if (!d->IsReady()) return;
    if (!d->CanTarget(brain.mTarget) || !d->WantsToUse(distance, cache)) continue;
    const TechItem* item = d->Item();
    if (!item || item->HasFlag(TF_PASSIVE)) continue;
    if (item->HasFlag(TF_RECOVERY)) {
      if (!mRecovery || mRecovery->ItemIndex() < d->ItemIndex()) mRecovery = d;
    }
    if (item->mName == "Pistol") mPistolFallback = d;
    if (d->IsAttack()) {
      mHasAttack = true;
      if (!mPreferred) mPreferred = d;
    }
    // Pushing to the front puts the last trance in mDeeds order first, with the buffs behind all
    // trances.
    if (item->HasFlag(TF_TRANCE)) mPriority.push_front(d);
    else if (item->HasFlag(TF_BUFF)) mPriority.push_back(d);
    else mWeighted.push_back(d);
  }
  Deed* pick = nullptr;
  if (!mPriority.empty()) {
    pick = mPriority.front();
  } else {
    if (!mHasAttack && mPistolFallback) mWeighted.push_back(mPistolFallback);
    // Below half health the kit is certain to be picked; at or above half it has only its share of
    // the draw.
    if (mRecovery && mOwner->mHealth < mOwner->mHealthMax * 0.5f) pick = mRecovery;
    else if (mWeighted.size() == 1) pick = mWeighted[0];
    else if (!mWeighted.empty()) {
      float sum = 0.0f;
      for (Deed* d : mWeighted) sum += d->mWeight;
      // Weights 1.05, 0.2 and 0.5 sum to 1.75. With r = 1.2 the running sum passes from 1.05 to
      // 1.25, so the second deed is picked. If all weights are 0, r is 0 and the first deed is
      // taken.
      const float r = static_cast<float>(os::CRand()) * (sum / static_cast<float>(os::CRAND_MAX));
      float running = 0.0f;
      for (Deed* d : mWeighted) {
        running += d->mWeight;
        if (running >= r) {
          pick = d;
          break;
        }
      }
      // Rounding can leave r just above the last running sum; an even draw then still yields a
      // deed.
      if (!pick) pick = mWeighted[static_cast<size_t>(os::CRand()) % mWeighted.size()];
    }
  }
  if (!pick) return;
  pick->Activate();
  mCurrent = pick;
  const uint32_t tint = HeldItemTint(pick->Item());
  if (tint != 0 && mOwner->mVisual) mOwner->mVisual->CastFlash(static_cast<int32_t>(tint));
}

uint32_t HeldItemTint(const TechItem* item) {
  if (!item) return 0;
  if (item->mEffectColour != 0) return static_cast<uint32_t>(item->mEffectColour);
  if (item->HasFlag(TF_BIO)) return 0xFF88FF44u;
  for (int flag : {TF_BUFF, TF_PSI, TF_STORM, TF_TEMPORAL})
    if (item->HasFlag(flag)) return 0xFFFFFFFFu;
  return 0;
}
