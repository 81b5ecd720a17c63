// The campaign's way through the real game's shipped story: the story
// entries the main arc and the epilogue wait for can come.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"

namespace {

class CampaignReachRoadTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    EnterScratchRunFolder();
  }
};

// "The Decoy" (O16) has no encounter and nothing in the script unlocks
// it: it follows "Lightning Road" (O15) as the arc's other missions follow
// theirs.
TEST_F(CampaignReachRoadTest, TheDecoyFollowsLightningRoad) {
  Game game;
  PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  const StoryDB& story = *StoryDB::Get();
  StoryEntry* decoy = story.FindEntry("O16");
  ASSERT_NE(decoy, nullptr);
  EXPECT_LT(decoy->GetEncounter(), 0);
  EXPECT_FALSE(decoy->CanTrigger());
  story.FindEntry("O15")->mStatus = STORY_DONE;
  EXPECT_TRUE(decoy->CanTrigger());
}

}  // namespace
