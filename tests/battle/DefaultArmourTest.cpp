// The armour a unit wears when neither it nor its crew record names one:
// by its class's ARMOR rating, creature plates for the creatures' faction
// and made armour for the rest, up to ratings at the edges of an int as a
// mod's Units.csv may give them.

#include <gtest/gtest.h>

#include <string>

#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "research/ResearchDataFixture.h"

namespace {

class DefaultArmourTest : public ResearchDataFixture {
 protected:
  void SetUp() override {
    ResearchDataFixture::SetUp();
    WriteData("SortedTech.csv",
              "UID,Name,Type,Flags,Primary,Secondary,Weight\n"
              "0,Flak Jacket,Armor,,4,0,10\n"
              "1,Microplate,Armor,,8,0,20\n"
              "2,Polycarbon Exo,Armor,,12,0,30\n"
              "3,Chitin Plate,Armor,,3,0,0\n"
              "4,Light Scales,Armor,,6,0,0\n"
              "5,Dense Scales,Armor,,9,0,0\n");
    WriteData("Units.csv",
              "UID,Index,Name,Code,Icon,Description,Faction,Flags,SKILL,HEALTH,ARMOR,EVADE,SPEED,MAGIC,Threat\n"
              "TOP,0,Top,TOP,,,NECRO,WALK,0,0,2147483647,0,0,0,1\n"
              "BOTTOM,1,Bottom,BOT,,,NECRO,WALK,0,0,-2147483648,0,0,0,1\n"
              "SEVEN,2,Seven,SVN,,,NECRO,WALK,0,0,7,0,0,0,1\n"
              "SIX,3,Six,SIX,,,NECRO,WALK,0,0,6,0,0,0,1\n"
              "FOUR,4,Four,FOR,,,NECRO,WALK,0,0,4,0,0,0,1\n"
              "THREE,5,Three,THR,,,NECRO,WALK,0,0,3,0,0,0,1\n"
              "TWO,6,Two,TWO,,,NECRO,WALK,0,0,2,0,0,0,1\n"
              "ONE,7,One,ONE,,,NECRO,WALK,0,0,1,0,0,0,1\n"
              "HIVE,8,Hive,HIV,,,CREATURE,WALK|CRE,0,0,2147483647,0,0,0,1\n"
              "GRUB,9,Grub,GRB,,,CREATURE,WALK|CRE,0,0,2,0,0,0,1\n");
    Load();
    CritterClass::LoadAll();
  }
  void TearDown() override {
    CritterClass::FreeAll();
    ResearchDataFixture::TearDown();
  }
};

TEST_F(DefaultArmourTest, TheClasssRatingChoosesTheTierUpToTheEdgesOfAnInt) {
  struct Case {
    int classIndex;
    const char* worn;  // empty: no armour
  } const cases[] = {
      {0, "Polycarbon Exo"}, {1, ""}, {2, "Polycarbon Exo"}, {3, "Microplate"}, {4, "Microplate"},
      {5, "Flak Jacket"},    {6, "Flak Jacket"}, {7, ""},    {8, "Dense Scales"}, {9, "Chitin Plate"},
  };
  for (const Case& c : cases) {
    RActor unit(c.classIndex, nullptr);
    const int32_t want = *c.worn ? FindTechIndex(c.worn) : -1;
    if (*c.worn) ASSERT_GE(want, 0) << c.worn;
    EXPECT_EQ(unit.GetArmourItem(), want) << "class " << c.classIndex;
  }
}

}  // namespace
