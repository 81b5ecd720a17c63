// The world labels' overlay pass: where each kind of label is drawn on the
// screen and in which font and colour (the "BREAK" labels included), labels
// behind the camera, the text snapping turned off and back on, and the
// numbers over the units with their icons, rounding and colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/labels/LabelOverlay.h"
#include "effects/labels/WorldLabels.h"
#include "render/gfx/Gfx.h"

namespace {

struct Drawn {
  std::string text;
  int font;
  float pixels, x, y;
  uint32_t colour;
};

class Overlay : public ::testing::Test {
 protected:
  static inline std::vector<Drawn> sDrawn;
  static inline std::vector<bool> sSnaps;
  static inline bool sOverlay = true;
  static inline int sScreen = -1;
  static inline std::vector<LabelUnit> sUnits;

  void SetUp() override {
    sDrawn.clear();
    sSnaps.clear();
    sUnits.clear();
    sOverlay = true;
    sScreen = -1;
    WorldLabelLinks links;
    links.drawCentred = [](const std::string& text, int font, float pixels, float x, float y, uint32_t colour) {
      sDrawn.push_back({text, font, pixels, x, y, colour});
    };
    links.setTextSnap = [](bool on) { sSnaps.push_back(on); };
    links.overlayOn = [] { return sOverlay; };
    links.hudScreen = [] { return sScreen; };
    links.zoom = [] { return 2.0f; };
    links.units = [](std::vector<LabelUnit>& out) { out = sUnits; };
    links.smallIconTag = [](int icon) { return "<" + std::to_string(icon) + ">"; };
    SetWorldLabelLinks(links);
    // Identity view and projection: a point (x, y, c) lands at (x / c, y / c).
    for (int mode : {Gfx::GFX_VIEW, Gfx::GFX_PROJECTION}) {
      Gfx::MatrixMode(mode);
      Gfx::LoadIdentity();
    }
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    WorldLabels::SetSimulating(false);
  }
  void TearDown() override { SetWorldLabelLinks(WorldLabelLinks{}); }

