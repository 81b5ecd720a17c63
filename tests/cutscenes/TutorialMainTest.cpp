// The tutorial in the running program: the Game makes the manager, the
// training choice sets the switch, opening a page for the first time shows
// its card from the manual and holds the clock, the help key opens the
// manual on it, and what was seen travels with a saved game.

#include "app/commands/UIEvents.h"
#include "app/settings/Settings.h"
#include "cutscenes/TutorialMgr.h"
#include "events/CustomEventCodes.h"
#include "events/EventCodes.h"
#include "gui/widgets/HelpTopics.h"
#include "hud/MainRoadFixture.h"
#include "strategy/base/Player.h"

namespace {

class TutorialMainTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterRunFolder();
    mMain = std::make_unique<Main>();
  }
  // A new game through the menus and the training choice.
  void NewGame(int training) {
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_TUTORIALS, training}, 1);
    ASSERT_TRUE(DeferredEvent::Get().Poll());
    LoadingFrame();
    ASSERT_FALSE(HUD::Get()->IsMenuOpen());
  }
  static void OpenPage(int page) { PostUIEvent(UIEvent{SHOW_PANEL, page + HUD::kFirstPage}, 1); }
  static TutorialMgr& T() { return *TutorialMgr::Get(); }
  static int TopicNamed(const char* title) {
    const HelpTopic* topic = HelpTopicList::Get()->FindTopic(title, true);
    return topic ? topic->mIndex : -2;
  }
};

TEST_F(TutorialMainTest, OpeningAPageTheFirstTimeShowsItsCard) {
  ASSERT_NE(TutorialMgr::Get(), nullptr);
  NewGame(0);
  EXPECT_TRUE(TutorialMgr::IsEnabled());
  EXPECT_TRUE(T().IsUnseen(1));
  EXPECT_TRUE(T().PageHasUnseen(1));
  OpenPage(1);
  EXPECT_FALSE(T().IsUnseen(1));
  EXPECT_TRUE(T().IsTipShowing());
  EXPECT_EQ(T().GetTip().title, "Crew Status");
  EXPECT_EQ(T().GetTip().topic, TopicNamed("6.2 Crew Status"));
  EXPECT_EQ(T().GetTip().icon, 102);  // the topic's MENU_CREW
  // While the card is up the clock is held and clicks go to the card.
  EXPECT_TRUE(GameClock::IsTimeHeld());
  PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
  EXPECT_FALSE(T().GetTip().shown);
  // The research page shows its panels' card; a research sphere page none.
  OpenPage(11);
  EXPECT_EQ(T().GetTip().topic, TopicNamed("6.13 Research Panels"));
  PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
  OpenPage(15);
  EXPECT_FALSE(T().GetTip().shown);
  EXPECT_FALSE(T().IsUnseen(15));
  OpenPage(1);
  EXPECT_FALSE(T().GetTip().shown);
}

TEST_F(TutorialMainTest, FreePlayShowsNoCardsButStillMarksThePages) {
  NewGame(1);
  EXPECT_FALSE(TutorialMgr::IsEnabled());
  EXPECT_EQ(OptionGet(OPT_TUTORIAL), 0);
  OpenPage(2);
  EXPECT_FALSE(T().IsUnseen(2));
  EXPECT_FALSE(T().GetTip().shown);
  EXPECT_FALSE(GameClock::IsTimeHeld());
}

TEST_F(TutorialMainTest, TheHelpKeyOpensTheManualOnTheCardOrThePage) {
  NewGame(0);
  OpenPage(2);
  ASSERT_TRUE(T().IsTipShowing());
  PostUIEvent(UIEvent{SHOW_INVENTORY, 0}, -1);
  EXPECT_FALSE(T().IsTipShowing());
  ASSERT_NE(HUD::Get()->CurrentMenu(), nullptr);
  EXPECT_EQ(HUD::Get()->CurrentMenu()->Index(), Menu::HELP);
  EXPECT_EQ(HelpTopicList::Get()->mCurrent, TopicNamed("6.3 Equip"));
  // With the manual open the key closes it.
  PostUIEvent(UIEvent{SHOW_INVENTORY, 0}, -1);
  EXPECT_FALSE(HUD::Get()->IsMenuOpen());
}

TEST_F(TutorialMainTest, SeenPagesTravelWithASavedGame) {
  NewGame(0);
  OpenPage(6);
  RaiseTutorialTrigger(S_TIME);
  ASSERT_TRUE(Game::Get()->SaveSlot(1, "Seen"));
  Game::Get()->NewGame(0, -1);
  EXPECT_TRUE(T().IsUnseen(6));  // a new campaign starts unseen
  EXPECT_FALSE(T().TriggerSeen(S_TIME));
  TutorialMgr::SetEnabled(false);
  ASSERT_TRUE(Game::Get()->LoadSlot(1));
  EXPECT_FALSE(T().IsUnseen(6));
  EXPECT_TRUE(T().IsUnseen(7));
  EXPECT_TRUE(T().TriggerSeen(S_TIME));
  EXPECT_TRUE(TutorialMgr::IsEnabled());  // the switch was saved on
}

}  // namespace
