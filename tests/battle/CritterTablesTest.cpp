// The enemy class and unit tables: loading by column name from small sheets
// written by the test, the look-ups over them, and the shipped tables.

#include "battle/CritterClass.h"

#include <gtest/gtest.h>

#include <string>

#include "render/textures/IconNames.h"
#include "research/PackedResearchFixture.h"
#include "research/ResearchDataFixture.h"

namespace {

// The classes find their icons through the sheet's names, as the game
// installs them.
class CritterTablesTest : public ResearchDataFixture {
 protected:
  void SetUp() override {
    ResearchDataFixture::SetUp();
    CritterClass::SetIconLookup(&FindIconCell);
  }
  void TearDown() override {
    CritterUnit::FreeAll();
    CritterClass::FreeAll();
    ResearchDataFixture::TearDown();
  }
  // The items the unit rows name; only 1 and 2 are shields.
  void WriteItems() {
    WriteData("SortedTech.csv",
              "UID,Name,Type,Flags\n"
              "0,Edge Rifle,Weapon,KINETIC\n"
              "1,Ember Ward,UnitEquip,SHIELD|ENERGY\n"
              "2,Echo Shield,UnitEquip,SHIELD\n"
              "3,Stormcaller,Ability,PSI\n"
              "4,Field Kit,UnitEquip,MED\n"
              "5,Fang,Weapon,BIO\n");
  }
  // Columns in an order of their own, no Description and no PSI column;
  // five rows, one with an Index outside the table and two with Index 1.
  void WriteClasses() {
    WriteData("Units.csv",
              "UID,Threat,Name,Flags,Index,Faction,Code,Icon,HEALTH,SKILL,ARMOR,EVADE,SPEED,MAGIC,EMP,KINETIC,ENERGY,"
              "BIO,TEMPORAL\n"
              "GNAWER,7,Gnawer,WALK|CRE|SWIM,2,CREATURE,GNW,CRITTER,5,3,1,6,8,0,0,1,0,-1,0\n"
              "SENTRY,12,Sentry Gun,TURRET|MEC|,0,UNKNOWN,SNT,TURRET,6,4,7,0,0,2,1,-1,0,-1,0\n"
              "HERALD,30,Herald,hover|FLY|BOSS,1,NECRO,HRL,NOSUCHICON,8,9,4,5,7,9,0,0,0,0,1\n"
              "STRAY,1,Stray,WALK,9,PLAYER,STR,,1,1,1,1,1,1,0,0,0,0,0\n"
              "ECHO,1,Echo,WALK,1,PLAYER,ECH,,1,1,1,1,1,1,0,0,0,0,0\n");
  }
  // Row keys out of numeric order; one row names no class.
  void WriteUnits() {
    WriteData("UnitSubClass.csv",
              "UID,Name,Critter,Rank,Weapon,Shield,Faction,Ability,Item,Threat,ID,Magic\n"
              "10,Gnawer Alpha,GNAWER,4,Fang,E,C,Stormcaller,Field Kit,12.5,10,0\n"
              "2,Gnawer Runt,GNAWER,1,fang,,c,,,3,2,0\n"
              "7,Sentry Mk2,SENTRY,3,Edge Rifle,X,U,,,15.0,7,0\n"
              "5,Lost Row,NOCLASS,2,Edge Rifle,,T,,,4,5,0\n"
              "30,Herald,HERALD,5,Edge Rifle,E,D,Stormcaller,,40,30,0\n");
  }
  void LoadAll() {
    WriteItems();
    WriteClasses();
    WriteUnits();
    Load();
    testing::internal::CaptureStderr();
    CritterClass::LoadAll();
    CritterUnit::LoadAll();
    mLog = testing::internal::GetCapturedStderr();
  }
  std::string mLog;
};

TEST_F(CritterTablesTest, ClassRowsGoToTheSlotTheirIndexNames) {
  LoadAll();
  ASSERT_EQ(CritterClass::Count(), 5);
  const CritterClass& gnawer = *CritterClass::Get(2);
  EXPECT_EQ(gnawer.mKey, "GNAWER");
  EXPECT_EQ(gnawer.mName, "Gnawer");
  EXPECT_EQ(gnawer.mCode, "GNW");
  EXPECT_EQ(gnawer.mDescription, "");
  EXPECT_EQ(gnawer.mFaction, 1);
  EXPECT_EQ(gnawer.mFlags, CF_WALK | CF_CRE);  // SWIM is no class flag
  EXPECT_EQ(gnawer.mIcon, 576);
  EXPECT_FLOAT_EQ(gnawer.mThreat, 7.0f);
  const float gnawerRatings[CR_COUNT] = {3, 5, 1, 6, 8, 0};
  for (int k = 0; k < CR_COUNT; ++k) EXPECT_FLOAT_EQ(gnawer.mRating[k], gnawerRatings[k]) << k;
  const int gnawerAffinities[CA_COUNT] = {1, 0, -1, 0, 0, 0};
  for (int k = 0; k < CA_COUNT; ++k) EXPECT_EQ(gnawer.mAffinity[k], gnawerAffinities[k]) << k;

  const CritterClass& sentry = *CritterClass::Get(0);
  EXPECT_EQ(sentry.mKey, "SENTRY");
  EXPECT_EQ(sentry.mFlags, CF_TURRET | CF_MEC);
  EXPECT_EQ(sentry.mFaction, 9);
  EXPECT_EQ(sentry.mIcon, 622);
  EXPECT_FLOAT_EQ(sentry.mRating[CR_ARMOR], 7.0f);
  EXPECT_EQ(sentry.mAffinity[CA_EMP], 1);
  EXPECT_EQ(sentry.mAffinity[CA_KINETIC], -1);

  const CritterClass& herald = *CritterClass::Get(1);
  EXPECT_EQ(herald.mFlags, CF_FLY | CF_BOSS);  // "hover" is not "HOVER"
  EXPECT_EQ(herald.mIcon, -1);
  EXPECT_EQ(herald.mFaction, 4);
  EXPECT_FLOAT_EQ(herald.mRating[CR_MAGIC], 9.0f);
  EXPECT_EQ(herald.mAffinity[CA_TEMPORAL], 1);

  // Index 9 lies outside the five slots, and ECHO asks for slot 1 after
  // HERALD (the library walks rows by name identifier): both are left out
  // and said so, and slots 3 and 4 keep the empty row.
  const CritterClass& empty = *CritterClass::Get(3);
  EXPECT_EQ(empty.mKey, "");
  EXPECT_EQ(empty.mFaction, -1);
  EXPECT_EQ(empty.mIcon, -1);
  EXPECT_EQ(empty.mFlags, 0u);
  EXPECT_NE(mLog.find("STRAY"), std::string::npos) << mLog;
  EXPECT_NE(mLog.find("ECHO"), std::string::npos) << mLog;
  EXPECT_EQ(CritterClass::Get(4)->mKey, "");
  EXPECT_EQ(CritterClass::Get(5), nullptr);
  EXPECT_EQ(CritterClass::Get(-1), nullptr);

  EXPECT_EQ(CritterClassByKey("HERALD"), 1);
  EXPECT_EQ(CritterClassByKey("Herald"), -1);
  EXPECT_EQ(CritterClassByKey("STRAY"), -1);
  EXPECT_EQ(CritterClassByKey("ECHO"), -1);
  EXPECT_EQ(CritterClassByName("Sentry Gun"), 0);
  EXPECT_EQ(CritterClassByName("SENTRY"), -1);
  EXPECT_EQ(CritterClassByName("Sentry"), -1);
}

TEST_F(CritterTablesTest, UnitRowsLoadInKeyOrderAndJoinTheirClass) {
  LoadAll();
  ASSERT_EQ(CritterUnit::Count(), 5);
  // Keys 2, 5, 7, 10, 30 in that order, whatever the file's order.
  const char* const names[] = {"Gnawer Runt", "Lost Row", "Sentry Mk2", "Gnawer Alpha", "Herald"};
  const int ids[] = {2, 5, 7, 10, 30};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(CritterUnit::Get(i)->mName, names[i]);
    EXPECT_EQ(CritterUnit::Get(i)->mId, ids[i]);
  }