  WorldLabels mLabels;
};

TEST_F(Overlay, AProjectedPointLandsInScreenUnits) {
  float vp[16];
  LabelOverlay::ViewProjection(vp);
  float x = 0, y = 0;
  // 800 x 600: (0.5, 0.25, 2) goes to pixel (500, 262.5).
  ASSERT_TRUE(LabelOverlay::Project(vp, Vec3(0.5f, 0.25f, 2.0f), 800, 600, x, y));
  EXPECT_NEAR(x, 2.0f * 100.0f / 600.0f, 1e-5f);
  EXPECT_NEAR(y, 1.0f - 2.0f * 262.5f / 600.0f, 1e-5f);
  EXPECT_FALSE(LabelOverlay::Project(vp, Vec3(0.5f, 0.25f, 0.0f), 800, 600, x, y)) << "third component 0";
  EXPECT_FALSE(LabelOverlay::Project(vp, Vec3(0.5f, 0.25f, -3.0f), 800, 600, x, y)) << "behind the camera";
}

TEST_F(Overlay, EachKindIsDrawnInItsFontAndPlaceTheBreakTextToo) {
  mLabels.Add(1, Vec3(0.0f, 0.0f, 4.0f), "BREAK", 1, 2, 0xFF88CCFFu);
  mLabels.Add(1, Vec3(0.0f, 0.0f, 8.0f), "Door Locked", 1, 1, 0xFFFFFFFFu);
  mLabels.Add(1, Vec3(0.0f, 0.0f, 2.0f), "7", 1, 0, 0xFF112233u);
  mLabels.Add(1, Vec3(0.0f, 0.0f, -2.0f), "behind", 1, 2, 0xFFFFFFFFu);
  mLabels.Step(1.0f, 3);  // long labels at t 0.5, the short one has gone
  LabelOverlay::Draw(800, 600);
  ASSERT_EQ(sDrawn.size(), 2u) << "the short label expired, the one behind the camera is skipped";
  // s1 = 22 x zoom 2 x 12 / 59 / 600; risen by 1 - (1 - 0.5)^2 = 0.75 of it.
  const float s1 = 22.0f * 2.0f * 12.0f / 59.0f / 600.0f;
  EXPECT_EQ(sDrawn[0].text, "BREAK");
  EXPECT_EQ(sDrawn[0].font, 8);
  EXPECT_NEAR(sDrawn[0].y, 1.0f - 2.0f * 300.0f / 600.0f + 0.75f * s1, 1e-5f);
  // Alpha 255 x (1 - 0.5^4) = 239.
  EXPECT_EQ(sDrawn[0].colour, 0xEF88CCFFu);
  EXPECT_EQ(sDrawn[1].text, "Door Locked");
  EXPECT_EQ(sDrawn[1].font, 8);
  EXPECT_FLOAT_EQ(sDrawn[1].pixels, 22.0f);
  EXPECT_EQ(sSnaps, (std::vector<bool>{false, true})) << "snapping off for the pass and back on";
}

TEST_F(Overlay, NothingIsDrawnWithoutTheOverlayOrInAHeadlessRun) {
  mLabels.Add(1, Vec3(0.0f, 0.0f, 4.0f), "BREAK", 1, 2, 0xFF88CCFFu);
  sOverlay = false;
  LabelOverlay::Draw(800, 600);
  EXPECT_TRUE(sDrawn.empty());
  EXPECT_TRUE(sSnaps.empty());
  sOverlay = true;
  WorldLabels::SetSimulating(true);
  LabelOverlay::Draw(800, 600);
  EXPECT_TRUE(sDrawn.empty());
  WorldLabels::SetSimulating(false);
}

TEST_F(Overlay, UnitNumbersShowTheirRoundedChangeForTwoSeconds) {
  struct Case {
    LabelUnit unit;
    bool shows;
    std::string text;
    uint32_t rgb;
  } cases[] = {
      {{Vec3(0, 0, 2), 0.5f, 0.0f, 1234.0f, 0.0f, true}, true, "<913>1000", 0xFFDD66u},
      {{Vec3(0, 0, 2), 0.5f, 0.0f, 1500.0f, 0.0f, false}, true, "<913>1500", 0xCCEEFFu},
      {{Vec3(0, 0, 2), 0.5f, 140.0f, 3.0f, 0.0f, false}, true, "<912>125", 0x00FF00u},
      {{Vec3(0, 0, 2), 0.5f, 0.0f, 13.0f, 0.0f, true}, true, "<913>10", 0xFFDD66u},
      {{Vec3(0, 0, 2), 0.5f, 0.5f, 0.0f, 0.0f, true}, false, "", 0},  // a gain below 1 counts as none
      {{Vec3(0, 0, 2), 0.5f, 0.0f, 0.3f, 0.0f, true}, true, "<913>1", 0xFFDD66u},  // a loss shows at least 1
      {{Vec3(0, 0, 2), 2.0f, 0.0f, 50.0f, 0.0f, true}, false, "", 0},  // two seconds on
  };
  for (const Case& c : cases) {
    LabelOverlay::UnitText t;
    ASSERT_EQ(LabelOverlay::HealthText(c.unit, t), c.shows) << c.text;
    if (!c.shows) continue;
    EXPECT_EQ(t.text, c.text);
    // Settled into its colour after 0.2 s (the colour lerp divides by 256,
    // so a channel may come out one step short); alpha 255 x (1 - 0.25).
    for (int shift : {0, 8, 16}) {
      const int got = int((t.colour >> shift) & 0xFF), want = int((c.rgb >> shift) & 0xFF);
      EXPECT_TRUE(got == want || got == want - 1) << c.text << " channel " << shift << ": " << got;
    }
    EXPECT_EQ(t.colour >> 24, 191u);
    EXPECT_FLOAT_EQ(t.scale, 0.75f);
    EXPECT_FLOAT_EQ(t.lift, 0.0625f);
  }
  // At the moment of the report it is white and full size.
  LabelOverlay::UnitText fresh;
  ASSERT_TRUE(LabelOverlay::HealthText({Vec3(0, 0, 0), 0.0f, 0.0f, 20.0f, 0.0f, true}, fresh));
  EXPECT_EQ(fresh.colour, 0xFFFEFEFEu) << "lerped all the way to white, less a step";
  EXPECT_FLOAT_EQ(fresh.scale, 1.0f);
  LabelOverlay::UnitText crit;
  ASSERT_TRUE(LabelOverlay::CritText({Vec3(0, 0, 0), 1.0f, 0.0f, 0.0f, 137.0f, true}, crit));
  EXPECT_EQ(crit.text, "<903>125");
  EXPECT_EQ(crit.colour, 0x7FFF4400u);
  EXPECT_FLOAT_EQ(crit.lift, 0.25f + 1.1f);

  // Drawn over the unit only while no HUD screen is shown.
  sUnits = {{Vec3(0, 0, 2), 0.5f, 0.0f, 40.0f, 20.0f, true}};
  sScreen = 15;
  LabelOverlay::Draw(800, 600);
  EXPECT_TRUE(sDrawn.empty());
  sScreen = -1;
  LabelOverlay::Draw(800, 600);
  ASSERT_EQ(sDrawn.size(), 2u);
  EXPECT_EQ(sDrawn[0].text, "<913>40");
  EXPECT_EQ(sDrawn[0].font, 4);
  EXPECT_FLOAT_EQ(sDrawn[0].pixels, 22.0f * 0.75f);
  EXPECT_EQ(sDrawn[1].text, "<903>20");
}

}  // namespace
