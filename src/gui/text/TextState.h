#pragma once
// The state shared by every text pass: the style and colour stacks, the
// switches callers flip around their text, the flags the tags set, and the
// fonts themselves. Everything runs on the one UI thread.

#include <array>
#include <cstdint>

#include "core/math/Vec3.h"
#include "gui/text/TextStyle.h"

class FontGlyphs;

inline constexpr int kTextStyleStackSize = 12;
inline constexpr int kTextColourStackSize = 16;

// ---- fonts
// The renderer core hands over its 13 font slots (null entries and a null
// table read as empty fonts, which still measure with the default glyph).
void SetTextFonts(FontGlyphs* const* fonts);
const FontGlyphs& GetTextFont(int index);

// ---- style stack. Pushes beyond the stack's size are counted, not stored,
// so that pops stay paired; text drawn meanwhile keeps the last stored style.
void PushTextStyle(const TextStyle& style);
void PopTextStyle();
const TextStyle& CurrentTextStyle();
const FontGlyphs& CurrentFont();
int GetTextStyleDepth();

// ---- colour stack of saved drawing colours. Pushes beyond the stack are
// counted and their pops restore nothing.
void PushTextColour();
void PopTextColour();
void ResetTextColours();
int GetTextColourDepth();

// ---- switches
struct TextSwitches {
  bool mSnapX = true;
  bool mSnapY = true;
  bool mSubstitute = true;     // font substitution (see TextStyle)
  float mUIScale = 1.0f;       // the shell's UI scale; not 1 forces substitution
  float mLineSpacing = 0.75f;  // the wrapper's line advance, in line heights
  float mHeightLimit = -1.0f;  // wrap height limit in screen units; -1 none
  float* mBounds = nullptr;    // bounds capture (min x, min y, max x, max y)
  int mBarWidth = -1;          // bar width override in pixels; -1 none
  bool mBold = false;
  bool mItalic = false;
  bool mTabInLine = false;     // the wrapper's tab-in-line flag
  int mLineEnd = 0;            // how the line handed to a wrap callback ended
};
TextSwitches& GetTextSwitches();

// ---- the signed-distance shading tweaks of fonts 9 to 12: (AA, Midpt, OutW, Shad).
std::array<float, 4>& FontTweak(int font);

// ---- pixel snapping of pen positions (screen units)
float SnapTextX(float x);
float SnapTextY(float y);