  const CritterUnit& alpha = *CritterUnit::Get(3);
  EXPECT_EQ(alpha.mCritter, 2);
  EXPECT_EQ(alpha.mRank, 4);
  EXPECT_EQ(alpha.mWeapon, 5);
  EXPECT_EQ(alpha.mShield, 1);  // the first shield starting with E, not the rifle before it
  EXPECT_EQ(alpha.mFaction, 1);
  EXPECT_EQ(alpha.mAbility, 3);
  EXPECT_EQ(alpha.mItem, 4);
  EXPECT_FLOAT_EQ(alpha.mThreat, 12.5f);

  const CritterUnit& runt = *CritterUnit::Get(0);
  EXPECT_EQ(runt.mWeapon, -1);   // item names are matched exactly
  EXPECT_EQ(runt.mShield, -1);   // empty cell
  EXPECT_EQ(runt.mFaction, -1);  // "c" is no faction letter
  EXPECT_EQ(runt.mAbility, -1);
  EXPECT_EQ(runt.mItem, -1);
  EXPECT_FLOAT_EQ(runt.mThreat, 3.0f);

  const CritterUnit& sentryMk2 = *CritterUnit::Get(2);
  EXPECT_EQ(sentryMk2.mCritter, 0);
  EXPECT_EQ(sentryMk2.mWeapon, 0);
  EXPECT_EQ(sentryMk2.mShield, -1);  // no shield starts with X
  EXPECT_EQ(sentryMk2.mFaction, 9);
  EXPECT_EQ(CritterUnit::Get(4)->mFaction, 4);

