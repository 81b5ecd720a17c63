// The research road of a new campaign through the real game and its shipped
// sheets: the spheres that open first lead on to the module that the later
// spheres wait for.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AppFixture.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/StaffGroup.h"
#include "strategy/links/CampaignLinks.h"
#include "worldmap/RWorldMap.h"

namespace {

class ResearchRoadTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    EnterScratchRunFolder();
  }
};

// "Science" and "Lander" stay locked until a "Hydroponics" module works, so
// the sphere that holds "Hydroponics" must open without them: at the start
// of a campaign it is open and its next project draws research points.
TEST_F(ResearchRoadTest, TheHydroponicsSphereResearchesFromTheCampaignsStart) {
  Game game;
  PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  const TechItem* hydroponics = TechAt(FindTechIndex("Hydroponics"));
  ASSERT_NE(hydroponics, nullptr);
  const int sphere = hydroponics->mSphere;
  ASSERT_GE(sphere, 0);
  EXPECT_TRUE(ResearchSphere::IsLocked(FindSphereByName("Science")));
  EXPECT_TRUE(ResearchSphere::IsLocked(FindSphereByName("Lander")));
  EXPECT_FALSE(ResearchSphere::IsLocked(sphere));
  EXPECT_EQ(ResearchSphere::GetState(sphere), ResearchSphere::kOpen);
  EXPECT_TRUE(ResearchSphere::IsResearching(sphere));
  const int next = ResearchSphere::FindNextProject(sphere);
  ASSERT_GE(next, 0);
  ASSERT_NE(RResearch::Get(), nullptr);
  EXPECT_GT(RResearch::Get()->ShareOf(next), 0.0f);
}

// The base itself has benches for eight researchers before any Laboratory
// and for four engineers before any Engineering Bay, and no medical staff
// before a Clinic: a crew split by the capacities keeps people on research
// once the first modules stand, and the first modules get built.
TEST_F(ResearchRoadTest, ANewCampaignHasResearchersAndEngineersBeforeTheirModules) {
  Game game;
  PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  CPlayer& player = CPlayer::Get();
  ASSERT_NE(player.mStaff[2], nullptr);
  EXPECT_EQ(player.mStaff[2]->Capacity(), 8);
  EXPECT_EQ(player.mStaff[1]->Capacity(), 4);
  EXPECT_EQ(player.mStaff[0]->Capacity(), 0);
}

// The Lander sphere has no parent sphere and starts with the Turbo Jet, so
// the lander's first range upgrade is the first project the sphere draws
// points for once it opens; the Navigation sphere starts with the Refuel
// Cells that the story waits for before the Dock; in the Storm Lore sphere
// "Spire Control" and "Storm Tunnel Pilot" come right after the Storm
// Shield, before the storm weapons, and the sphere waits only for the
// Navigation sphere.
TEST_F(ResearchRoadTest, TheTravelUpgradesLeadTheirSpheres) {
  Game game;
  PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  const int lander = FindSphereByName("Lander");
  const int navigation = FindSphereByName("Navigation");
  ASSERT_GE(lander, 0);
  ASSERT_GE(navigation, 0);
  EXPECT_TRUE(SphereAt(lander)->mParents.empty());
  EXPECT_EQ(ResearchSphere::IndexOfProject(lander, FindTechIndex("Turbo Jet")), 0);
  EXPECT_EQ(ResearchSphere::IndexOfProject(lander, FindTechIndex("Hawk")), 1);
  EXPECT_EQ(ResearchSphere::IndexOfProject(navigation, FindTechIndex("Refuel Cells")), 0);
  EXPECT_EQ(ResearchSphere::IndexOfProject(navigation, FindTechIndex("Dock")), 1);
  const int storm = FindSphereByName("Storm Lore");
  ASSERT_GE(storm, 0);
  EXPECT_EQ(SphereAt(storm)->mParents, std::vector<int32_t>{navigation});
  EXPECT_EQ(ResearchSphere::IndexOfProject(storm, FindTechIndex("Storm Shield")), 1);
  EXPECT_EQ(ResearchSphere::IndexOfProject(storm, FindTechIndex("Spire Control")), 2);
  EXPECT_EQ(ResearchSphere::IndexOfProject(storm, FindTechIndex("Storm Tunnel Pilot")), 3);
}

