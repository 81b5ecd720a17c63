#pragma once
// The fixture of the strategy pages on the OpenGL device: a new game with a
// big panel of its own whose pages a test shows one at a time over the
// whole screen, as the HUD shows its screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "GuiPanelTest.h"
#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "hud/BigPanel.h"
#include "hud/HudAtlas.h"
#include "strategy/base/Player.h"
#include "support/GLContext.h"

class PageScreenTest : public GuiPanelTest, protected AppShell {
 protected:
  static constexpr int kW = 1280, kH = 720;

  void OpenGame(const char* title) {
    EnterShell();
    ASSERT_FALSE(HasFatalFailure());
    OpenPanels(title, kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    gShell.mLibrary = std::make_unique<CSLibrary>();  // over the run folder's packages
    HudAtlas::Build();  // the game's sprite drawer for the tab badges and text icons
    GameClock::Step(1000, false, false);
    GameClock::Step(1016, false, false);
    mGame = std::make_unique<Game>();
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
    ASSERT_EQ(CPlayer::Get().CrewCount(), 100);
    // The pages' selection and list groups as at start-up, whatever ran before.
    GetPageSelection() = PageSelection{};
    mPanel = std::make_unique<BigPanel>();
    mPanel->SetRect(0, 0, kW, kH);
  }
  void TearDown() override {
    SetCurrentPage(nullptr);
    Hide();
    mPanel.reset();
    mGame.reset();
    ClosePanels();
    LeaveShell();
  }
  // Shows one page of the panel over the whole screen, as the HUD does for
  // its screen (the panel itself shows only the HUD's screen).
  ProtoPage* Show(int id) {
    Hide();
    mShown = mPanel->Page(id);
    mPanel->RemoveChild(mShown);
    mRoot->Root()->AddChild(mShown);
    mShown->visible = true;
    mShown->SetRect(0, 0, kW, kH);
    SetCurrentPage(mShown);
    return mShown;
  }
  void Hide() {
    if (!mShown) return;
    mRoot->Root()->RemoveChild(mShown);
    mPanel->AddChild(mShown);
    mShown = nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      for (gfx::Texture* target : {RenderTargets::Get().Target(RenderTargets::BLUR_A), (gfx::Texture*)nullptr}) {
        mScreen.Device().SetRenderTarget(target);
        Gfx::SetClearColour(0.07f, 0.09f, 0.12f, 1.0f);
        Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
      }
      mRoot->Update();
    }
  }
  // Pixels brighter than a mid grey in the rectangle.
  static int Lit(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += p.r + p.g + p.b > 300;
      }
    return n;
  }

  // The mean difference per channel between two equal squares of one or
  // two pictures, top-left corners a and b, side n.
  static double SquareDifference(const gfx::ReadbackImage& ia, int ax, int ay, const gfx::ReadbackImage& ib, int bx,
                                 int by, int n) {
    double sum = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const testsupport::Rgba p = testsupport::At(ia, ax + x, ay + y), q = testsupport::At(ib, bx + x, by + y);
        sum += std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b));
      }
    return sum / (3.0 * n * n);
  }

  std::unique_ptr<Game> mGame;
  std::unique_ptr<BigPanel> mPanel;
  ProtoPage* mShown = nullptr;
};
