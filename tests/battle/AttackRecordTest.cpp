// One attack through evasion, hit chance, criticals, shields and armour
// into damage: cases on the weapons of the fight fixture, each attack made
// from a seeded gameplay stream so that two attacks differ only by what the
// case changes.

#include <cmath>
#include <utility>
#include <vector>

#include "FightFixture.h"
#include "battle/AttackRecord.h"
#include "battle/ActorVisual.h"
#include "battle/BattleStats.h"
#include "battle/TrialStepLinks.h"
#include "effects/particles/Particle.h"
#include "effects/particles/ParticleSystem.h"
#include "strategy/base/Player.h"
#include "strategy/rules/Rule.h"
#include "strategy/rules/RuleBonus.h"

namespace {

using fighttest::FightTest;

class AttackTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    mShooter = Add(1, Vec3(0, 0, 0));
    mTarget = Add(2, Vec3(5, 0, 0));
  }
  // The health one attack of the weapon takes from the target, from the seed.
  static float Hit(WeaponState& weapon, RActor* target, uint32_t seed = 7) {
    SeedGameRand(static_cast<int32_t>(seed));
    const float before = target->mHealth;
    target->Attack(&weapon, 1.0f);
    return before - target->mHealth;
  }
  // The same for the shooter's new deed of the item.
  float Loss(const char* item, RActor* target, uint32_t seed = 7) {
    return Hit(Arm(mShooter, item)->mState, target, seed);
  }
  RActor* mShooter = nullptr;
  RActor* mTarget = nullptr;
};

TEST_F(AttackTest, TheHitChanceScalesTheDamageFromNothingToDouble) {
  // Skill 0 gives a hit chance of 10; the shooter's stat 0 adds to it.
  SetStat(mShooter, AS_HIT_BONUS, 40.0f);
  const float half = Loss("Rifle", mTarget);
  ASSERT_GT(half, 0.0f);
  const struct {
    float bonus;
    float share;  // of the damage at a 50 % chance
  } cases[] = {{90.0f, 2.0f}, {190.0f, 2.0f}, {15.0f, 0.5f}};
  for (const auto& c : cases) {
    SetStat(mShooter, AS_HIT_BONUS, c.bonus);
    EXPECT_NEAR(Loss("Rifle", mTarget), c.share * half, 1e-3f * half) << "bonus " << c.bonus;
  }
  // Beyond the long range a HitMod of 0 leaves no chance: no damage and no
  // status effect either.
  TechItem* spit = TechAt(Index("Bio Spit"));
  spit->AddEffectStat(AS_HEALTH_DRAIN, 5.0f);
  spit->mEffectDuration = 3.0f;
  RActor* far = Add(2, Vec3(40, 0, 0));
  EXPECT_EQ(Loss("Bio Spit", far), 0.0f);
  EXPECT_TRUE(far->mStats->Effects().empty());
  EXPECT_GT(Loss("Bio Spit", mTarget), 0.0f);
  EXPECT_EQ(mTarget->mStats->Effects().size(), 1u);
}

TEST_F(AttackTest, EvasionAboveNinetyStillLetsATenthOfTheAttacksLand) {
  mTarget->mEvasion = 1e4f;
  DeedWeapon* deed = Arm(mShooter, "Rifle");
  SeedGameRand(11);
  int hits = 0;
  for (int i = 0; i < 600; ++i) {
    deed->mState.mHitFlag = false;
    mTarget->Attack(&deed->mState, 1.0f);
    if (deed->mState.mHitFlag) ++hits;
  }
  EXPECT_GT(hits, 30);  // 60 expected
  EXPECT_LT(hits, 95);
}

