// The first guided task of a new campaign over the real HUD on the OpenGL
// device, written as cutscenes/TutorialTaskPointer.png under
// $ORMHOLD_TEST_OUTPUT for a person to look at: the task box in the top-left
// corner with its close button, the spotlight dimming all but the time
// bar's fast-time button (the opening cutscene set the time running), the
// rings and the pointer at that button, and the
// label with the step's message below it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "TutorialScreen.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "cutscenes/TutorialMgr.h"
#include "cutscenes/TutorialPointers.h"
#include "cutscenes/TutorialSequence.h"
#include "events/EventCodes.h"
#include "gui/tree/UIRoot.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "support/GLContext.h"

namespace {

class TutorialPointerScreenTest : public TutorialScreenTest {
 protected:
  void SetUp() override {
    OpenGame("tutorial pointer");
    ASSERT_FALSE(HasFatalFailure());
    mHud = new HUD;
    mRoot->Root()->AddChild(mHud);
    UpdateHoverAt(0, kH / 2);
  }
  void TearDown() override {
    mRoot.reset();
    CloseGame();
  }
  // Closes whatever card is up and lets it fade.
  void CloseCard() {
    PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
    Frames(20);
    ASSERT_FALSE(TutorialMgr::Get()->IsTipShowing());
  }
  gfx::ReadbackImage Shot(const std::string& name) {
    gfx::ReadbackImage img = mScreen.Snapshot(name);
    const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
    testsupport::WritePng((std::filesystem::path(root ? root : ".") / "cutscenes" / (name + ".png")).string(), img);
    return img;
  }
  static int Light(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    return Lit(img, x0, y0, x1, y1, 540);
  }

  HUD* mHud = nullptr;
};

TEST_F(TutorialPointerScreenTest, TheFirstTaskPointsAtATimeButton) {
  // The opening cutscene skipped, as Escape skips it: the time bar shows.
  PostUIEvent(UIEvent{SKIP_CUTSCENE, 0}, 1);
  GameClock::Step(mNow, false, false);
  Frames(4);
  TutorialMgr& tutorial = *TutorialMgr::Get();
  EXPECT_EQ(tutorial.GetTip().title, "Welcome Aboard");
  CloseCard();
  // The first task came up behind the card and brought its own.
  TutorialSequence& sequence = tutorial.Sequence();
  TutorialStep& task = *sequence.Root().children[0];
  EXPECT_EQ(task.text, "Time Controls");
  EXPECT_FALSE(task.isNew);
  if (tutorial.IsTipShowing() || tutorial.GetTip().shown) CloseCard();
  const gfx::ReadbackImage plain = [&] {
    TutorialMgr::SetEnabled(false);
    Frames(30);  // the spotlight fades away with the script off
    gfx::ReadbackImage img = Shot("TutorialTaskPlain");
    TutorialMgr::SetEnabled(true);
    return img;
  }();
  Frames(90);  // a second and a half: the spotlight fully in
  // The opening cutscene set the time running (speed level 3), which is the
  // first step done: the task points at the fast-time button.
  ASSERT_EQ(sequence.Current(), task.children[1].get());
  EXPECT_EQ(sequence.Current()->target.arg, "SET_GAME_SPEED:4");
  const TutorialStep& step = *sequence.Current();
  ASSERT_TRUE(step.target.found);
  EXPECT_TRUE(tutorial.mTaskShown);
  EXPECT_NEAR(TutorialDraw::GetSpotlight().fade, 1.0f, 1e-5);
  const gfx::ReadbackImage img = Shot("TutorialTaskPointer");

  const float* r = step.target.rect;
  const int cx = int((r[0] + r[2]) / 2), cy = int((r[1] + r[3]) / 2);
  // The target keeps its brightness; the screen away from it is dimmed to half.
  const long away = Sum(img, 300, 400, 900, 600), awayPlain = Sum(plain, 300, 400, 900, 600);
  ASSERT_GT(awayPlain, 0);
  EXPECT_NEAR(double(away) / double(awayPlain), 0.5, 0.1);
  // The task box in the top-left corner, the text typed out on it.
  EXPECT_GT(Sum(img, 25, 24, 200, 56), Sum(plain, 25, 24, 200, 56) + 100000);
  // The label below the pointer, light with dark text, kept on screen.
  const TutorialDraw::ClickPointer g =
      TutorialDraw::LayoutClickPointer(Vec2{step.target.anchor[0], step.target.anchor[1]}, step.target.angle);
  EXPECT_GT(g.offset, 0.0f);
  const int labelY = int(g.label.y + g.offset + 9.9f);
  EXPECT_GT(Light(img, int(g.label.x) - 60, labelY - 20, int(g.label.x) + 60, labelY + 20), 1000);
  // Between the label and the target the band is drawn.
  EXPECT_GT(Sum(img, cx - 6, int(r[3]) + 14, cx + 6, int(g.attach.y) - 6),
            Sum(plain, cx - 6, int(r[3]) + 14, cx + 6, int(g.attach.y) - 6) / 2 + 2000);

  // Hovering the top-level task's close button brightens it, and a click
  // there closes the task.
  const float boxWidth = TutorialDraw::TextPixelWidth(task.text) + 96.0f;
  const Vec2 exitAt{25 + boxWidth - 4, 24 + 16};
  const long dim = Sum(img, int(exitAt.x) - 20, int(exitAt.y) - 12, int(exitAt.x) + 20, int(exitAt.y) + 12);
  UpdateHoverAt(exitAt.x, exitAt.y);
  Frames(1);
  const gfx::ReadbackImage hovered = Shot("TutorialTaskExitHovered");
  EXPECT_GT(Sum(hovered, int(exitAt.x) - 20, int(exitAt.y) - 12, int(exitAt.x) + 20, int(exitAt.y) + 12), dim + 20000);
  EXPECT_TRUE(ClickHoveredLink(1));
  Frames(2);
  EXPECT_TRUE(task.conditions[TutorialStep::kComplete].latched);
}

}  // namespace
