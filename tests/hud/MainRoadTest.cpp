// The main road driven by the menus' own events: the title menu, New Game,
// a difficulty, the loading frame, then the campaign with its date moving at
// the chosen speed.

#include <memory>

#include "MainRoadFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/shell/Main.h"
#include "events/EventCodes.h"
#include "gui/NullScreen.h"
#include "gui/tree/UIRoot.h"
#include "hud/DeferredEvent.h"
#include "hud/HUD.h"
#include "hud/TimeBar.h"
#include "hud/TopBar.h"
#include "strategy/calendar/GameCalendar.h"

TEST_F(MainRoadTest, NewGameThroughADifficultyStartsTheCampaignWithTheDateMoving) {
  mMain = std::make_unique<Main>();
  HUD* hud = HUD::Get();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->parent, mRoot->Root());
  ASSERT_NE(hud->CurrentMenu(), nullptr);
  EXPECT_EQ(hud->CurrentMenu()->Index(), Menu::MAIN);
  EXPECT_TRUE(Game::Get()->mStopped);

  PostUIEvent(UIEvent{START_GAME, -1}, 1);
  EXPECT_EQ(hud->CurrentMenu()->Index(), Menu::DIFFICULTY);
  // No save slot is in use: the choice asks for the new game at once, held
  // back for the loading frame.
  PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
  EXPECT_EQ(DeferredEvent::Get().State(), 1);
  EXPECT_TRUE(DeferredEvent::Get().Poll());
  EXPECT_TRUE(Game::Get()->mStopped);
  ASSERT_TRUE(DeferredEvent::Get().Arm());
  EXPECT_FALSE(DeferredEvent::Get().Poll());
  EXPECT_FALSE(hud->IsMenuOpen());
  EXPECT_TRUE(hud->GameLayer()->visible);
  EXPECT_FALSE(Game::Get()->mStopped);

  PostUIEvent(UIEvent{SET_GAME_SPEED, 4}, 1);
  EXPECT_EQ(GameClock::StoredLevel(), 4);
  TimeBar* bar = hud->GetTopBar()->GetTimeBar();
  EXPECT_EQ(bar->SpeedButton(2)->ColourIndex(), 5);
  EXPECT_EQ(bar->SpeedButton(1)->ColourIndex(), 3);

  const float day = GameCalendar::Get().mDay;
  uint32_t now = 1000;
  for (int frame = 0; frame < 30; ++frame) {
    GameClock::Step(now += 50, false, false);
    Game::Get()->PostUpdate(GameClock::GameDelta());
  }
  EXPECT_GT(GameCalendar::Get().mDay, day);

  // The in-game menu opens with the menu key and Back closes it again.
  hud->ToggleMenu();
  EXPECT_EQ(hud->CurrentMenu()->Index(), Menu::INGAME);
  PostUIEvent(UIEvent{MENU_BACK, -1}, 1);
  EXPECT_FALSE(hud->IsMenuOpen());
}
