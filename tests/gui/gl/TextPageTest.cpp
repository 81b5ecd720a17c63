// A page of marked-up text drawn on the OpenGL device with the fonts the
// build baked and packed, written as PNGs under $ORMHOLD_TEST_OUTPUT/gui/ for
// a person to read, and checked for ink where the text should be.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GuiGLScreen.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextServices.h"
#include "gui/text/TextState.h"
#include "imaging/PngFile.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Font.h"
#include "render/engine/FontGlyphs.h"
#include "render/engine/FontSet.h"
#include "render/engine/FontTable.h"
#include "render/engine/ShaderEffect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

namespace {

constexpr int kW = 800, kH = 600;

// The pointer rests on the link of the page, so its hover face shows.
float gMouseX = 0, gMouseY = 0;

}  // namespace

class TextPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mScreen.Open("text test", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    GetTextServices().mMouse = [](float& x, float& y) {
      x = gMouseX, y = gMouseY;
      return true;
    };
    // The HUD atlas is not in this test: its sprites show as framed squares.
    GetTextServices().mDrawAtlasSprite = [](int, float x, float y, float w, float h) {
      const uint32_t c = Gfx::GetColour();
      Gfx::Disable(Gfx::GFX_TEXTURE_2D);
      Vec2 a, b;
      PixelToScreen(a, Vec2{x + 3, y + 3});
      PixelToScreen(b, Vec2{x + w - 3, y + h - 3});
      Gfx::Begin(Gfx::GFX_QUADS);
      Gfx::Vertex2(a.x, a.y);
      Gfx::Vertex2(b.x, a.y);
      Gfx::Vertex2(b.x, b.y);
      Gfx::Vertex2(a.x, b.y);
      Gfx::End();
      Gfx::SetColour(c);
    };
    Gfx::SetClearColour(0.10f, 0.12f, 0.14f, 1.0f);
    Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  }

  void TearDown() override { mScreen.Close(); }

  gfx::ReadbackImage Snapshot(const std::string& name) { return mScreen.Snapshot(name); }

  // Pixels of [x0, x1) x [y0, y1) (rows from the top) that differ clearly
  // from the background.
  static int Ink(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
        n += std::abs(p[0] - 26) + std::abs(p[1] - 31) + std::abs(p[2] - 36) > 90;
      }
    return n;
  }

  GuiGLScreen mScreen;
};

TEST_F(TextPageTest, MarkedUpPageInSeveralFontsSizesAndColours) {
  gMouseX = 120, gMouseY = 333;  // over the button link's label
  Gfx::SetColour(0xFFFFFFFFu);
  DrawTextAt("<#fc9>Ormhold status report<#>", Vec2{20, 50}, TextStyle(10, 40, true));
  DrawTextAt("Crew <b1>on duty<b0>: 24    <i1>in cryo<i0>: 3    <#e33>wounded: 2<#>", Vec2{20, 90},
             TextStyle(0, 0, true));
  DrawTextAt("Tip font <b1>bold face<b0> and plain; symbols <@3> <@7> <@12>", Vec2{20, 120}, TextStyle(1, 0, true));
  DrawTextAt("Sub font, a larger size: <#5ab>teal<#> <#fe0>yellow<#> <#8f0>green<#>", Vec2{20, 155},
             TextStyle(3, 24, true));
  DrawTextAt("<#8fff>Half-transparent colour tag, <#f00>red keeps the alpha<#><#>", Vec2{420, 184},
             TextStyle(8, 0, true));
  DrawTextAt("Power\t\t\t<r>73%", Vec2{20, 190}, TextStyle(8, 0, true));
  DrawTextAt("Shields\t\t\t<r>141%", Vec2{20, 210}, TextStyle(8, 0, true));
  DrawTextAt("Hull  <|62,85>  Reactor  <|30,45,9,7,13>", Vec2{20, 250}, TextStyle(3, 20, true));
  DrawTextAt("Icons: <$5> <&6> <*7> <~8> and a rule:<_1>", Vec2{20, 290}, TextStyle(3, 20, true));
  DrawTextAt("<!6,1><#333>Open help<#><!>     </2,3>Show the crew page<!>", Vec2{30, 340}, TextStyle(3, 22, true));
  Gfx::SetColour(0xFFDDDDDDu);
  DrawTextWrapped(
      "A long paragraph wraps at the width given in pixels. <#f84>Colour opened on one line carries to the next "
      "one<#>, and <b1>bold text also carries<b0> across the break.\n1\tAlda Venn\tPilot\n2\tBrin Osk\tMedic, "
      "second shift",
      Vec2{20, 390}, TextStyle(0, 0, true), 520);
  DrawTextAt("Distance font F8 large", Vec2{20, 560}, TextStyle(12, 56, true));
  TextStyle side(8, 0, true);
  side.mRotation = -90;
  DrawTextRotatedUp("Side label, read upwards", Vec2{780, 300}, side);

  const gfx::ReadbackImage img = Snapshot("TextPage");
  EXPECT_GT(Ink(img, 20, 20, 400, 55), 300) << "title";
  EXPECT_GT(Ink(img, 20, 75, 500, 95), 300) << "font 0 line";
  EXPECT_GT(Ink(img, 20, 225, 200, 255), 100) << "bar chart";
  EXPECT_GT(Ink(img, 20, 360, 560, 470), 1500) << "wrapped paragraph";
  EXPECT_EQ(Ink(img, 600, 360, 760, 470), 0) << "the paragraph stays inside its width";
  EXPECT_GT(Ink(img, 20, 520, 500, 565), 500) << "distance font";
}

