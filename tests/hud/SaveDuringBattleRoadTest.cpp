// Saving and loading around a battle, through the program's own Main on the
// packed data: the lander flown to the first mission's site and its battle
// deployed with "Engage!"'s event. No save is taken from the battle's start
// through the won site's expedition (the quick save says so, the menu has
// no save, a save list left open saves nothing); a load while the battle
// waits at its start lets the loaded campaign's time run; a file an older
// game saved during the expedition loads with the lander home.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MainRoadFixture.h"
#include "app/commands/UIEvents.h"
#include "app/saves/SaveSlotNames.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncTable.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/scheduler/EventScheduler.h"
#include "gui/tree/Notifications.h"
#include "hud/HUD.h"
#include "hud/Menu.h"
#include "hud/MissionButtons.h"
#include "hud/SaveSlots.h"
#include "strategy/calendar/GameCalendar.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"

namespace {

class SaveDuringBattleRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterScratchRunFolder();
    mNotices = std::make_unique<Notifications>();  // the notices the renderer's root keeps
    TutorialMgr::SetEnabled(false);
    mMain = std::make_unique<Main>();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
    LoadingFrame();
    ASSERT_FALSE(Game::Get()->mStopped);
    StoryEntry& mission = *StoryDB::Get()->FindEntry("O1");
    PlayUntilStoryRuns(mission);
    ASSERT_EQ(mission.mStatus, STORY_RUNNING);
    ManTheSquad();
  }
  // The first mission's encounter is fought where it stands: the lander,
  // sent there, arrives at once and its combat card waits in the lander's
  // queue.
  int32_t FlyToTheFirstSite() {
    const EncImp* encounter = EncTable::Get().ForStory("O1");
    EXPECT_NE(encounter, nullptr);
    if (!encounter) return -1;
    const int32_t cell = GetSite(encounter->mSite).mCell;
    PostUIEvent(UIEvent{LAUNCHER_GOTO, cell}, 1);
    PostUIEvent(UIEvent{LAUNCHER_LAUNCH, 0}, 1);
    Play(1);
    EXPECT_EQ(Lander::Live().mState, LANDER_ARRIVED);
    EXPECT_NE(EventScheduler::Get().PendingLanderEvent(), nullptr);
    return cell;
  }
  void TearDown() override {
    mNotices.reset();
    MainRoadTest::TearDown();
  }
  // "Engage!" on the lander's cell, as its button posts it.
  static void Engage(int32_t cell) {
    int32_t flags = 0;
    UIEvent engage{-1, -1};
    std::string label;
    MissionActions::Describe(cell, flags, engage, &label);
    ASSERT_EQ(label, "Engage!");
    PostUIEvent(engage, 1);
  }
  // The days pass at normal speed.
  bool TimeRuns() {
    GameClock::SetSpeedLevel(3);
    const float day = GameCalendar::Get().mDay;
    Play(20);
    return GameCalendar::Get().mDay > day;
  }
  // The notices with the text, waiting or on screen.
  static int Notices(const std::string& text) {
    int n = 0;
    for (const auto* list : {&Notifications::Get()->Pending(), &Notifications::Get()->Shown()})
      for (const NotificationEntry& e : *list) n += e.mText == text ? 1 : 0;
    return n;
  }
  // Saving refused the player's three ways: the quick save's key, the
  // in-game menu without its save and load, and a save list's row.
  void ExpectNoSave(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(CanSaveNow());
    const int refused = Notices(kCantSaveText), saved = Notices(kGameSavedText);
    QuickSave();
    EXPECT_EQ(Notices(kCantSaveText), refused + 1);
    EXPECT_EQ(Notices(kGameSavedText), saved);
    EXPECT_FALSE(std::filesystem::exists(UserPath("Save/Game0.sav")));
    HUD::Get()->ShowMenu(Menu::INGAME);
    EXPECT_NE(Button("Continue"), nullptr);
    EXPECT_EQ(Button("Save Game"), nullptr);
    EXPECT_EQ(Button("Load Game"), nullptr);
    HUD::Get()->ShowMenuReturnTo(-1, -1);
    PostUIEvent(UIEvent{SAVE_GAME, 5}, 1);
    EXPECT_FALSE(std::filesystem::exists(UserPath("Save/Game5.sav")));
    EXPECT_EQ(Notices(kCantSaveText), refused + 2);
  }

  std::unique_ptr<Notifications> mNotices;
};

}  // namespace

