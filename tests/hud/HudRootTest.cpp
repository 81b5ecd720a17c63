/*
 * Drives a headless HUD through its menus, big-panel pages, keys, resizing and help topics, and
 * checks what is visible, what was logged and which events went out. Most tests share the
 * fixture's HUD: they open a menu or screen, send a command, key or frame update, then read the
 * HUD's state along with gPageLog and gPosted, the two global logs that SetUp empties. Both logs
 * also fill while a test prepares its pages, so a test interested only in later entries clears
 * them first. The deferred event's test builds no HUD and registers its own observer.
 */
#include <algorithm>

#include "HudFixture.h"
#include "events/EventCodes.h"
#include "gui/widgets/UIButton.h"
#include "gui/widgets/HelpTopics.h"
#include "gui/widgets/Story.h"
#include "gui/widgets/Tooltip.h"
#include "hud/BigPanel.h"
#include "hud/DeferredEvent.h"
#include "hud/Menu.h"

// Takes the panel by index, so it also works on one that is not open, but the index must name a
// real panel because the result is dereferenced. Children that are not buttons are skipped, so a
// position in the result can differ from the position among the children.
std::vector<std::string> HudTest::Labels(int panel) const {
  std::vector<std::string> out;
  for (UIRect* child : mHud->MenuPanel(panel)->children)
    if (auto* button = dynamic_cast<UIButton*>(child)) out.push_back(button->mLabel);
  return out;
}

TEST_F(HudTest, AMenuHidesTheGameLayerAndOnlyItsPanelShows) {
  EXPECT_FALSE(mHud->IsMenuOpen());
  EXPECT_TRUE(mHud->GameLayer()->visible);
  mHud->ShowMenu(Menu::MAIN);
  EXPECT_TRUE(mHud->IsMenuOpen());
  EXPECT_FALSE(mHud->GameLayer()->visible);
  for (int i = 0; i < Menu::COUNT; ++i) EXPECT_EQ(mHud->MenuPanel(i)->visible, i == 0) << i;
  mHud->ShowMenu(-1);
  EXPECT_FALSE(mHud->IsMenuOpen());
  EXPECT_TRUE(mHud->GameLayer()->visible);
  // Closing the menu records the panel that was left, here the title menu at index 0, as the one
  // to return to.
  EXPECT_EQ(mHud->ReturnMenu(), 0);
}

TEST_F(HudTest, TitleAndInGameMenusListTheirButtonsAboveTheBottom) {
  mHud->ShowMenu(Menu::MAIN);
  std::vector<std::string> main = Labels(Menu::MAIN);
  // "Credits" comes and goes with the help text; the rest are fixed.
  main.erase(std::remove(main.begin(), main.end(), "Credits"), main.end());
  // This must stop the test when the list is short, because the next check builds a range from the
  // first five entries.
  ASSERT_GE(main.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(main.begin(), main.begin() + 5),
            (std::vector<std::string>{"New Game", "Load Game", "Options", "Help", "Quit"}));
  mHud->ShowMenu(Menu::INGAME);
  const std::vector<std::string> ingame = Labels(Menu::INGAME);
  EXPECT_EQ(std::vector<std::string>(ingame.begin(), ingame.begin() + 6),
            (std::vector<std::string>{"Continue", "Load Game", "Save Game", "Options", "Help", "Quit to Menu"}));
  // Six buttons: the last one's top is 144 pixels above the bottom, 48 apart.
  const Menu* panel = mHud->MenuPanel(Menu::INGAME);
  EXPECT_FLOAT_EQ(panel->children[5]->y, 768 - 144);
  // The same rule gives 768 - 96 - 288 = 384 for the first button, and five steps of 48 lead to
  // 624 for the last.
  EXPECT_FLOAT_EQ(panel->children[0]->y, 768 - 96 - 48 * 6);
}

