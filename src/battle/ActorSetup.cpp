// A unit's set-up for battle: its stats, armour and shields, and the items
// it falls back on.

#include <cmath>

#include "battle/ActorBrain.h"
#include "battle/ActorStats.h"
#include "battle/BattleStatScale.h"
#include "battle/CritterClass.h"
#include "battle/DeedSet.h"
#include "battle/FactionTable.h"
#include "battle/RActor.h"
#include "battle/RMotor.h"
#include "battle/StatResolution.h"
#include "research/TechItem.h"
#include "research/TechUtil.h"
#include "strategy/crew/CUnit.h"
#include "strategy/insights/Insight.h"
#include "strategy/rules/Rule.h"

namespace {
constexpr int kShieldInsight = 15;

// The armour a class wears when nothing else is given, by its ARMOR rating
// truncated. A rating of 7 or more is the top tier however large, and one
// that is no number none, so the truncation only meets values that fit.
int DefaultArmourTier(float rating) {
  if (std::isnan(rating) || rating < 2.0f) return 0;
  if (rating >= 7.0f) return 3;
  return static_cast<int>(rating) <= 3 ? 1 : 2;
}
}  // namespace

void RActor::InitStats() {
  mShield = 0.0f;
  mStatsReady = true;
  // Equipment first, so shields and armour exist before health is read.
  delete mResolution;
  mResolution = MakeStatResolution(*this).release();
  mResolution->ApplyItems(*this);
  mBrain->mDeeds->RefreshWeights();
  // A developer's scale of this side's numbers (none outside a trial that sets one).
  const int side = GetSide();
  mShield = ScaleBattleStat(mShield, BSS_SHIELDS, side);
  mShieldMax = ScaleBattleStat(mShieldMax, BSS_SHIELDS, side);
  mArmourDurability = ScaleBattleStat(mArmourDurability, BSS_ARMORHP, side);
  mArmourDurabilityMax = ScaleBattleStat(mArmourDurabilityMax, BSS_ARMORHP, side);
  mHealthMax = mHealth = ScaleBattleStat(mResolution->Health() * mStrength, BSS_HP, side);
  mHealPool = mResolution->HealPool();
  mEvasion = ScaleBattleStat(mResolution->Evasion(), BSS_EVADE, side);
  mMoveSpeed = mResolution->Speed(mCanSprint);
  RuleQuery query;
  query.mValid = mEnemy ? 0 : 1;
  query.SetBattleUnit(this);
  mBrain->mDeeds->BindRules(query);
}

void RActor::SetArmourItem(int32_t item) {
  mArmourValue = 0.0f;
  mArmourFlags[0] = mArmourFlags[1] = 0;
  mArmourDurability = mArmourDurabilityMax = 0.0f;
  const TechItem* tech = item >= 0 ? TechAt(item) : nullptr;
  if (!tech) return;
  mArmourValue = static_cast<float>(tech->mPrimary);
  mArmourFlags[0] = static_cast<uint32_t>(tech->mFlags);
  mArmourFlags[1] = static_cast<uint32_t>(tech->mFlags >> 32);
  mArmourDurability = mArmourDurabilityMax = HoursToScale(mArmourValue);
}

void RActor::AddShieldItem(int32_t item) {
  if (item < 0) return;
  mBrain->mDeeds->AddWeapon(item, -1);
  const TechItem* tech = TechAt(item);
  if (!tech || !tech->HasFlag(TF_SHIELD)) return;
  float c = static_cast<float>(tech->mSecondary) * 400.0f / 100.0f;
  if (!mEnemy) {
    // Without the insight sheet the bonus stands at its neutral 100 %.
    const Insight* insight = InsightAt(kShieldInsight);
    c *= 0.01f * (insight ? insight->Bonus() : 100.0f);
  }
  RuleQuery query;
  query.mValid = mEnemy ? 0 : 1;
  query.SetCrewMember(GetCrew());
  query.mUnit = this;
  static RuleHandle sAll("All Shields Strength");
  const float m = sAll.Apply(1.0f, query);
  if (tech->HasFlag(TF_ENERGY) && tech->HasFlag(TF_KINETIC)) {
    static RuleHandle sKinetic("Kinetic Shield Strength");
    static RuleHandle sEnergy("Energy Shield Strength");
    const float k = m * 0.333f;
    mShield += sKinetic.Apply(c, query) * k;
    mShield += sEnergy.Apply(c, query) * k;
  }
  mShieldMax = mShield;
}

int32_t RActor::GetSidearm() const {
  if (mKindFlags & CF_CRE) return -1;
  return FindTechIndex("Pistol");
}

int32_t RActor::GetArmourItem() const {
  if (mArmourItem >= 0) return mArmourItem;
  if (const CUnit* crew = GetCrew()) {
    const int32_t worn = crew->SlotItem(kArmourSlot);
    if (worn >= 0) return worn;
  }
  const CritterClass* c = GetClass();
  if (!c) return -1;
  const int tier = DefaultArmourTier(c->mRating[CR_ARMOR]);
  if (tier == 0) return -1;
  static const char* const kCreature[3] = {"Chitin Plate", "Light Scales", "Dense Scales"};
  static const char* const kMade[3] = {"Flak Jacket", "Microplate", "Polycarbon Exo"};
  const bool creature = c->mFaction >= 0 && c->mFaction == FactionFromKey("CREATURE");
  return FindTechIndex((creature ? kCreature : kMade)[tier - 1]);
}

float RActor::GetMoveSpeed() const {
  // The motor's speed: the base speed through walking-speed effects and the speed rule.
  const float speed = mMotor ? mMotor->GetSpeed() : mMoveSpeed;
  return mBrain && mBrain->mState == BS_SPRINT && mCanSprint ? speed * 1.5f : speed;
}
