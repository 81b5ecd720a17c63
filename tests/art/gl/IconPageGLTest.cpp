// The packaged icon sheet on the OpenGL device: a page of every cell with
// its name beneath, for a person to review the set, and a line of text with
// inline icon tags drawn from the sheet. Both are written under
// $ORMHOLD_TEST_OUTPUT/art/.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../ArtFixture.h"
#include "gui/gl/GuiGLScreen.h"
#include "core/files/PakFile.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextServices.h"
#include "gui/text/TextState.h"
#include "gui/tree/UIRect.h"
#include "imaging/PngFile.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Font.h"
#include "render/engine/FontGlyphs.h"
#include "render/engine/FontSet.h"
#include "render/engine/FontTable.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/textures/IconNames.h"
#include "render/textures/Texturehandler.h"
#include "support/GLContext.h"

namespace {

// A mid grey, so that dark and light icons both stand out from the page.
constexpr int kBack[3] = {110, 114, 124};

// Cell n of the sheet as a quad of pixels, the sheet's top at v = 1.
void DrawSheetCell(int n, float x, float y, float w, float h) {
  const float u0 = float(n % 32) / 32.0f, u1 = u0 + 1 / 32.0f;
  const float v0 = 1 - float(n / 32) / 32.0f, v1 = v0 - 1 / 32.0f;
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  Texturehandler::Get()->Bind(Texturehandler::Get()->gettextureid(TEX_ICONS), 0);
  DrawTexturedQuad(Vec2{x, y}, Vec2{w, h}, Vec2{u0, v1}, Vec2{u1, v0});
}

class IconPageGLTest : public ::testing::Test {
 protected:
  // The interface suites' screen of the page's size, with the text switches
  // at their defaults and icon tags drawn from the sheet, cleared to the
  // page's grey.
  void Open(int width, int height) {
    mScreen.Open("icon page", width, height);
    ASSERT_FALSE(HasFatalFailure());
    GetTextSwitches() = TextSwitches{};
    GetTextServices().mDrawAtlasSprite = DrawSheetCell;
    Gfx::SetClearColour(kBack[0] / 255.0f, kBack[1] / 255.0f, kBack[2] / 255.0f, 1.0f);
    Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  }

  void TearDown() override { mScreen.Close(); }

  gfx::ReadbackImage Snapshot(const std::string& name) {
    gfx::ReadbackImage img;
    EXPECT_TRUE(mScreen.Device().ReadBack(img));
    const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
    testsupport::WritePng((std::filesystem::path(root ? root : ".") / "art" / (name + ".png")).string(), img);
    return img;
  }

  // Pixels of the box that differ clearly from the page's background;
  // `coloured` counts only strongly coloured ones (not white or grey text).
  static int Ink(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1, bool coloured = false) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
        const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
        const bool differs = std::abs(p[0] - kBack[0]) + std::abs(p[1] - kBack[1]) + std::abs(p[2] - kBack[2]) > 60;
        n += coloured ? differs && spread > 90 : differs;
      }
    }
    return n;
  }

  GuiGLScreen mScreen;
};

constexpr int kColumn = 128, kRow = 112, kIcon = 64;

TEST_F(IconPageGLTest, EveryCellOfTheSheetWithItsName) {
  Open(32 * kColumn, 32 * kRow);
  if (HasFatalFailure()) return;
  Gfx::SetColour(0xFFFFFFFFu);
  for (int cell = 0; cell < kIconCellCount; ++cell) {
    const float x = float((cell % 32) * kColumn), y = float((cell / 32) * kRow);
    Gfx::SetColour(0xFFFFFFFFu);
    DrawSheetCell(cell, x + (kColumn - kIcon) / 2.0f, y + 4, kIcon, kIcon);
    // Odd columns put their names a line lower, so long names do not run
    // into their neighbours'.
    if (GetIconName(cell)[0]) {
      Gfx::SetColour(0xFFE8E4D8u);
      DrawTextAt(GetIconName(cell), Vec2{x + 3, y + kIcon + 22 + float(cell % 2) * 16}, TextStyle(0, 14, true));
    }
  }
  const gfx::ReadbackImage img = Snapshot("IconSheetPage");
  int drawn = 0, clear = 0, frames = 0;
  for (int cell = 0; cell < kIconCellCount; ++cell) {
    const int x = (cell % 32) * kColumn + (kColumn - kIcon) / 2, y = (cell / 32) * kRow + 4;
    // Filtering may bring a texel of a neighbour to a cell's very edge.
    const int ink = Ink(img, x + 3, y + 3, x + kIcon - 3, y + kIcon - 3);
    if (GetIconName(cell)[0]) {
      drawn += ink > 40;
      EXPECT_GT(Ink(img, (cell % 32) * kColumn, y + kIcon + 6, (cell % 32) * kColumn + kColumn, y + kIcon + 44), 6)
          << "name of " << GetIconName(cell);
    } else if (arttest::UnderHudFrame(cell)) {
      ++frames;  // the battle HUD's frames, some only a corner's sliver
    } else {
      clear += ink == 0;
    }
  }
  EXPECT_EQ(drawn, kNamedIconCount);
  EXPECT_EQ(frames, 33);
  EXPECT_EQ(clear, 1024 - kNamedIconCount - 1 - frames);  // HELP_ZOOM's lower half is drawn
}

TEST_F(IconPageGLTest, TextLineWithInlineIcons) {
  Open(900, 140);
  if (HasFatalFailure()) return;
  Gfx::SetColour(0xFFFFFFFFu);
  // Crew, food, water, fuel, power; a loss, a rank and the clock in the
  // three smaller icon sizes.
  DrawTextAt("Crew <$102> 24   Food <$68> 310   Water <$67> 120   Fuel <$871> 85   Power <$992> 73%", Vec2{16, 50},
             TextStyle(3, 22, true));
  DrawTextAt("Lost <&995> 2   Rank <*998> Sergeant   Next shift <~994> 06:00   Alert <$359>", Vec2{16, 110},
             TextStyle(3, 22, true));
  const gfx::ReadbackImage img = Snapshot("InlineIconLine");
  // The icons bring colour to an otherwise white line.
  EXPECT_GT(Ink(img, 0, 0, 900, 140), 2000);
  EXPECT_GT(Ink(img, 0, 10, 900, 64, true), 600) << "coloured icons on the first line";
  EXPECT_GT(Ink(img, 0, 70, 900, 130, true), 150) << "coloured icons on the second line";
}

}  // namespace
