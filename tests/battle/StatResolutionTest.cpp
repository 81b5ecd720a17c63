// A unit's base numbers: crew members from their crew record and load,
// creatures from their class ratings, rank and faction, and what each
// resolution equips the unit with.

#include <gtest/gtest.h>

#include <memory>

#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/StatResolution.h"
#include "core/data/DebugOpts.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "support/RuleWorld.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

using testsupport::Bit;

namespace {

// Checks the numbers a unit fights with, worked out by StatCritter for creatures and StatPlayer
// for crew members. A creature's class ratings go through a rating factor or a plain fraction,
// then rank, faction, campaign strength and carried weight adjust them. A crew member's numbers
// come from its stats, level and the weight in its slots. The tests build classes, units and items
// in code and ask the resolution objects directly, without an actor. The nemesis level, debug
// options and crew evasion switch are shared, so tests that change them put them back.
CritterClass MakeClass(float skill, float health, float armour, float evade, float speed, float magic,
                       int faction = 0, uint32_t flags = 0) {
  CritterClass c;
  // The array follows the order of the CR_ indices, so the two must be kept in step.
  const float ratings[CR_COUNT] = {skill, health, armour, evade, speed, magic};
  for (int i = 0; i < CR_COUNT; ++i) c.mRating[i] = ratings[i];
  c.mFaction = faction;
  c.mFlags = flags;
  return c;
}

// An item index of -1 means nothing is carried; 0 is already a real item.
CritterUnit MakeUnit(int rank, int weapon = -1, int shield = -1) {
  CritterUnit u;
  u.mRank = rank;
  u.mWeapon = weapon;
  u.mShield = shield;
  return u;
}

TEST(CritterRatingFactor, RunsFromAboutThreeHundredthsToOne) {
  EXPECT_NEAR(CritterRatingFactor(0), 0.0316228f, 1e-6f);
  // The curve is exponential: the values fit 10^((rating - 9) / 6). The middle rating 4.5
  // therefore gives 10^-0.75, about 0.178, and not a half.
  EXPECT_NEAR(CritterRatingFactor(4.5f), 0.177828f, 1e-5f);
  EXPECT_FLOAT_EQ(CritterRatingFactor(9), 1.0f);
}

// The game's own debug options scale enemies by the nemesis level: 10^(level - 1),
// so 1 at level 1.
class StatCritterTest : public ::testing::Test {
 protected:
  void SetUp() override { CPlayer::Get().mNemesis.mLevel = 1.0f; }
  void TearDown() override { CPlayer::Get().mNemesis.mLevel = 1.0f; }
  testsupport::TechListBuilder mTech;
};

TEST_F(StatCritterTest, HealthAndSkillScaleWithRankAndFaction) {
  const CritterClass weakling = MakeClass(0, 0, 0, 0, 0, 0);
  const CritterClass brute = MakeClass(9, 9, 0, 0, 0, 0);
  const CritterClass elite = MakeClass(9, 9, 0, 0, 0, 0, 4);  // faction 4 counts 1.4
  const CritterUnit rank0 = MakeUnit(0), rank2 = MakeUnit(2), rank6 = MakeUnit(6);
  struct Case {
    const char* what;
    const CritterClass* c;
    const CritterUnit* u;
    float health, skill;
  };
  // Health fits 10 + 240 x factor: rating 0 gives 10 + 240 x 0.0316228 = 17.5895 and rating 9
  // gives 250. Skill fits 10 + 290 x factor. Rank brings in k = (rank + 2) / 4, so rank 2 equals
  // having no unit row and rank 6 gives k = 2. Health is multiplied by k, but in skill k only
  // scales the 290 part and is capped at 1: rank 0 gives 10 + 290 x 0.5 = 155.
  const Case cases[] = {
      {"ratings 0 without a unit row", &weakling, nullptr, 17.5895f, 19.1706f},
      {"no unit row", &brute, nullptr, 250, 300},
      {"rank 2", &brute, &rank2, 250, 300},
      {"rank 6 doubles", &brute, &rank6, 500, 300},  // the skill blend stops at 1
      {"rank 0 halves", &brute, &rank0, 125, 155},
      {"tough faction", &elite, &rank2, 350, 420},
  };
  for (const Case& c : cases) {
    StatCritter critter(nullptr, c.c, c.u);
    EXPECT_NEAR(critter.Health(), c.health, 0.01f) << c.what;
    EXPECT_NEAR(critter.Skill(-1), c.skill, 0.01f) << c.what;
  }
}

TEST_F(StatCritterTest, TheCampaignsEnemyStrengthScalesEveryNumber) {
  const CritterClass weakling = MakeClass(0, 0, 0, 0, 0, 0);
  const CritterClass brute = MakeClass(9, 9, 0, 9, 0, 9, 4);
  CPlayer::Get().mNemesis.mLevel = 2.0f;  // 10^(2 - 1)
  StatCritter strong(nullptr, &brute, nullptr);
  // Campaign strength and faction multiply: 10 x 1.4 = 14. The same 14 then applies to health,
  // evasion and the heal pool.
  EXPECT_NEAR(strong.Scale(), 14.0f, 1e-4f);
  EXPECT_NEAR(strong.Health(), 14 * 250, 0.01f);
  EXPECT_NEAR(strong.Evasion(), 14, 1e-4f);
  EXPECT_NEAR(strong.HealPool(), 14 * 200, 0.01f);

  // Without the nemesis scaling the campaign's factor is 1.37.
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("critter"));
  testsupport::WriteFile("mods/debugopts.txt", "ENABLE_NEMESIS 0\n");
  LoadDebugOpts();
  // Must be read while the scratch options are in force, as the reload below brings the nemesis
  // scaling back. The level is still 2 here, yet the result is 1.37 x 17.5895 = 24.1, so the level
  // plays no part when the option is off.
  const float health = StatCritter(nullptr, &weakling, nullptr).Health();
  scratch.Remove();
  LoadDebugOpts();
  EXPECT_NEAR(health, 24.1f, 0.01f);
}