  // Each class lists its rows in load order; the row naming no class joins none.
  const CritterClass& gnawer = *CritterClass::Get(2);
  ASSERT_EQ(gnawer.UnitCount(), 2);
  EXPECT_EQ(gnawer.UnitAt(0), CritterUnit::Get(0));
  EXPECT_EQ(gnawer.UnitAt(1), CritterUnit::Get(3));
  EXPECT_EQ(gnawer.UnitAt(2), nullptr);
  EXPECT_EQ(gnawer.UnitAt(-1), nullptr);
  EXPECT_EQ(CritterClass::Get(0)->mUnits, std::vector<int32_t>{2});
  EXPECT_EQ(CritterClass::Get(1)->mUnits, std::vector<int32_t>{4});
  EXPECT_TRUE(CritterClass::Get(3)->mUnits.empty());
  EXPECT_EQ(CritterUnit::Get(1)->mCritter, -1);
  EXPECT_NE(mLog.find("NOCLASS"), std::string::npos) << mLog;

  // Loading again replaces the rows instead of adding to them.
  CritterUnit::LoadAll();
  EXPECT_EQ(CritterUnit::Count(), 5);
  EXPECT_EQ(gnawer.UnitCount(), 2);
  CritterUnit::FreeAll();
  EXPECT_EQ(CritterUnit::Count(), 0);
  EXPECT_EQ(CritterUnit::Get(0), nullptr);
  EXPECT_EQ(gnawer.UnitCount(), 0);
  CritterClass::FreeAll();
  EXPECT_EQ(CritterClass::Count(), 0);
  EXPECT_EQ(CritterClassByKey("GNAWER"), -1);
}

TEST_F(CritterTablesTest, ShieldLettersNameTheFirstShieldItem) {
  LoadAll();
  EXPECT_EQ(ShieldFromLetter("E"), 1);
  EXPECT_EQ(ShieldFromLetter("Ec"), 2);
  EXPECT_EQ(ShieldFromLetter("e"), -1);
  EXPECT_EQ(ShieldFromLetter(""), -1);
  EXPECT_EQ(ShieldLetter(1), "E");
  EXPECT_EQ(ShieldLetter(2), "E");
  EXPECT_EQ(ShieldLetter(0), "@");  // a rifle is no shield
  EXPECT_EQ(ShieldLetter(4), "@");
  EXPECT_EQ(ShieldLetter(6), "");
  EXPECT_EQ(ShieldLetter(-1), "");
}

TEST_F(CritterTablesTest, NoTablesGiveEmptyTables) {
  WriteItems();
  Load();
  CritterClass::LoadAll();
  CritterUnit::LoadAll();
  EXPECT_EQ(CritterClass::Count(), 0);
  EXPECT_EQ(CritterUnit::Count(), 0);
  EXPECT_EQ(CritterClassByName(""), -1);
}

