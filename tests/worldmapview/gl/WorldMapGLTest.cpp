// The world map drawn on the OpenGL device at 1280 x 720 with the shipped
// effect, textures and grid: the globe from two angles with its sites, and
// the lander in flight on its path. The images go to
// $ORMHOLD_TEST_OUTPUT/worldmap/ for a person to look at; each must show a
// lit planet before a dark sky, with site markers on it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "app/clock/GameClock.h"
#include "core/files/PakFile.h"
#include "core/math/Noise.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/TextServices.h"
#include "hud/HudAtlas.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "support/GLContext.h"
#include "support/PackedDeviceTest.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/view/GlobeView.h"
#include "worldmap/view/SiteMarkers.h"
#include "worldmap/view/WorldMapDraw.h"
#include "worldmap/view/WorldMapScreen.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// One active encounter on every site but the home site; every seventh is a
// story encounter, every fifth finished, factions in turn.
class SiteEncounters : public WorldEncounters {
 public:
  int32_t Count() const override { return static_cast<int32_t>(SiteList().size()) - 1; }
  int32_t Site(int32_t e) const override { return e; }
  bool IsActive(int32_t) const override { return true; }
  bool IsFinished(int32_t e) const override { return e % 5 == 4; }
  bool IsFailed(int32_t) const override { return false; }
  int32_t Flags(int32_t) const override { return 0; }
  int32_t BunkerType(int32_t e) const override { return e % 4; }
  bool HasStoryEntry(int32_t e) const override { return e % 7 == 0; }
  bool IsStoryRaid(int32_t) const override { return false; }
  float Threat(int32_t e) const override { return static_cast<float>(e % 13); }
  float DiscoveryThreshold(int32_t) const override { return 1.0f; }
  float DiscoveryProgress(int32_t) const override { return 0.0f; }
  void SetDiscoveryProgress(int32_t, float) override {}
  int32_t FactionIcon(int32_t) const override { return 9; }
  void ResetRunState(int32_t) override {}
  int32_t Faction(int32_t e) const override { return 2 + e % 5; }
};

class WorldMapGL : public testsupport::PackedDeviceTest {
 protected:
  static void SetUpTestSuite() { testsupport::OpenGLContext("world map test", kWidth, kHeight); }

  void SetUp() override {
    OpenDevice(kWidth, kHeight, true);
    ASSERT_FALSE(HasFatalFailure());
    InitNoise();
    HudAtlas::Build();
    WorldEncounters::Install(&mEncounters);
    RWorldMap::Get().LoadWorld();
    RebuildSiteEncounters();
    RWorldMap::Get().ExpandForNewGame(1);
    Lander::Live() = Lander{};
    WorldMapView::Get().mZoomLevel = 1;
  }
  void TearDown() override {
    Lander::Live() = Lander{};
    WorldEncounters::Install(nullptr);
    CloseDevice();
  }

  // Frames of 50 ms on the clock (one at least), the last one read back and
  // written out.
  gfx::ReadbackImage Draw(const std::string& file, int frames, int mouseX = -100, int mouseY = -100) {
    for (int f = 0; f < frames || f == 0; ++f) {
      mNow += 50;
      GameClock::Step(mNow, false, false);
      mDevice->BeginScene();
      mDevice->SetViewport({0, 0, kWidth, kHeight, 0, 1});
      mDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1, 0);
      worldmapscreen::SetViewRect(mRect[0], mRect[1], mRect[2], mRect[3]);
      worldmapscreen::SetMouse(mouseX, mouseY);
      worldmapscreen::Draw(kWidth, kHeight);
      worldmapscreen::EndFrame();
      if (f + 1 < frames) mDevice->EndScene();
    }
    return EndAndReadBack("worldmap", file);
  }

  // The planet fills the middle with many shades; the corners are dark sky.
  static void ExpectGlobe(const gfx::ReadbackImage& img, const std::string& name) {
    std::set<int> shades;
    for (int y = kHeight / 2 - 100; y < kHeight / 2 + 100; y += 4)
      for (int x = kWidth / 2 - 100; x < kWidth / 2 + 100; x += 4) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        shades.insert((p.r / 16) * 256 + (p.g / 16) * 16 + p.b / 16);
      }
    EXPECT_GT(shades.size(), 20u) << name << ": the planet is one flat colour";
    long sum = 0;
    int n = 0;
    for (int y = kHeight / 2 - 100; y < kHeight / 2 + 100; y += 4)
      for (int x = kWidth / 2 - 100; x < kWidth / 2 + 100; x += 4, ++n) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        sum += p.r + p.g + p.b;
      }
    EXPECT_GT(sum / n, 150) << name << ": no lit planet in the middle";
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{kWidth - 5, 4}, std::pair{4, kHeight - 5}}) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      EXPECT_LT(p.r + p.g + p.b, 200) << name << ": the sky at " << x << ", " << y << " is not dark";
    }
  }

  SiteEncounters mEncounters;
  uint32_t mNow = 1000;
  float mRect[4] = {0, 0, kWidth, kHeight};
};

