#pragma once
// The tutorial over the interface of a new campaign on the OpenGL device:
// the shell's state, a game begun with the tutorial on, and frames drawn as
// the frame render draws them (the UI root's update with the tutorial's
// overlay pass, then its last layer).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GuiPanelTest.h"
#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "gui/tree/UIRoot.h"
#include "gui/tree/UIRouting.h"
#include "hud/HudAtlas.h"
#include "support/GLContext.h"

class TutorialScreenTest : public GuiPanelTest, protected AppShell {
 protected:
  static constexpr int kW = 1280, kH = 720;

  void OpenGame(const char* name) {
    EnterShell();
    ASSERT_FALSE(HasFatalFailure());
    OpenPanels(name, kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    gShell.mLibrary = std::make_unique<CSLibrary>();
    HudAtlas::Build();
    mGame = std::make_unique<Game>();
    TutorialMgr::SetEnabled(true);
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
    ASSERT_NE(TutorialMgr::Get(), nullptr);
  }
  void CloseGame() {
    mGame.reset();
    ClosePanels();
    LeaveShell();
  }
  // Frames of 1/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      GameClock::Step(mNow += 16, false, false);
      Gfx::SetClearColour(0.07f, 0.09f, 0.12f, 1.0f);
      Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
      ResetHoveredLink();
      mRoot->Update();
      TutorialMgr::Get()->DrawTipAndProgress();
    }
  }
  // Pixels brighter than the level (the sum of the three channels).
  static int Lit(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1, int level = 450) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kH); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, kW); ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += p.r + p.g + p.b > level;
      }
    return n;
  }
  static long Sum(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    long s = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kH); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, kW); ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        s += p.r + p.g + p.b;
      }
    return s;
  }

  std::unique_ptr<Game> mGame;
  uint32_t mNow = 1000;
};
