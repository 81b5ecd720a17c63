// The intel page of a new campaign on the OpenGL device, the lander landed
// at a site with an encounter: the scan loads that encounter into the scan
// arena, lists its enemies, analyses the selected one and renders the unit
// view into its own target, which a device reset makes anew. Written as
// screens/IntelPage.png under $ORMHOLD_TEST_OUTPUT for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "PageScreenTest.h"
#include "app/shell/DeviceEvents.h"
#include "battle/ArenaSceneLinks.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/encounters/EncImp.h"
#include "battle/encounters/EncTable.h"
#include "battle/view/UnitPass.h"
#include "devtools/trials/SimulationTrial.h"
#include "gui/tree/UIColours.h"
#include "gui/pages/PageSelection.h"
#include "render/gfx/D3DDevice.h"
#include "screens/IntelPage.h"
#include "screens/IntelRows.h"
#include "screens/MissionPanels.h"
#include "screens/UIView.h"
#include "strategy/base/Player.h"
#include "strategy/difficulty/Difficulty.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"

namespace {

class IntelPageScreenTest : public PageScreenTest {
 protected:
  void SetUp() override {
    OpenGame("intel page");
    mOldDevice = D3DDevice;
    D3DDevice = &mScreen.Device();
  }
  void TearDown() override {
    UIView::GetViewState().ReleaseTargets();
    Lander::Live().mState = LANDER_HOME;
    Lander::Live().mTargetCell = -1;
    D3DDevice = mOldDevice;
    PageScreenTest::TearDown();
  }
  // The first site of the campaign, away from home, with an encounter of
  // units there; that encounter made active, as the campaign's events do.
  static const Site* SiteWithEncounter() {
    for (const Site& site : SiteList()) {
      if (site.mCell < 0 || (site.mFlags & 1)) continue;
      for (int32_t i : site.mEncounters)
        if (EncImp* e = EncTable::Get().At(i); e && !e->Done()) {
          e->mBytes[1] = 1;
          if (GetEncounterAtCell(site.mCell) == i) return &site;
        }
    }
    return nullptr;
  }
  gfx::Device* mOldDevice = nullptr;
};

}  // namespace

TEST_F(IntelPageScreenTest, TheScanListsAnalysesAndShowsTheTargetsEnemies) {
  CPlayer& player = CPlayer::Get();
  const Site* site = SiteWithEncounter();
  size_t listed = 0;
  for (const Site& s : SiteList()) listed += s.mEncounters.size();
  ASSERT_NE(site, nullptr) << listed << " encounters listed at sites";
  auto* page = dynamic_cast<UIIntel*>(mPanel->Page(UIIntel::kPageId));
  ASSERT_NE(page, nullptr) << "the intel slot holds the intel page";
  // At home the page is not offered; landed at the site with flags 12 and 8 it is.
  player.mFlags |= (uint64_t{1} << 12) | (uint64_t{1} << 8);
  EXPECT_FALSE(page->IsAvailable());
  Lander& lander = Lander::Live();
  lander.mState = LANDER_ARRIVED;
  lander.mTargetCell = site->mCell;
  EXPECT_TRUE(page->IsAvailable());
  player.mFlags &= ~(uint64_t{1} << 8);
  EXPECT_FALSE(page->IsAvailable());
  player.mFlags |= uint64_t{1} << 8;

  // The view's targets, as the device's reset makes them (tried below).
  ViewState& view = UIView::GetViewState();
  ASSERT_EQ(view.CreateTargets(), 0);

  Show(UIIntel::kPageId);
  page->OnOpen();
  EXPECT_EQ(RArena::CurrentIndex(), 0);
  EXPECT_EQ(GetSelectedCell(), site->mCell);
  RArena* scan = RArena::GetAt(kScanArena);
  const EncImp* e = EncTable::Get().At(GetEncounterAtCell(site->mCell));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(scan->mRequest.mEncounter, e->mEncID);
  EXPECT_EQ(scan->mRequest.mCell, site->mCell);
  EXPECT_EQ(scan->mRequest.mFlags, 0u);
  EXPECT_FLOAT_EQ(scan->mRequest.mStrength,
                  DifficultyThreatCurve(0.333f * std::max(e->mThreat, e->mDisplayThreat)));
  ASSERT_FALSE(scan->mField.List(2).empty()) << "the encounter's enemies stand in the scan arena";
  EXPECT_EQ(SelectedIndex(SEL_INTEL_UNIT), -1);
  EXPECT_EQ(GetViewGlobals().mFrameDelay, 1);

  // The first frame shows the backdrop only.
  Frames(1);
  EXPECT_EQ(GetViewGlobals().mFrameDelay, 0);
  // The first enemy selected, the view renders the arena into its target.
  int first = -1;
  const auto& all = scan->mField.List(0);
  for (size_t i = 0; i < all.size() && first < 0; ++i)
    if (all[i]->GetSide() == 2) first = int(i);
  GetPageSelection().mIndex[SEL_INTEL_UNIT] = first;
  GetPageSelection().mChanged = true;
  SetPageDirty();
  Frames(1);
  const int before = mScreen.Device().Counters().setRenderTarget;
  UIView::RenderScan();
  EXPECT_GE(mScreen.Device().Counters().setRenderTarget, before + 2) << "into the view's target and back";
  EXPECT_EQ(RArena::CurrentIndex(), 0);
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(mScreen.Device().ReadTargetPixels(view.mTarget.get(), pixels));
  EXPECT_EQ(pixels.size(), size_t(512 * 512 * 4));
  // The camera frames the selected enemy from 20 units on the first framing.
  EXPECT_NEAR(view.mDistance, 20.0f, 1e-3f);
  const Vec3 p = all[size_t(first)]->Position();
  EXPECT_NEAR(view.mCameraTarget.x, p.x, 1e-3f);
  EXPECT_NEAR(view.mCameraTarget.y, p.y, 1e-3f);
  Frames(2);
  const gfx::ReadbackImage img = mScreen.Snapshot("IntelPage", "screens");
  // The hostiles list on the left and the analysis on the right are lit.
  EXPECT_GT(Lit(img, 24, 190, 300, 560), 300);
  EXPECT_GT(Lit(img, 980, 190, 1260, 560), 300);
  EXPECT_TRUE(page->mSimulate->visible);
  EXPECT_EQ(page->mSimulate->mLabel, "Run Simulation");
  GetPageSelection().mIntelDetail = true;
  Frames(1);
  EXPECT_FALSE(page->mSimulate->visible) << "the enemy's details hide the option";
  GetPageSelection().mIntelDetail = false;

  // The targets come with the device reset and go with its loss.
  ASSERT_TRUE(OnDeviceReset(&mScreen.Device(), {kW, kH}));
  ASSERT_NE(view.mTarget, nullptr);
  ASSERT_NE(view.mDepth, nullptr);
  EXPECT_EQ(view.mTarget->Width(), 512);
  OnDeviceLost();
  EXPECT_EQ(view.mTarget, nullptr);
  EXPECT_EQ(view.mDepth, nullptr);
  ASSERT_TRUE(OnDeviceReset(&mScreen.Device(), {kW, kH}));
  ASSERT_NE(view.mTarget, nullptr);
  ASSERT_NE(view.mDepth, nullptr);
  // The reset set the scene's projection; the interface draws through identities.
  for (int mode : {Gfx::GFX_PROJECTION, Gfx::GFX_VIEW, Gfx::GFX_WORLD}) {
    Gfx::MatrixMode(mode);
    Gfx::LoadIdentity();
  }

  // The view renders into the new target.
  const int again = mScreen.Device().Counters().setRenderTarget;
  UIView::RenderScan();
  EXPECT_GE(mScreen.Device().Counters().setRenderTarget, again + 2);
  ASSERT_TRUE(mScreen.Device().ReadTargetPixels(view.mTarget.get(), pixels));
  EXPECT_EQ(pixels.size(), size_t(512 * 512 * 4));
  UIScreenSize = {kW, kH};
}

