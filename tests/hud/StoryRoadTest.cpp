// A new campaign through the program's own Main on the shipped data, 180
// days at the fastest speed: the story opens by itself, the intro and the
// first missions unlock in their order, the research and cryo tabs of the
// top bar open when the story's missions start, and the game saved at day
// 180 loads back to the same bytes. The event screen that would show the
// cards is not built, so the test reads each due story card as the player
// would, answering its first choice.

#include <filesystem>
#include <memory>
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
#include "events/story/EventStory.h"
#include "hud/DeferredEvent.h"
#include "hud/HUD.h"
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
  }
  // Every due story card is read and its first choice taken, in queue order.
  static int ReadDueStoryCards() {
    int read = 0;
    EventScheduler& scheduler = EventScheduler::Get();
    const int today = GameCalendar::Get().GetDay();
    for (bool again = true; again;) {
      again = false;
      for (const auto& queue : scheduler.Queues()) {
        for (EventMessage* m : queue) {
          auto* story = dynamic_cast<EventStory*>(m);
          if (!story || story->mDueDay > today) continue;
          EventMessage* taken = scheduler.FindQueued(story->mName);
          taken->AddRef("player");
          taken->OnShown();
          taken->OnChoice(0);
          RefCount::Release(taken, "player");
          ++read;
          again = true;
          break;
        }
        if (again) break;
      }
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
  EXPECT_EQ(story.FindEntry("INTRO")->mStatus, STORY_CLEARED);
  EXPECT_FALSE(TabShown(0));  // cryo
  EXPECT_FALSE(TabShown(4));  // research

  PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
  const int startDay = GameCalendar::Get().GetDay();
  std::vector<int> researchOpenedAt;
  int cards = 0;
  for (int frame = 0; GameCalendar::Get().GetDay() < startDay + 180 && frame < 200000; ++frame) {
    Play(1);
    cards += ReadDueStoryCards();
    if (researchOpenedAt.empty() && TabShown(4)) researchOpenedAt.push_back(GameCalendar::Get().GetDay());
    if (hud->IsMenuOpen()) hud->ShowMenu(-1);
  }
  ASSERT_EQ(GameCalendar::Get().GetDay(), startDay + 180);

  // The opening in its order, each unlock numbered by the activation counter.
  const auto number = [&](const char* name) { return story.FindEntry(name)->mNumber; };
  for (const char* name : {"INTRO", "TRUEMISSION", "O1", "O2"}) {
    EXPECT_GT(number(name), 0) << name;
  }
  EXPECT_EQ(story.FindEntry("INTRO")->mStatus, STORY_DONE);
  EXPECT_LT(number("O1"), number("O2"));
  EXPECT_LT(number("O2"), number("O3"));
  EXPECT_LT(number("O3"), number("O4"));
  EXPECT_LT(number("O4"), number("O5"));
  EXPECT_LT(number("INTRO"), number("TRUEMISSION"));
  EXPECT_EQ(story.FindEntry("O1")->mStatus, STORY_DONE);
  EXPECT_GT(cards, 4);
  // The story opened the research tab (the true mission) and the cryo tab (O1).
  ASSERT_EQ(researchOpenedAt.size(), 1u);
  EXPECT_EQ(researchOpenedAt[0], startDay);
  EXPECT_TRUE(TabShown(4));
  EXPECT_TRUE(TabShown(0));

  ASSERT_TRUE(game->SaveSlot(1, game->SaveName()));
  const std::string saved = testsupport::ReadFile(UserPath("Save/Game1.sav"));
  game->NewGame(0, -1);
  ASSERT_TRUE(game->LoadSlot(1));
  EXPECT_EQ(StoryDB::Get()->FindEntry("O1")->mStatus, STORY_DONE);
  ASSERT_TRUE(game->SaveSlot(2, game->SaveName()));
  EXPECT_EQ(testsupport::ReadFile(UserPath("Save/Game2.sav")), saved);
}

}  // namespace