// The tooltip the map asks for, as the HUD would take it.
int gTooltipId = -1, gTooltipArg = -1;
void TakeTooltip(int id, int argument, const float*) { gTooltipId = id, gTooltipArg = argument; }

int ShownSites() {
  int shown = 0;
  for (int32_t s = 0; s < int32_t(SiteList().size()); ++s) shown += sitemarkers::IsSiteOnMap(RWorldMap::Get(), s);
  return shown;
}

TEST_F(WorldMapGL, TheGlobeFromTwoAnglesShowsItsSites) {
  RWorldMap& map = RWorldMap::Get();
  EXPECT_GE(ShownSites(), 5);
  // Turned towards the home cell, then spun some 40 degrees about the pole
  // by a drag's worth of spin.
  map.FocusCell(map.HomeCellIndex(), false);
  const gfx::ReadbackImage home = Draw("GlobeHome", 60);
  ExpectGlobe(home, "GlobeHome");
  globe::GlobeState::Get().AddSpin(0.2f, 0.0f);
  const gfx::ReadbackImage far = Draw("GlobeTurned", 60);
  ExpectGlobe(far, "GlobeTurned");
  // The two angles show different ground.
  int differing = 0;
  for (size_t i = 0; i < home.rgba.size(); i += 4 * 97) differing += home.rgba[i] != far.rgba[i];
  EXPECT_GT(differing, 500);
}

TEST_F(WorldMapGL, TheLanderFliesOnItsPath) {
  RWorldMap& map = RWorldMap::Get();
  int32_t target = -1;
  for (size_t i = 0; i + 1 < SiteList().size(); ++i) {
    const int32_t cell = SiteList()[i].mCell;
    if (cell >= 0 && cell != map.HomeCellIndex() && map.Cell(cell).Has(CELL_EXPLORED)) {
      target = cell;
      break;
    }
  }
  ASSERT_GE(target, 0) << "no reached site";
  Lander& lander = Lander::Live();
  lander.Launch(target);
  lander.TakeOff();
  ASSERT_EQ(lander.mState, LANDER_TRAVELLING);
  ASSERT_GE(lander.mPath.size(), 2u);
  lander.Travel(0.4f * lander.mLength / LANDER_SPEED);
  const gfx::ReadbackImage img = Draw("LanderInFlight", 60);
  ExpectGlobe(img, "LanderInFlight");
}

TEST_F(WorldMapGL, HoveringASitePicksItAndAsksForItsCellTooltip) {
  RWorldMap& map = RWorldMap::Get();
  map.FocusCell(map.HomeCellIndex(), false);
  Draw("GlobeHover", 60);
  // The shown site whose marker stands nearest the middle of the screen.
  int32_t site = -1;
  float best = 1e9f, sx = 0, sy = 0;
  for (int32_t s = 0; s < int32_t(SiteList().size()); ++s) {
    if (!sitemarkers::IsSiteOnMap(map, s)) continue;
    float x, y;
    if (!worldmapdraw::ProjectToPixels(sitemarkers::Markers()[size_t(s)].point, x, y)) continue;
    const float d = std::hypot(x - kWidth / 2, y - kHeight / 2);
    if (d < best) best = d, site = s, sx = x, sy = y;
  }
  ASSERT_GE(site, 0) << "no shown site on screen";
  TextServices& text = GetTextServices();
  const auto old = text.mSetTooltip;
  text.mSetTooltip = &TakeTooltip;
  gTooltipId = gTooltipArg = -1;
  Draw("GlobeHoverPath", 10, int(std::lround(sx)), int(std::lround(sy)));
  EXPECT_EQ(worldmapscreen::HoveredSite(), site);
  EXPECT_EQ(gTooltipId, 5);
  EXPECT_EQ(gTooltipArg, GetSite(site).mCell);
  // The sky beside the planet hovers nothing and asks for nothing.
  gTooltipId = gTooltipArg = -1;
  Draw("GlobeHover", 2, 20, 20);
  EXPECT_EQ(worldmapscreen::HoveredSite(), -1);
  EXPECT_EQ(gTooltipId, -1);
  text.mSetTooltip = old;

  // The hover box of the site: asked for, it is recorded on the next frame
  // round the marker.
  float box[4];
  EXPECT_FALSE(GetSiteScreenBox(site, box));
  Draw("GlobeHover", 1);
  ASSERT_TRUE(GetSiteScreenBox(site, box));
  EXPECT_LT(box[0], sx);
  EXPECT_GT(box[0] + box[2], sx);
  EXPECT_LT(box[1], sy);
  EXPECT_GT(box[1] + box[3], sy);
}

}  // namespace