TEST_F(TextPageTest, EveryFontAtItsOwnSize) {
  Gfx::SetColour(0xFFFFFFFFu);
  float y = 4;
  std::pair<int, int> bands[kFontCount];  // rows of each line, from the top
  for (int font = 0; font < kFontCount; ++font) {
    // Fonts 5 to 7 have no glyphs of their own: they are always drawn as
    // their substitute.
    const bool substituted = font >= 5 && font <= 7;
    TextStyle style(font, font >= 9 ? 34.0f : 0.0f, !substituted);
    const std::string line = std::string(GetFontName(font)) + " " + std::to_string(font) +
                             (substituted ? " (as " + std::to_string(style.mFont) + ")" : std::string()) +
                             ": The quick brown fox jumps over the lazy dog 0123456789";
    const float height = std::min(style.GetSize(), 48.0f);
    y += height + 4;
    DrawTextAt(line, Vec2{10, y}, style);
    bands[font] = {int(y - height), int(y) + 2};  // and the descenders
  }
  const gfx::ReadbackImage img = Snapshot("EveryFont");
  for (int font = 0; font < kFontCount; ++font) {
    const int ink = Ink(img, 10, bands[font].first, 500, bands[font].second);
    int brightest = 0;
    for (int yy = bands[font].first; yy < bands[font].second; ++yy)
      for (int x = 10; x < 500; ++x) brightest = std::max(brightest, int(img.rgba[(size_t(yy) * img.width + x) * 4]));
    // Every line is drawn, in white at full strength: the distance fonts
    // too, which without the effect are cut by the alpha test, not blended
    // at the field's alpha.
    EXPECT_GT(ink, 500) << "font " << font;
    EXPECT_GE(brightest, 240) << "font " << font;
  }
}

// The distance fonts through the shipped effect's edge techniques, as the
// game draws them, beside the same lines without the effect.
TEST_F(TextPageTest, DistanceFontsThroughTheShippedEffect) {
  fx::LoadResult loaded = fx::LoadCompiledEffect(mScreen.Device());
  ASSERT_EQ(loaded.status, fx::LoadStatus::Loaded) << loaded.message;
  Gfx::SetColour(0xFFFFFFFFu);
  const char* line = "Signed edges: Ormhold 0123";
  DrawTextAt(line, Vec2{20, 60}, TextStyle(12, 48, true));
  DrawTextAt(line, Vec2{20, 130}, TextStyle(10, 40, true));
  Gfx::SetEffect(loaded.effect.get());
  DrawTextAt(line, Vec2{20, 220}, TextStyle(12, 48, true));
  DrawTextAt(line, Vec2{20, 290}, TextStyle(10, 40, true));
  DrawTextAt("Small distance text stays readable", Vec2{20, 340}, TextStyle(9, 18, true));
  Gfx::SetEffect(nullptr);
  const gfx::ReadbackImage img = Snapshot("DistanceFontsEffect");
  const int plain = Ink(img, 20, 10, 780, 140);
  const int shaded = Ink(img, 20, 170, 780, 300);
  EXPECT_GT(shaded, 1000) << "the technique draws the glyphs";
  // Both draw the same letters: the shaded ink is of the same order.
  EXPECT_GT(shaded, plain / 3);
  EXPECT_LT(shaded, plain * 3);
  EXPECT_GT(Ink(img, 20, 320, 500, 345), 100) << "small distance text";
}
