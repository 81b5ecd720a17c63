// The opening over the planet waits for the true mission: from 18 s it holds
// at 24 s in the background, opens the story once ("INTRO" unlocks, its
// first card comes into play), and runs on to its end when the true mission
// is done, which starts the storm attack.

#include <gtest/gtest.h>

#include <memory>

#include "app/AppFixture.h"
#include "app/game/Game.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/PlayScript.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/messages/EventMessage.h"
#include "events/screen/REvents.h"

namespace {

class IntroHoldTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    EnterScratchRunFolder();
    ASSERT_FALSE(HasFatalFailure());
    mGame = std::make_unique<Game>();
    mGame->NewGame(0, -1);
  }
  void TearDown() override {
    StartCutscene(-1);
    mGame.reset();
    AppTest::TearDown();
  }
  static int IntroCards() {
    int n = 0;
    for (const EventMessage* m : REvents::Get()->InPlay()) n += m->mName == "INTRO:0";
    return n;
  }
  std::unique_ptr<Game> mGame;
};

TEST_F(IntroHoldTest, TheIntroHoldsAtTwentyFourUntilTheTrueMissionIsDone) {
  StoryEntry& intro = *StoryDB::Get()->FindEntry("INTRO");
  StoryEntry& trueMission = *StoryDB::Get()->FindEntry("TRUEMISSION");
  StartCutscene(kCutIntro1);
  PlayScript& scene = *GetCurrentCutscene();
  EXPECT_EQ(scene.mDuration, 40.0f);
  EXPECT_TRUE(scene.ShowsPlanet());
  // Speed 2: 8.5 game seconds reach 17 s, still playing, the story closed.
  for (int i = 0; i < 17; ++i) AdvanceCutscene(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(scene.mTime, 17.0f);
  EXPECT_EQ(GetCutsceneFlags(), 1);
  EXPECT_NE(intro.mStatus, STORY_INTRO_QUEUED);
  EXPECT_EQ(IntroCards(), 0);
  // At 18 s the hold begins: the background, the story opened once.
  AdvanceCutscene(0.5f, 0.5f);
  EXPECT_EQ(GetCutsceneFlags(), 0);
  EXPECT_FALSE(IsCutscenePlaying());
  EXPECT_EQ(intro.mStatus, STORY_INTRO_QUEUED);
  EXPECT_EQ(IntroCards(), 1);
  for (int i = 0; i < 100; ++i) AdvanceCutscene(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(scene.mTime, 24.0f);
  EXPECT_EQ(IntroCards(), 1);
  EXPECT_EQ(GetCurrentCutscene(), &scene);
  // The true mission done: it plays again and runs to its 40 seconds.
  trueMission.mStatus = STORY_DONE;
  AdvanceCutscene(0.5f, 0.5f);
  EXPECT_EQ(GetCutsceneFlags(), 1);
  EXPECT_FLOAT_EQ(scene.mTime, 25.0f);
  for (int i = 0; i < 20 && GetCurrentCutscene() == &scene; ++i) AdvanceCutscene(0.5f, 0.5f);
  EXPECT_EQ(GetCurrentCutscene(), CutsceneAt(kCutIntroAttack));  // the campaign wiring's next
  EXPECT_EQ(IntroCards(), 1);
}

}  // namespace
