// What the HUD holds back from the game behind it: a menu panel or a shown
// screen keeps the camera's wheel and jitter; the popup menu hides when a
// screen opens or the wheel turns over the bare game; the developer keys
// rebuild the HUD with the smaller frame.

#include "HudFixture.h"
#include "app/cameras/CameraRig.h"
#include "app/cameras/GameCam.h"
#include "app/cameras/SoftPan.h"
#include "app/clock/GameClock.h"
#include "app/input/InputTranslate.h"
#include "app/shell/DeveloperHotkeys.h"
#include "gui/widgets/Tooltip.h"
#include "hud/BigPanel.h"
#include "hud/Menu.h"

namespace {

// The target height of the manual pan after one frame of three wheel steps,
// with the scene the camera reads from the game this frame.
float ZoomAfterThreeWheelSteps() {
  CameraRig rig;
  RCamera* shot = rig.Shot(CameraRig::kManual);
  SoftPan& pan = SoftPan::ForMode(SHOT_MANUAL);
  pan.mTarget = {0.0f, 0.5f, 0.5f};
  ShotScene scene = CameraRig::CurrentScene();
  scene.wheelSteps = 3;
  pan.Update(*shot, 0.0f, scene);
  return pan.mTarget.z;
}

}  // namespace

TEST_F(HudTest, AMenuOrAShownScreenHoldsTheCameraInput) {
  // (menu panel, screen): the bare game leaves the wheel to the camera.
  struct Case {
    int menu, screen;
    bool holds;
  } cases[] = {{-1, -1, false}, {Menu::INGAME, -1, true}, {-1, 14, true}, {-1, 20, true}};
  for (const Case& c : cases) {
    mHud->ShowMenu(c.menu);
    mHud->ShowScreen(c.screen);
    EXPECT_EQ(mHud->HoldsInput(), c.holds) << c.menu << " " << c.screen;
    EXPECT_EQ(CameraRig::CurrentScene().hudHoldsInput, c.holds) << c.menu << " " << c.screen;
    // Three steps zoom the pan by 0.1 each, out of 0.5; nothing while held.
    EXPECT_NEAR(ZoomAfterThreeWheelSteps(), c.holds ? 0.5f : 0.8f, 1e-5f) << c.menu << " " << c.screen;
  }
  mHud->ShowScreen(-1);
  mHud->ShowMenu(-1);
}

TEST_F(HudTest, TheBigPanelShownCountsAsAPanForTheLocationCamera) {
  // No rig, so no pan shot: only the big panel makes it a pan.
  ASSERT_EQ(CameraRig::Get(), nullptr);
  mHud->ShowScreen(-1);
  EXPECT_FALSE(CLocCam::Get().IsPanActive());
  mHud->ShowScreen(14);
  EXPECT_TRUE(mHud->IsBigPanelVisible());
  EXPECT_TRUE(CLocCam::Get().IsPanActive());
  mHud->ShowScreen(-1);
  EXPECT_FALSE(CLocCam::Get().IsPanActive());
}

TEST_F(HudTest, ThePopupMenuSitsHiddenOnTheGameLayerAndAScreenHidesIt) {
  UIPopupMenu* popup = mHud->PopupMenu();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->parent, mHud->GameLayer());
  EXPECT_FALSE(mHud->IsPopupVisible());
  popup->visible = true;
  EXPECT_TRUE(mHud->IsPopupVisible());
  mHud->ShowScreen(14);
  EXPECT_FALSE(mHud->IsPopupVisible());
  // The frame step re-asserts the open screen, so the popup stays down (the
  // step may build the HUD again, with a popup of its own).
  popup->visible = true;
  mHud->Update();
  EXPECT_FALSE(mHud->IsPopupVisible());
  mHud->ShowScreen(-1);
  mHud->PopupMenu()->visible = true;
  mHud->HidePopupMenu();
  EXPECT_FALSE(mHud->IsPopupVisible());
}

TEST_F(HudTest, TheWheelOverTheBareGameHidesThePopupAndHoldsTheClock) {
  // The game step of a 50 ms frame at normal speed right after one wheel
  // step: 0 while the wheel zoom holds the clock.
  auto stepAfterWheel = [] {
    GameClock::Reset();
    GameClock::SetSpeedLevel(3);
    GameClock::Step(1000, false, false);
    OnMouseWheel(1);
    GameClock::Step(1050, false, false);
    return GameClock::GameDelta();
  };
  struct Case {
    int menu, screen;
    bool bare;
  } cases[] = {{Menu::INGAME, -1, false}, {-1, 14, false}, {-1, -1, true}};
  for (const Case& c : cases) {
    mHud->ShowMenu(c.menu);
    mHud->ShowScreen(c.screen);
    mHud->PopupMenu()->visible = true;  // as if it had opened over the screen
    const float step = stepAfterWheel();
    EXPECT_EQ(step == 0.0f, c.bare) << c.menu << " " << c.screen << " step " << step;
    EXPECT_EQ(mHud->IsPopupVisible(), !c.bare) << c.menu << " " << c.screen;
  }
  mHud->ShowMenu(-1);
  GameClock::Reset();
}

TEST_F(HudTest, TheDeveloperKeysRebuildTheHudAndCentreTheSmallerFrame) {
  const UIScreenSizeRecord before = UIScreenSize;
  UIScreenSize = {1600, 900};
  ASSERT_TRUE(RunDeveloperHotkey("HUD.Init"));
  const BigPanel* panel = mHud->GetBigPanel();
  EXPECT_FLOAT_EQ(panel->width, 1600);
  ASSERT_TRUE(RunDeveloperHotkey("GUI.SmallerFrame"));
  EXPECT_TRUE(HUD::SmallerFrame());
  panel = mHud->GetBigPanel();
  EXPECT_FLOAT_EQ(panel->x, 288);
  EXPECT_FLOAT_EQ(panel->y, 66);
  EXPECT_FLOAT_EQ(panel->width, 1024);
  EXPECT_FLOAT_EQ(panel->height, 768);
  ASSERT_TRUE(RunDeveloperHotkey("GUI.SmallerFrame"));
  EXPECT_FALSE(HUD::SmallerFrame());
  EXPECT_FLOAT_EQ(mHud->GetBigPanel()->x, 0);
  EXPECT_FLOAT_EQ(mHud->GetBigPanel()->width, 1600);
  // The show-buttons switch starts on and flips.
  EXPECT_TRUE(HUD::ShowButtons());
  ASSERT_TRUE(RunDeveloperHotkey("GUI.ShowButtons"));
  EXPECT_FALSE(HUD::ShowButtons());
  ASSERT_TRUE(RunDeveloperHotkey("GUI.ShowButtons"));
  EXPECT_TRUE(HUD::ShowButtons());
  UIScreenSize = before;
  mHud->Build();
}
