// The program's own Main: what a command, a speed change, a battle's end, a
// new game and a load do to the HUD's popup, the cursor, the camera rig, the
// arena and the world map's next frame.

#include "MainRoadFixture.h"
#include "app/cameras/CameraRig.h"
#include "app/cameras/SoftPan.h"
#include "app/input/CursorRequest.h"
#include "app/saves/DeveloperLoadDialog.h"
#include "battle/RArena.h"
#include "gui/widgets/Tooltip.h"
#include "events/scheduler/EventScheduler.h"
#include "strategy/calendar/GameCalendar.h"
#include "worldmap/view/WorldMapDraw.h"

TEST_F(MainRoadTest, ACommandHidesThePopupAndAsksForTheNormalCursor) {
  StartGameFromMenus();
  HUD* hud = HUD::Get();
  hud->ShowMenu(-1);
  hud->PopupMenu()->visible = true;
  EndCursorFrame();
  PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
  EXPECT_FALSE(hud->IsPopupVisible());
  EXPECT_EQ(EndCursorFrame(), 3);
  // A tutorial trigger is no command of the player's: the cursor stays.
  RaiseTutorialTrigger(10);
  EXPECT_EQ(EndCursorFrame(), CURSOR_NONE);
}

TEST_F(MainRoadTest, ASpeedChangeOutsideABattleSetUpReturnsToTheBasePan) {
  StartGameFromMenus();
  CameraRig* rig = CameraRig::Get();
  ASSERT_NE(rig, nullptr);
  RArena* arena = RArena::Get();
  // (live set-up, shot after the change): the base pan is the first fixed
  // arena shot + 8, the 40th.
  struct Case {
    uint8_t live;
    int shot;
  } cases[] = {{0, 39}, {1, 5}, {0, 39}};
  for (const Case& c : cases) {
    arena->mLiveFlag = c.live;
    rig->SetCurrent(5);
    PostUIEvent(UIEvent{SET_GAME_SPEED, 4}, 1);
    EXPECT_EQ(rig->Current(), c.shot) << int(c.live);
  }
  arena->mLiveFlag = 0;
  GameClock::SetSpeedLevel(3);
}

TEST_F(MainRoadTest, ABattlesEndPutsTheBasePanBackAtItsStart) {
  StartGameFromMenus();
  CPlayer::Get().ClearFlag(12);
  SoftPan& pan = SoftPan::ForMode(SHOT_PAN_ORMHOLD);
  pan.mCurrent = pan.mTarget = {0.9f, 0.1f, 0.7f};
  RArena::Get()->mRequest.SetState(-1);
  // Without the base the pan starts at (0.32552084, 0.40364575, 0).
  EXPECT_FLOAT_EQ(pan.mCurrent.x, 0.32552084f);
  EXPECT_FLOAT_EQ(pan.mCurrent.y, 0.40364575f);
  EXPECT_FLOAT_EQ(pan.mCurrent.z, 0.0f);
  EXPECT_FLOAT_EQ(pan.mTarget.y, 0.40364575f);
}

TEST_F(MainRoadTest, ANewGameGivesTheArenaTheDefaultLookOfNoEncounter) {
  StartGameFromMenus();
  RArena* arena = RArena::Get();
  arena->mEncounterIndex = 7;
  arena->mLiveFlag = 1;
  Game::Get()->ResetState();
  EXPECT_EQ(arena->mLiveFlag, 0);
  EXPECT_EQ(arena->mEncounterIndex, 7);  // the reset alone keeps the encounter
  arena->mLiveFlag = 1;
  Game::Get()->NewGame(0, 1);
  EXPECT_EQ(arena->mEncounterIndex, -1);
  EXPECT_EQ(arena->mLiveFlag, 0);
}

TEST_F(MainRoadTest, ALoadedGameShowsItsWorldMapReachAtOnce) {
  StartGameFromMenus();
  Game* game = Game::Get();
  ASSERT_TRUE(game->SaveSlot(1, "Reach"));
  worldmapdraw::State().justLoaded = false;
  ASSERT_TRUE(game->LoadSlot(1));
  EXPECT_TRUE(worldmapdraw::State().justLoaded);
  worldmapdraw::State().justLoaded = false;
}

TEST_F(MainRoadTest, CampaignTimeStandsStillWhileTheArenaHoldsALocationsSetUp) {
  StartCampaignWithoutTutorial();
  RArena* arena = RArena::Get();
  GameCalendar& calendar = GameCalendar::Get();
  GameClock::SetSpeedLevel(3);
  GameClock::Step(mNow += 50, false, false);
  GameClock::Step(mNow += 50, false, false);
  ASSERT_GT(GameClock::DayDelta(), 0.0f);
  // (live set-up, whether a tick moves the calendar).
  struct Case {
    uint8_t live;
    bool moves;
  } cases[] = {{1, false}, {0, true}, {1, false}};
  for (const Case& c : cases) {
    arena->mLiveFlag = c.live;
    const float day = calendar.mDay;
    EventScheduler::Get().Tick();
    EXPECT_EQ(calendar.mDay > day, c.moves) << int(c.live);
  }
  arena->mLiveFlag = 0;
}

TEST_F(MainRoadTest, AGameLoadedFromTheDeveloperDialogPlaysWithTheMenusClosed) {
  StartGameFromMenus();
  Game* game = Game::Get();
  ASSERT_TRUE(game->SaveLoad("Save\\Playtest\\only.sav", false));
  HUD* hud = HUD::Get();
  hud->ShowMenu(Menu::INGAME);
  PostUIEvent(UIEvent{LOAD_ANY, 0}, 1);
  ASSERT_NE(DeveloperLoadDialog::Get(), nullptr);
  EXPECT_TRUE(hud->IsMenuOpen());
  PostUIEvent(UIEvent{LOAD_ANY, DeveloperLoadDialog::kFirstRow + 5}, 1);  // no such row: nothing loads
  EXPECT_TRUE(hud->IsMenuOpen());
  PostUIEvent(UIEvent{LOAD_ANY, DeveloperLoadDialog::kFirstRow}, 1);
  EXPECT_EQ(DeveloperLoadDialog::Get(), nullptr);
  EXPECT_FALSE(hud->IsMenuOpen());
}
