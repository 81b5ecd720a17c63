// The developer menu drawn on the OpenGL device with the packed fonts, as
// the frame draws it in mode "S": each tab over a dark screen, written as
// PNGs under $ORMHOLD_TEST_OUTPUT/devtools/ for a person to read (DevMenu.png
// is the Misc tab, the longest). The ink must start at the menu's corner,
// stay right of the column it is drawn in and end on the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GuiGLScreen.h"
#include "app/commands/DeveloperProvider.h"
#include "devtools/devmenu/DevMenu.h"
#include "gui/pages/DevMenuMode.h"
#include "render/gfx/Gfx.h"

namespace {

constexpr int kW = 1280, kH = 720;

class DevMenuGL : public ::testing::Test {
 protected:
  void SetUp() override {
    mScreen.Open("developer menu test", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    while (DevMenu::Mode() != 2) DevMenu::SetMode(-1);
    // The music's score paths and the cameras, as the game installs them.
    InstallDeveloperLinks();
  }
  void TearDown() override {
    while (DevMenu::Mode() != 0) DevMenu::SetMode(-1);
    DevMenu::SetMode(0);
    RemoveDeveloperLinks();
    mScreen.Close();
  }
  gfx::ReadbackImage Draw(int tab, const std::string& name) {
    DevMenu::SetMode(tab);
    Gfx::SetClearColour(0.10f, 0.12f, 0.14f, 1.0f);
    Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
    mText = DevMenu::Build();
    return mScreen.Snapshot(name, "devtools");
  }
  // Pixels of [x0, x1) x [y0, y1) clearly brighter than the background.
  static int Ink(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
        n += p[0] + p[1] + p[2] > 3 * 120;
      }
    return n;
  }
  // The lowest row with ink.
  static int LastInkRow(const gfx::ReadbackImage& img) {
    for (int y = img.height - 1; y >= 0; --y)
      if (Ink(img, 0, y, img.width, y + 1) > 0) return y;
    return -1;
  }

  GuiGLScreen mScreen;
  std::string mText;
};

TEST_F(DevMenuGL, EachTabIsDrawnFromTheMenusCornerInItsColumn) {
  struct Case {
    int tab;
    const char* file;
    int minLastRow;  // the body reaches at least this far down
    bool secondColumn;
  } const cases[] = {
      {0, "DevMenuDefault", 150, false},
      {1, "DevMenuCutscene", 300, false},
      // Taller than the screen: it goes on in a second column.
      {2, "DevMenu", 500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const gfx::ReadbackImage img = Draw(c.tab, c.file);
    ASSERT_FALSE(mText.empty());
    // The header line (two line feeds below the corner at y 16) is white
    // ink from x 176 on; nothing is drawn left of the column.
    EXPECT_GT(Ink(img, 176, 20, 420, 40), 80);
    EXPECT_EQ(Ink(img, 0, 0, 165, kH), 0);
    EXPECT_EQ(Ink(img, 0, 0, kW, 12), 0) << "nothing above the corner";
    const int last = LastInkRow(img);
    EXPECT_GE(last, c.minLastRow);
    EXPECT_LT(last, kH - 2) << "the last line is on the screen";
    // A second column starts right of the first one's widest line (the
    // score paths, under 340 pixels) and below the header's band.
    EXPECT_EQ(Ink(img, 430, 50, 900, kH) > 500, c.secondColumn);
    EXPECT_EQ(Ink(img, 420, 0, kW, 12), 0);
  }
}

}  // namespace
