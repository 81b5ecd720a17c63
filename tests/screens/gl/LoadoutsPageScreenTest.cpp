// The loadouts page of a new game on the OpenGL device, previewing a saved
// loadout, written as screens/LoadoutsPage.png under $ORMHOLD_TEST_OUTPUT
// for a person to look at.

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
#include "gui/pages/SimpleScroll.h"
#include "gui/widgets/ScrollList.h"
#include "hud/BigPanel.h"
#include "hud/HudAtlas.h"
#include "hud/Loadouts.h"
#include "hud/LoadoutsPage.h"
#include "hud/PageSelection.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1280, kH = 720;

class LoadoutsPageScreenTest : public GuiPanelTest, protected AppShell {
 protected:
  void SetUp() override {
    EnterShell();
    ASSERT_FALSE(HasFatalFailure());
    OpenPanels("loadouts page", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    gShell.mLibrary = std::make_unique<CSLibrary>();
    HudAtlas::Build();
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
    if (mShown) {
      mRoot->Root()->RemoveChild(mShown);
      mPanel->AddChild(mShown);
    }
    mPanel.reset();
    mGame.reset();
    ClosePanels();
    LeaveShell();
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

TEST_F(LoadoutsPageScreenTest, ThePageListsTheSlotsAndPreviewsTheSelectedOnesSquad) {
  CPlayer& player = CPlayer::Get();
  // Loadout "B": five crew members of three jobs in the squad.
  const int jobs[5] = {JOB_SOLDIER, JOB_SOLDIER, JOB_MEDICAL, JOB_ENGINEER, JOB_SOLDIER};
  for (int k = 0; k < 5; ++k) {
    CUnit& unit = *player.Unit(k);
    unit.mState = unit.mTargetState = CS_AWAKE;
    unit.mWounds = 0;
    unit.mJob = jobs[k];
    player.SetSquadSlot(78 + k, ItemRef::Encode(IK_CREW, k));
  }
  LoadoutCollection& loadouts = player.mLoadouts;
  loadouts.Slot(1)->Capture(loadouts);
  for (int s = 78; s <= 93; ++s) player.SetSquadSlot(s, -1);

  auto* page = dynamic_cast<UILoadouts*>(mPanel->Page(UILoadouts::kPageId));
  ASSERT_NE(page, nullptr);
  mPanel->RemoveChild(page);
  mRoot->Root()->AddChild(page);
  mShown = page;
  page->visible = true;
  page->SetRect(0, 0, kW, kH);
  SetCurrentPage(page);
  page->OnOpen();
  Frames(1);
  // The mouse's press on row "B" previews it on the squad.
  UIListLoadouts* rowB = nullptr;
  std::vector<UIRect*> open{page};
  while (!open.empty() && !rowB) {
    UIRect* r = open.back();
    open.pop_back();
    if (auto* row = dynamic_cast<UIListLoadouts*>(r); row && row->mSlot == 1) rowB = row;
    for (UIRect* c : r->children) open.push_back(c);
  }
  ASSERT_NE(rowB, nullptr);
  rowB->OnPress(1);
  EXPECT_EQ(player.SquadSlotContent(80), ItemRef::Encode(IK_CREW, 2));
  Frames(2);
  const gfx::ReadbackImage img = mScreen.Snapshot("LoadoutsPage", "screens");
  EXPECT_EQ(page->mInfoTitle->mLabel, "Loadout B");
  EXPECT_TRUE(page->mRestore->visible);
  // The list's title and six rows light the left column; the right column
  // is hidden and the mission panels sit on the right.
  EXPECT_GT(Lit(img, 24, 190, 300, 560), 400);
  // Five filled sockets of the strip in the centre.
  EXPECT_GT(Lit(img, 330, 140, 960, 500), 200);

  // An empty slot previews an empty squad, hides Restore and shows the hint
  // beside Save.
  SetPageSelection(kSelectLoadout, 3);
  PlayerLoadouts().Slot(3)->Apply();
  Frames(2);
  const gfx::ReadbackImage empty = mScreen.Snapshot("LoadoutsPageEmptySlot", "screens");
  EXPECT_FALSE(page->mRestore->visible);
  EXPECT_EQ(page->mInfoTitle->mLabel, "Loadout D");
  EXPECT_EQ(player.SquadSlotContent(80), -1);
  page->OnClose();
  EXPECT_EQ(player.SquadSlotContent(80), -1);
}
