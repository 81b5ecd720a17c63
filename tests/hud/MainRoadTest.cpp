// The main road driven by the menus' own events: the title menu, New Game,
// a difficulty, the loading frame, then the campaign with its date moving at
// the chosen speed; saved to a slot from the in-game menu and brought back
// from the title menu's load list; the research tab of the top bar opening
// the research screen.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "MainRoadFixture.h"
#include "support/LoadStep.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/input/InputTranslate.h"
#include "app/shell/UIScale.h"
#include "cutscenes/TutorialMgr.h"
#include "app/game/Game.h"
#include "app/shell/Main.h"
#include "events/EventCodes.h"
#include "gui/tree/ModalMgr.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/UIButton.h"
#include "gui/NullScreen.h"
#include "gui/tree/UIRoot.h"
#include "gui/widgets/HelpTopics.h"
#include "events/StoryDB.h"
#include "events/scheduler/EventScheduler.h"
#include "hud/DeferredEvent.h"
#include "hud/BigPanel.h"
#include "hud/HUD.h"
#include "hud/TimeBar.h"
#include "hud/TopBar.h"
#include "platform/framework/VirtualKeys.h"
#include "platform/framework/WindowMessages.h"
#include "research/NodeCards.h"
#include "research/RResearch.h"
#include "screens/ResearchPages.h"
#include "research/ResearchView.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/calendar/GameCalendar.h"
#include "support/RuleWorld.h"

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
  SkipCutscenesWithEscape();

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

  // ">>>" stores the fast-forward level and lights up; the game steps five
  // times the frame where ">>" steps one and a half.
  Click(bar->SpeedButton(3));
  EXPECT_EQ(GameClock::StoredLevel(), 5);
  EXPECT_EQ(bar->SpeedButton(3)->ColourIndex(), 5);
  EXPECT_EQ(bar->SpeedButton(2)->ColourIndex(), 3);
  GameClock::Step(now += 10, false, false);
  EXPECT_FLOAT_EQ(GameClock::GameDelta(), 0.05f);
  Click(bar->SpeedButton(2));
  GameClock::Step(now += 10, false, false);
  EXPECT_FLOAT_EQ(GameClock::GameDelta(), 0.015f);

  // The in-game menu opens with the menu key and Back closes it again.
  hud->ToggleMenu();
  EXPECT_EQ(hud->CurrentMenu()->Index(), Menu::INGAME);
  PostUIEvent(UIEvent{MENU_BACK, -1}, 1);
  EXPECT_FALSE(hud->IsMenuOpen());
}

