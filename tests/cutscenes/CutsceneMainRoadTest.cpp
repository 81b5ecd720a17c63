// The opening cutscenes through the real program: a new campaign plays the
// opening over the planet, which waits for the true mission while the
// player reads the first cards, then the storm attack and the first
// landing, which stays frozen as the first mission's background, and the
// player is left at the base with the date moving; Escape skips the opening
// scenes as they play.

#include <set>
#include <vector>

#include "cutscenes/CutsceneControl.h"
#include "cutscenes/PlayScript.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "hud/MainRoadFixture.h"
#include "strategy/calendar/GameCalendar.h"

namespace {

class CutsceneMainRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterScratchRunFolder();
    mMain = std::make_unique<Main>();
  }
  // A new campaign through the menus, its loading frame passed.
  void NewCampaign() {
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
    ASSERT_TRUE(DeferredEvent::Get().Poll());
    ASSERT_TRUE(DeferredEvent::Get().Arm());
    ASSERT_FALSE(DeferredEvent::Get().Poll());
    ASSERT_FALSE(Game::Get()->mStopped);
  }
  static int CurrentId() { return GetCurrentCutscene() ? GetCurrentCutscene()->mId : -1; }
  static void PressEscape() {
    SetInputReceiver(&InputEvent);
    InputTranslate(fw::WM_KEYDOWN, fw::WParam(fw::VK_ESCAPE), 1);
    InputTranslate(fw::WM_KEYUP, fw::WParam(fw::VK_ESCAPE), 1);
  }
  // One frame of the player's free play: each due story card read, and the
  // page the running true mission waits for opened once (its tip card
  // closed, the page closed again).
  void PlayAndRead() {
    Play(1);
    ReadDueStoryCards();
    TutorialMgr* tutorial = TutorialMgr::Get();
    if (!tutorial) return;
    CloseTipCards(*tutorial);
    const StoryEntry& mission = *StoryDB::Get()->FindEntry("TRUEMISSION");
    if (mission.mStatus != STORY_RUNNING || !tutorial->IsUnseen(14)) return;
    PostUIEvent(UIEvent{SHOW_PANEL, 14 + HUD::kFirstPage}, 1);
    Play(1);
    CloseTipCards(*tutorial);
    HUD::Get()->ShowScreen(-1);
  }
  // A tip card holds time until its X closes it; it fades while drawn.
  void CloseTipCards(TutorialMgr& tutorial) {
    ResetHoveredLink();
    tutorial.DrawTipAndProgress();
    for (int frame = 0; frame < 100 && tutorial.IsTipShowing(); ++frame) {
      if (tutorial.GetTip().shown) PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
      Play(1);
      ResetHoveredLink();
      tutorial.DrawTipAndProgress();
    }
    ResetHoveredLink();
  }
  void PlayUntilTheTrueMissionIsDone() {
    const StoryEntry& mission = *StoryDB::Get()->FindEntry("TRUEMISSION");
    for (int frame = 0; mission.mStatus != STORY_DONE && frame < 4000; ++frame) PlayAndRead();
    ASSERT_EQ(mission.mStatus, STORY_DONE);
  }
};

TEST_F(CutsceneMainRoadTest, ANewCampaignPlaysItsOpeningCutscenesAndReachesTheBase) {
  NewCampaign();
  ASSERT_EQ(CurrentId(), kCutIntro1);
  EXPECT_TRUE(IsCutscenePlaying());
  // The opening holds the campaign: no day passes while it plays.
  const float day = GameCalendar::Get().mDay;
  Play(20);
  EXPECT_EQ(GameCalendar::Get().mDay, day);
  EXPECT_GT(GetCurrentCutscene()->mTime, 0.0f);

  std::vector<int> seen{CurrentId()};
  StoryEntry& mission = *StoryDB::Get()->FindEntry("TRUEMISSION");
  const auto landed = [] { return CurrentId() == kCutO1Intro && GetCutsceneFlags() == 2; };
  for (int frame = 0; (!landed() || mission.mStatus != STORY_DONE) && frame < 20000; ++frame) {
    PlayAndRead();
    if (CurrentId() != seen.back()) seen.push_back(CurrentId());
  }
  // The opening, the storm attack and the first landing, in that order; the
  // landing stays at its 6 s, frozen, as the first mission's background,
  // and it opened the first mission at 3 s.
  EXPECT_EQ(seen, (std::vector<int>{kCutIntro1, kCutIntroAttack, kCutO1Intro}));
  ASSERT_TRUE(landed());
  EXPECT_FLOAT_EQ(GetCurrentCutscene()->mTime, 6.0f);
  EXPECT_FALSE(IsCutsceneBlocking());
  EXPECT_NE(StoryDB::Get()->FindEntry("O1")->mStatus, STORY_LOCKED);
  EXPECT_EQ(StoryDB::Get()->FindEntry("INTRO")->mStatus, STORY_DONE);
  // At the base: no cutscene, no menu, the game layer up and the date moving.
  HUD* hud = HUD::Get();
  EXPECT_FALSE(hud->IsMenuOpen());
  EXPECT_TRUE(hud->GameLayer()->visible);
  const float later = GameCalendar::Get().mDay;
  PostUIEvent(UIEvent{SET_GAME_SPEED, 4}, 1);
  Play(40);
  ReadDueStoryCards();
  EXPECT_GT(GameCalendar::Get().mDay, later);
}

TEST_F(CutsceneMainRoadTest, EscapeSkipsTheOpeningScenes) {
  NewCampaign();
  ASSERT_EQ(CurrentId(), kCutIntro1);
  // The opening skipped to its wait: in the background from 18 s, the story open.
  PressEscape();
  EXPECT_FALSE(HUD::Get()->IsMenuOpen());
  EXPECT_EQ(CurrentId(), kCutIntro1);
  EXPECT_EQ(GetCutsceneFlags(), 0);
  EXPECT_GE(GetCurrentCutscene()->mTime, 18.0f);
  EXPECT_LT(GetCurrentCutscene()->mTime, 18.5f);
  EXPECT_EQ(StoryDB::Get()->FindEntry("INTRO")->mStatus, STORY_INTRO_QUEUED);
  // In the background Escape is the menu's again.
  PressEscape();
  EXPECT_TRUE(HUD::Get()->IsMenuOpen());
  PressEscape();
  EXPECT_FALSE(HUD::Get()->IsMenuOpen());

  PlayUntilTheTrueMissionIsDone();
  ASSERT_FALSE(HasFatalFailure());
  // It plays on; one Escape skips it and, as its end starts the storm
  // attack, that too, leaving the first landing in the background.
  for (int frame = 0; !IsCutscenePlaying() && frame < 10; ++frame) Play(1);
  ASSERT_EQ(CurrentId(), kCutIntro1);
  ASSERT_TRUE(IsCutscenePlaying());
  PressEscape();
  EXPECT_EQ(CurrentId(), kCutO1Intro);
  EXPECT_FALSE(IsCutscenePlaying());
  EXPECT_FALSE(HUD::Get()->IsMenuOpen());
  EXPECT_EQ(StoryDB::Get()->FindEntry("INTRO")->mStatus, STORY_DONE);
  // The landing goes on in the background and freezes at 6 s.
  for (int frame = 0; GetCutsceneFlags() != 2 && frame < 400; ++frame) Play(1);
  EXPECT_EQ(CurrentId(), kCutO1Intro);
  EXPECT_EQ(GetCutsceneFlags(), 2);
  EXPECT_FLOAT_EQ(GetCurrentCutscene()->mTime, 6.0f);
}

}  // namespace