// Names in the unit rows that name nothing the game has are named with the
// file: the unit goes without them, the rest of the row and the sheet load.
TEST_F(CritterTablesTest, UnknownNamesInUnitRowsNameTheFile) {
  struct Case {
    const char* what;
    std::string rows;
    const char* said;  // after "ormhold: cannot read UnitSubClass.csv: "
  };
  std::string many;
  for (int i = 1; i <= 10; ++i) many += std::to_string(i) + ",Row,GNAWER,1,Gun" + std::to_string(i) + ",,C,,,1\n";
  const Case cases[] = {
      {"a weapon", "1,Biter,GNAWER,1,Nosuch Gun,,C,,,1\n",
       "1 names of no class, item, shield or faction (item \"Nosuch Gun\" of row 1); those units go without them"},
      {"a class and a shield", "4,Lost,NOCLASS,1,Fang,Q,C,,,1\n",
       "2 names of no class, item, shield or faction (shield \"Q\" of row 4, class \"NOCLASS\" of row 4); those units "
       "go without them"},
      {"a faction and an ability", "6,Odd,GNAWER,1,Fang,,Z,Nowhere,,1\n",
       "2 names of no class, item, shield or faction (faction \"Z\" of row 6, item \"Nowhere\" of row 6); those "
       "units go without them"},
      {"more than are listed", many,
       "10 names of no class, item, shield or faction (item \"Gun1\" of row 1, item \"Gun2\" of row 2, item \"Gun3\" "
       "of row 3, item \"Gun4\" of row 4, item \"Gun5\" of row 5, item \"Gun6\" of row 6, item \"Gun7\" of row 7, "
       "item \"Gun8\" of row 8, ...); those units go without them"},
  };
  WriteItems();
  WriteClasses();
  for (const Case& c : cases) {
    WriteData("UnitSubClass.csv", "UID,Name,Critter,Rank,Weapon,Shield,Faction,Ability,Item,Threat\n" + c.rows);
    Load();
    CritterClass::LoadAll();
    testing::internal::CaptureStderr();
    CritterUnit::LoadAll();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, std::string("ormhold: cannot read UnitSubClass.csv: ") + c.said + "\n") << c.what;
    EXPECT_GT(CritterUnit::Count(), 0) << c.what;
    EXPECT_EQ(CritterUnit::Get(0)->mWeapon, c.rows.find(",Fang,") != std::string::npos ? 5 : -1) << c.what;
  }
}

// The battle turns a unit's threat into a whole number: a sheet's infinite,
// undefined or vast threat loads as the unknown threat 10 or the cap.
TEST_F(CritterTablesTest, UnitThreatsStayFiniteAndWithinTheCap) {
  WriteItems();
  WriteClasses();
  WriteData("UnitSubClass.csv",
            "UID,Name,Critter,Rank,Threat\n"
            "1,Plain,GNAWER,2,12.5\n"
            "2,Endless,GNAWER,2,1.0e39\n"
            "3,Undefined,GNAWER,2,nan.\n"
            "4,Vast,GNAWER,2,1.0e30\n"
            "5,Abyss,GNAWER,2,-1.0e30\n"
            "6,Whole,GNAWER,2,40\n");
  Load();
  testing::internal::CaptureStderr();
  CritterClass::LoadAll();
  CritterUnit::LoadAll();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(CritterUnit::Count(), 6);
  const float threats[] = {12.5f, 10.0f, 10.0f, 1e6f, -1e6f, 40.0f};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(CritterUnit::Get(i)->mThreat, threats[i]) << CritterUnit::Get(i)->mName;
}

// The shipped tables, from the packages the build made.
class ShippedCritterTablesTest : public PackedResearchFixture {
 protected:
  void LoadMore() override {
    CritterClass::SetIconLookup(&FindIconCell);
    CritterClass::LoadAll();
    CritterUnit::LoadAll();
  }
  void UnloadMore() override {
    CritterUnit::FreeAll();
    CritterClass::FreeAll();
  }
};