TEST_F(AttackTest, BioPsiTemporalAndEmpPassShieldsWhileOthersAreAbsorbed) {
  const struct {
    const char* item;
    bool passes;
  } cases[] = {{"Rifle", false}, {"Blaster", false}, {"Bio Spit", true},
               {"Mind Bolt", true}, {"Time Gun", true}, {"Pulse", true}};
  for (const auto& c : cases) {
    mTarget->mShield = mTarget->mShieldMax = 500.0f;
    mTarget->mHealth = 1000.0f;
    const float loss = Loss(c.item, mTarget);
    if (c.passes) {
      EXPECT_GT(loss, 0.0f) << c.item;
      EXPECT_EQ(mTarget->mShield, 500.0f) << c.item;
    } else {
      EXPECT_EQ(loss, 0.0f) << c.item;
      EXPECT_LT(mTarget->mShield, 500.0f) << c.item;
    }
  }
}

TEST_F(AttackTest, ACriticalHitSpendsTheShieldAndStillDealsItsFullDamage) {
  DeedWeapon* deed = Arm(mShooter, "Crit Rifle");
  int criticals = 0;
  for (uint32_t seed = 1; seed < 400 && criticals < 3; ++seed) {
    mTarget->mShield = 500.0f;
    mTarget->mHealth = 1000.0f;
    SeedGameRand(static_cast<int32_t>(seed));
    const AttackRecord record(mTarget, &deed->mState, 1.0f);
    const float spent = 500.0f - mTarget->mShield;
    const float lost = 1000.0f - mTarget->mHealth;
    if (record.mCritical) {
      ++criticals;
      EXPECT_GT(lost, 0.0f) << seed;
      EXPECT_NEAR(lost, spent, 1e-3f) << "the shield took the hit and the unit took it too, seed " << seed;
    } else {
      EXPECT_EQ(lost, 0.0f) << seed;
    }
  }
  EXPECT_EQ(criticals, 3) << "criticals come at 5 % with no skill";
}

TEST_F(AttackTest, ArmourBreakingLetsTheHitThroughAndSaysBreak) {
  const float bare = Loss("Rifle", mTarget);
  mTarget->mHealth = 1000.0f;
  mTarget->mArmourValue = 10.0f;
  mTarget->mArmourDurability = mTarget->mArmourDurabilityMax = 0.001f;
  EXPECT_FLOAT_EQ(Loss("Rifle", mTarget), bare);
  EXPECT_EQ(mTarget->mArmourDurability, 0.0f);
  const auto& labels = mLabels->List(1);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels.front().mText, "BREAK");
  EXPECT_EQ(labels.front().mKind, 2);
  EXPECT_EQ(labels.front().mColour, 0xFF88CCFFu);
  EXPECT_FLOAT_EQ(labels.front().mAnchor.z, 2.0f);
}

