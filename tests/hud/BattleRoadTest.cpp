// A battle played with the mouse through the program's own Main and the
// real input routing: the first mission's battle started on its map with
// its intro, a crew member picked from the squad bars (which focuses the
// squad), a fireteam dragged onto the "New" header, a digit key over a row,
// a click on the ground, and the retreat from the Evac combat button.

#include <gtest/gtest.h>

#include "MainRoadFixture.h"
#include "events/messages/EventMessage.h"
#include "events/screen/REvents.h"
#include "app/cameras/CameraRig.h"
#include "app/commands/UIEvents.h"
#include "app/shell/FrameLoop.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "battle/TacticalInput.h"
#include "battle/view/BattleOverlays.h"
#include "core/math/Noise.h"
#include "cutscenes/TutorialFacts.h"
#include "cutscenes/TutorialMgr.h"
#include "cutscenes/TutorialSequence.h"
#include "events/CustomEventCodes.h"
#include "events/EventCodes.h"
#include "events/scheduler/EventScheduler.h"
#include "hud/BattleIntro.h"
#include "hud/CombatButton.h"
#include "hud/Fireteams.h"
#include "hud/TacticalUI.h"
#include "gui/pages/ComboButton.h"
#include "gui/widgets/HelpTopics.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

class BattleRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterScratchRunFolder();
    InitNoise();
    mMain = std::make_unique<Main>();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
    LoadingFrame();
    ASSERT_FALSE(Game::Get()->mStopped);
    FireteamDrag::Get() = FireteamDrag{};
    // The pointer rests where a new process has it: one left over the squad
    // bars by an earlier test would have their drawing claim the next press.
    UpdateHoverAt(0.0f, 0.0f);
  }
  void TearDown() override {
    if (RBattle* battle = RunningBattle()) battle->SetState(-1);
    RArena::GetAt(0)->mBattle = nullptr;
    FireteamDrag::Get() = FireteamDrag{};
    RActor::SetFocused(nullptr, true);
    MainRoadTest::TearDown();
  }
  // Frames of play drawn by the program's frame render: the game, the HUD's
  // step, then the scene, the interface tree and the tooltip.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Play(1);
      HUD::Get()->Update();
      FrameRender();
    }
  }
  static void Press(float x, float y) {
    UpdateHoverAt(x, y);
    OnMouseDown(1, x, y);
  }
  static void Release(float x, float y) {
    UpdateHoverAt(x, y);
    OnMouseUp(1, x, y);
  }
  // The first mission's battle to the start of its fight, its two crew
  // members in fireteam 0.
  void ToTheFight() {
    ManTheSquad();
    ASSERT_TRUE(RBattle::PrepareStoryBattle("O1"));
    Frames(6);
    EventScheduler::Get().mCountdown = 0.0f;  // the player is ready
  }
  // Three seconds into the fight with the battle layer in and the tutorial's
  // card for the fight closed.
  void IntoTheFight() {
    ToTheFight();
    Frames(70);
    ASSERT_NE(RunningBattle(), nullptr);
    ASSERT_EQ(RunningBattle()->mState, 2);
    ASSERT_TRUE(HUD::Get()->Tactical()->visible);
    CloseTheCard();
  }
  void CloseTheCard() {
    if (TutorialMgr* tutorial = TutorialMgr::Get())
      for (int i = 0; i < 60 && tutorial->IsTipShowing(); ++i) {
        if (tutorial->GetTip().shown) PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
        Frames(1);
      }
  }
  // The element's middle in UI pixels.
  static Vec2 MiddleOf(const UIRect* element) {
    Vec2 m{element->x + element->width / 2, element->y + element->height / 2};
    for (const UIRect* p = element->parent; p; p = p->parent) m.x += p->x, m.y += p->y;
    return m;
  }
  // The tooltip pair asked for with the pointer resting a frame at (x, y).
  int TipAt(float x, float y) {
    UpdateHoverAt(x, y);
    Frames(1);
    return HUD::Get()->Tooltip().Requested().id;
  }
  static int CrewTeam(int k) {
    const RActor* unit = RArena::Get()->mField.List(1)[size_t(k)];
    return unit->GetCrew() ? unit->GetCrew()->mFireteam : -1;
  }
};

