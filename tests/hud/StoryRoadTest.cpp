// A new campaign through the program's own Main on the shipped data, 180
// days at the fastest speed: the story opens by itself, the intro, the true
// mission and the first mission unlock in their order, the research and
// cryo tabs of the top bar open when the story's missions start, the first
// mission waits for its battle, and the game saved at day 180 loads back to
// the same bytes. The test reads each story card that comes into play as
// the player would: opened from its card, paged to its end on the message
// page, its first choice taken.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MainRoadFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/shell/Main.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "events/story/EventStory.h"
#include "cutscenes/TutorialMgr.h"
#include "hud/DeferredEvent.h"
#include "hud/HUD.h"
#include "hud/MessagePage.h"
#include "hud/TopBar.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "support/TestFiles.h"

namespace {

class StoryRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterRunFolder();
    Answered().clear();
    // Free play: the tutorial's tip cards would hold time until clicked.
    mTutorialWas = TutorialMgr::IsEnabled();
    TutorialMgr::SetEnabled(false);
  }
  void TearDown() override {
    TutorialMgr::SetEnabled(mTutorialWas);
    MainRoadTest::TearDown();
  }
  bool mTutorialWas = true;
  // The cards answered so far: a mission's card stays unresolved while its
  // battle is to come, and is answered once.
  static std::set<std::string>& Answered() {
    static std::set<std::string> answered;
    return answered;
  }
  // The message page, when a card opened itself there, and then every story
  // card in play not yet resolved or answered: opened from its card, paged
  // to its end, answered with its first choice, and the page closed.
  static int ReadDueStoryCards() {
    int read = 0;
    const HUD* hud = HUD::Get();
    REvents* screen = REvents::Get();
    for (int guard = 0; screen && hud && guard < 100; ++guard) {
      if (hud->CurrentScreenIndex() != HUD::kMessage) {
        EventMessage* next = nullptr;
        for (EventMessage* m : screen->InPlay())
          if (dynamic_cast<EventStory*>(m) && !m->IsResolved() && !Answered().count(m->mName)) {
            next = m;
            break;
          }
        if (!next) break;
        Answered().insert(next->mName);
        screen->Show(next);
      }
      UIMessage* page = UIMessage::Get();
      for (size_t i = 0; page && i < page->Pages().size(); ++i) page->NextPage();
      ChooseEventOption(0);
      CloseMessagePage();
      ++read;
    }
    return read;
  }
  static bool TabShown(int tab) {
    const CPlayer& player = CPlayer::Get();
    return TabVisible(tab, static_cast<uint32_t>(player.mFlags), player.CrewCount());
  }
};

TEST_F(StoryRoadTest, AHundredAndEightyDaysOfANewCampaign) {
  mMain = std::make_unique<Main>();
  HUD* hud = HUD::Get();
  Game* game = Game::Get();
  PostUIEvent(UIEvent{START_GAME, -1}, 1);
  PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 1}, 1);
  LoadingFrame();
  ASSERT_FALSE(game->mStopped);
  const StoryDB& story = *StoryDB::Get();
  EXPECT_EQ(story.FindEntry("INTRO")->mStatus, STORY_LOCKED);
  EXPECT_FALSE(TabShown(0));  // cryo
  EXPECT_FALSE(TabShown(4));  // research

  PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
  const int startDay = GameCalendar::Get().GetDay();
  std::vector<int> researchOpenedAt;
  int cards = 0;
  for (int frame = 0; GameCalendar::Get().GetDay() < startDay + 180 && frame < 200000; ++frame) {
    Play(1);
    cards += ReadDueStoryCards();
    // A card coming into play drops fast time; the player sets it again.
    if (GameClock::StoredLevel() != 5) PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
    if (researchOpenedAt.empty() && TabShown(4)) researchOpenedAt.push_back(GameCalendar::Get().GetDay());
    if (hud->IsMenuOpen()) hud->ShowMenu(-1);
  }
  ASSERT_EQ(GameCalendar::Get().GetDay(), startDay + 180);

  // The opening in its order, each unlock numbered by the activation
  // counter. The first mission starts and waits for its battle, which the
  // lander carries the squad to; the next waits for it.
  const auto number = [&](const char* name) { return story.FindEntry(name)->mNumber; };
  for (const char* name : {"INTRO", "TRUEMISSION", "O1"}) {
    EXPECT_GT(number(name), 0) << name;
  }
  EXPECT_EQ(story.FindEntry("INTRO")->mStatus, STORY_DONE);
  EXPECT_LT(number("INTRO"), number("TRUEMISSION"));
  EXPECT_EQ(story.FindEntry("O1")->mStatus, STORY_RUNNING);
  EXPECT_EQ(story.FindEntry("O2")->mStatus, STORY_LOCKED);
  EXPECT_GE(cards, 3);
  // The story opened the research tab (the true mission) and the cryo tab (O1).
  ASSERT_EQ(researchOpenedAt.size(), 1u);
  EXPECT_EQ(researchOpenedAt[0], startDay);
  EXPECT_TRUE(TabShown(4));
  EXPECT_TRUE(TabShown(0));

  ASSERT_TRUE(game->SaveSlot(1, game->SaveName()));
  const std::string saved = testsupport::ReadFile(UserPath("Save/Game1.sav"));
  game->NewGame(0, -1);
  ASSERT_TRUE(game->LoadSlot(1));
  EXPECT_EQ(StoryDB::Get()->FindEntry("O1")->mStatus, STORY_RUNNING);
  ASSERT_TRUE(game->SaveSlot(2, game->SaveName()));
  EXPECT_EQ(testsupport::ReadFile(UserPath("Save/Game2.sav")), saved);
}

}  // namespace
