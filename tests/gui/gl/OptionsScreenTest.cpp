// The options screen drawn on the OpenGL device at 1280 x 720, written as
// gui/options.png for a person to look at: the backdrop, the dark panel in
// the colours and faces of the game's menus and every shown control; then
// gui/options_list.png with the anti-alias list open.

#include <gtest/gtest.h>

#include "GuiPanelTest.h"
#include "app/options/OptionsScreen.h"
#include "app/settings/Settings.h"
#include "gui/widgets/DialogControls.h"
#include "render/gfx/Gfx.h"
#include "render/screen/ScreenDraw.h"
#include "support/GLContext.h"

namespace {
constexpr int kW = 1280, kH = 720;
}

class OptionsScreenGL : public GuiPanelTest {};

TEST_F(OptionsScreenGL, TheScreenReadsOnItsPanelOverTheBackdrop) {
  OpenPanels("options", kW, kH);
  ASSERT_FALSE(HasFatalFailure());
  // The game's projection: its 2D layer is drawn one unit into the view.
  Gfx::MatrixMode(Gfx::GFX_PROJECTION);
  Gfx::LoadIdentity();
  Gfx::Frustum(-double(kW) / kH, double(kW) / kH, -1, 1, 0.5, 15050);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  ResetSettings();
  OptionsScreen& options = OptionsScreen::Get();
  options.Init();
  options.OnReset(kW, kH);
  UIDialog* d = options.Dialog(0);
  UIDropDown* aa = d->Get<UIDropDown>(OPT_CTL_MULTISAMPLE);
  for (int samples : {0, 2, 4}) aa->AddItem(MultisampleLabel(samples), samples);
  d->Get<UIDropDown>(OPT_CTL_ADAPTER)->AddItem("Display 1: screen (1280 x 720)", 0);
  d->MouseMove(320 + 100, 120 + 408);  // over "Explore Save Game Folder"
  options.Render();
  const gfx::ReadbackImage img = mScreen.Snapshot("options");
  d->SetOpenList(aa);
  d->MouseMove(320 + 260, 120 + 293 + 23 * 2 + 10);  // over "2 Samples"
  options.Render();
  const gfx::ReadbackImage open = mScreen.Snapshot("options_list");
  options.Destroy();
  ResetSettings();
  ClosePanels();

  // The panel is dark like the game's other panels, with no blue cast; the
  // backdrop shows dimmed around it.
  auto dark = [](const testsupport::Rgba& p) { return p.r < 0x40 && p.g < 0x40 && p.b < 0x40 && p.b <= p.r + 8; };
  EXPECT_TRUE(dark(testsupport::At(img, 320 - 10, 120 - 10)));
  EXPECT_TRUE(dark(testsupport::At(img, 320 + 650, 120 + 440)));
  EXPECT_TRUE(dark(testsupport::At(img, 320 + 560, 120 + 230)));
  const testsupport::Rgba outside = testsupport::At(img, 40, 360);
  EXPECT_LT(outside.b, 0x80);
  // (area, colour): the heading "Sound Options" in the palette's cream, the
  // label "Effects Volume" in its teal, the hovered "Explore Save Game
  // Folder" in its orange.
  auto count = [&](int x0, int y0, int x1, int y1, auto is) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += is(testsupport::At(img, x, y));
    return n;
  };
  auto cream = [](const testsupport::Rgba& p) { return p.r > 200 && p.g > 210 && p.b > 140 && p.b < 215; };
  auto teal = [](const testsupport::Rgba& p) { return p.g > 130 && p.g > p.r + 40 && p.b > p.r + 20; };
  auto orange = [](const testsupport::Rgba& p) { return p.r > 200 && p.g > 110 && p.g < 190 && p.b < 110; };
  EXPECT_GT(count(330, 125, 560, 155, cream), 100);
  EXPECT_EQ(count(330, 125, 560, 155, teal), 0);
  EXPECT_GT(count(330, 165, 440, 190, teal), 60);
  EXPECT_EQ(count(330, 165, 440, 190, cream), 0);
  EXPECT_GT(count(330, 515, 500, 545, orange), 60);
  // The open list covers "Tutorial" with its own opaque rows; the hovered row is lighter.
  const testsupport::Rgba row = testsupport::At(open, 320 + 420, 120 + 293 + 23 * 2 + 4);
  const testsupport::Rgba other = testsupport::At(open, 320 + 420, 120 + 293 + 23 * 3 + 4);
  EXPECT_GT(row.r, other.r + 40);
}
