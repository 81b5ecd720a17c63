// The tweak editor open over a skinned page on the OpenGL device: its list
// of the game's own kind of tweaks, the filter box and the sliders of the
// selected colour, written as gui/TweakEditor.png for a person to look at.

#include <gtest/gtest.h>

#include <memory>

#include "GuiPanelTest.h"
#include "core/tweaks/Tweaks.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/tree/UIPanel.h"
#include "gui/tree/UIRoot.h"
#include "gui/tree/UIRouting.h"
#include "render/engine/ShaderEffect.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/screen/RenderTargets.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1024, kH = 720;

class TweakEditorScreenTest : public GuiPanelTest {
 protected:
  void SetUp() override {
    OpenPanels("tweak editor test", kW, kH);
  }
  void TearDown() override {
    Tweaks::Get().Clear();
    ClosePanels();
  }
  UIPanel* Skin(UIRect& parent, const char* skin, float x, float y, float w, float h) {
    auto* p = new UIPanel(skin, UIInsets{});
    p->SetRect(x, y, w, h);
    p->mStyleBits = 0x43;
    parent.AddChild(p);
    return p;
  }
};

testsupport::Rgba Mean(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
  long s[3] = {0, 0, 0}, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      s[0] += p.r, s[1] += p.g, s[2] += p.b;
    }
  return {int(s[0] / n), int(s[1] / n), int(s[2] / n), 255};
}

}  // namespace

TEST_F(TweakEditorScreenTest, TheEditorOverAPageWithAColourSelected) {
  Gfx::SetClearColour(0.55f, 0.62f, 0.7f, 1.0f);
  Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  UIRect& root = *mRoot->Root();
  Skin(root, "CentreMid", 120, 60, 784, 620);
  Skin(root, "TitleMainPanel", 140, 76, 360, 60);
  Skin(root, "CentreBright", 140, 150, 340, 500);
  mRoot->Update();

  // Tweaks of the kinds the game registers.
  static float hullColour[4] = {0.85f, 0.42f, 0.12f, 0.9f};
  static float foot[4] = {0.98f, 0.87f, 0.75f, 0.82f};
  static float sun[3] = {0.3f, 0.46f, -0.83f};
  static const float lo[4] = {-1, 0, -1, -1}, hi[4] = {1, 1, 1, 1};
  Tweaks::AddColour("arena.HullColour", hullColour);
  Tweaks::AddParam("FootParam0", foot, lo, hi, "Predict", "GaitDuration", "LiftAmt", "Height");
  Tweaks::AddDir("lr.Dusk.SunDir", sun);
  TweakToggleRec score("map.Show.Score", 'S', 1), prox("map.Show.Proximity", -1, 0);
  TweakKey hide("GUI.Hide", "!a"), capture("Graphics.CaptureImage", "j");
  Tweaks& tweaks = Tweaks::Get();
  tweaks.Select(tweaks.Find("arena.HullColour"));
  tweaks.mActive = true;
  UpdateHoverAt(10, 710);
  tweaks.Frame();  // builds the sliders for the selection
  tweaks.Frame();
  const gfx::ReadbackImage img = mScreen.Snapshot("TweakEditor");
  tweaks.mActive = false;

  const Vec2 p = Tweaks::PanelPosition();  // (512, 200)
  // The panel darkens the page behind it.
  const testsupport::Rgba outside = Mean(img, 960, 300, 1000, 340), panel = Mean(img, 700, 480, 760, 500);
  EXPECT_LT(panel.r + panel.g + panel.b, outside.r + outside.g + outside.b - 60);
  // The red channel slider runs from dark to full red.
  const int sx = int(p.x + 80), sy = int(p.y - 160 + 4);
  const testsupport::Rgba redEnd = Mean(img, sx + 200, sy + 6, sx + 212, sy + 12);
  EXPECT_GT(redEnd.r, 180);
  EXPECT_LT(redEnd.g, 80);
  // The swatch shows the colour opaque: orange.
  const testsupport::Rgba swatch = Mean(img, int(p.x + 6), int(p.y - 156), int(p.x + 30), int(p.y - 90));
  EXPECT_GT(swatch.r, 180);
  EXPECT_GT(swatch.r, swatch.g + 60);
  EXPECT_GT(swatch.g, swatch.b + 40);
  Tweaks::Get().Clear();
}
