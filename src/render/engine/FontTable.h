#pragma once
// The fixed table of the 13 fonts: a font index names both the glyph font
// "Fonts/Normal<index>.Fnt" and a row here with its name, nominal size,
// substitute and flags. Fonts 9 to 12 are signed-distance fonts drawn by a
// distance-edge shader; the others are plain coverage bitmaps.
//
// Indices outside 0..12 (such as the placeholder font -1 of a text style)
// have no row: they read as the "null" font, size 0, flags 0, substitute -1,
// and adjusting them does nothing.

#include <cstdint>
#include <string>
#include <vector>

constexpr int kFontCount = 13;
constexpr int kFirstSignedDistanceFont = 9;

// Flag bits of a row.
constexpr int kFontFlagOutline = 2;       // outlined distance-edge shading
constexpr int kFontFlagNoSubstitute = 4;  // never swapped for its substitute

constexpr const char* kFontTextureName = "Fonts/Normal.bmp";

// "Fonts/Normal" + index + ".Fnt".
std::string GetFontFileName(int index);

const char* GetFontName(int index);
int GetFontStyleSize(int index);
// The row's substitute font and its size in pixels.
void GetFontSubstitute(int index, int& substitute, float& size);
int GetFontFlags(int index);
// The characters a font's glyph set covers, as single characters and
// "first-last" ranges. Only the font baker reads it.
const char* GetFontCharset(int index);
// Changes the row's size for the rest of the run (the panel editor's size
// buttons).
void AdjustFontSize(int index, int delta);
const char* GetNullFontName();

// The face the bold tag switches to: Tip to TipB and F3 to F4; every other
// font is made bold by drawing it again, shifted.
int GetBoldFont(int index);
bool IsSignedDistanceFont(int index);

// A character-set string spelt out as code points, in order of appearance.
std::vector<int32_t> ExpandFontCharset(const char* charset);