TEST_F(MainRoadTest, ACampaignSavedFromTheInGameMenuLoadsBackFromTheTitleMenu) {
  mMain = std::make_unique<Main>();
  HUD* hud = HUD::Get();
  Game* game = Game::Get();
  ASSERT_EQ(hud->CurrentMenu()->Index(), Menu::MAIN);
  Click(Button("New Game"));
  ASSERT_EQ(hud->CurrentMenu()->Index(), Menu::DIFFICULTY);
  Click(hud->CurrentMenu()->children[2]);  // the third level
  LoadingFrame();
  ASSERT_FALSE(hud->IsMenuOpen());
  EXPECT_EQ(CPlayer::Get().mDifficulty, 2);
  // The story stays closed (its opening waits for a cleared intro), so that
  // no card coming into play drops the fast time the load must keep.
  // The opening cutscene, which waits on the story, goes with it.
  StoryDB::Get()->FindEntry("INTRO")->mStatus = STORY_RUNNING;
  EventScheduler::Get().Clear();
  StartCutscene(-1);
  Click(hud->GetTopBar()->GetTimeBar()->SpeedButton(2));
  EXPECT_EQ(GameClock::StoredLevel(), 4);
  Play(40);
  const float savedDay = GameCalendar::Get().mDay;
  EXPECT_GT(savedDay, GameCalendar::Get().mRunStartDay);

  // The in-game menu's save list: no file yet, so slot 1 is the first row.
  hud->ToggleMenu();
  Click(Button("Save Game"));
  ASSERT_EQ(hud->CurrentMenu()->Index(), Menu::SAVE);
  UIFileButton* first = SlotRow(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mLabel, "--- EMPTY SLOT ---");
  Click(first);
  EXPECT_FALSE(hud->IsMenuOpen());
  EXPECT_TRUE(std::filesystem::exists(UserPath("Save/Game1.sav")));

  // Play on, then quit to the title menu: the saved game is the newest row.
  Play(40);
  EXPECT_GT(GameCalendar::Get().mDay, savedDay);
  hud->ToggleMenu();
  Click(Button("Quit to Menu"));
  ASSERT_EQ(hud->CurrentMenu()->Index(), Menu::MAIN);
  Click(Button("Load Game"));
  ASSERT_EQ(hud->CurrentMenu()->Index(), Menu::LOAD);
  UIFileButton* row = SlotRow(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->mRow, 0);
  EXPECT_EQ(row->mLabel, game->SaveName());
  EXPECT_EQ(row->mEvent.code, LOAD_GAME);
  Click(row);
  EXPECT_FALSE(hud->IsMenuOpen());
  EXPECT_FALSE(game->mStopped);
  EXPECT_EQ(GameCalendar::Get().mDay, testsupport::DayAfterLoad(savedDay));
  // The load list holds time, so the effective level the loader reads is
  // not fast: the stored fast level goes on after the load.
  EXPECT_EQ(GameClock::StoredLevel(), 4);
  Play(20);
  EXPECT_GT(GameCalendar::Get().mDay, savedDay);

  // With a save on disk, New Game asks about training first.
  hud->ShowMenu(Menu::MAIN);
  Click(Button("New Game"));
  Click(hud->CurrentMenu()->children[0]);
  EXPECT_EQ(hud->CurrentMenu()->Index(), Menu::TRAINING);
  EXPECT_EQ(DeferredEvent::Get().State(), 0);
  Click(Button("Free Play"));
  LoadingFrame();
  EXPECT_FALSE(hud->IsMenuOpen());
  EXPECT_EQ(CPlayer::Get().mDifficulty, 0);

  // The pages' rename button reaches the HUD's rename entry through the
  // game's handler (the starter data here has no crew: one joins).
  CPlayer& player = CPlayer::Get();
  auto unit = std::make_unique<CUnit>(99, -1);
  player.mCrew.push_back(unit.get());
  player.SelectUnit(player.CrewCount() - 1);
  PostUIEvent(UIEvent{TAP_CHANGENAME, 0}, 1);
  EXPECT_EQ(CModalMgr::Get()->Target(), &hud->Rename());
  // While the name is typed the mouse only ends the edit: a click on a speed
  // button neither presses nor clicks it.
  GameClock::SetSpeedLevel(3);
  const int level = GameClock::StoredLevel();
  Click(hud->GetTopBar()->GetTimeBar()->SpeedButton(2));
  EXPECT_EQ(CModalMgr::Get()->Target(), nullptr);
  EXPECT_EQ(GameClock::StoredLevel(), level);
  Click(hud->GetTopBar()->GetTimeBar()->SpeedButton(2));
  EXPECT_EQ(GameClock::StoredLevel(), 4);
  player.mCrew.pop_back();
  player.SelectUnit(-1);
}