TEST_F(StatCritterTest, TinyHealthIsRaisedToItsFloor) {
  CritterClass frail = MakeClass(0, 0, 0, 0, 0, 0);
  const CritterUnit rank0 = MakeUnit(0), rankMinus2 = MakeUnit(-2);
  // Rank 0 halves the health to about 8.8, which is above the floor and stays as it is. Rank -2
  // would give 0 and is raised to 1.1.
  EXPECT_NEAR(StatCritter(nullptr, &frail, &rank0).Health(), 0.5f * 17.5895f, 1e-3f);
  EXPECT_FLOAT_EQ(StatCritter(nullptr, &frail, &rankMinus2).Health(), 1.1f);  // k = 0
}

TEST_F(StatCritterTest, EvasionHealPoolAndSpeedFollowTheRatings) {
  const CritterClass dodger = MakeClass(0, 0, 0, 3, 9, 9);
  StatCritter critter(nullptr, &dodger, nullptr);
  // Evasion is linear, 3 / 9, where the exponential factor would give 0.1. Heal pool and speed do
  // use the factor, which is 1 at rating 9.
  EXPECT_NEAR(critter.Evasion(), 1.0f / 3, 1e-5f);
  EXPECT_NEAR(critter.HealPool(), 200, 1e-3f);
  bool canSprint = false;
  EXPECT_FLOAT_EQ(critter.Speed(canSprint), 8.0f);
  EXPECT_TRUE(canSprint);

  // Carried weight slows: the weapon's weight, 14 for a shield, at most 70.
  const int gun = mTech.Add("Cannon", TT_WEAPON).mIndex;
  const int anvil = mTech.Add("Anvil", TT_WEAPON).mIndex;
  GetTechList()[gun]->mWeight = 20;
  GetTechList()[anvil]->mWeight = 100;
  const CritterUnit armed = MakeUnit(2, gun), shielded = MakeUnit(2, gun, 0), laden = MakeUnit(2, anvil, 0);
  const CritterClass slow = MakeClass(0, 0, 0, 0, 0, 0);
  struct Case {
    const char* what;
    const CritterClass* c;
    const CritterUnit* u;
    float speed;
  };
  // Speed is 3 plus up to 5, and the load takes away at most three quarters of that 5. Weapon 20
  // plus shield 14 is 34, giving about 6.18; the anvil's 100 plus 14 is cut to 70, giving 3 + 5 x
  // 0.25 = 4.25.
  const Case cases[] = {
      {"weapon 20", &dodger, &armed, 3 + 5 * (1 - 0.75f * 20 / 70)},
      {"weapon 20 and a shield", &dodger, &shielded, 3 + 5 * (1 - 0.75f * 34 / 70)},
      {"over 70", &dodger, &laden, 4.25f},
      {"SPEED 0", &slow, nullptr, 3 + 5 * 0.0316228f},
  };
  for (const Case& c : cases) {
    bool sprint = false;
    EXPECT_NEAR(StatCritter(nullptr, c.c, c.u).Speed(sprint), c.speed, 1e-4f) << c.what;
    EXPECT_TRUE(sprint) << c.what;
  }
}

TEST_F(StatCritterTest, ATurretDoesNotMove) {
  const CritterClass turret = MakeClass(5, 5, 5, 5, 9, 0, 0, CF_TURRET);
  bool canSprint = false;
  // For a turret Speed returns 0 and never writes the flag, so a caller must set it beforehand.
  // Both starting values are tried, since a single one could not tell "untouched" from "written
  // with the same value".
  EXPECT_EQ(StatCritter(nullptr, &turret, nullptr).Speed(canSprint), 0.0f);
  EXPECT_FALSE(canSprint);  // left as it was
  canSprint = true;
  StatCritter(nullptr, &turret, nullptr).Speed(canSprint);
  EXPECT_TRUE(canSprint);
}

class StatPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mCrew.mJob = JOB_SOLDIER;  // no base load
    mCrew.mStats[ST_STR].Current() = 30;  // carries 30 before heavy, 60 before overloaded
    mCrew.mStats[ST_DEX].Current() = 80;
    mCrew.mStats[ST_STEALTH].Current() = 40;
  }
  void Equip(int slot, int item) { mCrew.mSlots[slot].mContent = item; }

  testsupport::TechListBuilder mTech;
  CUnit mCrew{0, -1};
};

TEST_F(StatPlayerTest, HealthGrowsWithStrengthDexterityAndLevel) {
  mCrew.mStats[ST_STR].Current() = 120;
  mCrew.mStats[ST_DEX].Current() = 60;
  mCrew.mLevel = 5;
  EXPECT_FLOAT_EQ(StatPlayer(nullptr, &mCrew).Health(), 71.5f);
  mCrew.mLevel = 1;
  mCrew.mStats[ST_STR].Current() = 0;
  mCrew.mStats[ST_DEX].Current() = 0;
  // With both stats at 0 a level 1 member still has 18 health.
  EXPECT_FLOAT_EQ(StatPlayer(nullptr, &mCrew).Health(), 18.0f);
}

TEST_F(StatPlayerTest, LoadHalvesOrStopsEvasionAndSprinting) {
  TechItem& plate = mTech.Add("Plate", TT_ARMOR);
  TechItem& suit = mTech.Add("Flex Suit", TT_ARMOR, Bit(TF_AGILE));
  plate.mWeight = suit.mWeight = 20;
  TechItem& light = mTech.Add("Carbine", TT_WEAPON);
  TechItem& medium = mTech.Add("Autogun", TT_WEAPON);
  TechItem& heavy = mTech.Add("Cannon", TT_WEAPON);
  light.mWeight = 5;    // 25 in all: normal
  medium.mWeight = 25;  // 45: heavy
  heavy.mWeight = 50;   // 70: overloaded
  struct Case {
    const char* what;
    const TechItem* armour;
    const TechItem* weapon;
    float evasion, speed;
    bool canSprint;
  };
  // The full evasion 0.6 equals the mean of DEX 80 and STEALTH 40 over 100. A heavy load halves it
  // and cuts speed from 5 to 3.75; an overload stops evasion and sprinting but slows no further.
  // Agile armour moves the load one step down, so overloaded acts as heavy and heavy as normal.
  const Case cases[] = {
      {"normal", &plate, &light, 0.6f, 5.0f, true},
      {"heavy", &plate, &medium, 0.3f, 3.75f, true},
      {"overloaded", &plate, &heavy, 0.0f, 3.75f, false},
      {"overloaded in agile armour", &suit, &heavy, 0.3f, 3.75f, true},
      {"heavy in agile armour", &suit, &medium, 0.6f, 5.0f, true},
  };
  for (const Case& c : cases) {
    Equip(kArmourSlot, c.armour->mIndex);
    Equip(0, c.weapon->mIndex);
    StatPlayer player(nullptr, &mCrew);
    EXPECT_FLOAT_EQ(player.Evasion(), c.evasion) << c.what;
    // With the evasion switch off no crew member evades; the rest stays.
    SetCrewEvasionSwitch(false);
    // The same player object gave its full value just before, so the switch is looked at on each
    // call and not when the object is made.
    EXPECT_FLOAT_EQ(player.Evasion(), 0.0f) << c.what;
    SetCrewEvasionSwitch(true);
    // Starts at the opposite of the expected answer, so the check passes only if Speed really
    // writes the flag.
    bool canSprint = !c.canSprint;
    EXPECT_FLOAT_EQ(player.Speed(canSprint), c.speed) << c.what;
    EXPECT_EQ(canSprint, c.canSprint) << c.what;
  }
}

TEST_F(StatPlayerTest, SkillIsTheStatThatGovernsTheItem) {
  TechItem& cannon = mTech.Add("Cannon", TT_WEAPON, Bit(TF_HEAVY));
  TechItem& beam = mTech.Add("Beam", TT_WEAPON, Bit(TF_ENERGY));
  // Two clearly different values, so reading the wrong stat for an item's flag would show.
  mCrew.mStats[ST_HEAVY].Current() = 64;
  mCrew.mStats[ST_ENERGY].Current() = 23;
  StatPlayer player(nullptr, &mCrew);
  EXPECT_FLOAT_EQ(player.Skill(cannon.mIndex), 64.0f);
  EXPECT_FLOAT_EQ(player.Skill(beam.mIndex), 23.0f);
  EXPECT_FLOAT_EQ(player.HealPool(), 100.0f);
}

}  // namespace
