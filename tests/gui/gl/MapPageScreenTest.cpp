// The world map page of a new game on the OpenGL device, written under
// $ORMHOLD_TEST_OUTPUT/worldmap/ for a person to look at: a site selected
// as the mission target with its Launch and Cancel buttons, the squad's
// figures and the lander and F.A.T.E. panels.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GuiPanelTest.h"
#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/TextStyle.h"
#include "gui/tree/UIRoot.h"
#include "hud/BigPanel.h"
#include "hud/HudAtlas.h"
#include "screens/UILayoutMap.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "support/GLContext.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldFixture.h"

namespace {

constexpr int kW = 1280, kH = 720;

class MapPageScreenTest : public GuiPanelTest, protected AppShell {
 protected:
  void SetUp() override {
    EnterShell();
    ASSERT_FALSE(HasFatalFailure());
    OpenPanels("map page", kW, kH);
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
    WorldEncounters::Install(nullptr);
    RebuildSiteEncounters();
    Lander::Live() = Lander{};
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
  // The map page moved onto the root, current and drawn for two frames.
  UILayoutMap* ShowMapPage() {
    mShown = mPanel->Page(UILayoutMap::kPageId);
    auto* page = dynamic_cast<UILayoutMap*>(mShown);
    if (!page) return nullptr;
    mPanel->RemoveChild(mShown);
    mRoot->Root()->AddChild(mShown);
    mShown->visible = true;
    mShown->SetRect(0, 0, kW, kH);
    SetCurrentPage(mShown);
    Frames(2);
    return page;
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
  worldtest::FakeEncounters mTable;
};

}  // namespace

TEST_F(MapPageScreenTest, ASelectedTargetShowsItsLaunchAndCancelButtons) {
  CPlayer& player = CPlayer::Get();
  int placed = 0;
  for (int i = 0; i < player.CrewCount() && placed < 3; ++i)
    if (player.Unit(i)->ConditionClass() >= 2) player.SetSquadSlot(kFirstSquadId + placed++, 1000 + i);
  // One encounter at the first site that is not the base, set as the target.
  const int32_t cell = worldtest::PlaceEncounterAtFirstSite(mTable);
  ASSERT_GE(cell, 0);
  LanderGoto(cell);
  SelectCell(cell);

  UILayoutMap* page = ShowMapPage();
  ASSERT_NE(page, nullptr);
  const gfx::ReadbackImage img = mScreen.Snapshot("WorldMapPage");
  const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
  testsupport::WritePng((std::filesystem::path(root ? root : ".") / "worldmap" / "WorldMapPage.png").string(), img);

  ASSERT_TRUE(page->mPanels.mOption1->visible);
  ASSERT_TRUE(page->mPanels.mOption2->visible);
  // The two buttons side by side near the mission area's foot are drawn.
  const UIRect* area = page->mPanels.mMissionArea;
  const int y = static_cast<int>(area->y + page->mPanels.mOption1->y);
  EXPECT_GT(Lit(img, static_cast<int>(area->x) + 24, y, kW - 20, y + 28), 50);
  // The squad's figures fill the mission area's top.
  EXPECT_GT(Lit(img, static_cast<int>(area->x) + 20, static_cast<int>(area->y) + 56, kW - 20,
                static_cast<int>(area->y) + 56 + 127),
            50);
  // The lander panel left of the right column.
  const UIRect* lander = page->mLander;
  EXPECT_GT(Lit(img, static_cast<int>(lander->x), static_cast<int>(lander->y),
                static_cast<int>(lander->x + lander->width), static_cast<int>(lander->y + lander->height)),
            50);
}

// The location card's lines under the site's heading ("Terrain:", "Threat:"
// and their values) read on the dark panel: drawn in the near-black ink of
// light panels they left no lit pixel there.
TEST_F(MapPageScreenTest, TheLocationCardsLinesReadOnItsDarkPanel) {
  const int32_t cell = worldtest::PlaceEncounterAtFirstSite(mTable);
  ASSERT_GE(cell, 0);
  SelectCell(cell);
  UILayoutMap* page = ShowMapPage();
  ASSERT_NE(page, nullptr);
  const gfx::ReadbackImage img = mScreen.Snapshot("WorldMapLocation");
  // The card's text starts 53 pixels into its panel, which sits 56 pixels
  // into the location area; the heading above it is left out.
  const UIRect* area = page->mPanels.mLocationArea;
  const int top = static_cast<int>(area->y) + 56 + 53;
  int inked = 0;
  for (int y = top; y < kH - 4; ++y)
    for (int x = static_cast<int>(area->x) + 20; x < kW - 20; ++x) inked += testsupport::At(img, x, y).g > 110;
  EXPECT_GT(inked, 40);
}

// The location card under its title band, whose lower edge lies 79 pixels
// into the location area: the faction's name in the heading's orange starts
// below that edge, the lines under the heading step at least a body line
// apart without running into each other, and nothing is drawn on the card's
// lower edge, 20 pixels above the area's foot.
TEST_F(MapPageScreenTest, TheLocationCardsLinesKeepClearOfTheBandEachOtherAndTheFoot) {
  const int32_t cell = worldtest::PlaceEncounterAtFirstSite(mTable);
  ASSERT_GE(cell, 0);
  SelectCell(cell);
  UILayoutMap* page = ShowMapPage();
  ASSERT_NE(page, nullptr);
  const gfx::ReadbackImage img = mScreen.Snapshot("WorldMapLocationCard");
  const UIRect* area = page->mPanels.mLocationArea;
  const int top = static_cast<int>(area->y), foot = static_cast<int>(area->y + area->height) - 20;
  const int bandFoot = top + 79, left = static_cast<int>(area->x) + 24, right = kW - 24;

  int nameTop = -1;
  for (int y = top + 20; y < foot && nameTop < 0; ++y)
    for (int x = left + 52; x < right; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      if (p.r > 180 && p.g > 90 && p.g < 190 && p.b < 90) {
        nameTop = y;
        break;
      }
    }
  ASSERT_GE(nameTop, 0) << "no faction name";
  EXPECT_GE(nameTop, bandFoot);

  // The rows of ink under the heading's label, as runs of rows.
  const auto inked = [&](int y) {
    for (int x = left; x < right; ++x)
      if (testsupport::At(img, x, y).g > 100) return true;
    return false;
  };
  std::vector<std::pair<int, int>> runs;
  for (int y = nameTop + 40; y <= foot + 2; ++y) {
    if (!inked(y)) continue;
    if (!runs.empty() && runs.back().second == y - 1) runs.back().second = y;
    else runs.push_back({y, y});
  }
  const int line = static_cast<int>(TextStyle(0, -1.0f).GetSize());
  ASSERT_GE(runs.size(), 3u);
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_LE(runs[i].second - runs[i].first, line) << "rows " << runs[i].first - top << "-" << runs[i].second - top;
    if (i > 0) {
      EXPECT_GE(runs[i].first - runs[i - 1].first, line - 1) << "after row " << runs[i - 1].first - top;
    }
  }
  EXPECT_LT(runs.back().second, foot - 1);
}