TEST_F(MainRoadTest, TheResearchTabOpensTheResearchScreenAndItsModeTakesTheMouse) {
  mMain = std::make_unique<Main>();
  HUD* hud = HUD::Get();
  ASSERT_NE(hud, nullptr);
  PostUIEvent(UIEvent{START_GAME, -1}, 1);
  PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
  ASSERT_TRUE(DeferredEvent::Get().Poll());
  ASSERT_TRUE(DeferredEvent::Get().Arm());
  ASSERT_FALSE(DeferredEvent::Get().Poll());

  // The tab shows once the campaign opens research.
  UITopButton* tab = hud->GetTopBar()->GroupButton(4);
  hud->GetTopBar()->Layout();
  EXPECT_FALSE(tab->visible);
  CPlayer::Get().SetFlag(2);
  hud->GetTopBar()->Layout();
  EXPECT_TRUE(tab->visible);

  // The tab leads to the spheres page once the launched base has research
  // (player flag 5), and its Science tab to the Science tree.
  ASSERT_EQ(tab->mEvent.code, HIT_TOP);
  CPlayer::Get().SetFlag(5);
  PostUIEvent(UIEvent{tab->mEvent.code, tab->mEvent.argument}, 1);
  EXPECT_EQ(hud->CurrentScreenIndex(), HUD::kFirstPage + 11);
  const auto* spheres = dynamic_cast<UILayoutResearch*>(hud->CurrentScreen());
  ASSERT_NE(spheres, nullptr);
  EXPECT_EQ(spheres->mVariant, -2);
  hud->ShowScreen(HUD::kFirstPage + 15);
  const auto* tree = dynamic_cast<UILayoutResearch*>(hud->CurrentScreen());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->mVariant, 0);

  // The research mode is a listed UI mode: once the screen was drawn, a
  // right click on a node of the tree selects it. The data library is empty
  // here, so the test gives the tree a root and a child.
  testsupport::TechListBuilder tech;
  TechItem& science = tech.Add("Science", TT_RESOURCE);
  TechItem& optics = tech.Add("Optics", TT_WEAPON);
  science.mCategory = optics.mCategory = 0;
  optics.mPX = 60, optics.mPY = 20;
  science.mChildren.push_back(&optics);
  optics.mParents.push_back(&science);
  ASSERT_NE(RResearch::Get(), nullptr);
  EXPECT_FALSE(RResearch::Get()->mActive);
  mRoot->Update();
  ResearchEndFrame();
  EXPECT_TRUE(GetResearchViewState().mActive);
  EXPECT_TRUE(RResearch::Get()->mActive);
  const TechItem* node = nullptr;
  for (const TechItem* item : GetTechList())
    if (item->mVisible && item->mIndex != GetSphereRootTech(0)) node = item;
  ASSERT_NE(node, nullptr);
  const Vec2 at = ResearchTreeToScreen(Vec2{node->mPX, node->mPY});
  UpdateHoverAt(at.x, at.y);
  mRoot->Update();
  ResearchEndFrame();
  OnMouseDown(4, at.x, at.y);
  OnMouseUp(4, at.x, at.y);
  EXPECT_EQ(GetSelectedTech(), node->mIndex);

  // The research view command switches the side panel to the preview.
  EXPECT_FALSE(IsResearchTreeState());
  PostUIEvent(UIEvent{RESVIEW, 1}, 1);
  EXPECT_TRUE(IsResearchTreeState());
  PostUIEvent(UIEvent{RESVIEW, 0}, 1);
  EXPECT_FALSE(IsResearchTreeState());
  CPlayer::Get().mFlags = 0;
}

// The autosave is read at start-up only while the debug option _AUTO_LOAD
// is set to a value other than 1; with the default options it stays unread.
TEST_F(MainRoadTest, TheAutosaveLoadsAtStartOnlyWithAutoLoadSwitchedOff) {
  mMain = std::make_unique<Main>();
  GameCalendar& calendar = GameCalendar::Get();
  calendar.mDay = 250.5f;
  calendar.mMonthIndex = calendar.MonthOfDay(250);
  const std::string name = "Before the storm";
  ASSERT_TRUE(Game::Get()->SaveLoad("Save\\Auto\\Game.sav", false, &name));
  ASSERT_TRUE(std::filesystem::exists(UserPath("Save/Auto/Game.sav")));
  mMain.reset();

  mMain = std::make_unique<Main>();
  EXPECT_EQ(GameCalendar::Get().mDay, 7.0f);
  mMain.reset();

  DebugOpts("_AUTO_LOAD 0\n");
  mMain = std::make_unique<Main>();
  EXPECT_EQ(GameCalendar::Get().mDay, testsupport::DayAfterLoad(250.5f));
  mMain.reset();
  DebugOpts("");
}

