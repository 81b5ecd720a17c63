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
#include "cutscenes/TutorialTargets.h"
#include "gui/tree/UIRect.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

class TutorialMainTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterScratchRunFolder();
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
  // A card raised anyway is never drawn, so it cannot hold time.
  T().ShowTopicTip(1);
  ASSERT_TRUE(T().IsTipShowing());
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

TEST_F(TutorialMainTest, APanelTargetPointsAtTheWayToThePage) {
  NewGame(1);
  struct Case {
    int open;  // -1: the base screen
    int32_t code, arg;
  };
  const Case cases[] = {
      {-1, HIT_TOP, 4},                          // the top bar's button of the research group
      {22, HIT_TOP, 4},                          // from the squad page, likewise
      {12, SHOW_PANEL, HUD::kFirstPage + 11},    // from the archive, the research page's tab
      {11, -2, -2},                              // on the research page: nothing to point at
  };
  for (const Case& c : cases) {
    if (c.open < 0) HUD::Get()->ShowScreen(-1);
    else OpenPage(c.open);
    const NamedTargetPair pair = NamedTarget("PANEL", "Research");
    EXPECT_EQ(pair.event.code, c.code) << c.open;
    EXPECT_EQ(pair.event.parameter, c.arg) << c.open;
    EXPECT_TRUE(pair.fixedAngle) << c.open;
    EXPECT_EQ(pair.angle, 0.0f) << c.open;
  }
  EXPECT_EQ(NamedTarget("PANEL", "NoSuchPage").event.code, -2);
}

// A list row of the given event, as the pages' lists carry them.
class RowRect : public UIRect {
 public:
  RowRect(int32_t code, int32_t argument) : mCommand{code, argument} {}
  Command GetEvent() override { return mCommand; }
  Command mCommand;
};

TEST_F(TutorialMainTest, RowTestsKnowTheCrewAndTheItems) {
  NewGame(1);
  const CPlayer& player = CPlayer::Get();
  int sleeper = -1, awake = -1;  // a sleeper, and someone not in cryo
  for (int i = 0; i < player.CrewCount(); ++i) {
    const CUnit* u = player.Unit(i);
    if (u->mState == CS_CRYO && u->mTargetState == CS_CRYO && sleeper < 0) sleeper = i;
    if (u->mState != CS_CRYO && awake < 0) awake = i;
  }
  ASSERT_GE(sleeper, 0);
  ASSERT_GE(awake, 0);
  int weapon = -1, module = -1;
  for (int i = 0; i < TechCount(); ++i) {
    if (TechAt(i)->mType == TT_WEAPON && weapon < 0) weapon = i;
    if (TechAt(i)->mType == TT_MODULE && module < 0) module = i;
  }
  ASSERT_GE(weapon, 0);
  ASSERT_GE(module, 0);
  struct Case {
    Tutorial::RowTest test;
    int32_t code, arg;
    bool matches;
  };
  const Case cases[] = {
      {Tutorial::IsCryoSleeperRow, TAP_UNIT, sleeper, true},
      {Tutorial::IsCryoSleeperRow, TAP_UNIT, awake, false},
      {Tutorial::IsCryoSleeperRow, TAP_ITEM, sleeper, false},
      {Tutorial::IsPerkListRow, PERKLIST, 7, true},
      {Tutorial::IsFirstBasicSlot, BASICSLOT, 0, true},
      {Tutorial::IsFirstBasicSlot, BASICSLOT, 1, false},
      {Tutorial::IsWeaponRow, TECHLIST, weapon, true},
      {Tutorial::IsWeaponRow, TECHLIST, module, false},
      {Tutorial::IsModuleRow, TECHLIST, module, true},
      {Tutorial::IsWeaponRow, TECHLIST, TechCount(), false},
      {Tutorial::IsWeaponRow, TECHLIST, -1, false},
  };
  for (const Case& c : cases) {
    RowRect row(c.code, c.arg);
    EXPECT_EQ(c.test(row), c.matches) << c.code << " " << c.arg;
  }
  EXPECT_EQ(Tutorial::ItemTest("WEAPON"), &Tutorial::IsWeaponRow);
  EXPECT_EQ(Tutorial::ItemTest("Turbo_Jet"), &Tutorial::IsTurboJetRow);
  EXPECT_EQ(Tutorial::ItemTest("weapon"), nullptr);
}

}  // namespace