TEST_F(AttackTest, ArmourStopsUnpenetratedHitsAndLetsPenetrationThrough) {
  const float bareRocket = Loss("Rocket", mTarget);
  ASSERT_GT(bareRocket, 0.0f);
  mTarget->mHealth = 1000.0f;
  mTarget->mArmourValue = 10.0f;
  mTarget->mArmourDurability = mTarget->mArmourDurabilityMax = 1e6f;
  EXPECT_EQ(Loss("Rifle", mTarget), 0.0f) << "no penetration: the armour takes it all";
  EXPECT_LT(mTarget->mArmourDurability, 1e6f) << "and wears";
  // ANTIARMOR penetrates by 0.25: a quarter gets through.
  EXPECT_NEAR(Loss("Rocket", mTarget), 0.25f * bareRocket, 1e-3f * bareRocket);
  EXPECT_FLOAT_EQ(ArmourPassThrough(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(ArmourPassThrough(0.6f), 0.6f);
  EXPECT_FLOAT_EQ(ArmourPassThrough(1.5f), 1.0f);
}

// Every applied hit counts for the battle report: the damage its shooter's
// record dealt and its weapon's share for the shooter's side; what a shield
// or an armour took from a hit goes to the defences of the target's side.
TEST_F(AttackTest, TheBattleReportCountsTheDamageDealtAndWhatDefencesTook) {
  BattleStats& stats = CurrentBattleStats();
  stats.Reset();
  ASSERT_GE(mShooter->mReportSlot, 0);
  ASSERT_NE(mShooter->mReportSlot, mTarget->mReportSlot);
  const int rifle = Index("Rifle"), shield = Index("Spectrum Shield"), plate = Index("Plate");
  ASSERT_GE(shield, 0);
  // (The health lost, so compared within a rounding of its subtraction.)
  const float dealt = Loss("Rifle", mTarget);
  ASSERT_GT(dealt, 0.0f);
  EXPECT_NEAR(stats.mRecords[size_t(mShooter->mReportSlot)].mDamage, dealt, 1e-4f * dealt);
  EXPECT_FLOAT_EQ(stats.mRecords[size_t(mTarget->mReportSlot)].mDamage, 0.0f);
  EXPECT_NEAR(stats.mWeapons[rifle].mSide[0], dealt, 1e-4f * dealt);  // the shooter is on the player's side
  EXPECT_FLOAT_EQ(stats.mWeapons[rifle].mSide[1], 0.0f);
  EXPECT_TRUE(stats.mDefence.empty());

  // The same hit taken whole by a shield: nothing dealt, the shield's share.
  mTarget->mShield = mTarget->mShieldMax = 500.0f;
  EXPECT_EQ(Loss("Rifle", mTarget), 0.0f);
  EXPECT_NEAR(stats.mRecords[size_t(mShooter->mReportSlot)].mDamage, dealt, 1e-4f * dealt);
  EXPECT_NEAR(stats.mDefence[shield].mSide[1], 500.0f - mTarget->mShield, 1e-4f * dealt);
  EXPECT_NEAR(stats.mDefence[shield].mSide[1], dealt, 1e-4f * dealt);
  EXPECT_FLOAT_EQ(stats.mDefence[shield].mSide[0], 0.0f);

  // And by an unpenetrated armour.
  mTarget->mShield = 0.0f;
  mTarget->mArmourItem = plate;
  mTarget->mArmourValue = 10.0f;
  mTarget->mArmourDurability = mTarget->mArmourDurabilityMax = 1e6f;
  EXPECT_EQ(Loss("Rifle", mTarget), 0.0f);
  EXPECT_NEAR(stats.mDefence[plate].mSide[1], dealt, 1e-4f * dealt);
  EXPECT_NEAR(stats.mWeapons[rifle].mSide[0], dealt, 1e-4f * dealt);
}

TEST_F(AttackTest, EveryAppliedHitIsReportedToTheTrialsCappedAtTheTargetsHealth) {
  static std::vector<std::pair<int, float>> reported;
  reported.clear();
  const TrialStepLinks saved = GetTrialStepLinks();
  TrialStepLinks links = saved;
  links.addDamage = [](int serial, float amount) { reported.emplace_back(serial, amount); };
  SetTrialStepLinks(links);
  mShooter->mSerial = 3;
  const float dealt = Loss("Rifle", mTarget);
  ASSERT_GT(dealt, 1.0f);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].first, 3) << "the attacker's serial";
  EXPECT_NEAR(reported[0].second, dealt, 1e-4f * dealt);
  // A target with less health left than the hit counts only what it had.
  mTarget->mHealth = 0.75f;
  Loss("Rifle", mTarget);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_FLOAT_EQ(reported[1].second, 0.75f);
  SetTrialStepLinks(saved);
}

// The health one attack of the enemy's rifle takes from a unit of ours.
class EnemyFireTest : public AttackTest {
 protected:
  void SetUp() override {
    AttackTest::SetUp();
    mEnemyRifle = Arm(Add(2, Vec3(0, 2, 0)), "Rifle");
    mAlly = Add(1, Vec3(5, 2, 0));
  }
  float AllyLoss() { return Hit(mEnemyRifle->mState, mAlly); }
  DeedWeapon* mEnemyRifle = nullptr;
  RActor* mAlly = nullptr;
};

