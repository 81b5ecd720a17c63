// The first mission's cutscenes through the real program: a new campaign
// reaches the first mission, whose landing stays as its frozen background;
// the lander flies there and the battle begins under the frozen fight
// scene; the won battle plays the raid in the background while the won
// site goes to its expedition; the mission's completion plays the lift-off, which waits for the player's
// Evac before the ship rises, then the lander's arrival over the base runs
// in the background and the player is left at the base. A skip (Escape)
// also lets the lift-off go on, so a run nobody presses the button in is
// not held for ever.

#include <cmath>
#include <memory>
#include <string>

#include "hud/MainRoadFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "battle/ActorBrain.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/view/CutsceneHooks.h"
#include "battle/RBattle.h"
#include "battle/encounters/EncTable.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/PlayScript.h"
#include "cutscenes/TutorialMgr.h"
#include "effects/weapons/FXMgr.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/scheduler/EventScheduler.h"
#include "hud/HUD.h"
#include "hud/MissionButtons.h"
#include "hud/TacticalUI.h"
#include "strategy/base/Player.h"
#include "terrain/view/Foliage.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"

namespace {

constexpr int kEvacFlag = 22;
// The class of the raid's own groups.
constexpr int kRaider = 5;
// The Evac button's event, as a click on it posts it.
constexpr int kEvacCommand = 15;

class FirstMissionRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterScratchRunFolder();
    // The weapon-effect manager, which the game makes at its graphics start.
    mEffects = std::make_unique<FXMgr>();
    // Free play: the tutorial's tip cards would hold time until clicked.
    TutorialMgr::SetEnabled(false);
  }
  void TearDown() override {
    if (RBattle* battle = RunningBattle()) battle->SetState(-1);
    if (RArena* arena = RArena::GetAt(0)) arena->mBattle = nullptr;
    MainRoadTest::TearDown();
    mEffects.reset();
  }
  static int CurrentId() { return GetCurrentCutscene() ? GetCurrentCutscene()->mId : -1; }
  static float SceneTime() { return GetCurrentCutscene() ? GetCurrentCutscene()->mTime : -1.0f; }
  // Units of a side of the battlefield, of a class (-1 any), leaders only or
  // all, on the field only or all.
  static int CountSide(int side, int classIndex, bool leaders = false, bool onField = false) {
    int n = 0;
    for (const RActor* unit : RBattlefield::Get()->List(side))
      n += (classIndex < 0 || unit->mClassIndex == classIndex) && (!leaders || unit->mGroupRole == 0) &&
           (!onField || !unit->mInactive);
    return n;
  }
  // The plants of kinds 1 to 5 within 8 of the ship's crash site (60.54,
  // 67.38) on the built map are sunk to -100; the others stand.
  static void ExpectCrashSiteCleared() {
    int sunk = 0, standing = 0;
    for (const FoliageItem& item : Foliage::Get().mPlants) {
      const bool near = std::hypot(item.position.x - 60.536346f, item.position.y - 67.376686f) <= 8.0f;
      if (near && item.model >= 1 && item.model <= 5) {
        EXPECT_FLOAT_EQ(item.position.z, -100.0f);
        ++sunk;
      } else {
        standing += item.position.z > -100.0f;
      }
    }
    EXPECT_GT(sunk, 0);
    EXPECT_GT(standing, 0);
  }

  // A new campaign to its first mission's battle won and the mission done:
  // the lander flown to its site, the battle fought, the raid played, the
  // won site left and the story's cards read until the lift-off starts.
  void PlayToTheLiftOff() {
    mMain = std::make_unique<Main>();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 1}, 1);
    LoadingFrame();
    StoryEntry& mission = *StoryDB::Get()->FindEntry("O1");
    PlayUntilStoryRuns(mission);
    ASSERT_EQ(mission.mStatus, STORY_RUNNING);
    // The landing opened the mission and stays as its frozen background.
    EXPECT_EQ(CurrentId(), kCutO1Intro);
    EXPECT_EQ(GetCutsceneFlags(), 2);

    const int32_t cell = GetSite(EncTable::Get().At(mission.GetEncounter())->mSite).mCell;
    ManTheSquad();
    PostUIEvent(UIEvent{LAUNCHER_GOTO, cell}, 1);
    PostUIEvent(UIEvent{LAUNCHER_LAUNCH, 0}, 1);
    GameClock::SetSpeedLevel(3);
    for (int frame = 0; !EventScheduler::Get().PendingLanderEvent() && frame < 20000; ++frame) Play(1);
    ASSERT_EQ(Lander::Live().mState, LANDER_ARRIVED);
    int32_t flags = 0;
    UIEvent engage{-1, -1};
    MissionActions::Describe(cell, flags, engage, nullptr);
    ASSERT_EQ(engage.code, LAUNCHER_EXPLORE);
    PostUIEvent(engage, 1);
    Play(1);
    RBattle* battle = RunningBattle();
    ASSERT_NE(battle, nullptr);
    // The battle's start put the fight scene up, frozen, waiting on the flag.
    EXPECT_EQ(CurrentId(), kCutO1Fight);
    EXPECT_EQ(GetCutsceneFlags(), 2);
    // The battle's map was built under the landing, which cleared the crash
    // site; the fight, started as the battle was built, left the mission's
    // tutorial fight as it was.
    ExpectCrashSiteCleared();
    const int enemies = CountSide(2, -1);
    EXPECT_LT(enemies, 30);
    EventScheduler::Get().mCountdown = 0.0f;
    Play(2);
    PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
    EXPECT_FLOAT_EQ(SceneTime(), 0.0f);

    // The won battle plays the raid in the background; the result card is
    // read, the won site handed over to its expedition and left, and the
    // raid plays on to its end.
    for (int frame = 0; CurrentId() != kCutO1Raid && frame < 20000; ++frame) Play(1);
    ASSERT_EQ(CurrentId(), kCutO1Raid);
    EXPECT_EQ(mission.mStatus, STORY_OUTCOME_QUEUED);
    // Four groups of raiders joined the won battle, off the field until the
    // raid comes on; the battle's own units are still there for its report.
    EXPECT_EQ(CountSide(2, kRaider), 12);
    EXPECT_EQ(CountSide(2, -1), enemies + 12);
    EXPECT_EQ(CountSide(2, kRaider, false, true), 0);
    EXPECT_GT(CountSide(1, -1, false, true), 0);
    // The null device draws no arena: its call of the scene's drawing, as
    // each frame on a device makes it, is made here.
    for (int frame = 0; frame < 3; ++frame) {
      Play(1);
      CutsceneRendersScene();
    }
    // The raid took the engineers off the field and brought the raiders on,
    // sent walking in to them.
    EXPECT_EQ(CountSide(1, -1, false, true), 0);
    EXPECT_EQ(CountSide(2, kRaider, false, true), 12);
    int walking = 0;
    for (const RActor* unit : RBattlefield::Get()->List(2))
      walking += unit->mClassIndex == kRaider && unit->mBrain && unit->mBrain->mState == BS_SPRINT;
    EXPECT_EQ(walking, 12);
    for (int frame = 0; battle->mState != 4 && frame < 20000; ++frame) Play(1);
    ChooseEventOption(0);
    Play(3);
    LeaveTheSite();
    EXPECT_EQ(RunningBattle(), nullptr);
    for (int frame = 0; CurrentId() == kCutO1Raid && frame < 2000; ++frame) Play(1);
    EXPECT_NE(CurrentId(), kCutO1Raid);

    // The story goes on to the mission's completion.
    PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
    for (int frame = 0; CurrentId() != kCutO1Outro && frame < 20000; ++frame) {
      Play(1);
      if (CurrentId() == kCutO1Outro) break;  // the card reader would press Evac
      ReadDueStoryCards();
      if (GameClock::StoredLevel() != 5) PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
    }
    ASSERT_EQ(CurrentId(), kCutO1Outro);
    EXPECT_EQ(mission.mStatus, STORY_DONE);
    // The card that completed the mission is closed.
    if (HUD::Get()->CurrentScreenIndex() == HUD::kMessage) CloseMessagePage();
    Play(1);
    ASSERT_LT(HUD::Get()->CurrentScreenIndex(), 0);
  }

  std::unique_ptr<FXMgr> mEffects;
};