TEST_F(BattleRoadTest, ASquadPickedFromItsBarDraggedToANewFireteamAndTheBattleLeftByEvac) {
  ManTheSquad();
  CPlayer::Get().SetFlag(12);  // retreats open
  ASSERT_TRUE(RBattle::PrepareStoryBattle("O1"));
  // The intro's title card: the mission's display title in capitals and its
  // notes from the shipped story.
  const int site = RArena::Get()->mEncounterIndex;
  EXPECT_EQ(BattleSiteTitle(site), "FIRST LANDING");
  EXPECT_EQ(BattleSiteNotes(site),
            "A tutorial battle: the fight always counts as a mission complete.\nTake at least two soldiers.");
  // Held before the fight, the intro comes in over a quarter second of the
  // game's frames; the battle layer waits for the fight.
  Frames(6);
  EXPECT_GE(BattleClock::sPhase[0], 0.25f);
  EXPECT_TRUE(gBattleIntroShowing);
  EXPECT_FALSE(HUD::Get()->Tactical()->visible);
  EventScheduler::Get().mCountdown = 0.0f;  // the player is ready
  // 50 ms frames: three seconds of the fight bring the layer fully in.
  Frames(70);
  ASSERT_NE(RunningBattle(), nullptr);
  ASSERT_EQ(RunningBattle()->mState, 2);
  TacticalUI* tactical = HUD::Get()->Tactical();
  ASSERT_NE(tactical, nullptr);
  EXPECT_TRUE(tactical->visible);

  // With the manual camera the battle layer hands the game's rig to its
  // manual pan; the cinematic camera keeps the shot it has.
  {
    ASSERT_NE(CameraRig::Get(), nullptr) << "the game makes the battle's camera rig";
    CameraRig& rig = *CameraRig::Get();
    ASSERT_EQ(rig.ShotName(CameraRig::kManual), "Manual");
    int32_t& camera = *RBattlefield::Get()->GetActionSlot(ACT_CAMERA);
    ASSERT_EQ(camera, 0);
    rig.SetCurrent(3);
    Frames(1);
    EXPECT_EQ(rig.Current(), CameraRig::kManual);
    camera = 1;
    rig.SetCurrent(3);
    Frames(1);
    EXPECT_EQ(rig.Current(), 3);
    camera = 0;
  }

  // Both crew members lead groups of fireteam 0: one header with two rows.
  const FireteamSlot& team = FireteamLayout::Get(0);
  ASSERT_GT(team.scale, 0);
  const float s = team.scale;
  const float rowY = team.y + 1.1f * 27 * s + 10;
  EXPECT_EQ(FireteamDrag::Get().target, 1);

  // The tutorial's card for the fight is closed, as its click would.
  CloseTheCard();

  // A click on fireteam 0's header, on its name between the choosers,
  // focuses its leader.
  const float nameX = team.x + 3.5f * 27 * s, nameY = team.y + 10;
  UpdateHoverAt(nameX, nameY);
  Frames(1);
  Press(nameX, nameY);
  EXPECT_FALSE(TacticalInput::Get().mOrderDrag);  // a press on the bars orders nothing
  Release(nameX, nameY);
  ASSERT_NE(RActor::GetFocused(), nullptr);
  EXPECT_EQ(RActor::GetFocused()->GetSquad(), 0);
  EXPECT_NE(RActor::GetFocused()->GetCrew(), nullptr);
  RActor::SetFocused(nullptr, true);

  // A quick click on the first row, its press and release between two
  // frames, focuses its unit as a drag begun and ended would.
  UpdateHoverAt(12, rowY);
  Frames(1);
  Press(12, rowY);
  Release(12, rowY);
  ASSERT_NE(RActor::GetFocused(), nullptr);
  EXPECT_NE(RActor::GetFocused()->GetCrew(), nullptr);
  EXPECT_FALSE(FireteamDrag::Get().IsDragging());
  EXPECT_FALSE(TacticalInput::Get().mOrderDrag);
  RActor::SetFocused(nullptr, true);
  Frames(1);

  // A press and release on the first row: the drag starts, the unit is
  // focused and the release gives no order.
  Press(12, rowY);
  Frames(1);
  ASSERT_TRUE(FireteamDrag::Get().IsDragging());
  RActor* picked = RActor::GetFocused();
  ASSERT_NE(picked, nullptr);
  EXPECT_NE(picked->GetCrew(), nullptr);
  Release(12, rowY);
  EXPECT_FALSE(FireteamDrag::Get().IsDragging());
  EXPECT_EQ(RActor::GetFocused(), picked);

  // Dragged from its row onto the "New" header below fireteam 0: it becomes
  // fireteam 1 at once and stays there when let go.
  Frames(1);
  const FireteamSlot& before = FireteamLayout::Get(0);
  Press(12, rowY);
  Frames(1);
  ASSERT_TRUE(FireteamDrag::Get().IsDragging());
  // The new header sits under fireteam 0's two rows (39 s f each).
  float newY = 0;
  for (int y = int(rowY) + 20; y < 700 && newY == 0; y += 4) {
    UpdateHoverAt(40, float(y));
    Frames(1);
    if (picked->GetCrew()->mFireteam == 1) newY = float(y);
  }
  ASSERT_GT(newY, 0) << "no header of fireteam 1 under the bars";
  Release(40, newY);
  EXPECT_EQ(picked->GetCrew()->mFireteam, 1);
  Frames(1);
  EXPECT_GT(FireteamLayout::Get(1).scale, 0);
  EXPECT_EQ(FireteamDrag::Get().target, 2);
  (void)before;

  // The digit 3 over fireteam 0's remaining row moves that member to
  // fireteam 2 (a digit away from the rows does nothing).
  HUD::Get()->OnKey('3');
  UpdateHoverAt(640, 400);
  Frames(1);
  const FireteamSlot& rest = FireteamLayout::Get(0);
  ASSERT_GT(rest.scale, 0);
  RActor* other = nullptr;
  for (RActor* unit : RArena::Get()->mField.List(1))
    if (unit->GetCrew() && unit != picked && unit->mGroupRole <= 0) other = unit;
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetCrew()->mFireteam, 0);
  UpdateHoverAt(12, rest.y + 1.1f * 27 * rest.scale + 10);
  HUD::Get()->OnKey('3');
  Frames(1);
  EXPECT_EQ(other->GetCrew()->mFireteam, 2);

  // A click on the ground in the middle of the screen reaches the tactical
  // input (nothing of the interface takes it).
  UpdateHoverAt(640, 400);
  Frames(1);
  EXPECT_FALSE(IsMouseOverUI());
  Press(640, 400);
  EXPECT_TRUE(TacticalInput::Get().mOrderDrag);  // the order's press, with the squad focused
  EXPECT_FALSE(FireteamDrag::Get().IsDragging());
  Release(640, 400);
  EXPECT_FALSE(TacticalInput::Get().mOrderDrag);
  EXPECT_EQ(RActor::GetFocused(), picked);

  // The Evac button of the combat row ends the battle by retreat.
  CombatButton* evac = nullptr;
  for (CombatButton* button : tactical->Bar()->CombatRow())
    if (button && button->Code() == 15) evac = button;
  ASSERT_NE(evac, nullptr);
  // The first mission keeps the bottom strip shut: the campaign opens it
  // with player flag 11, and it slides in over half a second.
  EXPECT_FALSE(evac->visible);
  CPlayer::Get().SetFlag(11);
  Frames(12);
  ASSERT_TRUE(evac->visible);
  // The pointer moves onto it and rests a frame, as a hand would.
  const Vec2 e = MiddleOf(evac);
  EXPECT_EQ(TipAt(e.x, e.y), 42);  // the combat action's tip
  Click(evac);
  Frames(2);
  ASSERT_NE(RunningBattle(), nullptr);
  EXPECT_EQ(RunningBattle()->mResult, BR_RETREAT);
  // The first mission's script completes its battle however it ends: the
  // result card opens on the message page, the player answers it with the
  // key 1 and leaves the site's expedition, then the battle is over and the
  // HUD's battle layer goes.
  for (int i = 0; i < 40 && HUD::Get()->CurrentScreenIndex() != HUD::kMessage; ++i) Frames(1);
  ASSERT_EQ(HUD::Get()->CurrentScreenIndex(), HUD::kMessage);
  ASSERT_NE(REvents::Get()->Current(), nullptr);
  EXPECT_EQ(REvents::Get()->Current()->Title(), "Battle Won");
  // Enter shows the page whole; its choices fade in and the key 1 takes the first.
  HUD::Get()->OnKey(13);
  for (int i = 0; i < 60 && !UIMessage::Get()->VisibleForm()->RowShown(0); ++i) Frames(1);
  ASSERT_TRUE(UIMessage::Get()->VisibleForm()->RowShown(0));
  HUD::Get()->OnKey('1');
  Frames(2);
  // The won battle's raid scene, drawn over the site, brings its news of
  // the raiders up on the message page; the player closes it and opens the
  // expedition's page again.
  ASSERT_EQ(HUD::Get()->CurrentScreenIndex(), HUD::kMessage);
  ASSERT_NE(LastMessage().message, nullptr);
  EXPECT_EQ(LastMessage().message->Title(), "MISSION UPDATE");
  CloseMessagePage();
  PostUIEvent(UIEvent{SHOW_PANEL, HUD::kScavenge}, 1);
  Frames(1);
  LeaveTheSite();  // the won site's expedition, left at once
  for (int i = 0; i < 40 && RunningBattle(); ++i) Frames(1);
  EXPECT_EQ(RunningBattle(), nullptr);
  EXPECT_FALSE(tactical->visible);
}