TEST_F(EnemyFireTest, LateInABattleBothSidesTakeEscalatingDamage) {
  const float early = Loss("Rifle", mTarget);
  const float allyEarly = AllyLoss();
  ASSERT_GT(allyEarly, 0.0f);
  BattleClock::sElapsed = 120.0f;
  const float escalation = 1.0f + 2.0f * (75.0f / 45.0f) * (75.0f / 45.0f);  // about 6.56
  EXPECT_NEAR(Loss("Rifle", mTarget) / early, escalation, 1e-3f);
  EXPECT_NEAR(AllyLoss() / allyEarly, escalation, 1e-3f);
  // The armour of our side wears faster too: the wear is the escalated damage.
  mAlly->mArmourValue = 10.0f;
  mAlly->mArmourDurability = mAlly->mArmourDurabilityMax = 1000.0f;
  AllyLoss();
  const float lateWear = 1000.0f - mAlly->mArmourDurability;
  BattleClock::sElapsed = 30.0f;
  mAlly->mArmourDurability = 1000.0f;
  AllyLoss();
  const float earlyWear = 1000.0f - mAlly->mArmourDurability;
  ASSERT_GT(earlyWear, 0.0f);
  EXPECT_NEAR(lateWear / earlyWear, escalation, 1e-3f);
  BattleClock::sElapsed = 90.0f;
  EXPECT_FLOAT_EQ(LateBattleEscalation(), 3.0f);
  BattleClock::sElapsed = 45.0f;
  EXPECT_FLOAT_EQ(LateBattleEscalation(), 1.0f);
}

TEST_F(EnemyFireTest, TheRunningBattlesStrengthOffsetJoinsTheMoraleOfEveryAttack) {
  const float enemyHit = Loss("Rifle", mTarget);
  const float allyHit = AllyLoss();
  RArena& arena = *RArena::Get();
  arena.mRequest = RBattle{};
  arena.mRequest.mState = 2;
  arena.mBattle = &arena.mRequest;
  // An offset of 1: the enemy takes 1.5 times the damage, our side two thirds.
  const struct {
    float offset, enemy, ally;
  } cases[] = {{0.0f, 1.0f, 1.0f}, {1.0f, 1.5f, 1.0f / 1.5f}, {-2.0f, 1.0f / 2.25f, 2.25f}};
  for (const auto& c : cases) {
    arena.mRequest.mStrength = c.offset;
    EXPECT_NEAR(Loss("Rifle", mTarget) / enemyHit, c.enemy, 1e-4f) << c.offset;
    EXPECT_NEAR(AllyLoss() / allyHit, c.ally, 1e-4f) << c.offset;
  }
  arena.mBattle = nullptr;
}

TEST_F(AttackTest, StealthArmourFadesTheHitChanceFromEightToTwentySixUnits) {
  DeedWeapon* deed = Arm(mShooter, "Rifle");
  const struct {
    float distance;
    bool stealth;
    float factor;
  } cases[] = {
      {5.0f, true, 1.0f},                           // inside the medium range and within 8
      {17.0f, false, 0.825f},                       // 0.5 x 0.35 + 0.65 of the range falloff
      {17.0f, true, 0.825f * 0.55f},                // halfway from 8 to 26
      {40.0f, true, 0.5f * 0.1f},                   // beyond both
  };
  for (const auto& c : cases) {
    RActor* t = Add(2, Vec3(c.distance, 0, 0));
    if (c.stealth) t->mArmourFlags[0] |= 1u << TF_STEALTH;
    EXPECT_NEAR(WeaponRangeFactor(deed->mState, *t), c.factor, 1e-5f) << c.distance;
  }
}

TEST_F(AttackTest, ADecoyAbsorbsTheHitAtATenthOfItsHealthAndBurstsWhenSpent) {
  ParticleSystem::ClearAll();
  RActor* decoy = Add(2, Vec3(6, 0, 0), 50.0f);
  decoy->mGroupRole = 1;
  Loss("Rifle", decoy);
  EXPECT_FLOAT_EQ(decoy->mHealth, 45.0f);
  EXPECT_EQ(ParticleSystem::Count(PK_BILLOW), 0) << "no burst while it holds";
  decoy->mHealth = 2.0f;
  Loss("Rifle", decoy);
  EXPECT_TRUE(decoy->mInactive);
  // The shield-break burst: five smoke puffs at its place.
  EXPECT_EQ(ParticleSystem::Count(PK_BILLOW), 5);
  int atDecoy = 0;
  for (const Particle* p = ParticleSystem::Kind(PK_BILLOW).head; p; p = p->next)
    if (std::fabs(p->position.x - 6.0f) < 1e-4f && std::fabs(p->position.y) < 1e-4f) ++atDecoy;
  EXPECT_GE(atDecoy, 1) << "the first puff stays where the decoy stood";
  ParticleSystem::ClearAll();
}

