// The strategy view's tooltips on the OpenGL device, written under
// $ORMHOLD_TEST_OUTPUT/hud/ for a person to look at: a research project's
// tooltip and a crew member's, each built from a new campaign's own data
// after the pointer has rested, the box beside the pointer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <algorithm>

#include "GuiPanelTest.h"
#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "hud/TooltipText.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1280, kH = 720;

class StrategyTooltipsScreenTest : public GuiPanelTest, protected AppShell {
 protected:
  void SetUp() override {
    EnterShell();
    ASSERT_FALSE(HasFatalFailure());
    OpenPanels("strategy tooltips", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    gShell.mLibrary = std::make_unique<CSLibrary>();
    HudAtlas::Build();
    mGame = std::make_unique<Game>();
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
    mHud = new HUD;
    mRoot->Root()->AddChild(mHud);
  }
  void TearDown() override {
    mRoot.reset();
    mGame.reset();
    ClosePanels();
    LeaveShell();
  }
  // The pointer rests at (x, y) on a 40-pixel element that asks for the pair
  // every frame; the tooltip is built and drawn as the frame render does.
  gfx::ReadbackImage Rest(int id, int arg, float x, float y, const std::string& name) {
    UpdateHoverAt(x, y);
    for (int i = 0; i < 60; ++i) {
      GameClock::Step(mNow += 16, false, false);
      mScreen.Device().SetRenderTarget(nullptr);
      Gfx::SetClearColour(0.35f, 0.37f, 0.4f, 1.0f);
      Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
      const float element[4] = {x - 20, y - 20, 40, 40};
      mHud->Tooltip().Ask(id, arg, element);
      mHud->Update();
      mHud->Tooltip().rebuild = true;
      TooltipText::Build(mHud->Tooltip());
    }
    gfx::ReadbackImage img = mScreen.Snapshot(name);
    const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
    testsupport::WritePng((std::filesystem::path(root ? root : ".") / "hud" / (name + ".png")).string(), img);
    return img;
  }
  static int Lit(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += std::abs(p.r - 89) + std::abs(p.g - 94) + std::abs(p.b - 102) > 30;
      }
    return n;
  }

  std::unique_ptr<Game> mGame;
  HUD* mHud = nullptr;
  uint32_t mNow = 1000;
};

TEST_F(StrategyTooltipsScreenTest, AResearchProjectsTipAndACrewMembersTip) {
  ASSERT_NE(TechAt(0), nullptr);
  const gfx::ReadbackImage research = Rest(24, 0, 300, 200, "ResearchTooltip");
  EXPECT_EQ(mHud->Tooltip().shown, 1);
  EXPECT_FALSE(mHud->Tooltip().text.empty());
  // The box stands below and right of the pointer, nothing far from it.
  EXPECT_GT(Lit(research, 300, 200, 560, 320), 3000);
  EXPECT_LT(Lit(research, 800, 400, 1200, 700), 50);

  ASSERT_GT(CPlayer::Get().CrewCount(), 0);
  const gfx::ReadbackImage crew = Rest(64, 0, 700, 300, "CrewTooltip");
  EXPECT_EQ(mHud->Tooltip().shown, 1);
  EXPECT_FALSE(mHud->Tooltip().text.empty());
  // Beside its element, towards the middle of the screen.
  EXPECT_GT(Lit(crew, 400, 250, 1000, 400), 3000);
  EXPECT_LT(Lit(crew, 0, 0, 300, 120), 50);
}

// An unfinished project's tooltip: the "Complexity:" and "ETA:" headings
// start the same column, each value under its heading starts the same
// column further right.
TEST_F(StrategyTooltipsScreenTest, AnUnfinishedProjectsComplexityAndEtaLineUp) {
  int index = -1;
  for (int i = 0; i < TechCount() && index < 0; ++i)
    if (!TechAt(i)->mResearched && SphereAt(TechAt(i)->mSphere)) index = i;
  ASSERT_GE(index, 0);
  const gfx::ReadbackImage img = Rest(24, index, 300, 200, "ProjectTooltip");
  EXPECT_EQ(mHud->Tooltip().shown, 1);
  // The box's rows of text, right of its corner mark, each with its left edge.
  struct Row {
    int top, bottom, left;
  };
  std::vector<Row> rows;
  for (int y = 205; y < 460; ++y) {
    int left = -1;
    for (int x = 330; x < 700 && left < 0; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      if (std::max({p.r, p.g, p.b}) > 110) left = x;
    }
    if (left < 0) continue;
    if (!rows.empty() && rows.back().bottom == y - 1) {
      rows.back().bottom = y;
      rows.back().left = std::min(rows.back().left, left);
    } else {
      rows.push_back({y, y, left});
    }
  }
  ASSERT_GE(rows.size(), 8u);
  const int labels = rows.front().left;
  // Below the status line: the two values stand in one column right of the
  // labels, each directly under its own label.
  std::vector<size_t> values;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].left > labels + 30) values.push_back(i);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(rows[values[0]].left, rows[values[1]].left, 2);
  for (size_t i : values) {
    ASSERT_GT(i, 0u);
    EXPECT_LE(rows[i - 1].left, labels + 2) << "the row above the value at y " << rows[i].top;
  }
}

}  // namespace