TEST_F(IntelPageScreenTest, AFinishedSimulationDrawsItsChartAndChanceAtTheBottomRight) {
  const Site* site = SiteWithEncounter();
  ASSERT_NE(site, nullptr);
  CPlayer::Get().mFlags |= (uint64_t{1} << 12) | (uint64_t{1} << 8);
  Lander::Live().mState = LANDER_ARRIVED;
  Lander::Live().mTargetCell = site->mCell;
  ASSERT_EQ(UIView::GetViewState().CreateTargets(), 0);
  auto* page = dynamic_cast<UIIntel*>(Show(UIIntel::kPageId));
  ASSERT_NE(page, nullptr);
  page->OnOpen();
  SimulationTrial* trial = SimulationTrials::Get();
  ASSERT_NE(trial, nullptr) << "the game made the simulation trial";
  // Defeats around bucket 6, a larger crowd of victories around bucket 15.
  trial->Start();
  for (int i = 0; i < 20; ++i) SimulationTrial::AddSample(0.55f, 1.0f);
  for (int i = 0; i < 60; ++i) SimulationTrial::AddSample(1.4f, 1.0f);
  trial->mResultText = SimulationTrial::ResultFor(trial->mWinWeight, trial->mTotalWeight, 2);
  EXPECT_EQ(trial->mResultText, "SIM RESULTS\n\r75% Chance of Victory\n\r");
  Frames(2);
  const gfx::ReadbackImage img = mScreen.Snapshot("IntelSimulation", "screens");
  // The curve over the 64 pixels above the baseline (y 592 to 656): the
  // defeats in palette 9 left of the middle (x 1000 to 1120), the victories
  // in palette 10 right of it.
  auto near = [](const testsupport::Rgba& p, uint32_t argb) {
    return std::abs(int(p.r) - int((argb >> 16) & 0xFF)) < 24 && std::abs(int(p.g) - int((argb >> 8) & 0xFF)) < 24 &&
           std::abs(int(p.b) - int(argb & 0xFF)) < 24;
  };
  const uint32_t loss = GetUIColour(9), win = GetUIColour(10);
  int lossLeft = 0, winLeft = 0, lossRight = 0, winRight = 0;
  for (int y = 592; y < 656; ++y)
    for (int x = 1000; x < 1240; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      (x < 1120 ? lossLeft : lossRight) += near(p, loss);
      (x < 1120 ? winLeft : winRight) += near(p, win);
    }
  EXPECT_GT(lossLeft, 100);
  EXPECT_GT(winRight, 3 * lossLeft / 2) << "three times the victories, drawn taller";
  EXPECT_EQ(lossRight, 0);
  EXPECT_EQ(winLeft, 0);
  // The result text in the cream of palette 5 from y 560.
  int text = 0;
  for (int y = 560; y < 600; ++y)
    for (int x = 1000; x < 1280; ++x) text += near(testsupport::At(img, x, y), GetUIColour(5));
  EXPECT_GT(text, 40);
  // The "Run Simulation" box keeps inside the right column's panel: from
  // its right edge to the page's, its rows read as the rows above it do.
  {
    const UIRect& column = *page->mRightArea;
    const int top = int(column.y + page->mSimulate->y);
    const int right = int(column.x + page->mSimulate->x + page->mSimulate->width);
    int changed = 0;
    for (int y = top; y < top + 28; ++y)
      for (int x = right + 4; x < kW; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y), q = testsupport::At(img, x, top - 12);
        changed += std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b)) > 24;
      }
    EXPECT_EQ(changed, 0) << "the box runs past its panel";
  }
  // Opening the page again forgets the chart.
  page->OnOpen();
  EXPECT_EQ(SimulationTrial::ResultText(), "");
  Lander::Live().mState = LANDER_HOME;
}

