// The fixed rule table: its size, conditional sub-rules switching with the
// item, the units and the battle, and the rules of special classes.

#include <gtest/gtest.h>

#include "strategy/rules/Rule.h"
#include "strategy/rules/RuleBonus.h"
#include "support/RuleWorld.h"

using testsupport::Bit;
using testsupport::FakeActor;
using testsupport::FakeCrew;
using testsupport::FakeWorld;
using testsupport::TechListBuilder;

namespace {

// Each test hangs bonus lines on one researched source tech, then evaluates a rule by name against
// a query and the fake world. The amounts within a test are mostly chosen so that a total shows
// which bonuses took part.
class RuleTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pointers from earlier Add calls are used after later ones, so the tech builder has to keep
    // its items at fixed addresses.
    mSource = &mTech.Add("Focusing Optics", TT_UNIT_EQUIP);
    mSource->mResearched = true;
    mLaser = &mTech.Add("Laser", TT_WEAPON, Bit(TF_ENERGY));
    mRifle = &mTech.Add("Rifle", TT_WEAPON, Bit(TF_KINETIC));
    mGrenade = &mTech.Add("Frag Grenade", TT_WEAPON, Bit(TF_EXPLOSIVE));
    mStim = &mTech.Add("Stim", TT_UNIT_EQUIP, Bit(TF_BUFF) | Bit(TF_BIO));
    mToxin = &mTech.Add("Toxin", TT_UNIT_EQUIP, Bit(TF_BIO));
    mAmmo = &mTech.Add("Ammo Pack", TT_UNIT_EQUIP);
    mExo = &mTech.Add("Exo Frame", TT_ARMOR, Bit(TF_POWERED));
    mBomb = &mTech.Add("Mega-Bomb", TT_BASE_DEFENSE);
    mRegistry = std::make_unique<RuleRegistry>();
  }
  // The bonuses of a test share the source tech as owner, so they add up instead of replacing one
  // another.
  void Bonus(const char* line) { AddBonusesFromText(RTK_TECH, mSource->mIndex, line); }
  // The handle is built anew from the name on each call, so a test can change the world or the
  // query and ask again.
  RuleResult Eval(const char* rule, const RuleQuery& q) {
    RuleHandle handle(rule);
    return handle.Evaluate(q);
  }
  // A null item becomes index -1, the query for no item at all.
  RuleQuery ForItem(const TechItem* item) {
    RuleQuery q;
    q.mItem = item ? item->mIndex : -1;
    return q;
  }

  FakeWorld mWorld;
  TechListBuilder mTech;
  TechItem *mSource, *mLaser, *mRifle, *mGrenade, *mStim, *mToxin, *mAmmo, *mExo, *mBomb;
  // Declared last and so destroyed first, while the tech list and the fake world still exist.
  std::unique_ptr<RuleRegistry> mRegistry;
};

TEST_F(RuleTableTest, HoldsEveryFixedRuleOnce) {
  // 33 aggregates, 167 sub-rules, 105 plain rules and four of special classes.
  EXPECT_EQ(mRegistry->Count(), 33 + 167 + 105 + 4);
  // Names are spelled as the table holds them, trailing space and odd spelling included; tidying
  // one here would look up a different string.
  for (const char* name : {"AccuracyRule", "Damage in Attack on Enemy City ", "Dock Sites", "AI IQ", "FoodRule",
                           "Ammo each Pack", "SkillDevelopmentBonus", "Training Course Available in Simulatior"})
    EXPECT_GE(mRegistry->Find(name), 0) << name;
  EXPECT_EQ(mRegistry->RuleAt(mRegistry->Find("DamageAgg"))->mSubRules.size(), 29u);
}

