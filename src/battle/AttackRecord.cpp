/*
 * Works out one weapon attack and lands it on the target, all from within the constructor. Setup
 * copies the shot's and item's values into fields, then Resolve rolls evasion and takes mDamage,
 * the running amount, through the stages in turn until Apply removes it from the target's health.
 * The order matters: the status effect comes before shields and armour, so absorbed damage does
 * not cancel it, and shields take their share before armour wears.
 */
#include "battle/AttackRecord.h"

#include <algorithm>
#include <cmath>

#include "battle/ActorBrain.h"
#include "battle/ActorStats.h"
#include "battle/ActorVisual.h"
#include "battle/BattleStatScale.h"
#include "battle/BattleStats.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/RMotor.h"
#include "battle/StatResolution.h"
#include "battle/TrialStepLinks.h"
#include "battle/WeaponState.h"
#include "core/math/Random.h"
#include "effects/labels/WorldLabels.h"
#include "effects/weapons/FXTypes.h"
#include "effects/weapons/VecOps.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/insights/Insight.h"
#include "terrain/CCubeMap.h"

namespace {
constexpr uint32_t kBreakColour = 0xFF88CCFFu;

float Roll100() { return RandGameRange(0.0f, 100.0f); }
}  // namespace

// At 67.5 s x is 0.5 and the factor 1.5; at 90 s it is 3, and it has no upper limit.
float LateBattleEscalation() {
  const float t = BattleClock::sElapsed;
  if (t <= 45.0f) return 1.0f;
  const float x = (t - 45.0f) / 45.0f;
  return 1.0f + 2.0f * x * x;
}

float ArmourPassThrough(float penetration) { return std::clamp(penetration, 0.0f, 1.0f); }

float WeaponRangeFactor(const WeaponState& shot, const RActor& target) {
  const float d = shot.mOwner ? vecops::Distance(target.Position(), shot.mOwner->Position()) : 0.0f;
  float f = shot.RangeFalloff(d);
  if ((target.mArmourFlags[0] >> TF_STEALTH) & 1u) {
    // The stealth factor slides from 1 at 8 units to 0.1 at 26 and beyond; at 17, g is 0.5 and the
    // factor 0.55.
    const float g = std::clamp((d - 8.0f) / 18.0f, 0.0f, 1.0f);
    f *= (1.0f - g) + 0.1f * g;
  }
  return f;
}

float WeaponDamageRate(const WeaponState& shot) {
  const TechItem* item = shot.Item();
  return item ? item->GetDamageRate() : 0.0f;
}

AttackRecord::AttackRecord(RActor* target, WeaponState* shot, float factor)
    : mTarget(target), mShot(shot), mFactor(factor) {
  mAttackerQuery = RuleQuery{};
  mTargetQuery = RuleQuery{};
  mAttackerQuery.mValid = target->mEnemy ? 1 : 0;
  mTargetQuery.mValid = target->mEnemy ? 0 : 1;
  mTotalBefore = target->TotalPoints();
  ActorBrain::AlertSquad(target);
  // The morale of the player's crew and the running battle's strength
  // offset strengthen one side.
  const RBattle* battle = RunningBattle();
  // A morale fraction of 0.5 is neutral. At 1.0 with no strength offset, a is 0.125 and m about
  // 1.052: hits on enemies are multiplied by it, hits on the player's units divided.
  const float a = 0.25f * (CPlayer::Get().mMorale.MoraleFraction() - 0.5f) + (battle ? battle->mStrength : 0.0f);
  if (a != 0.0f) {
    const float m = std::pow(1.5f, a);
    mFactor = target->mEnemy ? mFactor * m : mFactor / m;
  }
  // A decoy takes the hit in its own way.
  if (target->mGroupRole == 1) {
    // Resolve does not run for a decoy, so mDamage stays 0 and Hit() is false, though the squad
    // has already been alerted.
    target->DecoyHit();
    return;
  }
  mDamage = 0.0f;
  Resolve();
}

void AttackRecord::Setup() {
  mCritical = false;
  mTargetPos = mTarget->Position();
  mItem = mShot->Item();
  mItemFlags = mItem ? mItem->mFlags : 0;
  mStyle = mItem ? mItem->mFX : -1;
  mHoming = mStyle == FX_HOMINGROCKET;
  mAreaEffect = Has(TF_AOE);
  mAttacker = mShot->mOwner;
  mScatter = mShot->mScatter;
  const int item = mShot->mItem;
  mSkill = mAttacker && mAttacker->mResolution
               ? ScaleBattleStat(mAttacker->mResolution->Skill(item), BSS_WEAPONSKILL, mAttacker->GetSide())
               : 0.0f;
  if (Has(TF_BOMB)) mSkill += mTarget->Stat(AS_BOMB_EXPOSURE);
  mAttackerQuery.SetBattleUnit(mAttacker);
  mAttackerQuery.mOpponent = mTarget;
  mAttackerQuery.mJobFilter = 9;
  mAttackerQuery.mItem = item;
  mTargetQuery.SetBattleUnit(mTarget);
  mTargetQuery.mJobFilter = 9;
  mTargetQuery.mItem = item;
}