namespace {

// A key pressed and released as the window delivers it, through the
// game's own receiver of input events.
void PressKey(int vk) {
  SetInputReceiver(&InputEvent);
  InputTranslate(fw::WM_KEYDOWN, fw::WParam(vk), 1);
  InputTranslate(fw::WM_KEYUP, fw::WParam(vk), 1);
}

}  // namespace

TEST_F(MainRoadTest, APageClosesWithItsRedXOrTheKeyEAndTheHelpKeysOpenTheManual) {
  // The campaign's crew: the crew tab opens on the status page once one
  // of them is awake.
  EnterScratchRunFolder();
  mMain = std::make_unique<Main>();
  HUD* hud = HUD::Get();
  ASSERT_NE(hud, nullptr);
  // A manual whose second topic is the crew page's (no package holds the
  // game's own here) stands in for the game's; the help viewer registers
  // with it.
  delete HelpTopicList::Get();
  HelpTopicList manual("PLAY GUIDE\n* 1. Home Base\nThe base.\n* 1.1 Crew Status\nThe crew.\n* 2. Keys\nKeys.\n");
  hud->Build();
  PostUIEvent(UIEvent{START_GAME, -1}, 1);
  PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
  ASSERT_TRUE(DeferredEvent::Get().Poll());
  ASSERT_TRUE(DeferredEvent::Get().Arm());
  ASSERT_FALSE(DeferredEvent::Get().Poll());
  SkipCutscenesWithEscape();
  TopBar* bar = hud->GetTopBar();
  UITopButton* query = nullptr;
  for (UIRect* child : bar->Buttons()->children)
    if (auto* button = dynamic_cast<UITopButton*>(child); button && button->mEvent.code == TAP_SHOW_HELP) query = button;
  ASSERT_NE(query, nullptr);
  // The crew tab opens on the status page once a crew member is awake.
  ASSERT_NE(CPlayer::Get().Unit(0), nullptr);
  CPlayer::Get().Unit(0)->SetState(CS_AWAKE, true);
  const auto openCrew = [&] {
    PostUIEvent(UIEvent{HIT_TOP, 1}, 1);  // the crew tab
    ASSERT_EQ(hud->CurrentScreenIndex(), HUD::kFirstPage + 1);
    mRoot->Update();  // the top bar shows the page's exit
  };

  // The red X, clicked inside its hit box, closes the page.
  openCrew();
  UIExitButton* exit = bar->ExitButton();
  ASSERT_TRUE(exit->visible);
  OnMouseDown(1, exit->x + 32, exit->y + 48);
  OnMouseUp(1, exit->x + 32, exit->y + 48);
  EXPECT_EQ(hud->CurrentScreenIndex(), -1);
  EXPECT_FALSE(hud->GetBigPanel()->visible);

  // The key E closes it too.
  openCrew();
  PressKey('E');
  EXPECT_EQ(hud->CurrentScreenIndex(), -1);

  // "i" opens the manual at the page's topic and closes it again; F1 and
  // the top bar's "?" do the same; the page stays behind the manual.
  HelpTopicList* help = &manual;
  ASSERT_EQ(HelpTopicList::Get(), help);
  openCrew();
  for (const auto& open : std::vector<std::function<void()>>{[] { PressKey('I'); }, [] { PressKey(fw::VK_F1); },
                                                               [&] { Click(query); }}) {
    open();
    ASSERT_NE(hud->CurrentMenu(), nullptr);
    EXPECT_EQ(hud->CurrentMenu()->Index(), Menu::HELP);
    const HelpTopic* topic = help->Topic(help->mCurrent);
    ASSERT_NE(topic, nullptr);
    EXPECT_NE(topic->mTitle.find("Crew Status"), std::string::npos) << topic->mTitle;
    PressKey('I');
    EXPECT_FALSE(hud->IsMenuOpen());
    EXPECT_EQ(hud->CurrentScreenIndex(), HUD::kFirstPage + 1);
  }

  // Over the in-game menu the manual returns to that menu.
  hud->ToggleMenu();
  PressKey('I');
  EXPECT_EQ(hud->CurrentMenu()->Index(), Menu::HELP);
  PostUIEvent(UIEvent{MENU_BACK, -1}, 1);
  ASSERT_TRUE(hud->IsMenuOpen());
  EXPECT_EQ(hud->CurrentMenu()->Index(), Menu::INGAME);
  SetInputReceiver(nullptr);
}