// The order drag runs from the press on the ground to its release, wherever
// the release goes: to the link of a tutorial card come up over the held
// press (any click closes a card), or to a chooser of the squad bars. Were the
// drag left on, the next move of the mouse would turn an order.
TEST_F(BattleRoadTest, APressOnTheGroundEndsItsOrderDragWhereverItIsReleased) {
  IntoTheFight();
  TutorialMgr* tutorial = TutorialMgr::Get();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_FALSE(tutorial->IsTipShowing());
  Press(640, 400);
  ASSERT_TRUE(TacticalInput::Get().mOrderDrag);
  tutorial->ShowTip("Root");  // as a tutorial step brings up its card
  Frames(1);
  ASSERT_TRUE(tutorial->IsTipShowing());
  Release(640, 400);  // any click closes the card: its link takes the release
  EXPECT_FALSE(TacticalInput::Get().mOrderDrag);
  for (int i = 0; i < 60 && tutorial->IsTipShowing(); ++i) Frames(1);
  EXPECT_FALSE(tutorial->IsTipShowing()) << "the release closed the card";

  const Vec2 chooser = MiddleOf(HUD::Get()->Tactical()->Chooser(0, 0));
  Press(640, 400);
  ASSERT_TRUE(TacticalInput::Get().mOrderDrag);
  Release(chooser.x, chooser.y);
  EXPECT_FALSE(TacticalInput::Get().mOrderDrag);
}

