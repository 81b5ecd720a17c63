// The battle controls' squad choosers drawn open on the OpenGL device: a
// squad's formation list opening downward and its target priorities opening
// upward, each with a hovered row.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "GuiPanelTest.h"
#include "app/clock/GameClock.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "gui/pages/ComboButton.h"
#include "gui/tree/UIRouting.h"
#include "hud/HudAtlas.h"
#include "strategy/crew/CUnit.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1280, kH = 720;

class SquadChoosersScreenTest : public GuiPanelTest {
 protected:
  void SetUp() override {
    OpenPanels("squad choosers", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    HudAtlas::Build();
    GameClock::Step(1000, false, false);
    GameClock::Step(1016, false, false);
    RArena::Get()->mTerrainFlag = 0;
    mCrew = std::make_unique<CUnit>(0, -1);
    mCrew->mFireteam = 2;
    auto* unit = new RActor(33, mCrew.get());
    unit->mGroupRole = 0;
    RBattlefield::Get()->AddActor(unit);
    int32_t(&row)[4] = RBattlefield::SquadRow(2);
    row[0] = 2, row[1] = 7, row[2] = 11, row[3] = 9;
  }
  void TearDown() override {
    RActor::SetFocused(nullptr, true);
    RBattlefield::Get()->ClearActors();
    ClosePanels();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      mScreen.Device().SetRenderTarget(nullptr);
      Gfx::SetClearColour(0.10f, 0.12f, 0.15f, 1.0f);
      Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
      mRoot->Update();
    }
  }
  // Pixels of the rectangle that differ clearly from the clear colour.
  static int Lit(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += std::abs(p.r - 26) + std::abs(p.g - 31) + std::abs(p.b - 38) > 24;
      }
    return n;
  }

  std::unique_ptr<CUnit> mCrew;
};

TEST_F(SquadChoosersScreenTest, AnOpenFormationListAndAnOpenTacticList) {
  auto* formation = new ComboButtonFormation;
  formation->mSquad = 2;
  formation->SetRect(240, 60, 44, 44);
  mRoot->Root()->AddChild(formation);
  auto* target = new ComboButtonTactic;
  target->mSquad = 2;
  target->mCategory = ComboButtonFormation::kTargetPriority;
  target->mFirst = 8;
  target->mCount = 5;
  target->mOpensDown = false;
  target->SetRect(760, 600, 44, 44);
  mRoot->Root()->AddChild(target);
  // A closed style button beside it, for comparison.
  auto* style = new ComboButtonTactic;
  style->mSquad = 2;
  style->mCategory = ComboButtonFormation::kStyle;
  style->mFirst = 2;
  style->mCount = 3;
  style->SetRect(1000, 600, 44, 44);
  mRoot->Root()->AddChild(style);
  RActor::SetFocused(RBattlefield::Get()->List(0)[0], true);

  Frames(1);
  formation->Open(true);
  // Over the formation list's fourth row ("Circle").
  UpdateHoverAt(300, 60 + 28 * 4 + 10);
  Frames(2);
  EXPECT_TRUE(formation->mListPart->visible);
  const gfx::ReadbackImage left = mScreen.Snapshot("SquadFormationChooser");
  // Over the target list's second row ("Weak"): the formation list, left
  // by the mouse, closes.
  target->Open(true);
  UpdateHoverAt(800, 600 - 28 * 4 + 10);
  Frames(2);
  EXPECT_FALSE(formation->mListPart->visible);
  EXPECT_TRUE(target->mListPart->visible);
  const gfx::ReadbackImage right = mScreen.Snapshot("SquadTacticChooser");

  // Twelve rows of icons and names below the formation button, the list
  // 220 wide; nothing drawn past it.
  EXPECT_GT(Lit(left, 240, 60 + 28, 240 + 220, 60 + 28 * 13), 220 * 28 * 12 / 2);
  EXPECT_LT(Lit(left, 240 + 230, 60 + 28, 240 + 400, 60 + 28 * 13), 50);
  // Five rows above the target button; the closed formation button keeps
  // to its own square and the move face beside it.
  EXPECT_GT(Lit(right, 760, 600 - 28 * 5, 760 + 220, 600), 220 * 28 * 5 / 2);
  EXPECT_LT(Lit(right, 240, 60 + 50, 240 + 220, 60 + 28 * 13), 50);
  EXPECT_GT(Lit(right, 240, 60, 284, 104), 100);
}

}  // namespace