// A tip card takes every click while it is up: the interface sees the mouse
// far away. Once it has gone, a click on the red X closes the page though
// the pointer has rested on the X since before the card went (it stayed far
// away until the pointer next moved, so such clicks went nowhere).
TEST_F(MainRoadTest, TheRedXTakesAClickOnceACardHasGoneThoughThePointerRestedOnIt) {
  mMain = std::make_unique<Main>();
  HUD* hud = HUD::Get();
  ASSERT_NE(hud, nullptr);
  delete HelpTopicList::Get();
  HelpTopicList manual("PLAY GUIDE\n* 1. Home Base\nThe base.\n* 1.1 Crew Status\nThe crew.\n");
  hud->Build();
  PostUIEvent(UIEvent{START_GAME, -1}, 1);
  PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
  ASSERT_TRUE(DeferredEvent::Get().Poll());
  ASSERT_TRUE(DeferredEvent::Get().Arm());
  ASSERT_FALSE(DeferredEvent::Get().Poll());
  SkipCutscenesWithEscape();
  // The crew tab opens its first page on offer (without a crew awake, not
  // the status page).
  PostUIEvent(UIEvent{HIT_TOP, 1}, 1);  // the crew tab
  const int crewPage = hud->CurrentScreenIndex();
  ASSERT_GE(crewPage, HUD::kFirstPage);
  mRoot->Update();
  UIExitButton* exit = hud->GetTopBar()->ExitButton();
  ASSERT_TRUE(exit->visible);
  TutorialMgr* tutorial = TutorialMgr::Get();
  ASSERT_NE(tutorial, nullptr);
  const bool wasEnabled = TutorialMgr::IsEnabled();
  TutorialMgr::SetEnabled(true);  // the cards fade only with the tutorial on
  tutorial->ShowTopicTip(1);
  ASSERT_TRUE(tutorial->IsTipShowing());

  // The pointer comes to rest on the X while the card is up.
  const int x = int((exit->x + 32) / gUI.scale), y = int((exit->y + 48) / gUI.scale);
  InputTranslate(fw::WM_MOUSEMOVE, 0, fw::MakeLParam(x, y));
  EXPECT_EQ(GetInputState().mouseX, -1000);
  // The card is closed and fades out over the next frames, each of which
  // begins with no hovered link, as the frame's rendering does.
  PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
  uint32_t now = 1000;
  for (int frame = 0; frame < 100 && tutorial->IsTipShowing(); ++frame) {
    GameClock::Step(now += 50, false, false);
    ResetHoveredLink();
    tutorial->DrawTipAndProgress();
  }
  ResetHoveredLink();
  ASSERT_FALSE(tutorial->IsTipShowing());
  EXPECT_EQ(hud->CurrentScreenIndex(), crewPage);

  // A click with the pointer where it rested closes the page.
  InputTranslate(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON, fw::MakeLParam(x, y));
  InputTranslate(fw::WM_LBUTTONUP, 0, fw::MakeLParam(x, y));
  EXPECT_EQ(hud->CurrentScreenIndex(), -1);
  EXPECT_FALSE(hud->GetBigPanel()->visible);
  TutorialMgr::SetEnabled(wasEnabled);
}
