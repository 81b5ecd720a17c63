/*
 * Keeps one process-wide state behind the text passes: the font table, the style and colour
 * stacks, the switches and the shading tweaks. Pushing a style resolves its font at that moment
 * and stores the two together, so a later SetTextFonts does not change entries already on the
 * stack. Both stacks keep counting past the end of their arrays, and readers of the style stack
 * fall back to the last stored entry. The snap functions take a pen position to whole pixels and
 * back when the matching switch is on.
 */
#include "gui/text/TextState.h"

#include <algorithm>
#include <cmath>

#include "core/math/ScreenCoords.h"
#include "render/engine/FontGlyphs.h"
#include "render/engine/FontTable.h"
#include "render/gfx/Gfx.h"

namespace {

struct StyleEntry {
  TextStyle mStyle;
  const FontGlyphs* mFont = nullptr;
};

struct State {
  FontGlyphs* const* mFonts = nullptr;
  StyleEntry mStyles[kTextStyleStackSize];
  int mStyleDepth = 0;  // may exceed the stack's size (counted pushes)
  uint32_t mColours[kTextColourStackSize] = {};
  int mColourDepth = 0;
  TextSwitches mSwitches;
  std::array<float, 4> mTweaks[4] = {{0.5237f, 0.6013f, 0.5f, 0.5f},
                                     {0.5797f, 0.6013f, 0.5539f, 0.4935f},
                                     {0.597f, 0.6875f, 0.5f, 0.4978f},
                                     {0.5625f, 0.3815f, 0.5f, 0.4978f}};
};

State& S() {
  static State s;
  return s;
}

const FontGlyphs& EmptyFont() {
  static const FontGlyphs empty;
  return empty;
}

const TextStyle& EmptyStyle() {
  static const TextStyle style;
  return style;
}

}  // namespace

void SetTextFonts(FontGlyphs* const* fonts) { S().mFonts = fonts; }

const FontGlyphs& GetTextFont(int index) {
  const State& s = S();
  if (!s.mFonts || index < 0 || index >= kFontCount || !s.mFonts[index]) return EmptyFont();
  return *s.mFonts[index];
}

void PushTextStyle(const TextStyle& style) {
  State& s = S();
  // GetTextFont gives the shared empty font for a bad index or a missing slot, so the pointer
  // stored here is never null and CurrentFont can dereference it.
  if (s.mStyleDepth < kTextStyleStackSize) s.mStyles[s.mStyleDepth] = {style, &GetTextFont(style.mFont)};
  ++s.mStyleDepth;
}

void PopTextStyle() {
  State& s = S();
  if (s.mStyleDepth > 0) --s.mStyleDepth;
}

const TextStyle& CurrentTextStyle() {
  const State& s = S();
  if (s.mStyleDepth == 0) return EmptyStyle();
  // At depth 14 the 12 slots are full, so this reads index 11, the last style stored.
  return s.mStyles[std::min(s.mStyleDepth, kTextStyleStackSize) - 1].mStyle;
}

const FontGlyphs& CurrentFont() {
  const State& s = S();
  if (s.mStyleDepth == 0) return EmptyFont();
  return *s.mStyles[std::min(s.mStyleDepth, kTextStyleStackSize) - 1].mFont;
}

int GetTextStyleDepth() { return S().mStyleDepth; }

void PushTextColour() {
  State& s = S();
  if (s.mColourDepth < kTextColourStackSize) s.mColours[s.mColourDepth] = Gfx::GetColour();
  ++s.mColourDepth;
}

void PopTextColour() {
  State& s = S();
  if (s.mColourDepth == 0) return;
  --s.mColourDepth;
  // With 16 slots the 17th push stores nothing. Its pop brings the depth to 16, which fails this
  // test; the next pop brings it to 15 and restores slot 15.
  if (s.mColourDepth < kTextColourStackSize) Gfx::SetColour(s.mColours[s.mColourDepth]);
}

void ResetTextColours() { S().mColourDepth = 0; }
int GetTextColourDepth() { return S().mColourDepth; }

TextSwitches& GetTextSwitches() { return S().mSwitches; }

std::array<float, 4>& FontTweak(int font) {
  const int i = font - kFirstSignedDistanceFont;
  // Any font outside the four rows shares the first row, and writing through the reference changes
  // it for all of them.
  return S().mTweaks[i >= 0 && i < 4 ? i : 0];
}

namespace {

// Rounds to a whole pixel, held to what an int holds: a pen pushed off by a
// huge advance stays far off the screen, and NaN (nowhere) is left as it is.
float SnapPixel(float pixel) {
  constexpr float kLimit = 1e9f;
  if (std::isnan(pixel)) return pixel;
  // The clamp must come before the cast, because converting a float outside int's range is
  // undefined. The cast cuts toward zero, so 10.6 becomes 11 but -3.2 becomes -2.
  return static_cast<float>(static_cast<int>(std::clamp(pixel + 0.5f, -kLimit, kLimit)));
}

}  // namespace

// The divisor H + 0.5 (not H) is how the game has always snapped; layouts
// were tuned against it.
float SnapTextX(float x) {
  if (!GetTextSwitches().mSnapX) return x;
  const float w = static_cast<float>(UIScreenSize.w);
  const float h = static_cast<float>(UIScreenSize.h);
  // On an 800 by 600 screen x = 0 is pixel 400 and comes back as 800 / 600.5 - 800 / 600, about
  // -0.001.
  return SnapPixel(x * h / 2 + w / 2) * 2.0f / (h + 0.5f) - w / h;
}

float SnapTextY(float y) {
  if (!GetTextSwitches().mSnapY) return y;
  const float h = static_cast<float>(UIScreenSize.h);
  return SnapPixel(y * h / 2 + h / 2) * 2.0f / (h + 0.5f) - 1.0f;
}