TEST_F(FightTest, APlannedDeedTintsTheUnitWithItsHeldItem) {
  TechItem* spit = TechAt(Index("Bio Spit"));
  TechItem* shift = TechAt(Index("Timeshift"));
  TechItem* rifle = TechAt(Index("Rifle"));
  const int32_t spitColour = spit->mEffectColour;
  // (item, its own colour) -> the tint; 0: the unit shows nothing.
  const struct {
    TechItem* item;
    int32_t colour;
    uint32_t tint;
  } cases[] = {{spit, 0, 0xFF88FF44u},
               {spit, static_cast<int32_t>(0xFF102030u), 0xFF102030u},
               {shift, 0, 0xFFFFFFFFu},
               {TechAt(Index("Mind Bolt")), 0, 0xFFFFFFFFu},
               {rifle, 0, 0u}};
  for (const auto& c : cases) {
    c.item->mEffectColour = c.colour;
    EXPECT_EQ(HeldItemTint(c.item), c.tint) << c.item->mName;
  }
  spit->mEffectColour = spitColour;
  // The plan that picks the bio weapon shows its green round the unit; a
  // rifle leaves the unit as it is.
  Add(2, Vec3(10, 0, 0));
  const struct {
    const char* item;
    float flash;
    uint32_t colour;
  } plans[] = {{"Bio Spit", 1.0f, 0xFF88FF44u}, {"Rifle", 0.0f, 0u}};
  float y = 0.0f;
  for (const auto& p : plans) {
    RActor* u = Add(1, Vec3(0, y += 5.0f, 0));
    DeedWeapon* deed = Arm(u, p.item);
    deed->mState.mCooldown = 0.0f;
    u->mBrain->mDeeds->RefreshWeights();
    u->mBrain->mDeeds->Plan();
    ASSERT_EQ(u->mBrain->mDeeds->mCurrent, deed) << p.item;
    EXPECT_FLOAT_EQ(u->mVisual->mCastFlash, p.flash) << p.item;
    EXPECT_EQ(static_cast<uint32_t>(u->mVisual->mCastKind), p.colour) << p.item;
  }
}

// A sure hit (a chance of 100 or more) deals twice the base damage: the
// weapon's damage rate times a draw in [0.8, 1.2), so 1.6 to 2.4 times the rate.
TEST_F(AttackTest, ASureHitDealsTwiceTheBaseDamage) {
  SetStat(mShooter, AS_HIT_BONUS, 190.0f);
  DeedWeapon* rifle = Arm(mShooter, "Rifle");
  const float rate = WeaponDamageRate(rifle->mState);
  ASSERT_GT(rate, 0.0f);
  float low = 1e9f, high = 0.0f;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    const float share = Loss("Rifle", mTarget, seed) / rate;
    low = std::min(low, share);
    high = std::max(high, share);
  }
  EXPECT_GE(low, 1.6f - 1e-4f);
  EXPECT_LT(high, 2.4f);
  EXPECT_GT(high - low, 0.4f) << "the draw spreads the damage";
}