void AttackRecord::Resolve() {
  Setup();
  // Without a Scatter value the weapon has no row to be resolved by.
  if (!(mScatter > 0.0f)) return;
  const float h = HitChance();
  const float e = std::min(EvadeChance(), 90.0f);
  if (Roll100() < e) return;
  mShot->mHitFlag = true;
  mResultCode = 'H';
  mDamage = BaseDamage();
  // A hit chance of 50 leaves the base damage unchanged, 25 halves it and 100 or more doubles it.
  mDamage = 2.0f * std::clamp(h / 100.0f, 0.0f, 1.0f) * mDamage;
  // The negated test also stops a NaN. An attack that ends here still counts as a hit but brings
  // no status effect and no armour wear.
  if (!(mDamage >= 1e-9f)) return;
  ApplyCritical();
  ApplyTypeFactors();
  // The bits go into the record's own copy of the flags, not the item's. ApplyArmour then treats
  // an explosive as kinetic, while ApplyCover still leaves it out by its explosive flag.
  if (Has(TF_EXPLOSIVE)) mItemFlags |= (uint64_t{1} << TF_ENERGY) | (uint64_t{1} << TF_KINETIC);
  ApplyCover();
  ApplyEffect();
  ApplyShields();
  ApplyArmour();
  if (mDamage >= 1e-9f) {
    // This waits until after the armour because ApplyArmour puts the escalation into the wear
    // itself; done earlier, the wear would grow by it twice.
    mDamage *= LateBattleEscalation();
    ApplyDefence();
    Apply();
  }
}

float AttackRecord::HitChance() {
  float s = mSkill;
  const float c = mScatter;
  if (c < 1.0f) s = std::min(s, 100.0f * c);
  float base;
  // Skill 75 gives an ordinary weapon t = 0.5 and a base of 55, a marksman weapon t = 0.375 and
  // about 78. At skill 0 the marksman weapon is worse, 5 against 10.
  if (Has(TF_MARKSMAN)) {
    const float t = std::clamp(s / 200.0f, 0.0f, 1.0f);
    base = 5.0f * (1.0f - t) + 200.0f * t;
  } else {
    const float t = std::clamp(s / 150.0f, 0.0f, 1.0f);
    base = 10.0f * (1.0f - t) + 100.0f * t;
  }
  static RuleHandle sAccuracy("AccuracyRule");
  float m = sAccuracy.Apply(base, mAttackerQuery);
  if (mAttacker) {
    const float bonus = mAttacker->Stat(AS_HIT_BONUS);
    if (bonus > 1e-9f) m += bonus;
    if (mAttacker->StatSet(AS_INCAPACITATED)) m *= 0.5f;
  }
  float v = Visibility(mAttacker, mTarget);
  if (v < 1.0f) {
    if (Has(TF_MARKSMAN)) v = std::pow(v, 1.5f);
    m *= v;
  }
  if (mAttacker && mAttacker->StatSet(AS_CONFUSED)) m *= 0.25f;
  float u = c * m;
  if (mHoming) u = 0.5f * u + 50.0f;
  // Homing and area weapons each move u halfway to 100: 40 becomes 70 with one and 85 with both.
  // The range factor then scales the whole, and Resolve clamps what passes 100.
  return WeaponRangeFactor(*mShot, *mTarget) * (mAreaEffect ? 0.5f * u + 50.0f : u);
}

// Evasion is a fraction until the last line makes it a percentage. With mEvasion 0.4, no bonuses
// and Scatter 1 the chance is 20; an area weapon cuts it to 2.5.
float AttackRecord::EvadeChance() {
  static RuleHandle sEvade("EvadeRule");
  const float b = sEvade.Apply(0.5f * mTarget->mEvasion, mTargetQuery);
  float d = b + mTarget->Stat(AS_EVASION) / 100.0f;
  if (Has(TF_AOE)) d *= 0.125f;
  if (Has(TF_SCATTER)) d *= 0.25f;
  if (Has(TF_MARKSMAN)) d *= 1.25f;
  if (mHoming) d *= 0.5f;
  return 100.0f * mScatter * d;
}