TEST_F(FirstMissionRoadTest, TheLiftOffWaitsForEvacThenTheLanderArrivesAtTheBase) {
  PlayToTheLiftOff();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(CPlayer::Get().IsFlag(kEvacFlag));
  // It holds at 0 while the flag is clear, offering the Evac button.
  Play(60);
  EXPECT_EQ(CurrentId(), kCutO1Outro);
  EXPECT_FLOAT_EQ(SceneTime(), 0.0f);
  HUD::Get()->Update();
  EXPECT_TRUE(DummyCombatControls::IsShown());
  // Evac: the flag is set and the ship lifts off over its 6 s.
  PostUIEvent(UIEvent{COMBAT_ACTION, kEvacCommand}, 1);
  EXPECT_TRUE(CPlayer::Get().IsFlag(kEvacFlag));
  Play(10);
  EXPECT_GT(SceneTime(), 0.0f);
  EXPECT_FALSE(DummyCombatControls::IsShown());
  for (int frame = 0; CurrentId() == kCutO1Outro && frame < 2000; ++frame) Play(1);
  // The arrival over the base, in the background, then the base.
  ASSERT_EQ(CurrentId(), kCutO1Arrive);
  EXPECT_EQ(GetCutsceneFlags(), 0);
  EXPECT_FALSE(IsCutsceneBlocking());
  for (int frame = 0; CurrentId() == kCutO1Arrive && frame < 2000; ++frame) Play(1);
  EXPECT_EQ(CurrentId(), -1);
  EXPECT_EQ(Lander::Live().mTargetCell, -1);
}

