/*
 * Computes a unit's base numbers and equips it, by one of two rules picked in MakeStatResolution.
 * StatPlayer reads the crew record and lets the carried load cut evasion and speed. StatCritter
 * turns class ratings into factors, blends between a low and a high value with them, and scales
 * most results by faction and campaign strength. Nothing is cached, so a changed record shows at
 * the next call.
 */
#include "battle/StatResolution.h"

#include <algorithm>
#include <cmath>

#include "battle/ActorBrain.h"
#include "battle/CritterClass.h"
#include "battle/DeedSet.h"
#include "battle/RActor.h"
#include "research/TechItem.h"
#include "research/TechUtil.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewStats.h"

namespace {

constexpr int kFirstCarriedSlot = 3;
constexpr int kLastCarriedSlot = 10;
constexpr float kShieldWeight = 14.0f;
constexpr float kMaxCarriedWeight = 70.0f;
// Factions 3, 4 and 5 field tougher creatures.
constexpr float kFactionScale[10] = {1, 1, 1, 1.2f, 1.4f, 1.2f, 1, 1, 1, 1};

float Rating(const CritterClass* c, int rating) { return c ? c->mRating[rating] : 0.0f; }

}  // namespace

// The curve is exponential: every three rating points multiply the factor by about 3.16, so 3
// gives 0.1, 6 gives 0.32 and 9 gives 1.
float CritterRatingFactor(float rating) { return std::pow(100.0f, 0.25f + 0.75f * rating / 9.0f) / 100.0f; }

// ---- crew members

float StatPlayer::Health() { return BaseHitPoints(mCrew->mStats, mCrew->mLevel); }

int StatPlayer::LoadClass() const {
  int load = mCrew->LoadLevel();
  const TechItem* armour = TechAt(mCrew->SlotItem(kArmourSlot));
  // Only a load above 0 is lightened, so the class cannot become negative.
  if (load > 0 && armour && armour->HasFlag(TF_AGILE)) --load;
  return load;
}

namespace {
bool gCrewEvasion = true;
}  // namespace

bool CrewEvasionSwitch() { return gCrewEvasion; }
void SetCrewEvasionSwitch(bool on) { gCrewEvasion = on; }

float StatPlayer::Evasion() {
  if (!CrewEvasionSwitch()) return 0.0f;
  // Dexterity 60 and stealth 40 give 0.5; a heavy load halves that to 0.25 and an overload removes
  // it.
  const float v = (mCrew->mStats[ST_DEX].Current() + mCrew->mStats[ST_STEALTH].Current()) / 200.0f;
  switch (LoadClass()) {
    case 1: return v * 0.5f;
    case 2: return 0.0f;
    default: return v;
  }
}

float StatPlayer::Skill(int item) { return mCrew->WeaponSkill(item); }

float StatPlayer::Speed(bool& canSprint) {
  canSprint = true;
  switch (LoadClass()) {
    case 1: return 3.75f;
    // Overloaded members walk as fast as heavy ones; what they lose is the sprint.
    case 2: canSprint = false; return 3.75f;
    default: return 5.0f;
  }
}

void StatPlayer::ApplyItems(RActor& unit) {
  DeedSet& deeds = *unit.mBrain->mDeeds;
  deeds.AddWeapon(mCrew->SlotItem(0), 0);
  deeds.AddWeapon(mCrew->SlotItem(1), 1);
  deeds.AddWeapon(unit.GetSidearm(), 2);
  for (int n = kFirstCarriedSlot; n <= kLastCarriedSlot; ++n) unit.AddShieldItem(mCrew->SlotItem(n));
  unit.SetArmourItem(mCrew->SlotItem(kArmourSlot));
}

// ---- creatures

float StatCritter::Scale() const {
  const int faction = mClass ? mClass->mFaction : -1;
  // No class, or a faction outside the table, counts as 1.
  const float f = faction >= 0 && faction < 10 ? kFactionScale[faction] : 1.0f;
  return f * CPlayer::Get().mNemesis.Multiplier();
}

// Rank 2 is neutral: rank 4 gives 1.5 and rank 0 gives 0.5.
float StatCritter::RankFactor() const { return mUnit ? 1.0f + 0.25f * static_cast<float>(mUnit->mRank - 2) : 1.0f; }

float StatCritter::Health() {
  const float r = CritterRatingFactor(Rating(mClass, CR_HEALTH));
  // At scale 1 and rank 2, a rating of 3 gives r = 0.1 and 9 + 25 = 34 health. The floor of 1.1
  // keeps weak creatures above zero.
  return std::max(1.1f, Scale() * RankFactor() * (10.0f * (1.0f - r) + 250.0f * r));
}

float StatCritter::Evasion() { return Scale() * Rating(mClass, CR_EVADE) / 9.0f; }

float StatCritter::Skill(int) {
  // Rank acts inside the clamp and scale outside it, so only scale can lift the skill above 300.
  const float b = std::clamp(RankFactor() * CritterRatingFactor(Rating(mClass, CR_SKILL)), 0.0f, 1.0f);
  return Scale() * (10.0f * (1.0f - b) + 300.0f * b);
}

float StatCritter::Speed(bool& canSprint) {
  if (mClass && mClass->HasFlag(CF_TURRET)) return 0.0f;
  canSprint = true;
  float w = 0.0f;
  if (mUnit) {
    if (const TechItem* weapon = TechAt(mUnit->mWeapon)) w += static_cast<float>(weapon->mWeight);
    if (mUnit->mShield >= 0) w += kShieldWeight;
  }
  w = std::clamp(w, 0.0f, kMaxCarriedWeight);
  // Weight takes away at most three quarters of the factor. With rating 9 and weight 35, a is
  // 0.625 and the speed 6.125.
  const float a = (1.0f - 0.75f * w / kMaxCarriedWeight) * CritterRatingFactor(Rating(mClass, CR_SPEED));
  return 3.0f * (1.0f - a) + 8.0f * a;
}

float StatCritter::HealPool() { return Scale() * 200.0f * CritterRatingFactor(Rating(mClass, CR_MAGIC)); }

void StatCritter::ApplyItems(RActor& unit) {
  if (!mUnit) return;
  DeedSet& deeds = *unit.mBrain->mDeeds;
  deeds.AddWeapon(mUnit->mWeapon, 0);
  deeds.AddWeapon(unit.GetSidearm(), 2);
  unit.mRank = mUnit->mRank;
  unit.AddShieldItem(mUnit->mShield);
  // The maximum is taken before the ability is added, so a shield gain from the ability would not
  // raise it.
  unit.mShieldMax = unit.mShield;
  unit.AddShieldItem(mUnit->mAbility);
  unit.mArmourValue = 24.0f * Rating(mClass, CR_ARMOR) / 9.0f;
  unit.mArmourFlags[0] = unit.mArmourFlags[1] = 0;
  unit.mArmourDurability = unit.mArmourDurabilityMax = HoursToScale(unit.mArmourValue) * Scale();
}

std::unique_ptr<StatResolution> MakeStatResolution(RActor& unit) {
  if (CUnit* crew = unit.GetCrew()) return std::make_unique<StatPlayer>(&unit, crew);
  return std::make_unique<StatCritter>(&unit, unit.GetClass(), unit.GetCritterUnit());
}
