/*
 * Checks the rules behind the top bar, its time bar and the small HUD helpers: tab visibility,
 * button colours, text building, atlas cells, tooltips, held time and campaign progress. Plain
 * cases call free functions with tables of inputs and expected results. The fixture cases take
 * widgets from mHud, change a screen, flag or field, run Draw, Layout or Update, and then read the
 * widgets back. The clock, player, calendar, arena and finished-encounter count are shared by the
 * whole process, so the cases that change them set their own starting values and put things back
 * at the end.
 */
#include "HudFixture.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "events/EventCodes.h"
#include "hud/BigPanel.h"
#include "gui/text/TextServices.h"
#include "hud/HudAtlas.h"
#include "gui/tree/Notifications.h"
#include "gui/tree/UIRouting.h"
#include "hud/HudTexts.h"
#include "hud/NotificationLines.h"
#include "hud/TimeBar.h"
#include "hud/TopBar.h"
#include "app/clock/GameClock.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/CampaignLinks.h"

// Each row gives the flags, the crew count and the expected state of the seven tabs. A crew of 3
// with no flags shows tabs 1 and 6, so those two depend on the crew alone, and tab 5 stays hidden
// even with all 32 flags set.
TEST(TopBarRules, TabsFollowThePlayersFlagsAndCrew) {
  struct Case {
    uint32_t flags;
    int crew;
    bool shown[7];
  };
  const Case cases[] = {
      {0, 0, {false, false, false, false, false, false, false}},
      {kFlagCryo, 0, {true, false, false, false, false, false, false}},
      {0, 3, {false, true, false, false, false, false, true}},
      {kFlagEngineering | kFlagResearch, 0, {false, false, true, true, true, false, false}},
      {0xFFFFFFFFu, 1, {true, true, true, true, true, false, true}},
  };
  for (const Case& c : cases)
    for (int tab = 0; tab < 7; ++tab) EXPECT_EQ(TabVisible(tab, c.flags, c.crew), c.shown[tab]) << c.flags << " " << tab;
}

TEST(TopBarRules, TheTimeBarUnlocksOnceTheLanderIsAThirdOfTheWay) {
  // The flags are passed by reference and the result reports only the step that raises the bit.
  // Starting with another flag set proves that the unlock adds its bit and keeps the rest.
  uint32_t flags = kFlagCryo;
  EXPECT_FALSE(TimeBarUnlockStep(flags, 2, 0.3f));
  EXPECT_FALSE(TimeBarUnlockStep(flags, 1, 0.9f));  // not travelling
  EXPECT_EQ(flags, kFlagCryo);
  EXPECT_TRUE(TimeBarUnlockStep(flags, 2, 0.34f));
  EXPECT_EQ(flags, kFlagCryo | kFlagTimeBar);
  EXPECT_FALSE(TimeBarUnlockStep(flags, 2, 0.5f));  // raised once only
}