TEST_F(ShippedCritterTablesTest, HoldTheClassesTheBattleNamesByNumber) {
  EXPECT_EQ(mLog, "");
  ASSERT_EQ(CritterClass::Count(), CritterClass::kExpectedCount);
  for (int i = 0; i < CritterClass::Count(); ++i) {
    const CritterClass& c = *CritterClass::Get(i);
    EXPECT_FALSE(c.mKey.empty()) << i;
    EXPECT_FALSE(c.mName.empty()) << i;
    EXPECT_FALSE(c.mDescription.empty()) << c.mKey;
    EXPECT_GE(c.mFaction, 0) << c.mKey;
    EXPECT_GE(c.mIcon, 0) << c.mKey;
    EXPECT_NE(c.mFlags & 0xF, 0u) << c.mKey << " has no way to move";
    EXPECT_EQ(CritterClassByKey(c.mKey), i);
    EXPECT_EQ(CritterClassByName(c.mName), i) << "two classes share the name " << c.mName;
    for (float rating : c.mRating) {
      EXPECT_GE(rating, 0.0f) << c.mKey;
      EXPECT_LE(rating, 9.0f) << c.mKey;
    }
    for (int affinity : c.mAffinity) EXPECT_TRUE(affinity >= -1 && affinity <= 1) << c.mKey;
    // Only the crew and the base's own creatures and drones come without rows.
    if (i != CritterClass::kCrew && i != CritterClass::kDrone) {
      EXPECT_GT(c.UnitCount(), 0) << c.mKey;
    }
  }
  const CritterClass& crew = *CritterClass::Get(CritterClass::kCrew);
  EXPECT_EQ(crew.mFaction, 0);
  EXPECT_TRUE(crew.HasFlag(CF_WALK) && crew.HasFlag(CF_HUM));
  EXPECT_FALSE(crew.HasFlag(CF_CRE));  // crew carry a sidearm
  for (int turret : {CritterClass::kCityTurret, CritterClass::kFortification}) {
    const CritterClass& c = *CritterClass::Get(turret);
    EXPECT_EQ(c.mFlags & 0xF, CF_TURRET) << c.mKey;
    for (int k = 0; k < c.UnitCount(); ++k) EXPECT_FALSE(c.UnitAt(k)->mName.empty()) << c.mKey;
  }
  for (int creature : {CritterClass::kFireCreature, CritterClass::kSonicCreature})
    EXPECT_TRUE(CritterClass::Get(creature)->HasFlag(CF_CRE)) << creature;
  const CritterClass& drone = *CritterClass::Get(CritterClass::kDrone);
  EXPECT_EQ(drone.mFaction, 0);
  EXPECT_TRUE(drone.HasFlag(CF_HOVER) && drone.HasFlag(CF_MEC));
  EXPECT_FALSE(drone.HasFlag(CF_CRE));
  // The weapons the base gives its creatures and drones are items.
  for (const char* weapon : {"Fire", "Sonic", "Rocket Launcher", "Pistol"})
    EXPECT_GE(FindTechIndex(weapon), 0) << weapon;
}

TEST_F(ShippedCritterTablesTest, EveryUnitRowNamesItsClassWeaponAndFaction) {
  ASSERT_GT(CritterUnit::Count(), 0);
  int shields = 0, abilities = 0, items = 0;
  for (int i = 0; i < CritterUnit::Count(); ++i) {
    const CritterUnit& u = *CritterUnit::Get(i);
    EXPECT_FALSE(u.mName.empty()) << i;
    EXPECT_EQ(u.mId, i) << u.mName;
    EXPECT_GE(u.mCritter, 0) << u.mName;
    EXPECT_GE(u.mWeapon, 0) << u.mName;
    EXPECT_GE(u.mFaction, 0) << u.mName;
    EXPECT_GE(u.mRank, 1) << u.mName;
    EXPECT_LE(u.mRank, 5) << u.mName;
    EXPECT_GT(u.mThreat, 0.0f) << u.mName;
    shields += u.mShield >= 0;
    abilities += u.mAbility >= 0;
    items += u.mItem >= 0;
    if (u.mShield >= 0) {
      EXPECT_TRUE(TechAt(u.mShield)->HasFlag(TF_SHIELD)) << u.mName;
    }
  }
  EXPECT_GT(shields, 0);
  EXPECT_GT(abilities, 0);
  EXPECT_GT(items, 0);
}

}  // namespace