namespace {

// What the scene's drawing saw of the unit view's units, once per render.
// It stands in for the scene itself, which the test above draws.
struct SeenUnits {
  int draws = 0;
  UnitViewUnits units;
};
SeenUnits gSeen;
void WatchSceneDraw() {
  ++gSeen.draws;
  gSeen.units = UnitView();
}

}  // namespace

TEST_F(IntelPageScreenTest, InSoloModeTheSceneDrawsOnlyTheSelectedEnemy) {
  const Site* site = SiteWithEncounter();
  ASSERT_NE(site, nullptr);
  CPlayer::Get().mFlags |= (uint64_t{1} << 12) | (uint64_t{1} << 8);
  Lander::Live().mState = LANDER_ARRIVED;
  Lander::Live().mTargetCell = site->mCell;
  ASSERT_EQ(UIView::GetViewState().CreateTargets(), 0);
  auto* page = dynamic_cast<UIIntel*>(mPanel->Page(UIIntel::kPageId));
  Show(UIIntel::kPageId);
  page->OnOpen();
  Frames(1);
  RArena* scan = RArena::GetAt(kScanArena);
  const auto& all = scan->mField.List(0);
  int first = -1;
  for (size_t i = 0; i < all.size() && first < 0; ++i)
    if (all[i]->GetSide() == 2) first = int(i);
  ASSERT_GE(first, 0);
  RActor* enemy = all[size_t(first)];

  // The view's framing and flags as this test found them, for the tests after.
  ViewGlobals found = GetViewGlobals();
  found.mHovered = nullptr;
  const ArenaSceneLinks saved = GetArenaSceneLinks();
  ArenaSceneLinks watching = saved;
  watching.drawSceneView = &WatchSceneDraw;
  SetArenaSceneLinks(watching);
  struct Case {
    int selected;  // SEL_INTEL_UNIT
    bool solo;
    RActor* drawnAlone;  // what the unit pass draws alone
    RActor* marked;      // the selected enemy's marker
    bool soloAfter;
  } cases[] = {
      {first, false, nullptr, enemy, false},
      {first, true, enemy, enemy, true},
      // Nothing selected: the whole army, and solo mode goes off.
      {-1, true, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    SCOPED_TRACE(c.solo);
    GetPageSelection().mIndex[SEL_INTEL_UNIT] = c.selected;
    GetViewGlobals().mSolo = c.solo;
    gSeen = SeenUnits{};
    UIView::RenderScan();
    ASSERT_EQ(gSeen.draws, 1);
    EXPECT_EQ(gSeen.units.selected, c.drawnAlone);
    EXPECT_EQ(gSeen.units.second, c.marked);
    EXPECT_EQ(GetViewGlobals().mSolo, c.soloAfter);
    // The live battle afterwards is drawn whole.
    EXPECT_EQ(UnitView().selected, nullptr);
    EXPECT_EQ(UnitView().second, nullptr);
    EXPECT_EQ(UnitView().hovered, nullptr);
  }
  SetArenaSceneLinks(saved);
  // Solo mode with the live arena current: no selected entry.
  GetPageSelection().mIndex[SEL_INTEL_UNIT] = first;
  GetViewGlobals().mSolo = true;
  ASSERT_EQ(RArena::CurrentIndex(), 0);
  EXPECT_EQ(UIView::GetSelectedEntry(), nullptr);
  RArena::SetCurrent(kScanArena);
  EXPECT_EQ(UIView::GetSelectedEntry(), enemy);
  RArena::SetCurrent(0);
  GetViewGlobals() = found;
}
