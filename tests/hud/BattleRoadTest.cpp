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
#include "core/math/Noise.h"
#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "events/scheduler/EventScheduler.h"
#include "hud/BattleIntro.h"
#include "hud/CombatButton.h"
#include "hud/Fireteams.h"
#include "hud/TacticalUI.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

class BattleRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterRunFolder();
    InitNoise();
    mMain = std::make_unique<Main>();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
    LoadingFrame();
    ASSERT_FALSE(Game::Get()->mStopped);
    FireteamDrag::Get() = FireteamDrag{};
  }
  void TearDown() override {
    if (RBattle* battle = RunningBattle()) battle->SetState(-1);
    RArena::GetAt(0)->mBattle = nullptr;
    FireteamDrag::Get() = FireteamDrag{};
    RActor::SetFocused(nullptr, true);
    MainRoadTest::TearDown();
  }
  // Two crew members on duty in the first squad slots, deployed.
  static void ManTheSquad() {
    CPlayer& player = CPlayer::Get();
    int placed = 0;
    for (int i = 0; i < player.CrewCount() && placed < 2; ++i) {
      CUnit* member = player.Unit(i);
      if (!member || member->mDummy || (member->mState != CS_AWAKE && member->mState != CS_RESERVE)) continue;
      member->mDeployed = true;
      player.SetSquadSlot(78 + placed++, ItemRef::Encode(IK_CREW, i));
    }
    ASSERT_EQ(placed, 2);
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
  if (TutorialMgr* tutorial = TutorialMgr::Get())
    for (int i = 0; i < 60 && tutorial->IsTipShowing(); ++i) {
      if (tutorial->GetTip().shown) PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
      Frames(1);
    }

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
  float ex = evac->x + evac->width / 2, ey = evac->y + evac->height / 2;
  for (const UIRect* p = evac->parent; p; p = p->parent) ex += p->x, ey += p->y;
  UpdateHoverAt(ex, ey);
  Frames(1);
  EXPECT_EQ(HUD::Get()->Tooltip().Requested().id, 42);  // the combat action's tip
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
  HUD::Get()->OnKey('1');
  Frames(2);
  LeaveTheSite();  // the won site's expedition, left at once
  for (int i = 0; i < 40 && RunningBattle(); ++i) Frames(1);
  EXPECT_EQ(RunningBattle(), nullptr);
  EXPECT_FALSE(tactical->visible);
}

}  // namespace