// A chooser's own tip stands below and right of the pointer, over the list
// it opens: while its list is open the chooser asks for none, and an option
// under the pointer asks for its own.
TEST_F(BattleRoadTest, AnOpenChoosersListIsNotCoveredByTheChoosersTip) {
  IntoTheFight();
  ComboButtonFormation* chooser = HUD::Get()->Tactical()->Chooser(0, 0);
  const Vec2 m = MiddleOf(chooser);
  EXPECT_EQ(TipAt(m.x, m.y), 60);
  Press(m.x, m.y);
  Release(m.x, m.y);
  ASSERT_TRUE(chooser->mListPart->visible) << "the press opens the list";
  EXPECT_EQ(TipAt(m.x, m.y), -1);
  EXPECT_TRUE(chooser->mListPart->visible);
  // The first option's row, one 28-pixel row below the chooser's own.
  EXPECT_EQ(TipAt(m.x + 40, chooser->mLastDrawn.y + 28 + 14), 61);
}

// The tutorial's fireteam pointers find the squad bars of the running
// fight: "DRAG_FIRETEAM" a crew row a drag starts from, "CREATE_FIRETEAM" the
// "New" header under the rows; its fact "Dragging()" holds while a crew
// member is being dragged.
TEST_F(BattleRoadTest, TheTutorialPointsAtTheSquadBarsAndSeesTheDrag) {
  TutorialTarget before;
  before.word = "DRAG_FIRETEAM";
  before.Find();
  EXPECT_FALSE(before.found) << "no battle, no bars";
  IntoTheFight();
  Frames(1);
  TutorialTarget row, create;
  row.word = "DRAG_FIRETEAM";
  create.word = "CREATE_FIRETEAM";
  row.Find();
  create.Find();
  ASSERT_TRUE(row.found);
  ASSERT_TRUE(create.found);
  EXPECT_GT(row.rect[2], row.rect[0]);
  EXPECT_GT(row.rect[3], row.rect[1]);
  EXPECT_GE(create.rect[1], row.rect[3]) << "the new header stands under the crew rows";

  // A press where the pointer points starts the drag.
  const float x = (row.rect[0] + row.rect[2]) / 2, y = (row.rect[1] + row.rect[3]) / 2;
  UpdateHoverAt(x, y);
  Frames(1);
  EXPECT_FALSE(EvalCondition("Dragging()"));
  Press(x, y);
  Frames(1);
  ASSERT_TRUE(FireteamDrag::Get().IsDragging());
  EXPECT_TRUE(EvalCondition("Dragging()"));
  Release(x, y);
  EXPECT_FALSE(EvalCondition("Dragging()"));
}