TEST_F(SaveDuringBattleRoadTest, ALoadWhileTheBattleWaitsAtItsStartLetsTheLoadedDaysRun) {
  ASSERT_TRUE(Game::Get()->SaveSlot(4, "Home"));
  // Twice: the first load must not leave the hold to the next either.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const int32_t cell = FlyToTheFirstSite();
    ASSERT_GE(cell, 0);
    Engage(cell);
    Play(1);
    ASSERT_NE(RunningBattle(), nullptr);
    ASSERT_EQ(RunningBattle()->mState, 0);
    ASSERT_EQ(EventScheduler::Get().mCountdown, -1.0f);  // held until the player is ready
    ASSERT_TRUE(Game::Get()->LoadSlot(4));
    EXPECT_EQ(RunningBattle(), nullptr);
    EXPECT_EQ(EventScheduler::Get().mCountdown, 0.0f);
    EXPECT_EQ(Lander::Live().mState, LANDER_HOME);
    EXPECT_TRUE(TimeRuns());
  }
}

TEST_F(SaveDuringBattleRoadTest, NoSaveIsTakenFromTheBattlesStartThroughItsExpedition) {
  const int32_t cell = FlyToTheFirstSite();
  ASSERT_GE(cell, 0);
  const int32_t e = EncTable::Get().ForStory("O1")->mEncID;
  Engage(cell);
  Play(1);
  ASSERT_NE(RunningBattle(), nullptr);
  ExpectNoSave("waiting at its start");
  EventScheduler::Get().mCountdown = 0.0f;  // the player is ready, as a click says
  Play(2);
  ASSERT_EQ(RunningBattle()->mState, 2);
  ExpectNoSave("fighting");
  // The fight runs until an end rule decides it and its report opens; the
  // first mission's script counts it complete, and the site is scavenged.
  PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
  for (int frame = 0; RunningBattle()->mState != 4 && frame < 20000; ++frame) Play(1);
  ASSERT_EQ(RunningBattle()->mState, 4);
  ExpectNoSave("its report");
  ChooseEventOption(0);
  Play(3);
  ASSERT_TRUE(RScav::Get().Running());
  ExpectNoSave("the won site's expedition");
  // What an older game wrote here: the lander arrived at the won site, no
  // card waiting for it.
  ASSERT_TRUE(Game::Get()->SaveSlot(6, "Expedition"));
  LeaveTheSite();
  EXPECT_EQ(RunningBattle(), nullptr);
  EXPECT_EQ(Lander::Live().mState, LANDER_HOME);
  EXPECT_TRUE(CanSaveNow());
  // While a trial fights in either arena nothing is saved.
  for (int i = 0; i < RArena::kCount; ++i) {
    RArena::GetAt(i)->mSimulationFlag = 1;
    EXPECT_FALSE(CanSaveNow()) << "a trial in arena " << i;
    RArena::GetAt(i)->mSimulationFlag = 0;
  }
  EXPECT_TRUE(CanSaveNow());
  const int saved = Notices(kGameSavedText);
  QuickSave();
  EXPECT_EQ(Notices(kGameSavedText), saved + 1);

  // That file loads as the campaign after the expedition: the lander home,
  // the encounter done, the site offering no second battle of it.
  ASSERT_TRUE(Game::Get()->LoadSlot(6));
  EXPECT_EQ(Lander::Live().mState, LANDER_HOME);
  EXPECT_EQ(EventScheduler::Get().PendingLanderEvent(), nullptr);
  EXPECT_TRUE(EncTable::Get().At(e)->Done());
  int32_t flags = 0;
  UIEvent event{-1, -1};
  std::string label;
  MissionActions::Describe(cell, flags, event, &label);
  EXPECT_NE(label, "Engage!");
  EXPECT_NE(event.code, LAUNCHER_EXPLORE);
  EXPECT_TRUE(TimeRuns());
}
