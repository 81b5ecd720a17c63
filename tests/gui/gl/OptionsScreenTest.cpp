// The options screen drawn on the OpenGL device at 1280 x 720, written as
// gui/options.png for a person to look at: the backdrop, the blue panel and
// every shown control; then gui/options_list.png with the anti-alias list open.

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
  d->Get<UIDropDown>(OPT_CTL_ADAPTER)->AddItem("Display 1", 0);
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

  // The panel's gradient: light at its top left, deep at its bottom right.
  const testsupport::Rgba topLeft = testsupport::At(img, 320 - 10, 120 - 10);
  const testsupport::Rgba bottomRight = testsupport::At(img, 320 + 650, 120 + 440);
  EXPECT_GT(topLeft.r, bottomRight.r + 60);
  EXPECT_NEAR(topLeft.b, 0xCE, 12);
  EXPECT_NEAR(bottomRight.b, 0xB3, 12);
  // Outside the panel the dimmed backdrop (or black), never the panel's blue.
  const testsupport::Rgba outside = testsupport::At(img, 40, 360);
  EXPECT_LT(outside.b, 0x80);
  // The header "Sound Options" is white text on the panel.
  int white = 0;
  for (int y = 125; y < 155; ++y)
    for (int x = 330; x < 500; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      white += p.r > 220 && p.g > 220 && p.b > 220;
    }
  EXPECT_GT(white, 100);
  // The open list covers "Tutorial" with its own opaque rows; the hovered row is lighter.
  const testsupport::Rgba row = testsupport::At(open, 320 + 420, 120 + 293 + 23 * 2 + 4);
  const testsupport::Rgba other = testsupport::At(open, 320 + 420, 120 + 293 + 23 * 3 + 4);
  EXPECT_GT(row.r, other.r + 40);
}