// The crew's morale strengthens the squad: with a = 0.25 (morale - 0.5),
// hits on enemies are multiplied by 1.5^a and hits on the crew divided by it.
TEST_F(AttackTest, TheCrewsMoraleStrengthensHitsOnEnemiesAndWeakensHitsOnTheCrew) {
  RActor* enemyShooter = Add(2, Vec3(0, 2, 0));
  RActor* ally = Add(1, Vec3(5, 2, 0));
  DeedWeapon* enemyRifle = Arm(enemyShooter, "Rifle");
  auto allyLoss = [&] {
    SeedGameRand(7);
    const float before = ally->mHealth;
    ally->Attack(&enemyRifle->mState, 1.0f);
    return before - ally->mHealth;
  };
  RMorale& morale = CPlayer::Get().mMorale;
  const float saved = morale.mValue;
  morale.mValue = morale.FromFraction(0.5f);
  const float onEnemy = Loss("Rifle", mTarget), onAlly = allyLoss();
  ASSERT_GT(onEnemy, 0.0f);
  ASSERT_GT(onAlly, 0.0f);
  morale.mValue = morale.FromFraction(0.9f);
  ASSERT_NEAR(morale.MoraleFraction(), 0.9f, 1e-4f);
  const float m = std::pow(1.5f, 0.1f);
  EXPECT_NEAR(Loss("Rifle", mTarget) / onEnemy, m, 1e-3f);
  EXPECT_NEAR(allyLoss() / onAlly, 1.0f / m, 1e-3f);
  morale.mValue = saved;
}

// A KINETIC armour divides a kinetic hit by 3 and doubles any other before
// the wear: the durability each loses shows it.
TEST_F(AttackTest, KineticArmourThirdsKineticHitsAndDoublesOthers) {
  auto wear = [&](const char* item, bool kineticArmour) {
    mTarget->mHealth = 1000.0f;
    mTarget->mArmourValue = 10.0f;
    mTarget->mArmourDurability = mTarget->mArmourDurabilityMax = 1000.0f;
    mTarget->mArmourFlags[0] = kineticArmour ? 1u << TF_KINETIC : 0u;
    Loss(item, mTarget);
    return 1000.0f - mTarget->mArmourDurability;
  };
  const struct {
    const char* item;
    float factor;
  } cases[] = {{"Rifle", 1.0f / 3.0f}, {"Blaster", 2.0f}, {"Rocket", 1.0f / 3.0f}};  // a blast counts as kinetic
  for (const auto& c : cases) {
    const float plain = wear(c.item, false);
    ASSERT_GT(plain, 0.0f) << c.item;
    EXPECT_NEAR(wear(c.item, true) / plain, c.factor, 1e-3f) << c.item;
  }
  // What gets through follows: a quarter of the rocket's hit, of a third.
  mTarget->mArmourValue = 0.0f;
  mTarget->mHealth = 1000.0f;
  const float bare = Loss("Rocket", mTarget);
  mTarget->mHealth = 1000.0f;
  mTarget->mArmourValue = 10.0f;
  mTarget->mArmourDurability = mTarget->mArmourDurabilityMax = 1000.0f;
  mTarget->mArmourFlags[0] = 1u << TF_KINETIC;
  EXPECT_NEAR(Loss("Rocket", mTarget), 0.25f * bare / 3.0f, 1e-3f * bare);
}

// The defence rule lowers hits on the crew only.
TEST_F(AttackTest, TheDefenceRuleLowersOnlyHitsOnTheCrew) {
  RActor* enemyShooter = Add(2, Vec3(0, 2, 0));
  RActor* ally = Add(1, Vec3(5, 2, 0));
  DeedWeapon* enemyRifle = Arm(enemyShooter, "Rifle");
  auto allyLoss = [&] {
    SeedGameRand(7);
    ally->mHealth = 1000.0f;
    ally->Attack(&enemyRifle->mState, 1.0f);
    return 1000.0f - ally->mHealth;
  };
  RuleRegistry registry;
  const float onEnemy = Loss("Rifle", mTarget), onAlly = allyLoss();
  ASSERT_GT(onAlly, 0.0f);
  AddRuleBonus("DamageDef", RTK_TACTIC, -1, RTF_PERCENT, -40, 1);
  mTarget->mHealth = 1000.0f;
  EXPECT_NEAR(Loss("Rifle", mTarget), onEnemy, 1e-4f * onEnemy);
  EXPECT_NEAR(allyLoss(), 0.6f * onAlly, 1e-3f * onAlly);
}

}  // namespace