// The fireteam card stays up through the opening of the fight, when a
// click is meant for the battle; half a second into the fight a click
// closes it.
TEST_F(BattleRoadTest, TheFireteamCardOutlastsTheFirstClicksOfTheFight) {
  ManTheSquad();
  ASSERT_TRUE(RBattle::PrepareStoryBattle("O1"));
  Frames(6);
  TutorialMgr* tutorial = TutorialMgr::Get();
  ASSERT_NE(tutorial, nullptr);
  CloseTheCard();
  // A manual with the fireteams' topic.
  delete HelpTopicList::Get();
  HelpTopicList manual("PLAY GUIDE\n* 1. Home Base\nThe base.\n* 2. Fireteams\nSplit the squad.\n");
  TutorialMgr::SetEnabled(true);
  RaiseTutorialTrigger(S_FIRETEAM);
  ASSERT_TRUE(tutorial->GetTip().shown);
  ASSERT_EQ(tutorial->GetTip().title, "Fireteams");
  ASSERT_LT(RunningBattle()->mState, 2);
  PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
  EXPECT_TRUE(tutorial->GetTip().shown) << "before the fight";
  EventScheduler::Get().mCountdown = 0.0f;  // the player is ready
  for (int i = 0; i < 200 && (RunningBattle()->mState < 2 || BattleClock::sPhase[1] < 0.5f); ++i) {
    if (RunningBattle()->mState >= 2 && BattleClock::sPhase[1] < 0.3f) {
      PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
      EXPECT_TRUE(tutorial->GetTip().shown) << "in the fight's first half second";
    }
    Frames(1);
  }
  ASSERT_GE(BattleClock::sPhase[1], 0.5f);
  PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
  EXPECT_FALSE(tutorial->GetTip().shown);
}

// While one chooser's list is open no other chooser of the squads asks for
// its tip.
TEST_F(BattleRoadTest, AnOpenChoosersListSilencesTheOtherChoosersTips) {
  IntoTheFight();
  ComboButtonFormation* open = HUD::Get()->Tactical()->Chooser(0, 0);
  ComboButtonFormation* other = HUD::Get()->Tactical()->Chooser(0, 3);
  const Vec2 m = MiddleOf(open), o = MiddleOf(other);
  EXPECT_EQ(TipAt(o.x, o.y), 60);
  Press(m.x, m.y);
  Release(m.x, m.y);
  ASSERT_TRUE(open->mListPart->visible) << "the press opens the list";
  EXPECT_EQ(TipAt(o.x, o.y), -1);
}

// The move-order arrow beside fireteam 0's formation chooser stands further
// out than the bars' 240-pixel hide distance; with "Show HUD" off it leaves
// the screen with them, so nothing at the left edge answers the pointer.
TEST_F(BattleRoadTest, TheMoveOrderArrowLeavesTheScreenWithTheSquadBars) {
  IntoTheFight();
  RActor* leader = nullptr;
  for (RActor* unit : RArena::Get()->mField.List(1))
    if (unit->GetCrew() && unit->GetSquad() == 0 && unit->mGroupRole <= 0) leader = unit;
  ASSERT_NE(leader, nullptr);
  RActor::SetFocused(leader, true);
  const float y = MiddleOf(HUD::Get()->Tactical()->Chooser(0, 3)).y;
  const auto arrowAnswers = [&] {
    for (int x = 0; x < 400; x += 4)
      if (TipAt(float(x), y) == 63) return true;
    return false;
  };
  ASSERT_TRUE(arrowAnswers()) << "the arrow shows beside the shown bars";
  int32_t& showHud = *RBattlefield::Get()->GetActionSlot(ACT_SHOW_HUD);
  ASSERT_NE(showHud, 0);
  showHud = 0;
  for (int i = 0; i < 40 && BattleOverlays::Fades().a2 < 1.0f; ++i) Frames(1);
  ASSERT_EQ(BattleOverlays::Fades().a2, 1.0f);
  EXPECT_FALSE(arrowAnswers());
  showHud = 1;
}

}  // namespace
