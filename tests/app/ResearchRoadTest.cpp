// The research road of a new campaign through the real game and its shipped
// sheets: the spheres that open first lead on to the module that the later
// spheres wait for.

#include <gtest/gtest.h>

#include <memory>

#include "AppFixture.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"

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

}  // namespace
