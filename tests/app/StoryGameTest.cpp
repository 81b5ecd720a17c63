// The story in the real Game: the campaign's first frame opens it, the
// script is wired, and the Game lets go of its story messages before the
// story database they point into.

#include <gtest/gtest.h>

#include <memory>

#include "AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/messages/EventMessage.h"
#include "events/scheduler/EventScheduler.h"
#include "strategy/base/Player.h"
#include "strategy/links/CampaignLinks.h"

namespace {

class StoryGameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    EnterScratchRunFolder();
  }
};

TEST_F(StoryGameTest, TheFirstFrameOpensTheStoryAndTheGameLetsItsMessagesGo) {
  const int32_t live = LiveMessageCount;
  {
    Game game;
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
    ASSERT_FALSE(game.mStopped);
    // The opening cutscene, which opens the story itself, stopped by the
    // developer's cutscene command with the table's empty entry: without
    // it the game's first frame opens the story.
    PostUIEvent(UIEvent{TRIGGER_CUTSCENE, 25}, -1);
    const StoryDB& story = *StoryDB::Get();
    // The world map's new-game step locks the entries and the "START" pass
    // unlocks what may unlock by itself: nothing, the intro comes by script
    // and "O1" waits for the true mission that follows it.
    EXPECT_EQ(story.FindEntry("INTRO")->mStatus, STORY_LOCKED);
    EXPECT_EQ(story.FindEntry("O1")->mStatus, STORY_LOCKED);
    EXPECT_EQ(EventScheduler::Get().mDebugList, "");
    GameClock::Step(1000, false, false);
    game.PostUpdate(GameClock::GameDelta());
    EXPECT_EQ(story.FindEntry("INTRO")->mStatus, STORY_INTRO_QUEUED);
    EXPECT_EQ(story.FindEntry("O1")->mStatus, STORY_LOCKED);
    EXPECT_EQ(story.FindEntry("O2")->mStatus, STORY_LOCKED);
    EXPECT_EQ(EventScheduler::Get().mStatus, "START");
    EXPECT_NE(EventScheduler::Get().FindByTitle(EventScheduler::kMainQueue, story.FindEntry("INTRO")->mTitle), nullptr);
    // A second frame opens nothing again.
    const int counter = EncounterActivationCounter;
    game.PostUpdate(GameClock::GameDelta());
    EXPECT_EQ(EncounterActivationCounter, counter);
    // The wired script answers the true mission's start with the research tab.
    EXPECT_FALSE(CPlayer::Get().IsFlag(2));
    FireTrigger("MISSION STARTED:TRUEMISSION");
    EXPECT_TRUE(CPlayer::Get().IsFlag(2));
  }
  EXPECT_FALSE(EventScheduler::Get().AnyQueued());
  EXPECT_EQ(LiveMessageCount, live);
}

}  // namespace
