// The screen fades over and under the UI, and the HUD's pointer and curve
// routines.

#include "hud/ScreenFlash.h"

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "app/clock/GameClock.h"
#include "battle/RBattlefield.h"
#include "gui/tree/UIRouting.h"
#include "hud/Draw2D.h"

namespace {

// Runs the game clock so that the next FrameDelta is ms milliseconds, at
// normal speed or paused.
void StepClock(uint32_t ms, bool paused = false) {
  static uint32_t now = 5000;
  GameClock::SetSpeedLevel(paused ? 0 : 3);
  GameClock::Step(now += ms, false, false);
}

TEST(ScreenFlashTest, AFadeBlendsBySmoothStepAndStopsAtItsDuration) {
  ScreenFlash flash;
  EXPECT_FALSE(flash.Running());
  flash.Start(0xFF000000u, 0x00000000u, 0.0f);
  EXPECT_FALSE(flash.Running()) << "a flash of no duration never draws";
  flash.Start(0xFF000000u, 0x00000000u, 1.0f);
  // The weight divides by 256: the first colour is a step darker than from.
  EXPECT_EQ(flash.Colour(), 0xFE000000u);
  flash.mElapsed = 0.5f;  // smooth step 0.5: weight 128
  EXPECT_EQ(flash.Colour(), 0x7E000000u);
  flash.mElapsed = 0.25f;  // 0.15625: weight 40
  EXPECT_EQ(flash.Colour(), uint32_t(255 * 215 / 256) << 24);
  // A start while one runs begins again from the new colour.
  flash.Start(0xFFFFFFFFu, 0x0088DDFFu, 0.2f);
  EXPECT_EQ(flash.mElapsed, 0.0f);
  EXPECT_EQ(flash.Colour(), 0xFEFEFEFEu);
}

TEST(ScreenFlashTest, FlashOverTakesTheStrengthAsAlphaForATenthOfASecond) {
  struct Case {
    uint32_t colour;
    float strength;
    uint32_t from, to;
  } cases[] = {
      {0x00000000u, 0.5f, 0x7F000000u, 0x00FFFFFFu},
      {0x00FFFFFFu, 2.0f, 0xFFFFFFFFu, 0x00FFFFFFu},
      {0x80102030u, 0.0f, 0x00102030u, 0x80FFFFFFu},
  };
  for (const Case& c : cases) {
    ScreenFlash::FlashOver(c.colour, c.strength);
    EXPECT_EQ(ScreenFlash::Over().mFrom, c.from);
    EXPECT_EQ(ScreenFlash::Over().mTo, c.to);
    EXPECT_FLOAT_EQ(ScreenFlash::Over().mDuration, 0.1f);
  }
  ScreenFlash::Over().Start(0, 0, 0);
}

TEST_F(HudTest, AFadeMovesWithRealFrameTimeAndRunsOnWhilePaused) {
  const int level = GameClock::SpeedLevel();
  StepClock(16);
  ScreenFlash& under = ScreenFlash::Under();
  under.Start(0xFF000000u, 0, 0.1f);
  StepClock(40);
  under.Draw();
  EXPECT_NEAR(under.mElapsed, 0.04f, 1e-4);
  StepClock(40, true);
  under.Draw();
  EXPECT_NEAR(under.mElapsed, 0.08f, 1e-4) << "a pause does not freeze a fade";
  EXPECT_TRUE(under.Running());
  StepClock(40, true);
  under.Draw();
  EXPECT_FALSE(under.Running());
  const float done = under.mElapsed;
  under.Draw();
  EXPECT_EQ(under.mElapsed, done) << "a finished fade draws nothing more";
  GameClock::SetSpeedLevel(level);
}

TEST_F(HudTest, PointerRectanglesExcludeTheirFarEdgesAndClaimTheTooltip) {
  UpdateHoverAt(150, 60);
  EXPECT_TRUE(IsMouseInRect(Vec2{100, 50}, Vec2{51, 11}));
  EXPECT_FALSE(IsMouseInRect(Vec2{100, 50}, Vec2{50, 20})) << "x + width is outside";
  EXPECT_FALSE(IsMouseInRect(Vec2{100, 50}, Vec2{60, 10})) << "y + height is outside";
  mHud->SetTooltip(44, 3);
  // A negative width reaches left of x.
  EXPECT_FALSE(HoverClaimsTooltip(155, 50, 20, 20));
  EXPECT_EQ(mHud->Tooltip().Requested().id, 44);
  EXPECT_TRUE(HoverClaimsTooltip(155, 50, -20, 20));
  EXPECT_EQ(mHud->Tooltip().Requested().id, -1);
}

// The battle reaches the fades through the link the shell installs.
TEST_F(HudTest, AnEmpBlastFlashesOverAndUnderTheUi) {
  ScreenFlash::Over().Start(0, 0, 0);
  ScreenFlash::Under().Start(0, 0, 0);
  RBattlefield::Get()->EmpBlast();
  EXPECT_EQ(ScreenFlash::Over().mFrom, 0xFFFFFFFFu);
  EXPECT_EQ(ScreenFlash::Over().mTo, 0x0088DDFFu);
  EXPECT_FLOAT_EQ(ScreenFlash::Over().mDuration, 0.2f);
  EXPECT_EQ(ScreenFlash::Under().mFrom, 0x88000055u);
  EXPECT_EQ(ScreenFlash::Under().mTo, 0x000088FFu);
  EXPECT_FLOAT_EQ(ScreenFlash::Under().mDuration, 0.6f);
  ScreenFlash::Over().Start(0, 0, 0);
  ScreenFlash::Under().Start(0, 0, 0);
}

TEST(Draw2DTest, ThePunchCurveOvershootsAndSettlesAtAHalf) {
  struct Case {
    float x, y;
  } cases[] = {{0.0f, 0.0f}, {0.1f, 0.7061f}, {0.5f, 0.9453f}, {0.9f, 0.52f}, {1.0f, 0.5f}};
  for (const Case& c : cases) EXPECT_NEAR(PunchCurve(c.x), c.y, 5e-4) << c.x;
  EXPECT_GT(PunchCurve(0.3f), 1.1f);
}

}  // namespace