TEST_F(RuleTableTest, ItemConditionsPickTheirWeapons) {
  Bonus("+20% Laser Damage");
  Bonus("+5% Damage");
  Bonus("+7% Kinetic Damage");
  Bonus("+3% Ballistics Damage");
  // Laser takes 20 + 5 = 25. Rifle takes 5 + 7 + 3 = 15. The grenade takes 5 + 7 = 12, so the
  // kinetic bonus covers explosives but the ballistics one does not. With no item only the plain 5
  // is left.
  struct Case {
    const TechItem* mItem;
    float mPercent;
  } cases[] = {{mLaser, 25.0f}, {mRifle, 15.0f}, {mGrenade, 12.0f}, {nullptr, 5.0f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Eval("DamageAgg", ForItem(c.mItem)).mPercent, c.mPercent) << (c.mItem ? c.mItem->mName : "none");
}

TEST_F(RuleTableTest, BuffAndBioConditions) {
  // Each amount has its own decimal place, so the sum names its parts: the stim, a buff and bio,
  // gives 1 + 100; the toxin, bio without the buff flag, gives 10 + 1000. No item counts as a
  // debuff and gets the 10 alone.
  Bonus("+10% Debuff Impact");
  Bonus("+1% Buff Impact");
  Bonus("+100% To Beneficial Bio");
  Bonus("+1000% To Harmful Bio");
  EXPECT_FLOAT_EQ(Eval("EffectStrength", ForItem(nullptr)).mPercent, 10.0f);
  EXPECT_FLOAT_EQ(Eval("EffectStrength", ForItem(mStim)).mPercent, 101.0f);
  EXPECT_FLOAT_EQ(Eval("EffectStrength", ForItem(mToxin)).mPercent, 1010.0f);
}

TEST_F(RuleTableTest, NeverRulesNeverContribute) {
  Bonus("+50 Ship Weapons Damage");
  Bonus("+50 Speed while using Assault Style");
  Bonus("+50 Damage in Attack on Enemy City ");
  Bonus("+50 Assault Morale");
  // The last two are asked for by their own names, so a rule that never holds must yield 0
  // directly as well as through a wider rule.
  for (const char* rule : {"DamageAgg", "ActorSpeed", "Ship Weapons Damage", "Assault Morale"})
    EXPECT_FLOAT_EQ(Eval(rule, ForItem(mLaser)).mAdd, 0.0f) << rule;
}

TEST_F(RuleTableTest, BattleConditionsSwitchWithTheLiveBattle) {
  // The amounts 4, 2 and 1 give a different sum for every combination of conditions. The query
  // stays the same throughout; only the fake world changes between evaluations.
  Bonus("+4 Light Weapons in Crisis");
  Bonus("+2 Light Weapons when Outnumbered");
  Bonus("+1 Light Weapons in Deserts");
  RuleQuery q;
  mWorld.mPlayerDamage = 0.6f;  // more than half the side's health lost: no crisis
  EXPECT_FLOAT_EQ(Eval("SkillLight", q).mAdd, 0.0f);
  mWorld.mPlayerDamage = 0.5f;  // at most half lost is the crisis condition
  EXPECT_FLOAT_EQ(Eval("SkillLight", q).mAdd, 4.0f);
  // Two active against three is outnumbered, which adds 2 to the 4 for the crisis.
  mWorld.mPlayerActive = 2;
  mWorld.mEnemyActive = 3;
  EXPECT_FLOAT_EQ(Eval("SkillLight", q).mAdd, 6.0f);
  mWorld.mTerrain = "Desert";
  EXPECT_FLOAT_EQ(Eval("SkillLight", q).mAdd, 7.0f);
  // Heavy losses end the crisis and two against two is no longer outnumbered, so only the desert's
  // 1 remains.
  mWorld.mPlayerDamage = 0.7f;
  mWorld.mEnemyActive = 2;
  EXPECT_FLOAT_EQ(Eval("SkillLight", q).mAdd, 1.0f);
}

TEST_F(RuleTableTest, SoloHoldsWhileThePlayersSideHasAnActiveUnit) {
  Bonus("+25% Damage when Solo");
  RuleQuery q;
  // Zero is the only count that fails; 2 and 6 show that the condition is not "exactly one".
  const int counts[] = {0, 1, 2, 6};
  const float percents[] = {0.0f, 25.0f, 25.0f, 25.0f};
  for (int i = 0; i < 4; ++i) {
    mWorld.mPlayerActive = counts[i];
    EXPECT_FLOAT_EQ(Eval("DamageAgg", q).mPercent, percents[i]) << counts[i];
  }
}

TEST_F(RuleTableTest, UnitConditionsReadTheActors) {
  Bonus("+10 Accuracy for Close Targets");
  Bonus("+20 Accuracy for Distant Targets");
  Bonus("+40 Turret Accuracy");
  Bonus("+5 Damage vs Beasts");
  FakeActor shooter, target;
  // The distances noted below count on the shooter standing at the origin, with its other
  // coordinate left at its starting value.
  shooter.mX = 0;
  target.mX = 12;
  target.mY = 12;  // 16.97 away: close
  RuleQuery q;
  q.mUnit = shooter.Actor();
  q.mOpponent = target.Actor();
  EXPECT_FLOAT_EQ(Eval("AccuracyRule", q).mAdd, 10.0f);
  target.mY = 22;  // 25.06 away: distant
  EXPECT_FLOAT_EQ(Eval("AccuracyRule", q).mAdd, 20.0f);
  target.mY = 20;  // 23.3: neither
  EXPECT_FLOAT_EQ(Eval("AccuracyRule", q).mAdd, 0.0f);
  // The target is still in the gap between close and distant, so the turret's 40 stands alone.
  shooter.mCritter = 35;
  EXPECT_FLOAT_EQ(Eval("AccuracyRule", q).mAdd, 40.0f);
  // The kind is a bit mask read from the opponent, not from the shooter; bit 17 meets the beast
  // condition.
  target.mKind = 1u << 17;
  EXPECT_FLOAT_EQ(Eval("DamageAgg", q).mAdd, 5.0f);
}

TEST_F(RuleTableTest, ExoReadsTheWornArmourWithOrWithoutAUnit) {
  Bonus("+3 Exo Strength");
  // Sized before any Unit() pointer is taken, since growing the vector later could move the crew.
  mWorld.mCrew.resize(1);
  RuleQuery q;
  q.SetCrewMember(mWorld.mCrew[0].Unit());
  EXPECT_FLOAT_EQ(Eval("StatStr", q).mAdd, 0.0f);
  // Without a battle unit the rule looks up the tech worn in slot 2 and finds its powered flag.
  mWorld.mCrew[0].mSlots[2] = mExo->mIndex;
  EXPECT_FLOAT_EQ(Eval("StatStr", q).mAdd, 3.0f);
  FakeActor actor;
  actor.mCrew = &mWorld.mCrew[0];
  RuleQuery battle;
  battle.SetBattleUnit(actor.Actor());
  // The crew member wearing the Exo Frame does arrive with the unit, so the 0 that follows cannot
  // come from a missing crew link.
  EXPECT_EQ(battle.mCrew, mWorld.mCrew[0].Unit());
  EXPECT_FLOAT_EQ(Eval("StatStr", battle).mAdd, 0.0f);  // the unit's own armour flags decide
  actor.mArmourFlags = Bit(TF_POWERED);
  EXPECT_FLOAT_EQ(Eval("StatStr", battle).mAdd, 3.0f);
}

TEST_F(RuleTableTest, SkillDevelopmentTakesTheSkillNumber) {
  Bonus("+10% Combat Skills Development");
  RuleQuery q;
  for (int skill = 8; skill <= 15; ++skill) {
    // For this rule mItem carries a skill's stat number instead of a tech index: 8 to 11 are
    // combat skills, 12 to 15 are not.
    q.mItem = skill;
    const bool combat = skill <= 11;
    EXPECT_FLOAT_EQ(Eval("SkillDevelopmentBonus", q).mPercent, combat ? 10.0f : 0.0f) << skill;
  }
}

TEST_F(RuleTableTest, AmmoPacksCountPerSlotAndCapacityRaisesTheirPercent) {
  mWorld.mCrew.resize(1);
  mWorld.mCrew[0].mSlots[3] = mAmmo->mIndex;
  mWorld.mCrew[0].mSlots[5] = mAmmo->mIndex;
  mWorld.mCrew[0].mSlots[7] = mAmmo->mIndex;  // outside slots 3..6
  RuleQuery q;
  q.SetCrewMember(mWorld.mCrew[0].Unit());
  // Two packs lie in the counted slots, so 2 x 10 = 20.
  Bonus("+10 Ammo each Pack");
  EXPECT_FLOAT_EQ(Eval("Ammo each Pack", q).mAdd, 20.0f);
  EXPECT_FLOAT_EQ(Eval("Ammo each Pack", RuleQuery()).mAdd, 0.0f);  // no crew member
  // The percentage is counted per pack too: 2 x 10% = 20%, which the capacity bonus then scales by
  // 1.5.
  Bonus("+10% Ammo each Pack");
  Bonus("+50% Ammo Pack Capacity");
  EXPECT_FLOAT_EQ(Eval("AmmoRule", q).mPercent, 30.0f);  // (50 + 100) x 20 / 100
}

TEST_F(RuleTableTest, FoodAndCrewRulesReadTheBase) {
  Bonus("+6 Food Supply");
  Bonus("+4 Crew Capacity");
  mWorld.mGroundsites[4] = 3;
  mWorld.mGroundsites[3] = 7;
  // Food comes out 30 above its bonus of 6, while crew capacity equals its bonus of 4 despite the
  // site counts set above.
  EXPECT_FLOAT_EQ(Eval("FoodRule", RuleQuery()).mAdd, 36.0f);
  EXPECT_FLOAT_EQ(Eval("CrewRule", RuleQuery()).mAdd, 4.0f);
}

TEST_F(RuleTableTest, MegaBombSplitsDamageByTheOpponentsSide) {
  Bonus("+30% Nuke Damage to Enemies");
  Bonus("-90% Nuke Damage to Own");
  FakeActor own, enemy;
  enemy.mSide = 2;
  // The item stays the bomb while the opponent changes sides, so exactly one of the two bonuses
  // applies each time.
  RuleQuery q = ForItem(mBomb);
  q.mOpponent = enemy.Actor();
  EXPECT_FLOAT_EQ(Eval("DamageAgg", q).mPercent, 30.0f);
  q.mOpponent = own.Actor();
  EXPECT_FLOAT_EQ(Eval("DamageAgg", q).mPercent, -90.0f);
  // The opponent is still the player's own unit; changing the item alone drops the -90%, so the
  // split belongs to the bomb.
  q.mItem = mLaser->mIndex;
  EXPECT_FLOAT_EQ(Eval("DamageAgg", q).mPercent, 0.0f);
}

}  // namespace
