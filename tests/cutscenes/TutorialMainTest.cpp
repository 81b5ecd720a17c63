// The tutorial in the running program: the Game makes the manager, the
// training choice sets the switch, opening a page for the first time shows
// its card from the manual and holds the clock, the help key opens the
// manual on it, and what was seen travels with a saved game.

#include "app/commands/UIEvents.h"
#include "app/settings/Settings.h"
#include "cutscenes/CutsceneControl.h"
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
#include "app/clock/GameClock.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncImp.h"
#include "battle/encounters/EncTable.h"
#include "cutscenes/TutorialFacts.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/scheduler/EventScheduler.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"

namespace {

class TutorialMainTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterScratchRunFolder();
    mMain = std::make_unique<Main>();
  }
  // The arenas outlive the game: a battle begun here must not be found
  // running by the next test in the process.
  void TearDown() override {
    if (RBattle* battle = RunningBattle()) battle->SetState(-1);
    if (RArena* arena = RArena::GetAt(0)) arena->mBattle = nullptr;
    MainRoadTest::TearDown();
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
  // The status page waits for a crew member awake.
  EXPECT_FALSE(T().PageHasUnseen(1));
  CPlayer::Get().Unit(0)->SetState(CS_AWAKE, true);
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
  CPlayer::Get().SetFlag(5);  // the research pages open once the base has research
  OpenPage(11);
  EXPECT_EQ(T().GetTip().topic, TopicNamed("6.13 Research Panels"));
  PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
  OpenPage(15);
  EXPECT_FALSE(T().GetTip().shown);
  EXPECT_FALSE(T().IsUnseen(15));
  OpenPage(1);
  EXPECT_FALSE(T().GetTip().shown);
}

// The tutorial's opening card belongs to a campaign whose first mission
// has not begun: switched on later in a campaign, it opens with no card.
TEST_F(TutorialMainTest, TheOpeningCardWaitsForACampaignNotYetBegun) {
  NewGame(1);
  StoryEntry& first = *StoryDB::Get()->FindEntry("O1");
  TutorialMgr::SetEnabled(true);
  for (const int status : {int(STORY_RUNNING), int(STORY_LOCKED)}) {
    first.mStatus = status;
    T().Reset();  // the script from its start
    PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
    for (int i = 0; i < 8 && T().IsTipShowing(); ++i) T().DrawTipAndProgress();
    ASSERT_FALSE(T().GetTip().shown);
    T().DrawTipAndProgress();
    EXPECT_EQ(T().GetTip().shown, status == STORY_LOCKED) << status;
  }
  first.mStatus = STORY_LOCKED;
  TutorialMgr::SetEnabled(false);
}

