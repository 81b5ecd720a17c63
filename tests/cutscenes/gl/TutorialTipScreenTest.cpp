// The tutorial's tip card over a base page of a new game on the OpenGL
// device, written as gui/TutorialTipCard.png under $ORMHOLD_TEST_OUTPUT for
// a person to look at: the page darkened behind, the title with its rules,
// the topic's picture, the text and the two hints, and the progress label.

#include <gtest/gtest.h>

#include <memory>

#include "TutorialScreen.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "gui/pages/ProtoPage.h"
#include "gui/tree/UIRoot.h"
#include "gui/tree/UIRouting.h"
#include "hud/BigPanel.h"
#include "hud/HudAtlas.h"
#include "strategy/base/Player.h"
#include "support/GLContext.h"

namespace {

class TutorialTipScreenTest : public TutorialScreenTest {
 protected:
  void SetUp() override {
    OpenGame("tutorial tip");
    ASSERT_FALSE(HasFatalFailure());
    mPanel = std::make_unique<BigPanel>();
    mPanel->SetRect(0, 0, kW, kH);
    mPage = mPanel->Page(1);
    mPanel->RemoveChild(mPage);
    mRoot->Root()->AddChild(mPage);
    mPage->visible = true;
    mPage->SetRect(0, 0, kW, kH);
    SetCurrentPage(mPage);
  }
  void TearDown() override {
    SetCurrentPage(nullptr);
    mRoot->Root()->RemoveChild(mPage);
    mPanel->AddChild(mPage);
    mPanel.reset();
    CloseGame();
  }

  std::unique_ptr<BigPanel> mPanel;
  ProtoPage* mPage = nullptr;
};

TEST_F(TutorialTipScreenTest, TheCardOfAPageOpenedTheFirstTime) {
  GameClock::Step(mNow, false, false);
  // The opening card of the campaign first, a splash card with no manual topic.
  Frames(12);
  TutorialMgr& tutorial = *TutorialMgr::Get();
  EXPECT_EQ(tutorial.GetTip().title, "Welcome Aboard");
  const gfx::ReadbackImage welcome = mScreen.Snapshot("TutorialWelcomeCard");
  EXPECT_GT(Lit(welcome, kW / 2 - 200, kH / 2 - 60, kW / 2 + 400, kH / 2 + 60), 300);
  EXPECT_EQ(Lit(welcome, kW / 4 - 120, kH / 2 + 225, kW / 4 + 120, kH / 2 + 250), 0);  // no "Full Help" hint
  PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
  Frames(20);
  ASSERT_FALSE(tutorial.IsTipShowing());
  const gfx::ReadbackImage page = mScreen.Snapshot("TutorialTipPageBehind");

  PostUIEvent(UIEvent{PROTO_ACTIVATED, 1}, -1);
  ASSERT_TRUE(tutorial.GetTip().shown);
  EXPECT_EQ(tutorial.GetTip().title, "Crew Status");
  Frames(12);  // from half to full opacity at 4 a second
  EXPECT_EQ(tutorial.GetTip().fade, 1.0f);
  const gfx::ReadbackImage img = mScreen.Snapshot("TutorialTipCard");
  const int cx = kW / 2, cy = kH / 2;
  // The page's left column shows through at 0.4 of its brightness (its
  // texts' edges blend a little brighter).
  const long before = Sum(page, 24, 190, 300, 400), after = Sum(img, 24, 190, 300, 400);
  ASSERT_GT(before, 0);
  EXPECT_NEAR(double(after) / double(before), 0.4, 0.1);
  // The title at the frame's top left and the rules beside it and below.
  EXPECT_GT(Lit(img, cx - 400, cy - 200 - 40, cx - 100, cy - 200 + 20), 150);
  EXPECT_GT(Sum(img, 900, cy - 210, 1200, cy - 190), Sum(page, 900, cy - 210, 1200, cy - 190) * 2);
  EXPECT_GT(Sum(img, 100, cy + 190, 1200, cy + 210), Sum(page, 100, cy + 190, 1200, cy + 210) * 2);
  // The topic's picture left of the text, and the text itself.
  int teal = 0;  // the crew icon of the topic, drawn 164 pixels square
  for (int y = cy - 122; y < cy + 42; ++y)
    for (int x = cx - 388; x < cx - 224; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      teal += p.g > 150 && p.b > 130 && p.r < 120;
    }
  EXPECT_GT(teal, 5000);
  EXPECT_GT(Lit(img, cx - 200, cy - 60, cx + 400, cy + 40), 150);
  // "Press i for Full Help" under the left quarter, "Click to Continue" under the right one.
  EXPECT_GT(Lit(img, kW / 4 - 120, cy + 225, kW / 4 + 120, cy + 250), 50);
  EXPECT_GT(Lit(img, 3 * kW / 4 - 100, cy + 225, 3 * kW / 4 + 100, cy + 250), 50);
  // The progress label at the top left.
  EXPECT_GT(Lit(img, 16, 0, 120, 24), 20);
  // A click anywhere closes the card.
  EXPECT_TRUE(ClickHoveredLink(1));
  EXPECT_FALSE(tutorial.GetTip().shown);
}

}  // namespace
