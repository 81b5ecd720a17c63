// A unit's set-up for battle through its stat resolution: a creature from
// its class and unit rows, a crew member from its record and equipment.

#include <gtest/gtest.h>

#include <memory>

#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/StatResolution.h"
#include "research/ResearchDataFixture.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

// Runs InitStats on whole units and checks what ends up in their fields. The fixture writes small
// item, class and unit tables, loads them in that order and sets the nemesis level to 1, so the
// expected numbers can be worked out by hand. InitStats chooses a creature or crew resolution for
// the unit and copies its results into the unit. The enemy flag, unit row, strength and crew
// equipment must therefore be set before that call.
class StatSetupTest : public ResearchDataFixture {
 protected:
  void SetUp() override {
    ResearchDataFixture::SetUp();
    CPlayer::Get().mNemesis.mLevel = 1.0f;  // enemies at strength 1
    WriteData("SortedTech.csv",
              "UID,Name,Type,Flags,Primary,Secondary,Weight\n"
              "0,Spark Carbine,Weapon,ENERGY,0,0,20\n"
              "1,Ward Shield,UnitEquip,SHIELD|ENERGY|KINETIC,0,30,0\n"
              "2,Storm Call,Ability,STORM,0,0,0\n"
              "3,Mesh Vest,Armor,,12,0,20\n"
              "4,Flex Suit,Armor,AGILE,6,0,20\n");
    WriteData("Units.csv",
              "UID,Index,Name,Code,Icon,Description,Faction,Flags,SKILL,HEALTH,ARMOR,EVADE,SPEED,MAGIC,Threat\n"
              "WARDEN,0,Warden,WRD,,,NECRO,WALK|CRE,9,9,6,3,9,0,5\n"  // a faction at 1.4
              "HUSK,1,Husk,HSK,,,CREATURE,WALK|CRE,0,0,0,0,0,0,1\n");
    WriteData("UnitSubClass.csv",
              "UID,Name,Critter,Rank,Weapon,Shield,Faction,Ability,Item,Threat\n"
              "0,Warden Captain,WARDEN,4,Spark Carbine,W,C,Storm Call,,9\n");
    // The unit row names the class WARDEN and the weapon Spark Carbine, so the tables it refers to
    // are loaded ahead of it.
    Load();
    CritterClass::LoadAll();
    CritterUnit::LoadAll();
  }
  void TearDown() override {
    CritterUnit::FreeAll();
    CritterClass::FreeAll();
    ResearchDataFixture::TearDown();
  }
};

TEST_F(StatSetupTest, ACreatureTakesItsUnitRowsGearAndItsClasssNumbers) {
  RActor unit(0, nullptr);
  unit.mEnemy = true;
  unit.mUnitIndex = 0;
  unit.InitStats();
  ASSERT_NE(dynamic_cast<StatCritter*>(unit.mResolution), nullptr);
  EXPECT_EQ(unit.mRank, 4);
  // The shield carries both the ENERGY and KINETIC flags and each adds 0.333 x 120, about 79.92
  // together. The faction's 1.4 is not applied here.
  EXPECT_NEAR(unit.mShield, 2 * 0.333f * 120, 1e-3f);  // both halves of an energy and kinetic shield
  EXPECT_FLOAT_EQ(unit.mShieldMax, unit.mShield);
  // The armour value also leaves out the 1.4, while the durability below includes it: 1.4 x 170 =
  // 238.
  EXPECT_FLOAT_EQ(unit.mArmourValue, 16.0f);  // 24 x 6 / 9
  EXPECT_FLOAT_EQ(unit.mArmourDurability, 1.4f * 170);
  EXPECT_FLOAT_EQ(unit.mArmourDurabilityMax, 1.4f * 170);
  EXPECT_EQ(unit.mArmourFlags[0] | unit.mArmourFlags[1], 0u);
  // Rating 9 gives 250, rank 4 makes it 375 and the faction 525.
  EXPECT_FLOAT_EQ(unit.mHealthMax, 1.4f * 375);  // rank 4: k = 1.5
  EXPECT_FLOAT_EQ(unit.mHealth, 1.4f * 375);
  EXPECT_NEAR(unit.mHealPool, 1.4f * 200 * 0.0316228f, 1e-4f);
  EXPECT_NEAR(unit.mEvasion, 1.4f / 3, 1e-6f);
  EXPECT_NEAR(unit.mMoveSpeed, 3 + 5 * (1 - 0.75f * 34 / 70), 1e-4f);  // weapon 20 and a shield
  EXPECT_TRUE(unit.mCanSprint);
}

TEST_F(StatSetupTest, ACreatureWithoutAUnitRowCarriesNothing) {
  RActor unit(1, nullptr);
  unit.mEnemy = true;
  unit.mStrength = 2.0f;
  const int32_t rank = unit.mRank;
  unit.InitStats();
  // Without a unit row there is no rank to take over, so the one the actor was built with stays.
  EXPECT_EQ(unit.mRank, rank);
  EXPECT_EQ(unit.mShield, 0.0f);
  EXPECT_EQ(unit.mArmourValue, 0.0f);
  // Strength 2 doubles health to about 35.18 but not the move speed, which stays at about 3.16.
  EXPECT_NEAR(unit.mHealthMax, 2 * 17.5895f, 1e-3f);  // the unit's strength multiplies
  EXPECT_NEAR(unit.mMoveSpeed, 3 + 5 * 0.0316228f, 1e-4f);
}

TEST_F(StatSetupTest, ACrewMemberWearsItsArmourAndMovesByItsLoad) {
  CUnit crew(0, -1);
  crew.mJob = JOB_SOLDIER;
  crew.mLevel = 5;
  // Vest and carbine weigh 20 + 20 = 40, well under 120, so the load is normal and evasion, speed
  // and sprinting are not cut.
  crew.mStats[ST_STR].Current() = 120;  // carries 120 before heavy
  crew.mStats[ST_DEX].Current() = 60;
  crew.mStats[ST_STEALTH].Current() = 20;
  crew.mSlots[kArmourSlot].mContent = FindTechIndex("Mesh Vest");
  crew.mSlots[0].mContent = FindTechIndex("Spark Carbine");
  RActor unit(CritterClass::kCrew, &crew);
  unit.InitStats();
  // The crew class with a real crew record selects StatPlayer.
  ASSERT_NE(dynamic_cast<StatPlayer*>(unit.mResolution), nullptr);
  EXPECT_FLOAT_EQ(unit.mArmourValue, 12.0f);
  EXPECT_FLOAT_EQ(unit.mArmourDurabilityMax, 130.0f);
  EXPECT_FLOAT_EQ(unit.mHealthMax, 71.5f);
  EXPECT_FLOAT_EQ(unit.mHealPool, 100.0f);
  EXPECT_FLOAT_EQ(unit.mEvasion, 0.4f);
  EXPECT_FLOAT_EQ(unit.mMoveSpeed, 5.0f);
  EXPECT_TRUE(unit.mCanSprint);

  // The shared blank record of the creatures is no crew member.
  CUnit blank(1, -1);
  blank.mDummy = true;
  // Having a crew pointer is not enough to count as crew: mDummy on the record sends this unit to
  // StatCritter.
  RActor creature(1, &blank);
  EXPECT_NE(dynamic_cast<StatCritter*>(MakeStatResolution(creature).get()), nullptr);
}

}  // namespace