float AttackRecord::BaseDamage() {
  // Dividing by Scatter offsets the factor HitChance multiplies in, so the two cancel for a weapon
  // neither homing nor area while the chance stays below the clamp. Resolve has already turned
  // away a Scatter of zero.
  float damage = WeaponDamageRate(*mShot) * mFactor / mScatter;
  // Each of these flags halves what skill adds: skill 100 gives +50% with none, +25% with one and
  // +12.5% with two.
  float k = 1.0f;
  for (int flag : {TF_AOE, TF_SCATTER, TF_EXPLOSIVE, TF_INDIRECT})
    if (Has(flag)) k *= 0.5f;
  damage *= 1.0f + mSkill * k / 200.0f;
  if (mTarget->mEnemy) {
    static RuleHandle sAgg("DamageAgg");
    static RuleHandle sPerEnemy("Damage per Enemy in Battle");
    damage = sAgg.Apply(damage, mAttackerQuery);
    RuleQuery own;
    own.SetBattleUnit(mAttacker);
    const float p = sPerEnemy.Apply(1.0f, own);
    // Above 1.01 the rule compounds per enemy, so 1.02 with 10 enemies gives about 1.22; otherwise
    // it counts once.
    damage *= p > 1.01f ? std::pow(p, static_cast<float>(CountEnemyUnits())) : p;
  }
  if (mAttacker) {
    damage *= 1.0f + mAttacker->Stat(AS_DAMAGE_DEALT) / 100.0f;
    damage = ScaleBattleStat(damage, BSS_DAMAGE, mAttacker->GetSide());
  }
  if (Has(TF_STORM)) damage *= 1.0f + mTarget->Stat(AS_STORM_DAMAGE_TAKEN) / 100.0f;
  damage *= RandGameRange(0.8f, 1.2f);
  return damage;
}

void AttackRecord::ApplyCritical() {
  const float k = mShot->mCriticals;
  if (k <= 1.0f) return;
  static RuleHandle sCrit("CritChance");
  const float s = mSkill;
  // Before the rule, the chance runs from 5 at skill 0 through 27.5 at 100 to 50 at 200.
  const float chance = std::clamp(sCrit.Apply(5.0f * (1.0f - s / 200.0f) + 50.0f * s / 200.0f, mAttackerQuery), 0.0f, 95.0f);
  if (Roll100() < chance) {
    mCritical = true;
    mDamage *= k;
  }
}

void AttackRecord::ApplyTypeFactors() {
  if (mItem) {
    mDamage *= InsightMultiplier(*mItem, mAttacker);
    mDamage *= InsightSideMultiplier(*mItem, mTarget);
  }
  if (mAttacker) mDamage *= mAttacker->mStrength;
}

void AttackRecord::ApplyCover() {
  if (mTarget->IsAirborne() || Has(TF_EXPLOSIVE) || !(Has(TF_ENERGY) || Has(TF_KINETIC))) return;
  const RArena* arena = RArena::Get();
  const CCubeMap* map = arena ? arena->Map() : nullptr;
  if (!map) return;
  const int x = RArena::CellCoord(mTargetPos.x), y = RArena::CellCoord(mTargetPos.y);
  if (!map->InBounds(x, y)) return;
  const uint8_t v = map->CellAt(x, y).Cover;
  mDamage *= v == 0 ? 1.1f : (v == 255 ? 0.9f : 0.95f);
}

void AttackRecord::ApplyEffect() {
  float x = 1.0f;
  if (Has(TF_PSI)) {
    // Resistance 30 weakens the effect to 0.7; 100 or more prevents it, while the damage still
    // goes on.
    x = 1.0f - mTarget->Stat(AS_PSI_RESIST) / 100.0f;
    if (x <= 0.0f) return;
  }
  if (mTarget->mStats && mShot->mItem >= 0) mTarget->mStats->AddEffect(mAttacker, mShot->mItem, x, mFactor);
}