// The arrival in the background outlasts a quick player: the story turns
// the map to the next mission's site (its travel still to come) before the
// arrival ends, and the end leaves that focus and trip alone; the site is
// selected and becomes the lander's target as the globe turns.
TEST_F(FirstMissionRoadTest, TheArrivalsEndLeavesTheNextMissionsFocusAlone) {
  PlayToTheLiftOff();
  ASSERT_FALSE(HasFatalFailure());
  SkipCutscenesWithEscape();
  ASSERT_EQ(CurrentId(), kCutO1Arrive);
  RWorldMap& map = RWorldMap::Get();
  int32_t site = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(SiteList().size()) && site < 0; ++i)
    if (GetSite(i).mCell != map.HomeCellIndex()) site = GetSite(i).mCell;
  ASSERT_GE(site, 0);
  map.FocusCell(site, true);
  for (int frame = 0; CurrentId() == kCutO1Arrive && frame < 2000; ++frame) Play(1);
  ASSERT_EQ(CurrentId(), -1);
  EXPECT_EQ(WorldMapView::Get().mPendingFocusCell, site);
  EXPECT_EQ(WorldMapView::Get().mPendingTravelTarget, site);
}

TEST_F(FirstMissionRoadTest, EscapeLetsTheLiftOffGoOnWithoutTheButton) {
  PlayToTheLiftOff();
  ASSERT_FALSE(HasFatalFailure());
  Play(20);
  ASSERT_FLOAT_EQ(SceneTime(), 0.0f);
  SkipCutscenesWithEscape();
  // The skip counts as the player's Evac: the flag is set and the lift-off
  // ran to its end, starting the arrival in the background.
  EXPECT_TRUE(CPlayer::Get().IsFlag(kEvacFlag));
  EXPECT_EQ(CurrentId(), kCutO1Arrive);
  EXPECT_EQ(GetCutsceneFlags(), 0);
}

}  // namespace