// Every research that the campaign's script raises, waits for or tells of
// is a row of the shipped tech sheet.
TEST_F(ResearchRoadTest, EveryResearchTheScriptNamesIsInTheTechSheet) {
  Game game;
  PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  std::string missing;
  for (const char* name : {"Turbo Jet", "Shard", "Refuel Cells", "Dock", "Storm Shield", "Construction Platform", "Gravitron",
                           "Spire Control", "Storm Tunnel Pilot", "Engineering Bay", "Stasis Recovery", "Xenobiology",
                           "Volgar Signs", "Wyvern", "Hangar", "Morgue Reanimator", "Storm Staff"})
    if (FindTechIndex(name) < 0) missing += std::string(" ") + name;
  EXPECT_EQ(missing, "");
}

// The second travel upgrade comes with "Refuelling Cells" (O9), which the
// script unlocks once the Refuel Cells are built; the mission, which has no
// encounter, completes by itself and gives the Refuel stage.
TEST_F(ResearchRoadTest, BuildingTheRefuelCellsGivesTheRefuelStage) {
  Game game;
  PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  const StoryDB& story = *StoryDB::Get();
  StoryEntry* refuelling = story.FindEntry("O9");
  ASSERT_NE(refuelling, nullptr);
  // The story pass alone never opens it.
  EXPECT_FALSE(refuelling->CanTrigger());
  EXPECT_FALSE(RWorldMap::Get().HasTravelUpgrade(2));
  FireTrigger("BUILD:Refuel Cells");
  EXPECT_EQ(refuelling->mStatus, STORY_INTRO_QUEUED);
  refuelling->Advance();  // the intro read
  refuelling->StartMission();
  EXPECT_EQ(refuelling->mStatus, STORY_OUTCOME_QUEUED);
  refuelling->Advance();  // the outcome read
  EXPECT_TRUE(refuelling->IsDone());
  EXPECT_TRUE(RWorldMap::Get().HasTravelUpgrade(2));
}

// The fifth travel upgrade comes through the script: the research waits
// for the mission before it to raise "Spire Control", and its research
// gives the Spire stage, which the mission after waits for.
TEST_F(ResearchRoadTest, TheScriptsResearchesWaitForTheirMissionsAndSpireControlGivesTheSpireStage) {
  Game game;
  PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  // The shard of the glacier mission comes only with that mission.
  TechItem* shard = TechAt(FindTechIndex("Shard"));
  ASSERT_NE(shard, nullptr);
  EXPECT_FALSE(shard->IsAvailable());
  FireTrigger("MISSION COMPLETE:O8");
  EXPECT_TRUE(shard->IsAvailable());
  TechItem* spire = TechAt(FindTechIndex("Spire Control"));
  ASSERT_NE(spire, nullptr);
  EXPECT_FALSE(spire->IsAvailable());
  EXPECT_FALSE(RWorldMap::Get().HasTravelUpgrade(5));
  FireTrigger("MISSION COMPLETE:O24");
  EXPECT_TRUE(spire->IsAvailable());
  spire->CompleteResearch();
  EXPECT_TRUE(RWorldMap::Get().HasTravelUpgrade(5));
  // The sixth waits for the storm tunnel research, which the script raises
  // when the storm tunnel mission starts.
  TechItem* tunnel = TechAt(FindTechIndex("Storm Tunnel Pilot"));
  ASSERT_NE(tunnel, nullptr);
  EXPECT_FALSE(tunnel->IsAvailable());
  FireTrigger("MISSION STARTED:O28");
  EXPECT_TRUE(tunnel->IsAvailable());
  EXPECT_FALSE(RWorldMap::Get().HasTravelUpgrade(6));
}

}  // namespace
