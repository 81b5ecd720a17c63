// The campaign's way through the real game's shipped story: the story
// entries the main arc and the epilogue wait for can come.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "strategy/links/CampaignLinks.h"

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

// "The Catalyst" (X1), which the third ending's cutscene unlocks, has no
// encounter: its outcome comes once it starts, and its completion unlocks
// the epilogue's battles.
TEST_F(CampaignReachRoadTest, TheCatalystCompletesOnceStartedAndUnlocksTheGuardians) {
  Game game;
  PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  const StoryDB& story = *StoryDB::Get();
  StoryEntry* catalyst = story.FindEntry("X1");
  ASSERT_NE(catalyst, nullptr);
  EXPECT_FALSE(catalyst->CanTrigger());
  FireTrigger("CUTSCENE FINISHED:E3");
  EXPECT_EQ(catalyst->mStatus, STORY_INTRO_QUEUED);
  catalyst->Advance();  // the intro read
  catalyst->StartMission();
  EXPECT_EQ(catalyst->mStatus, STORY_OUTCOME_QUEUED);
  catalyst->Advance();  // the outcome read
  EXPECT_TRUE(catalyst->IsDone());
  EXPECT_EQ(story.FindEntry("X2")->mStatus, STORY_INTRO_QUEUED);
}

}  // namespace