void AttackRecord::ApplyShields() {
  if (!(mTarget->mShield > 0.0f)) return;
  for (int flag : {TF_BIO, TF_PSI, TF_TEMPORAL, TF_EMP})
    if (Has(flag)) return;
  const float before = mDamage;
  if (Has(TF_ANTISHIELD)) {
    static RuleHandle sDrain("Shield Drain");
    static RuleHandle sCritShield("of Critical Damage to Shields");
    // The drain comes off the shield first and leaves mDamage whole, so the shield then absorbs
    // the same hit with what remains.
    float drain = sDrain.Apply(mDamage, mAttackerQuery);
    if (mCritical) drain += sCritShield.Apply(mDamage, mAttackerQuery);
    mTarget->mShield = std::max(0.0f, mTarget->mShield - drain);
  }
  if (mDamage > 0.0f) {
    if (mDamage > mTarget->mShield) {
      mDamage -= mTarget->mShield;
      mTarget->mShield = 0.0f;
    } else {
      mTarget->mShield -= mDamage;
      mDamage = 0.0f;
    }
  }
  // A critical hit goes through; the shield is spent all the same.
  if (mCritical) mDamage = before;
  // This is zero after a critical hit, which therefore brings neither a flash nor a report entry.
  const float absorbed = before - mDamage;
  if (absorbed > 0.01f && mTarget->mVisual) mTarget->mVisual->ShieldFlash();
  // The battle report counts what the shield took; the item statistics of
  // the shield are not credited.
  if (absorbed > 0.0f) CurrentBattleStats().AddDefence(mTarget->mEnemy != 0, FindTechIndex("Spectrum Shield"), absorbed);
}

void AttackRecord::ApplyArmour() {
  const int a = mTarget->GetArmourItem();
  mArmourItemUsed = a;
  if (!(mTarget->mArmourValue > 0.0f) || !(mTarget->mArmourDurability > 0.0f)) return;
  const float before = mDamage;
  // Against kinetic armour, 60 kinetic damage becomes 20 and 60 of another type becomes 120. Both
  // the wear and the damage let through use the changed amount.
  if ((mTarget->mArmourFlags[0] >> TF_KINETIC) & 1u) mDamage = Has(TF_KINETIC) ? mDamage / 3.0f : mDamage * 2.0f;
  static RuleHandle sPsiArmour("Psi Armor Damage");
  static RuleHandle sCritArmour("of Critical Damage to Armor");
  static RuleHandle sDurability("Armor Durability");
  const float w = sPsiArmour.Apply(LateBattleEscalation() * mDamage, mAttackerQuery);
  const float wear = (mCritical ? sCritArmour.Apply(mDamage, mAttackerQuery) : 0.0f) +
                     (Has(TF_ANTIARMOR) ? 4.0f * w : w);
  const float durability = sDurability.Apply(1.0f, mTargetQuery);
  if (durability > 0.0f) mTarget->mArmourDurability -= wear / durability;
  // The hit that breaks the armour returns before the reduction and so passes in full.
  if (mTarget->mArmourDurability <= 0.0f) {
    mTarget->mArmourDurability = 0.0f;
    if (WorldLabels* labels = WorldLabels::Get())
      labels->Add(1, Vec3(mTargetPos.x, mTargetPos.y, mTargetPos.z + 2.0f), "BREAK", 1, 2, kBreakColour);
    return;
  }
  static RuleHandle sPen("ArmorPen");
  // Armour that holds stops everything unless there is penetration: with p = 0.25, a damage of 40
  // leaves 10.
  float p = mAttackerQuery.mValid ? sPen.PercentFraction(mAttackerQuery) : 0.0f;
  if (Has(TF_ANTIARMOR)) p += 0.25f;
  mDamage = p <= 0.0f ? 0.0f : mDamage * ArmourPassThrough(p);
  // The battle report counts what the armour took; the armour item's own
  // statistics are not credited.
  if (a >= 0 && mDamage < before) CurrentBattleStats().AddDefence(mTarget->mEnemy != 0, a, before - mDamage);
}

void AttackRecord::ApplyDefence() {
  if (mTarget->mEnemy) return;
  static RuleHandle sDef("DamageDef");
  mDamage = sDef.Apply(mDamage, mTargetQuery);
}

void AttackRecord::Apply() {
  if (mTarget->mMotor) mTarget->mMotor->OnHit();
  if (mTarget->mVisual) mTarget->mVisual->OnHit();
  if (TechItem* item = TechAt(mShot->mItem); item && mAttacker) item->AddFlow(false, mAttacker->mEnemy ? 1 : 0, mDamage);
  // The battle report's record of the hit, then the balance statistics' share
  // of it: no more than the health the target had left.
  CurrentBattleStats().AddWeaponDamage(mAttacker ? mAttacker->mReportSlot : -1, mShot->mItem, mDamage);
  // This must run before ChangeHealth because it reads the health left: 50 damage on 30 health
  // counts as 30 here but 50 in the report.
  if (const auto addDamage = GetTrialStepLinks().addDamage; addDamage && mAttacker)
    addDamage(mAttacker->mSerial, std::min(mDamage, std::max(mTarget->mHealth, 0.0f)));
  mTarget->ChangeHealth(-mDamage, false);
  if (mCritical && mTarget->mVisual) mTarget->mVisual->AddCritical(mDamage);
  if (BattleClock::sElapsed > 1.0f && mAttacker) mAttacker->Bark(BARK_ENGAGING);
}