TEST(TimeBarRules, SpeedButtonColours) {
  struct Case {
    int argument, level;
    bool hovered, held;
    int colour;
  };
  // Rows read argument, level, hovered, held, colour. The button with argument 1 is lit (5) at
  // levels 0 and 2 as well as 1, but drops to 3 at level 3. Hovering lifts an unlit button from 3
  // to 5. Holding gives 6 for arguments 3 and 5, while argument 1 stays at 5.
  const Case cases[] = {
      {1, 0, false, false, 5}, {1, 2, false, false, 5}, {1, 3, false, false, 3}, {3, 3, false, false, 5},
      {4, 3, false, false, 3}, {5, 5, false, false, 5}, {4, 3, true, false, 5}, {3, 3, false, true, 6},
      {5, 1, true, true, 6},   {1, 1, false, true, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TimeButtonColour(SET_GAME_SPEED, c.argument, c.hovered, c.level, c.held), c.colour)
        << c.argument << " at " << c.level;
  // The argument equals the level here, yet the colour is 3: the speed match applies to the speed
  // event and not to this one.
  EXPECT_EQ(TimeButtonColour(COMBAT_ACTION, 1, false, 1, true), 3);
}

TEST(TimeBarRules, TheDateSplitsAtItsFirstAndLastDots) {
  const DateParts one = SplitDate("08.JAN.2072");
  EXPECT_EQ(one.day, "08");
  EXPECT_EQ(one.month, "JAN");
  EXPECT_EQ(one.rest, ".2072");
  const DateParts two = SplitDate("7.SEP.2081");
  EXPECT_EQ(two.day, "7");
  EXPECT_EQ(two.month, "SEP");
  EXPECT_EQ(two.rest, ".2081");
  // Text without a dot goes whole into the day part. In the dotted dates above, the last dot stays
  // with the rest.
  EXPECT_EQ(SplitDate("none").day, "none");
}

TEST_F(HudTest, TheDayCounterCountsWholeDaysAtLeastOne) {
  TimeBar* bar = mHud->GetTopBar()->GetTimeBar();
  // Half a day has passed, which would be 0 whole days, so the lower limit makes it 1 and the word
  // is singular. The second call covers 2.9 days, which is cut to 2 and not rounded to 3.
  bar->UpdateDayCounter(10.5f, 10.0f, 4);
  EXPECT_EQ(bar->DayWordText(), " day");
  EXPECT_NE(bar->DayAmountText().find(" + 1"), std::string::npos);
  bar->UpdateDayCounter(12.9f, 10.0f, 5);
  EXPECT_EQ(bar->DayWordText(), " days");
  EXPECT_NE(bar->DayAmountText().find(" + 2"), std::string::npos);
}

TEST_F(HudTest, TheExitButtonHidesOnTheScavengingAndMessageScreens) {
  TopBar* bar = mHud->GetTopBar();
  // The time bar and the exit button follow different rules: with no screen (-1) the time bar
  // stays while the exit button goes. Visibility is read after Draw, once the new screen has been
  // set.
  for (int screen : {20, int(HUD::kScavenge), int(HUD::kMessage), -1}) {
    mHud->ShowScreen(screen);
    bar->Draw(Vec2{0, 0});
    EXPECT_EQ(bar->ExitButton()->visible, screen == 20) << screen;
    EXPECT_EQ(bar->GetTimeBar()->visible, screen == 20 || screen == -1) << screen;
  }
}

TEST_F(HudTest, TheTopBarGivesWayToTheBattleLayer) {
  TopBar* bar = mHud->GetTopBar();
  RArena* live = RArena::GetAt(0);
  // The battle lives on this test's stack while the shared arena points at it, so the pointer must
  // be cleared before the test returns. The checks here are non-fatal, so that line is reached
  // even when one fails.
  RBattle battle;
  live->mBattle = &battle;
  bar->Layout();
  EXPECT_FALSE(bar->visible);
  live->mBattle = nullptr;
  bar->Layout();
  EXPECT_TRUE(bar->visible);
}

TEST_F(HudTest, WithEveryTabHiddenTheShadeStartsAtTheFirstSlot) {
  TopBar* bar = mHud->GetTopBar();
  bar->Layout();
  // The expected place is 1024 - 48 - 85.312 - 10.656 = 880.032, compared with a tolerance because
  // the fractions are not exact in floats.
  EXPECT_NEAR(bar->ShadePanel()->x, 1024 - 48 - 85.312f - 10.656f, 1e-3);
  EXPECT_FLOAT_EQ(bar->ShadePanel()->width, 600);
  EXPECT_EQ(bar->GroupButton(4)->mIcon, 104);  // the research group's icon
}

TEST(HudAtlasTest, CellsAndWideSprites) {
  HudAtlas::Build();
  // Cells are 64 pixels square, 32 to a row of the 2048-wide sheet: cell 31 starts at 31 * 64 =
  // 1984, and cell 32 wraps to the start of the second row.
  const AtlasRect& r31 = HudAtlas::Rect(31);
  EXPECT_EQ(r31.x0, 1984);
  EXPECT_EQ(r31.y0, 0);
  EXPECT_EQ(r31.x1, 2048);
  EXPECT_EQ(r31.y1, 64);
  EXPECT_EQ(HudAtlas::Rect(32).x0, 0);
  EXPECT_EQ(HudAtlas::Rect(32).y0, 64);
  // Some sprites differ from the plain cell: 490 is three cells wide, 428 is two by two, and 65 is
  // only 62 high.
  EXPECT_FLOAT_EQ(HudAtlas::Size(490).x, 192);
  EXPECT_FLOAT_EQ(HudAtlas::Size(490).y, 64);
  EXPECT_FLOAT_EQ(HudAtlas::Size(428).x, 128);
  EXPECT_FLOAT_EQ(HudAtlas::Size(428).y, 128);
  EXPECT_FLOAT_EQ(HudAtlas::Size(65).y, 62);
  // Texture space: v runs up from the sheet's bottom; a 2 x 2 sprite spans two cells.
  EXPECT_FLOAT_EQ(HudAtlas::Rect(428).texU1 - HudAtlas::Rect(428).texU0, 128.0f / 2048);
  EXPECT_FLOAT_EQ(HudAtlas::Rect(0).texV0, 1.0f);
  EXPECT_FLOAT_EQ(HudAtlas::Rect(428).texV0 - HudAtlas::Rect(428).texV1, 128.0f / 2048);
  EXPECT_NE(GetTextServices().mDrawAtlasSprite, nullptr);
}

TEST(HudTextsTest, SmallRoutines) {
  float v = 0.9f;
  // A step of 0.25 from 0.9 would reach 1.15, so the value must stop exactly on the target, hence
  // the exact comparison.
  ApproachValue(v, 1.0f, 0.25f);
  EXPECT_EQ(v, 1.0f);
  v = 0.5f;
  ApproachValue(v, 0.0f, 0.2f);
  EXPECT_FLOAT_EQ(v, 0.3f);
  EXPECT_NEAR(EdgeCurve(0.99f), 0.8f, 1e-5);
  EXPECT_NEAR(EdgeCurve(0.01f), 0.2f, 1e-5);
  EXPECT_FLOAT_EQ(EdgeCurve(0.5f), 0.5f);
  // The factor scales the alpha already in the colour and does not replace it: 0x80 at 1.0 gives
  // 0x7F, one lower through rounding down, not 0xFF. The colour channels are untouched.
  EXPECT_EQ(ArgbWithAlpha(0x80112233u, 1.0f), 0x7F112233u);
  EXPECT_EQ(ArgbWithAlpha(0xFF112233u, 0.0f), 0x00112233u);
  EXPECT_STREQ(CombatActionName(15), "Evac");
  EXPECT_STREQ(CombatActionText(16), "");
  EXPECT_NE(CombatActionTip(13).find("BOMB"), std::string::npos);
}

TEST_F(HudTest, AHoveredButtonAsksTheHudForItsTooltipForOneFrame) {
  TimeButton* fast = mHud->GetTopBar()->GetTimeBar()->SpeedButton(2);
  // The third button carries speed argument 4, not its index. Its request is made in Draw and
  // cleared by the HUD's Update, so a hovered button has to be drawn again each frame to keep its
  // tooltip.
  fast->hover = true;
  fast->Draw(Vec2{10, 10});
  EXPECT_EQ(mHud->Tooltip().Requested().id, 14);
  EXPECT_EQ(mHud->Tooltip().Requested().argument, 4);
  mHud->Update();
  EXPECT_EQ(mHud->Tooltip().Requested().id, -1);
}

TEST(NotificationLinesTest, ARevealedLineShowsOneDotPerStartedThird) {
  struct Case {
    float age, reveal;
    std::string text;
  };
  // A reveal of 3.0 has thirds of 1.0, so age 1.5 is in the second third and shows two dots. Past
  // the reveal, or with a reveal of 0, the text itself appears.
  const Case cases[] = {
      {0.2f, 3.0f, " \t.  \n"},       {1.5f, 3.0f, " \t.  .  \n"}, {2.5f, 3.0f, " \t.  .  .  \n"},
      {3.5f, 3.0f, "Base Ready\n"}, {0.5f, 0.0f, "Base Ready\n"},
  };
  for (const Case& c : cases) {
    NotificationEntry entry;
    entry.mText = "Base Ready";
    entry.mAge = c.age;
    entry.mTypingDelay = c.reveal;
    EXPECT_EQ(NotificationLineText(entry), c.text) << c.age;
  }
}

TEST(NotificationLinesTest, AnOpenPageListsOnlyTheNewestLines) {
  std::list<NotificationEntry> shown;
  for (int i = 0; i < 15; ++i) {
    NotificationEntry entry;
    // Ages run from 15 down to 3, then 0.5 twice. Without a page the 15 entries are limited to 12
    // lines; with one open only the two at 0.5 count.
    entry.mAge = i < 13 ? float(15 - i) : 0.5f;  // the two newest arrived together
    shown.push_back(entry);
  }
  EXPECT_EQ(NotificationLineCount(shown, false), 12);
  EXPECT_EQ(NotificationLineCount(shown, true), 2);
  EXPECT_EQ(NotificationLineCount({}, true), 0);
}

TEST_F(HudTest, TheSpeedButtonsAreHitWhereTheyAreDrawn) {
  TimeBar* bar = mHud->GetTopBar()->GetTimeBar();
  // Drawing comes before the lookups, so the hits are tested against the drawn layout. Button 2 is
  // probed at 344 + 48 + 12 = 404, the middle of its 24-pixel slot.
  mHud->GetTopBar()->Draw(Vec2{0, 0});
  bar->Draw(Vec2{0, 0});
  // The bar is centred: its first button starts at W/2 - 168, 24 pixels apart.
  EXPECT_EQ(FindRectAt(1024 / 2 - 168 + 2 * 24 + 12, 11), bar->SpeedButton(2));
  EXPECT_EQ(FindRectAt(1024 / 2 - 168 + 12, 11), bar->SpeedButton(0));
}

// Time is held while a menu is open and while the scavenging or the event
// message page is up; other pages leave it running. Before the time bar is
// unlocked (player flag 0) an open page lifts a paused clock to normal speed.
TEST_F(HudTest, MenusAndTheReadingPagesHoldTimeAndEarlyPagesRunIt) {
  GameClock::Reset();
  CPlayer& player = CPlayer::Get();
  player.ClearFlag(0);
  EXPECT_FALSE(GameClock::IsTimeHeld());
  mHud->ShowMenu(Menu::INGAME);
  EXPECT_TRUE(GameClock::IsTimeHeld());
  mHud->ShowMenu(-1);
  EXPECT_FALSE(GameClock::IsTimeHeld());
  const struct {
    int screen;
    bool held;
  } screens[] = {{HUD::kScavenge, true}, {HUD::kMessage, true}, {HUD::kFirstPage + 3, false}, {41, false}, {14, false}};
  for (const auto& c : screens) {
    mHud->ShowScreen(c.screen);
    EXPECT_EQ(GameClock::IsTimeHeld(), c.held) << c.screen;
  }
  mHud->ShowScreen(-1);
  EXPECT_FALSE(GameClock::IsTimeHeld());
  // The popup menu holds time while it is up.
  mHud->PopupMenu()->visible = true;
  // Only the visible field was set, so the hold is worked out from the menu's current state and
  // needs no call to announce it.
  EXPECT_TRUE(GameClock::IsTimeHeld());
  mHud->HidePopupMenu();
  EXPECT_FALSE(GameClock::IsTimeHeld());

  // The time stamp must keep growing from one Step to the next, so the same variable is advanced
  // by 50 throughout.
  uint32_t now = 100;
  GameClock::SetSpeedLevel(1);
  GameClock::Step(now += 50, false, false);
  EXPECT_EQ(GameClock::StoredLevel(), 1);  // no page: still paused
  mHud->ShowScreen(HUD::kFirstPage + 3);
  GameClock::Step(now += 50, false, false);
  EXPECT_EQ(GameClock::StoredLevel(), 3);
  GameClock::SetSpeedLevel(4);
  GameClock::Step(now += 50, false, false);
  EXPECT_EQ(GameClock::StoredLevel(), 4);  // faster levels stay
  player.SetFlag(0);
  GameClock::SetSpeedLevel(1);
  GameClock::Step(now += 50, false, false);
  EXPECT_EQ(GameClock::StoredLevel(), 1);  // the time bar is the player's now
  player.ClearFlag(0);
  mHud->ShowScreen(-1);
  GameClock::Reset();
}

// The progress bar's time is the whole calendar day against 3284 days,
// whatever the run-start day; the tooltip judges completion against it.
TEST(TimeBarRules, TheProgressBarCountsWholeCampaignDays) {
  GameCalendar& calendar = GameCalendar::Get();
  calendar.Init();
  gEncountersFinished = 0;
  // Set after Init and far from 0, so that counting from the run's start would show: day 821.9
  // must give 821 / 3284 = 0.25, not 21 / 3284. Day 4000 is past the end and is capped at 1.
  calendar.mRunStartDay = 800.0f;  // a fast-forward run began here
  const struct {
    float day, elapsed;
  } cases[] = {{821.9f, 821.0f / 3284}, {7.0f, 7.0f / 3284}, {1642.5f, 0.5f}, {4000.0f, 1.0f}};
  for (const auto& c : cases) {
    calendar.mDay = c.day;
    // Starting from -1, a value no progress can have, shows that both outputs are really written.
    float completion = -1, elapsed = -1;
    CampaignProgress(completion, elapsed);
    EXPECT_FLOAT_EQ(elapsed, c.elapsed) << c.day;
    EXPECT_EQ(completion, 0.0f);
  }
  // No completion yet: behind by more than 0.05 is slow progress, within it nothing.
  calendar.mDay = 200.0f;  // 0.061 of the campaign
  EXPECT_NE(CampaignProgressText().find("<b1>Slow Progress<b0>\nCatch up and Complete\nmore Campaign Missions."),
            std::string::npos);
  calendar.mDay = 150.0f;  // 0.046
  EXPECT_EQ(CampaignProgressText().find("Progress<b0>"), std::string::npos);
  calendar.Init();
}

// The completion strip is the encounters finished against the 200 ranked
// ones, capped at the whole bar; ahead of the time by more than 0.05 the
// tooltip praises the progress.
TEST(TimeBarRules, TheProgressBarsCompletionCountsFinishedEncounters) {
  GameCalendar& calendar = GameCalendar::Get();
  calendar.Init();
  calendar.mDay = 328.4f;  // 0.1 of the campaign
  // With 0.1 of the time gone, 50 finished is 50 / 200 = 0.25, ahead by 0.15 and praised. 23 gives
  // 0.115, ahead by only 0.015, so the null verdict expects neither phrase. 300 would be 1.5 and
  // is capped at 1.
  const struct {
    int32_t finished;
    float completion;
    const char* verdict;
  } cases[] = {{0, 0.0f, "Slow Progress"}, {50, 0.25f, "Good Progress"}, {23, 0.115f, nullptr}, {300, 1.0f, "Good Progress"}};
  for (const auto& c : cases) {
    gEncountersFinished = c.finished;
    float completion = -1, elapsed = -1;
    CampaignProgress(completion, elapsed);
    EXPECT_FLOAT_EQ(completion, c.completion) << c.finished;
    EXPECT_FLOAT_EQ(elapsed, 328.0f / 3284) << c.finished;
    const std::string text = CampaignProgressText();
    if (c.verdict) EXPECT_NE(text.find(std::string("<b1>") + c.verdict), std::string::npos) << c.finished;
    else EXPECT_EQ(text.find("Progress<b0>"), std::string::npos) << c.finished;
  }
  // The count is a global, so it is cleared for the cases that run afterwards.
  gEncountersFinished = 0;
  calendar.Init();
}
