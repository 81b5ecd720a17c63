// The research debug menu and the developer exports: the menu's links, its
// commands reaching their targets through PostUIEvent, the re-derived costs
// of "Out/TechO.csv" and the five research reports, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ResearchDataFixture.h"
#include "app/commands/UIEvents.h"
#include "events/EventCodes.h"
#include "strategy/base/Player.h"
#include "support/TestFiles.h"

namespace {

class ResearchDebugTest : public ResearchDataFixture {
 protected:
  void SetUp() override {
    ResearchDataFixture::SetUp();
    WriteData("SortedTech.csv",
              "UID,Name,Type,Flags,Thread,Primary,pX,pY,ResCost,SubCost,ProdCost,Scrap,Tools,TotalLoot,TotalOps\n"
              "0,Science,,,,,0,0,,,,,,,\n"
              "1,Pistol,Weapon,,Science,5,12.5,-3.25,,,,2,,,\n"
              "2,Rifle,Weapon,LONGRANGE|KINETIC,Pistol,8,123456,0.000123,,,,3,1,,\n"
              "3,Vest,Armor,,,10,40,40,1234.5,77,,2,,,\n"
              "4,Plate,Armor,,,40,,,,,,,,,\n"
              "5,Shell,Armor,SHIELD,,100,,,,,,,,,\n"
              "6,Drone,Drone,,,,,,,,333,,,,\n"
              "7,Ambush,Tactic,,,,,,,,55,,,,\n"
              "8,Feint,Tactic,,,,,,,,,,,,\n"
              "9,Scrap,Resource,,,,,,,,,,,120,7\n"
              "10,Tools,Resource,,,,,,,,,,,0,3\n");
    testing::internal::CaptureStderr();  // the starter names this sheet lacks are reported
    Load();
    testing::internal::GetCapturedStderr();
    CPlayer::Get().mStoredResearch = 0.0f;  // made before its links, as the game does
    InstallPlayerLinks();
  }
  void TearDown() override {
    RemovePlayerLinks();
    ResearchDataFixture::TearDown();
  }
  static void Post(int code) { PostUIEvent(UIEvent{code, 0}, 1); }
};

TEST_F(ResearchDebugTest, TheMenuListsSixCommandLinks) {
  EXPECT_EQ(mResearch->DebugText(),
            "\n\n</227>Give Points<!>\n\n</228>Research All Available<!>\n\n</229>Research All<!>\n"
            "\n</230>Give Resources<!>\n\n</221>Load Tech<!>\n</222>Save Tech<!>");
  // The developer menu asks the active modes for their text.
  std::string text;
  mResearch->mActive = true;
  ASSERT_TRUE(UIModes::DebugText(text));
  EXPECT_NE(text.find("</221>Load Tech<!>"), std::string::npos);
}

TEST_F(ResearchDebugTest, CommandsReachTheResearchModeThroughPostUIEvent) {
  CPlayer& player = CPlayer::Get();
  Post(RES_POINTS);  // the research screen is not on: the mode sleeps
  EXPECT_EQ(player.mStoredResearch, 0.0f);

  mResearch->mActive = true;
  Post(RES_POINTS);
  EXPECT_EQ(player.mStoredResearch, 1000000.0f);

  Post(GIVE_RESOURCES);
  EXPECT_EQ(Item("Scrap").mStock, 100100.0f);
  EXPECT_EQ(Item("Tools").mStock, 100100.0f);
  EXPECT_EQ(Item("Pistol").mStock, 0.0f);

  Item("Pistol").mAvailable = true;
  Item("Pistol").mLocked = false;
  Post(RES_ALL);
  EXPECT_TRUE(Item("Pistol").mResearched);
  EXPECT_FALSE(Item("Vest").mResearched);

  Post(RES_TOTAL);
  EXPECT_TRUE(Item("Vest").mResearched);
  EXPECT_TRUE(Item("Feint").mResearched);

  Post(RES_SAVE);
  EXPECT_EQ(Item("Plate").mProdCost, 900.0f);
  EXPECT_FALSE(ReadDisk("Out/TechO.csv").empty());

  Item("Plate").mName = "Renamed";
  testing::internal::CaptureStderr();
  Post(RES_LOAD);
  testing::internal::GetCapturedStderr();
  EXPECT_GE(FindTechIndex("Plate"), 0);
  EXPECT_EQ(FindTechIndex("Renamed"), -1);
  EXPECT_FALSE(Item("Vest").mResearched);
  EXPECT_EQ(Item("Plate").mProdCost, 0.0f);

  Post(RES_REPOP);  // not a command of this menu
  EXPECT_EQ(player.mStoredResearch, 1000000.0f);
}

TEST_F(ResearchDebugTest, TheTechExportRederivesCosts) {
  mResearch->ExportTechTable();
  // Science's branch: depths 0, 1, 2 give shares 0, 0.5, 1 of the cost range.
  // Armour ranks Vest, Plate, Shell along 600..1200 with its middle at 0.5;
  // weapons have a curve of zeros; a lone Drone and the zero-ranked tactics
  // keep what the sheet says; the resources cost their loot value per unit
  // (Scrap 1, Tools 2).
  EXPECT_EQ(ReadDisk("Out/TechO.csv"),
            "Science,1,,0,0,0,10,0,\r\n"
            "Pistol,1,Science,12.5,-3.25,1,550,500,1\r\n"
            "Rifle,1,Pistol,1.235e+005,0.000123,2,1e+003,1e+003,1\r\n"
            "Vest,1,,40,40,0,1.23e+003,77,600\r\n"
            "Plate,1,,0,0,0,0,0,900\r\n"
            "Shell,1,,0,0,0,0,0,1200\r\n"
            "Drone,1,,0,0,0,0,0,333\r\n"
            "Ambush,1,,0,0,0,0,0,55\r\n"
            "Feint,1,,0,0,0,0,0,\r\n"
            "Scrap,1,,0,0,0,0,0,1\r\n"
            "Tools,1,,0,0,0,0,0,2\r\n");
}

TEST_F(ResearchDebugTest, DumpProgressWritesTheResearchReports) {
  mResearch->AddFlow(FLOW_GAIN_SCAV, FindTechIndex("Scrap"), 2.5f);
  mResearch->AddFlow(FLOW_SPEND_BUILD, FindTechIndex("Scrap"), -4.0f);
  mResearch->AddFlow(FLOW_GAIN_MISC, FindTechIndex("Tools"), 0.125f);
  mResearch->AddFlow(FLOW_BUILD, FindTechIndex("Tools"), 9.0f);  // not a reported row
  Post(DUMP_PROGRESS);  // the player's command, whether or not the research screen is on

  EXPECT_EQ(ReadDisk("Out/ResReq.csv"),
            "ID,Name,Cat,Scrap,Tools,\n"
            "0,Science,,,,\n"
            "1,Pistol,Weapon,2,,\n"
            "2,Rifle,Weapon,3,1,\n"
            "3,Vest,Armor,2,,\n"
            "4,Plate,Armor,,,\n"
            "5,Shell,Armor,,,\n"
            "6,Drone,Drone,,,\n"
            "7,Ambush,Tactic,,,\n"
            "8,Feint,Tactic,,,\n"
            "9,Scrap,Resource,,,\n"
            "10,Tools,Resource,,,\n");
  EXPECT_EQ(ReadDisk("Out/ResTypes.csv"),
            "Name,Count,Scrap,Tools,\n"
            "Resource,2,0,0,\n"
            "Weapon,2,2,1,\n"
            "Ability,0,0,0,\n"
            "Armor,3,1,0,\n"
            "Defense,0,0,0,\n"
            "Drone,1,0,0,\n"
            "Robotics,0,0,0,\n"
            "Synthetics,0,0,0,\n"
            "Module,0,0,0,\n"
            "Tactic,2,0,0,\n"
            "Signs,0,0,0,\n"
            "Unit Equipment,0,0,0,\n"
            "Ship Upgrades,0,0,0,\n"
            "Scavenging,0,0,0,\n"
            "Combat,0,0,0,\n"
            "Ship,0,0,0,\n"
            "Creature,0,0,0,\n");
  EXPECT_EQ(ReadDisk("Out/ResourceFlows.csv"),
            "Name,TotalLoot,TotalOps,GAIN_MISC,GAIN_SCAV,GAIN_OPS,SPEND_BUILD,SPEND_REPAIRS,\n"
            "Scrap,120,7,0.000000,2.500000,0.000000,-4.000000,0.000000,\n"
            "Tools,0,3,0.125000,0.000000,0.000000,0.000000,0.000000,\n");
  EXPECT_EQ(ReadDisk("Out/TechDep.csv"),
            "Name,Pre,Post,\n"
            "Science,0,2,\nPistol,1,1,\nRifle,2,0,\nVest,0,0,\nPlate,0,0,\nShell,0,0,\nDrone,0,0,\n"
            "Ambush,0,0,\nFeint,0,0,\nScrap,0,0,\nTools,0,0,\n");
  EXPECT_EQ(Item("Pistol").mAncestorCount, 1);
  EXPECT_EQ(Item("Science").mDescendantCount, 2);

  // One line per flag of the flag table, carried or not.
  const std::string flags = ReadDisk("Out/ResFlags.csv");
  EXPECT_EQ(std::count(flags.begin(), flags.end(), '\n'), 1 + TF_COUNT);
  EXPECT_EQ(flags.rfind("Name,Count\nBOMB,0\nBUFF,0\nHEAVY,0\nPOWERED,0\nSHIELD,1\n", 0), 0u);
  EXPECT_NE(flags.find("\nKINETIC,1\n"), std::string::npos);
  EXPECT_NE(flags.find("\nLONGRANGE,1\n"), std::string::npos);
  EXPECT_EQ(flags.substr(flags.size() - 8), "NORES,0\n");
}

}  // namespace