// A cutscene holds the tutorial's script, its nudges kept as they were,
// but for the first mission's closing scene, which waits for the Evac.
TEST_F(TutorialMainTest, ACutsceneHoldsTheScriptButTheFirstMissionsClosingScene) {
  NewGame(1);
  TutorialMgr::SetEnabled(true);
  uint32_t now = 5000;
  GameClock::Step(now, false, false);
  struct Case {
    int scene;
    bool held;
  };
  for (const Case c : {Case{-1, false}, Case{kCutO1Intro, true}, Case{kCutO1Outro, false}}) {
    RaiseTutorialTrigger(S_ZOOM);
    StartCutscene(c.scene);
    ASSERT_EQ(IsCutscenePlaying(), c.scene >= 0) << c.scene;
    const float before = T().Nudge(S_ZOOM);
    ASSERT_GT(before, 0.0f);
    GameClock::Step(now += 500, false, false);
    T().UpdateOverlay();
    if (c.held) EXPECT_EQ(T().Nudge(S_ZOOM), before) << c.scene;
    else EXPECT_LT(T().Nudge(S_ZOOM), before) << c.scene;
  }
  StartCutscene(-1);
  TutorialMgr::SetEnabled(false);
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
  CPlayer::Get().SetFlag(5);  // the research pages open once the base has research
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

// The facts of the story, the lander and the battle follow a free-play
// campaign: the first mission pending, then started; its site selected on
// the map; the lander sent there and away; its battle begun, fighting and
// over, and the mission's outcome pending. In the battle the help key looks
// for the manual's "Combat" topic (which the shipped manual does not have).
TEST_F(TutorialMainTest, TheStoryLanderAndBattleFactsFollowTheCampaign) {
  NewGame(1);
  ASSERT_FALSE(TutorialMgr::IsEnabled());
  const StoryEntry& mission = *StoryDB::Get()->FindEntry("O1");
  // The first mission waits for the intro's cards.
  ASSERT_EQ(mission.mStatus, STORY_LOCKED);
  EXPECT_FALSE(EvalCondition("StoryPending(O1)"));
  EXPECT_FALSE(EvalCondition("StoryStarted(O1)"));
  EXPECT_FALSE(EvalCondition("StoryPending(O2)"));
  EXPECT_FALSE(EvalCondition("StoryPending(NOSUCHENTRY)"));
  PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
  bool pending = false;
  for (int frame = 0; mission.mStatus != STORY_RUNNING && frame < 20000; ++frame) {
    Play(1);
    if (mission.mStatus == STORY_INTRO_QUEUED && !pending) {
      pending = true;
      EXPECT_TRUE(EvalCondition("StoryPending(O1)"));
      EXPECT_FALSE(EvalCondition("StoryStarted(O1)"));
    }
    ReadDueStoryCards();
    if (GameClock::StoredLevel() != 5) PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
  }
  EXPECT_TRUE(pending);
  ASSERT_EQ(mission.mStatus, STORY_RUNNING);
  EXPECT_TRUE(EvalCondition("StoryStarted(O1)"));
  EXPECT_FALSE(EvalCondition("StoryPendingOutro(O1)"));

  const int32_t cell = GetSite(EncTable::Get().At(mission.GetEncounter())->mSite).mCell;
  // The mission's start focused the map on its site; the player looks
  // elsewhere, then selects it.
  SelectCell(-1);
  EXPECT_FALSE(EvalCondition("SelectedLocation(O1)"));
  SelectCell(cell);
  EXPECT_TRUE(EvalCondition("SelectedLocation(O1)"));
  EXPECT_FALSE(EvalCondition("SelectedLocation(INTRO)"));  // no encounter
  EXPECT_FALSE(EvalCondition("LaunchedTo(O1)"));
  EXPECT_FALSE(EvalCondition("SelectedMissionTarget(O1)"));
  ManTheSquad();
  PostUIEvent(UIEvent{LAUNCHER_GOTO, cell}, 1);
  PostUIEvent(UIEvent{LAUNCHER_LAUNCH, 0}, 1);
  GameClock::SetSpeedLevel(3);
  for (int frame = 0; Lander::Live().mState != LANDER_TRAVELLING && frame < 2000; ++frame) Play(1);
  EXPECT_TRUE(EvalCondition("SelectedMissionTarget(O1)"));
  EXPECT_TRUE(EvalCondition("LaunchedTo(V1)"));  // whatever the entry
  for (int frame = 0; !EventScheduler::Get().PendingLanderEvent() && frame < 20000; ++frame) Play(1);
  ASSERT_EQ(Lander::Live().mState, LANDER_ARRIVED);
  EXPECT_TRUE(EvalCondition("LaunchedTo(O1)"));

  const int homeTopic = T().CurrentHelpTopic();
  EXPECT_FALSE(EvalCondition("InBattle()"));
  PostUIEvent(UIEvent{LAUNCHER_EXPLORE, cell}, 1);
  Play(1);
  RBattle* battle = RunningBattle();
  ASSERT_NE(battle, nullptr);
  EXPECT_TRUE(EvalCondition("InBattle()"));
  EXPECT_TRUE(EvalCondition("BattleStarted()"));
  EXPECT_FALSE(EvalCondition("BattleActive()"));
  EXPECT_FALSE(EvalCondition("BattleOver()"));
  const HelpTopic* combat = HelpTopicList::Get()->FindTopic("Combat", false);
  EXPECT_EQ(T().CurrentHelpTopic(), combat ? combat->mIndex : -1);
  EXPECT_NE(T().CurrentHelpTopic(), homeTopic);
  // A battlefield's reset leaves squad 0 in formation 6.
  EXPECT_FALSE(EvalCondition("SetFormation()"));
  int32_t (&row)[4] = RBattlefield::SquadRow(0);
  const int32_t saved[4] = {row[0], row[1], row[2], row[3]};
  row[3] = 2;
  EXPECT_TRUE(EvalCondition("SetFormation()"));
  // Commands 2..4 choose squad 0's style (its first word), 5..7 its attack,
  // 8..12 its target priority; 13..17 the special-action slots 4..8.
  row[0] = 3, row[1] = 6, row[2] = 11;
  int32_t& special = *RBattlefield::Get()->GetActionSlot(6);
  const int32_t savedSpecial = special;
  special = 15;
  const struct {
    const char* fact;
    bool holds;
  } kCombat[] = {{"CombatAction(3)", true},  {"CombatAction(4)", false}, {"CombatAction(6)", true},
                 {"CombatAction(7)", false}, {"CombatAction(11)", true}, {"CombatAction(8)", false},
                 {"CombatAction(15)", true}, {"CombatAction(16)", false}, {"CombatAction(40)", false}};
  for (const auto& c : kCombat) EXPECT_EQ(EvalCondition(c.fact), c.holds) << c.fact;
  special = savedSpecial;
  for (int i = 0; i < 4; ++i) row[i] = saved[i];

  EventScheduler::Get().mCountdown = 0.0f;
  Play(2);
  PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
  for (int frame = 0; !EvalCondition("BattleActive()") && frame < 2000; ++frame) Play(1);
  EXPECT_EQ(battle->mState, 2);
  EXPECT_FALSE(EvalCondition("BattleOver()"));
  for (int frame = 0; battle->mState <= 2 && frame < 20000; ++frame) Play(1);
  EXPECT_TRUE(EvalCondition("BattleOver()"));
  for (int frame = 0; battle->mState != 4 && frame < 20000; ++frame) Play(1);
  ASSERT_EQ(mission.mStatus, STORY_OUTCOME_QUEUED);  // the won battle's script
  EXPECT_TRUE(EvalCondition("StoryPendingOutro(O1)"));
}

}  // namespace