TEST_F(HudTest, DifficultyChoicesAreSpacedAndCancelSitsAtTheBottom) {
  mHud->ShowMenu(Menu::DIFFICULTY);
  const Menu* panel = mHud->MenuPanel(Menu::DIFFICULTY);
  ASSERT_EQ(panel->children.size(), 5u);  // four levels and "Cancel"
  // The levels step by 120 from 240 above the middle of the 768 pixel screen: 144, 264, 384 and
  // 504. Cancel does not follow that spacing and sits at 720.
  const float expected[4] = {384 - 240, 384 - 120, 384, 384 + 120};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(panel->children[size_t(i)]->y, expected[i]) << i;
  EXPECT_FLOAT_EQ(panel->children.back()->y, 768 - 48);
  EXPECT_EQ(Labels(Menu::DIFFICULTY).back(), "Cancel");
}

TEST_F(HudTest, TheSaveListNeverOffersTheQuickOrAutosaveSlots) {
  mHud->ShowMenu(Menu::SAVE);
  std::vector<int> slots;
  for (UIRect* child : mHud->MenuPanel(Menu::SAVE)->children)
    if (auto* row = dynamic_cast<UIFileButton*>(child)) slots.push_back(row->mEvent.argument);
  // Slots 0, 2 and 3 are absent here, while the load list below has 13 rows, three more than these
  // ten.
  EXPECT_EQ(slots, (std::vector<int>{1, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  mHud->ShowMenu(Menu::LOAD);
  int rows = 0;
  for (UIRect* child : mHud->MenuPanel(Menu::LOAD)->children)
    if (auto* row = dynamic_cast<UIFileButton*>(child)) {
      ++rows;
      // Each slot is free because the fixture points the save folder at an empty one.
      EXPECT_EQ(row->mEvent.code, -1);  // a free load row is inert
    }
  EXPECT_EQ(rows, 13);
}

TEST_F(HudTest, BackFromTheTrainingChoiceReturnsWhereNewGameWasPressed) {
  mHud->ShowMenu(Menu::MAIN);
  mHud->ShowMenu(Menu::DIFFICULTY);
  EXPECT_EQ(mHud->ReturnMenu(), Menu::MAIN);
  // The return target is handed on explicitly. A plain ShowMenu would record the difficulty panel
  // being left, and Back would stop there instead of at the title menu.
  mHud->ShowMenuReturnTo(Menu::TRAINING, mHud->ReturnMenu());
  ASSERT_TRUE(mHud->CurrentMenu()->OnCommand(UIEvent{MENU_BACK, -1}));
  EXPECT_EQ(mHud->CurrentMenu(), mHud->MenuPanel(Menu::MAIN));
  // With nothing to return to and no game in progress, Back leads to the title menu.
  mHud->ShowMenuReturnTo(Menu::LOAD, -1);
  mHud->CurrentMenu()->OnCommand(UIEvent{MENU_BACK, -1});
  EXPECT_EQ(mHud->CurrentMenu(), mHud->MenuPanel(Menu::MAIN));
  // The return value tells whether the menu consumed the command; starting a game is not handled
  // here, so it is false.
  EXPECT_FALSE(mHud->CurrentMenu()->OnCommand(UIEvent{START_GAME, -1}));
}

TEST_F(HudTest, TheMenuKeyOpensClosesAndReturns) {
  struct Case {
    int open, returnTo, expected;
  };
  // From no menu the key opens the in-game one, and there it closes it again. The title menu stays
  // put, and a panel with a return target goes back to that target.
  const Case cases[] = {{-1, -1, Menu::INGAME}, {Menu::INGAME, -1, -1}, {Menu::MAIN, -1, Menu::MAIN},
                        {Menu::SAVE, Menu::INGAME, Menu::INGAME}};
  for (const Case& c : cases) {
    mHud->ShowMenuReturnTo(c.open, c.returnTo);
    mHud->ToggleMenu();
    EXPECT_EQ(mHud->CurrentMenu(), mHud->MenuPanel(c.expected)) << c.open;
  }
}

TEST_F(HudTest, SwitchingPagesClosesTheOldOneAndOpensTheNew) {
  BigPanel* panel = mHud->GetBigPanel();
  panel->SetPage(new LogPage("a"), 5, 1, "A", 102);
  panel->SetPage(new LogPage("b"), 6, 2, "B", 292);
  // Registering a page does not put it in the tree, so each one is also added as a child of the
  // panel.
  for (int id : {5, 6}) panel->AddChild(panel->Page(id));
  mHud->ShowScreen(20);
  mHud->ShowScreen(21);
  mHud->ShowScreen(-1);
  mHud->ShowScreen(20);
  // Screen 20 shows page 5 and screen 21 page 6, an offset of 15. Closing the screen with -1 logs
  // nothing, so "b" has no close entry; a page's close call comes when another page replaces it
  // directly.
  EXPECT_EQ(gPageLog, (std::vector<std::string>{"open a", "close a", "open b", "open a"}));
  std::vector<int> activated;
  for (const UIEvent& e : gPosted)
    if (e.code == PROTO_ACTIVATED) activated.push_back(e.parameter);
  EXPECT_EQ(activated, (std::vector<int>{5, 6, 5}));
  EXPECT_TRUE(IsCurrentPage(5));
  EXPECT_EQ(panel->Group(1).pages.back(), panel->Page(5));
  // The big panel shows exactly the current page, over the whole panel.
  panel->Draw(Vec2{0, 0});
  EXPECT_TRUE(panel->Page(5)->visible);
  EXPECT_FALSE(panel->Page(6)->visible);
  EXPECT_FLOAT_EQ(panel->Page(5)->width, panel->width);
}

TEST_F(HudTest, APagelessScreenShowsTheBarePanel) {
  for (int screen : {9, 14}) {
    // Cleared on each pass so that the check below sees only events posted by this screen.
    gPosted.clear();
    mHud->ShowScreen(screen);
    EXPECT_TRUE(mHud->GetBigPanel()->visible) << screen;
    EXPECT_EQ(mHud->CurrentScreenIndex(), screen);
    EXPECT_EQ(mHud->CurrentScreen(), nullptr);
    EXPECT_TRUE(gPosted.empty()) << screen;
  }
  // The result says whether a screen was open to close, so the second call returns false.
  EXPECT_TRUE(mHud->CloseScreen());
  EXPECT_FALSE(mHud->GetBigPanel()->visible);
  EXPECT_FALSE(mHud->CloseScreen());
}

// The context popup sits hidden on the game layer; a screen that opens
// hides it again, closing one leaves it as it is.
TEST_F(HudTest, TheContextPopupStartsHiddenAndAScreenHidesIt) {
  UIPopupMenu* popup = mHud->PopupMenu();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->parent, mHud->GameLayer());
  EXPECT_FALSE(popup->visible);
  popup->visible = true;
  mHud->ShowScreen(-1);
  EXPECT_TRUE(popup->visible);
  mHud->ShowScreen(20);
  EXPECT_FALSE(popup->visible);
}

TEST_F(HudTest, ClosingTheStoryScreenWithNoGameShowsTheBarePanelThenBackToTitle) {
  StoryPage first, second;
  // The null entry ends the sequence. The pages are locals and the story hands out their
  // addresses, so the sequence has to be cleared before the test returns.
  StoryPage* const pages[] = {&first, &second, nullptr};
  StartStory(pages);
  mHud->ShowScreen(9);
  ASSERT_EQ(CurrentStoryPage(), &first);
  mHud->CloseScreen();
  EXPECT_EQ(CurrentStoryPage(), nullptr) << "the story sequence is cleared";
  EXPECT_EQ(mHud->CurrentMenu(), mHud->MenuPanel(Menu::BARE5));
  EXPECT_EQ(mHud->ReturnMenu(), Menu::MAIN);
  mHud->CurrentMenu()->OnCommand(UIEvent{MENU_BACK, -1});
  EXPECT_EQ(mHud->CurrentMenu(), mHud->MenuPanel(Menu::MAIN));
}

TEST_F(HudTest, KeysGoToTheOpenPageAndEnterAlsoAdvances) {
  BigPanel* panel = mHud->GetBigPanel();
  panel->SetPage(new LogPage("p"), 3, 1, "P", 102);
  panel->AddChild(panel->Page(3));
  mHud->ShowScreen(18);
  // Drops the "open p" entry so that only key calls remain. 'Q' is logged as its character code,
  // 81, and Enter as 13.
  gPageLog.clear();
  mHud->OnKey('Q');
  mHud->OnKey(13);
  EXPECT_EQ(gPageLog, (std::vector<std::string>{"key p 81", "key p 13"}));
  EXPECT_TRUE(HUD::AdvanceFlag());
  EXPECT_EQ(HUD::LastKey(), 13);
  // With no cutscene playing the Skip button is not armed: the flag clears
  // and the button stays out of sight.
  mHud->Update();
  EXPECT_FALSE(HUD::AdvanceFlag());
  EXPECT_FALSE(mHud->SkipButton()->visible);
}

TEST_F(HudTest, ResizingRebuildsTheHudAndKeepsTheOpenPanel) {
  mHud->Update();
  mHud->ShowMenu(Menu::DIFFICULTY);
  UIScreenSize = {1280, 720};
  mHud->Update();
  ASSERT_NE(mHud->CurrentMenu(), nullptr);
  // Compared by index because the rebuild replaces the panels, so a pointer taken before the
  // resize would no longer serve.
  EXPECT_EQ(mHud->CurrentMenu()->Index(), Menu::DIFFICULTY);
  EXPECT_FLOAT_EQ(mHud->CurrentMenu()->children.back()->y, 720 - 48);
  EXPECT_FLOAT_EQ(mHud->width, 1280);
}

// Poll returns true only while a stored event still waits to be armed. It returns false both when
// idle and on the call that posts, so the posted list is what proves delivery. Arm succeeds once
// per stored event, and posting resets the state to 0 and the code to -1.
TEST(DeferredEventTest, AStoredEventWaitsOneArmedFrameThenPostsOnce) {
  gPosted.clear();
  UIEventObservers::Clear();
  UIEventObservers::AddFnEvent(NEW_GAME_SLOW, [](const UIEvent& e) { gPosted.push_back(e); });
  DeferredEvent deferred;
  EXPECT_FALSE(deferred.Arm());
  EXPECT_FALSE(deferred.Poll());
  deferred.Set(UIEvent{NEW_GAME_SLOW, 2});
  EXPECT_TRUE(deferred.Poll());  // stored, not yet armed: the frame move waits
  EXPECT_TRUE(gPosted.empty());
  EXPECT_TRUE(deferred.Arm());
  EXPECT_FALSE(deferred.Arm());
  EXPECT_FALSE(deferred.Poll());
  ASSERT_EQ(gPosted.size(), 1u);
  EXPECT_EQ(gPosted[0].parameter, 2);
  EXPECT_EQ(deferred.State(), 0);
  EXPECT_EQ(deferred.Event().code, -1);
  EXPECT_FALSE(deferred.Poll());
  EXPECT_EQ(gPosted.size(), 1u);
  UIEventObservers::Clear();
}

TEST_F(HudTest, NextStepsThroughTheHelpTopicsAndLeavesAfterTheLast) {
  HelpTopicList help("PLAY GUIDE\n* 1. First\nOne.\n* 2. Second\nTwo.\n");
  ASSERT_EQ(help.TopicCount(), 2);
  mHud->Build();  // the help viewer registers with this topic list
  mHud->ShowMenu(Menu::MAIN);
  // Opened from the title menu so that this becomes the return target, which is where the second
  // Next lands once topic 1, the last of two, is passed.
  mHud->ShowMenu(Menu::HELP);
  help.mCurrent = 0;
  ASSERT_TRUE(mHud->CurrentMenu()->OnCommand(UIEvent{MENU_NEXT, -1}));
  EXPECT_EQ(help.mCurrent, 1);
  EXPECT_EQ(mHud->CurrentMenu()->Index(), Menu::HELP);
  mHud->CurrentMenu()->OnCommand(UIEvent{MENU_NEXT, -1});
  EXPECT_EQ(mHud->CurrentMenu()->Index(), Menu::MAIN);
}
