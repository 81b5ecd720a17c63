// A ".Fnt" font over arbitrary bytes, then text measured, wrapped and drawn
// with it on the null device: every glyph and sprite measure the reader lets
// through must keep the text passes' arithmetic defined.

#include <cmath>
#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzNullDevice.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "render/engine/Font.h"
#include "render/engine/FontFile.h"
#include "render/engine/FontGlyphs.h"
#include "render/engine/FontTable.h"
#include "render/gfx/Gfx.h"

namespace {

// Plain glyphs, tabs, colour, bold, italics and symbols (the last past the
// font's sprites).
const char* const kTexts[] = {
    "Storm front: <@3> 12 <@40>hold\tfast",
    "<#f80>Hull <b1>breach<b0> <i1>deck 4<i0>",
    "a very long line of words that the wrapper must break somewhere <@0><@43><@44>",
    "\r\n\xC3\xA9\xE2\x80\x94~",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzNullDevice();
  UIScreenSize = {640, 480};
  RegisterTags();
  Font::setfont(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FontGlyphs font;
  if (!font.LoadFromMemory(data, size)) return 0;
  FontGlyphs* fonts[kFontCount];
  for (FontGlyphs*& f : fonts) f = &font;
  SetTextFonts(fonts);
  Gfx::Reset();
  Gfx::SetInFrame(true);
  for (const char* text : kTexts) {
    for (int f = 0; f < kFontCount; f += 3) {
      TextStyle style(f, 24, true);
      style.UpdateScale();
      const float width = MeasureTextWidth(text, style);
      // Measures within the reader's limits keep every width finite.
      FUZZ_CHECK(std::isfinite(width));
      DrawTextBlock(text, Vec2{-0.5f, 0.2f}, style);
      DrawTextWrapped(text, Vec2{0.1f, -0.3f}, style, 120);
      DrawTextRotatedUp(text, Vec2{0.0f, 0.0f}, style);
    }
  }
  Gfx::SetInFrame(false);
  SetTextFonts(nullptr);
  FUZZ_CHECK(GetTextStyleDepth() == 0);
  return 0;
}
