// The base pages of a new game on the OpenGL device, written under
// $ORMHOLD_TEST_OUTPUT/gui/ for a person to look at: the cryo page with its
// group's summary and the squad page with the squad's slot strip.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GuiPanelTest.h"
#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/Slots.h"
#include "gui/tree/UIRoot.h"
#include "gui/widgets/TextElements.h"
#include "hud/BigPanel.h"
#include "hud/HudAtlas.h"
#include "strategy/base/Player.h"
#include "strategy/base/pages/BasePages.h"
#include "strategy/crew/CUnit.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1280, kH = 720;

class BasePageScreenTest : public GuiPanelTest, protected AppShell {
 protected:
  void SetUp() override {
    EnterShell();
    ASSERT_FALSE(HasFatalFailure());
    OpenPanels("base pages", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    gShell.mLibrary = std::make_unique<CSLibrary>();  // over the run folder's packages
    HudAtlas::Build();  // the game's sprite drawer for the tab badges and text icons
    GameClock::Step(1000, false, false);
    GameClock::Step(1016, false, false);
    mGame = std::make_unique<Game>();
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
    ASSERT_EQ(CPlayer::Get().CrewCount(), 100);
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
  static int Lit(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += p.r + p.g + p.b > 300;
      }
    return n;
  }

  std::unique_ptr<Game> mGame;
  std::unique_ptr<BigPanel> mPanel;
  ProtoPage* mShown = nullptr;
};

}  // namespace

TEST_F(BasePageScreenTest, TheCryoPageShowsItsGroupsSummaryAndTheSquadPageItsSlots) {
  CPlayer& player = CPlayer::Get();
  player.RefreshCounters();
  ASSERT_EQ(player.StatusValue(0), 12);
  ProtoPage* cryo = Show(0);
  Frames(2);
  const gfx::ReadbackImage img = mScreen.Snapshot("BaseCryoPage");
  EXPECT_EQ(cryo->mName, "Cryo");
  // The summary's lines are bright text in the left column; the right column is empty.
  EXPECT_GT(Lit(img, 24, 190, 300, 400), 200);
  EXPECT_EQ(Lit(img, 1000, 300, 1260, 600), 0);
  // The tab's badge counts the twelve sleepers ("9+") above the tab's right end.
  // The tab ends left of the page's red X, 61 pixels from the right edge.
  EXPECT_GT(Lit(img, 1172, 80, 1195, 90), 4);

  // Two crew members from cryo in the squad: their slots fill.
  int placed = 0;
  for (int i = 0; i < player.CrewCount() && placed < 2; ++i)
    if (player.Unit(i)->mState == CS_CRYO) player.SetSquadSlot(78 + placed++, 1000 + i);
  ProtoPage* squad = Show(22);
  ASSERT_NE(squad->mSlots, nullptr);
  EXPECT_EQ(squad->SlotContent(78), player.SquadSlotContent(78));
  EXPECT_NE(squad->FindEntry(89), nullptr);
  Frames(2);
  mScreen.Snapshot("BaseSquadPage");
}
