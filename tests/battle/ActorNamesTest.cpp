// A unit's names and labels and the armour its class wears by default, over
// class and unit sheets written by the test.

#include <gtest/gtest.h>

#include <string>

#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "research/ResearchDataFixture.h"
#include "strategy/crew/CUnit.h"

namespace {

// Names, labels and armour defaults are read back from units built over three small sheets. SetUp
// writes the tech, class and unit sheets, loads them in that order and empties the battlefield;
// Unit then puts a unit of a given class and side on it, and the static helpers turn the string
// out-parameters of the label methods into return values that can be compared. The battlefield and
// the loaded tables are shared between tests, so TearDown has to empty them again.
class ActorNames : public ResearchDataFixture {
 protected:
  void SetUp() override {
    ResearchDataFixture::SetUp();
    WriteData("SortedTech.csv",
              "UID,Name,Type,Flags\n"
              "0,Flak Jacket,Armor,KINETIC\n"
              "1,Microplate,Armor,KINETIC\n"
              "2,Polycarbon Exo,Armor,KINETIC\n"
              "3,Chitin Plate,Armor,BIO\n"
              "4,Light Scales,Armor,BIO\n"
              "5,Dense Scales,Armor,BIO\n"
              "6,Pistol,Weapon,KINETIC\n"
              "7,Brace Vest,Armor,KINETIC\n");
    // 35 classes; the ones the tests use have their own names and ratings.
    std::string classes = "UID,Name,Index,Faction,Flags,ARMOR,Threat\n";
    // Rows without a name of their own get rating 0 and threat 1. A replacement row must repeat
    // its loop number in the Index column, because the tests ask for classes by that number.
    for (int i = 0; i < 35; ++i) {
      std::string row = "C" + std::to_string(i) + ",Class " + std::to_string(i) + "," + std::to_string(i) + ",PLAYER,WALK,0,1";
      if (i == 3) row = "EMBER,Ember Hound,3,CREATURE,WALK|CRE,5,9";     // tier 2 of the creature plates
      if (i == 4) row = "CRAG,Crag Beetle,4,CREATURE,WALK|CRE,3,6";      // tier 1
      if (i == 7) row = "WARDEN,Warden,7,PLAYER,WALK|MEC,9,20";          // tier 3 of the made armour
      if (i == 8) row = "RUNNER,Runner,8,PLAYER,WALK|MEC,2,4";           // tier 1
      if (i == 9) row = "MOTE,Mote,9,CREATURE,FLY|CRE,1,2";              // none
      if (i == 15) row = "DRONE,Spotter Drone,15,PLAYER,HOVER|MEC,4,5";  // tier 2
      if (i == 34) row = "TOWER,Storm Tower,34,PLAYER,TURRET|MEC,6,30";
      classes += row + "\n";
    }
    WriteData("Units.csv", classes);
    // Critter refers to a class by its UID. The tests' unit indices count within one class, not
    // down the sheet: index 1 of class 3 is Ember Matron, and index 0 of class 34 is Tower North.
    WriteData("UnitSubClass.csv",
              "UID,Name,Critter,Rank,Threat\n"
              "1,Ember Whelp,EMBER,1,7\n"
              "2,Ember Matron,EMBER,4,16\n"
              "3,Tower North,TOWER,2,25\n");
    Load();
    // Whatever the loaders print to stderr is captured and dropped; the capture must be ended
    // before another one can start.
    testing::internal::CaptureStderr();
    CritterClass::LoadAll();
    CritterUnit::LoadAll();
    testing::internal::GetCapturedStderr();
    RArena::SetCurrent(0);
    RBattlefield::Get()->ClearActors();
  }
  // Units go first, while the unit and class tables they refer to still exist.
  void TearDown() override {
    RBattlefield::Get()->ClearActors();
    CritterUnit::FreeAll();
    CritterClass::FreeAll();
    ResearchDataFixture::TearDown();
  }
  // Any side but 1 makes an enemy. A unitIndex of -1 leaves the unit without a unit row, and a
  // null crew without a crew record. The tests don't delete the unit; ClearActors takes it off the
  // field.
  RActor* Unit(int cls, int side, int unitIndex = -1, CUnit* crew = nullptr) {
    RActor* u = new RActor(cls, crew);
    u->mEnemy = side != 1;
    u->mUnitIndex = unitIndex;
    RBattlefield::Get()->AddActor(u);
    return u;
  }
  static std::string Name(const RActor* u) {
    std::string s;
    u->GetName(s);
    return s;
  }
  static std::string Type(const RActor* u) {
    std::string s;
    u->GetTypeLabel(s);
    return s;
  }
  static std::string Group(const RActor* u) {
    std::string s;
    u->GetGroupLabel(s);
    return s;
  }
};

TEST_F(ActorNames, NamesAndLabelsByKindOfUnit) {
  CUnit crew(0, -1);
  crew.mName = "Ines Varga";
  crew.mFireteam = 2;
  CUnit blank(1, -1);
  // The name is there to be caught: it would show up in the matron's labels if a dummy record were
  // taken for a crew member.
  blank.mName = "nobody";
  blank.mDummy = true;

  const RActor* member = Unit(33, 1, -1, &crew);
  const RActor* matron = Unit(3, 2, 1, &blank);
  // Class 3 has two unit rows, 0 and 1, so index 5 finds none.
  const RActor* stray = Unit(3, 2, 5);
  const RActor* hound = Unit(3, 1);
  const RActor* beetle = Unit(4, 1);
  const RActor* drone = Unit(15, 1);
  const RActor* tower = Unit(34, 1, 0);
  const RActor* warden = Unit(7, 2);

  EXPECT_EQ(Name(member), "Ines Varga");
  EXPECT_EQ(Name(matron), "Ember Matron") << "the blank record is no crew member";
  EXPECT_EQ(Name(stray), "") << "an enemy without a unit row";
  // Without a unit row an ally falls back to its class name, whereas the enemy stray and warden
  // get an empty name.
  EXPECT_EQ(Name(hound), "Ember Hound");
  EXPECT_EQ(Name(tower), "Tower North");
  EXPECT_EQ(Name(warden), "");

  EXPECT_EQ(Type(matron), "Ember Hound: Ember Matron");
  EXPECT_EQ(Type(hound), "Ember Hound");
  EXPECT_EQ(Type(tower), "Storm Tower: Tower North");

  // The label counts fireteams from one, so a stored 2 reads as 3 and a stored 9 as 10.
  EXPECT_EQ(Group(member), "3:Charlie");
  EXPECT_EQ(Group(hound), "9:Creatures");
  EXPECT_EQ(Group(beetle), "9:Creatures");
  EXPECT_EQ(Group(drone), "0:DRONES");
  EXPECT_EQ(Group(tower), "Storm Tower");
  EXPECT_EQ(Group(matron), "Ember Hound") << "an enemy of class 3 is no ally";
  crew.mFireteam = 0;
  EXPECT_EQ(Group(member), "1:Alpha");
  crew.mFireteam = 9;
  EXPECT_EQ(Group(member), "10:Juliet");

  std::string debug;
  matron->GetDebugLabel(debug);
  EXPECT_EQ(debug, "Ember Hound: Ember Matron:" + std::to_string(matron->mSerial));

  EXPECT_EQ(matron->GetUnitThreat(), 16);
  // The fallback is a flat 10, not the class sheet's threat, which is 9 for the Ember Hound.
  EXPECT_EQ(stray->GetUnitThreat(), 10) << "no unit row";
  EXPECT_EQ(hound->GetUnitThreat(), 10);
}

TEST_F(ActorNames, DefaultArmourByRatingAndFaction) {
  const struct {
    int cls;
    const char* armour;
  } cases[] = {
      {3, "Light Scales"}, {4, "Chitin Plate"}, {7, "Polycarbon Exo"}, {8, "Flak Jacket"}, {9, nullptr}, {15, "Microplate"},
  };
  // These units have no crew record and no armour item set, so the answer comes from the class
  // alone: rating 5 with faction CREATURE gives the second BIO plate, rating 4 with PLAYER the
  // second KINETIC one. A null name in the table stands for -1.
  for (const auto& c : cases) {
    const RActor* u = Unit(c.cls, 2);
    EXPECT_EQ(u->GetArmourItem(), c.armour ? FindTechIndex(c.armour) : -1) << c.cls;
  }
  CUnit crew(0, -1);
  // Class 7 would wear the Polycarbon Exo by default, so getting the vest shows that the crew slot
  // comes before the class.
  RActor* member = Unit(7, 1, -1, &crew);
  crew.mSlots[kArmourSlot].mContent = 7;  // the Brace Vest
  const int worn = crew.SlotItem(kArmourSlot);
  // Without this, two answers of -1 would pass the comparison below.
  ASSERT_GE(worn, 0);
  EXPECT_EQ(member->GetArmourItem(), worn) << "a crew member wears its own armour";
  // An item set on the unit itself outranks even the one in the crew slot.
  member->mArmourItem = 1;
  EXPECT_EQ(member->GetArmourItem(), 1);

  EXPECT_EQ(member->GetSidearm(), FindTechIndex("Pistol"));
  member->mKindFlags |= CF_CRE;
  EXPECT_EQ(member->GetSidearm(), -1);
}

}  // namespace
