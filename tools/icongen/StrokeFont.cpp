/*
 * Writes text as painter line shapes, using a small table of glyphs made of strokes. AppendText
 * centres the text with TextWidth, then reads each glyph's string and adds one Line shape per
 * stroke. There are capitals, digits and some signs but no small letters, so callers can ask
 * HasGlyph first.
 */
#include "icongen/StrokeFont.h"

#include <cstdio>

namespace icongen {

namespace {

// Each glyph on a grid 4 wide and 6 high (y down): strokes separated by '|',
// points as "x,y" pairs separated by spaces.
struct Glyph {
  char c;
  const char* strokes;
};

// Dots are strokes a tenth of a unit long, which the line width turns into round points.
constexpr Glyph kGlyphs[] = {
    {'0', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|3.6,0.6 0.4,5.4"},
    {'1', "0.8,1.2 2,0 2,6|0.8,6 3.2,6"},
    {'2', "0,1 1,0 3,0 4,1 4,2.2 0,6 4,6"},
    {'3', "0,0 4,0 1.8,2.6 3,2.6 4,3.6 4,5 3,6 1,6 0,5"},
    {'4', "3,6 3,0 0,4.2 4,4.2"},
    {'5', "4,0 0.3,0 0,2.6 3,2.6 4,3.6 4,5 3,6 0,6"},
    {'6', "3.6,0 1.5,0 0,1.8 0,5 1,6 3,6 4,5 4,3.6 3,2.6 0,2.6"},
    {'7', "0,0 4,0 1.4,6"},
    {'8', "1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
    {'9', "4,3.4 1,3.4 0,2.4 0,1 1,0 3,0 4,1 4,4.2 2.4,6 0.4,6"},
    {'A', "0,6 2,0 4,6|0.7,4 3.3,4"},
    {'B', "0,3 3,3 4,4 4,5 3,6 0,6 0,0 3,0 4,1 4,2 3,3"},
    {'C', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"},
    {'D', "0,0 0,6 2.4,6 4,4.4 4,1.6 2.4,0 0,0"},
    {'E', "4,0 0,0 0,6 4,6|0,3 3,3"},
    {'F', "4,0 0,0 0,6|0,3 3,3"},
    {'G', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.4 2.2,3.4"},
    {'H', "0,0 0,6|4,0 4,6|0,3 4,3"},
    {'I', "1,0 3,0|2,0 2,6|1,6 3,6"},
    {'J', "4,0 4,5 3,6 1,6 0,5"},
    {'K', "0,0 0,6|4,0 0,3.6|1.4,2.6 4,6"},
    {'L', "0,0 0,6 4,6"},
    {'M', "0,6 0,0 2,3.2 4,0 4,6"},
    {'N', "0,6 0,0 4,6 4,0"},
    {'O', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
    {'P', "0,6 0,0 3,0 4,1 4,2.4 3,3.4 0,3.4"},
    {'Q', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2.4,4.4 4,6.2"},
    {'R', "0,6 0,0 3,0 4,1 4,2.4 3,3.4 0,3.4|2,3.4 4,6"},
    {'S', "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"},
    {'T', "0,0 4,0|2,0 2,6"},
    {'U', "0,0 0,5 1,6 3,6 4,5 4,0"},
    {'V', "0,0 2,6 4,0"},
    {'W', "0,0 1,6 2,2.4 3,6 4,0"},
    {'X', "0,0 4,6|4,0 0,6"},
    {'Y', "0,0 2,3 4,0|2,3 2,6"},
    {'Z', "0,0 4,0 0,6 4,6"},
    {'+', "2,1.4 2,4.6|0.4,3 3.6,3"},
    {'-', "0.6,3 3.4,3"},
    {'?', "0,1.2 1,0 3,0 4,1 4,2 2,3.4 2,4.2|2,5.9 2,6"},
    {'!', "2,0 2,4.2|2,5.9 2,6"},
    {'.', "2,5.9 2,6"},
    {'/', "4,0 0,6"},
    {'%', "0,6 4,0|0.6,0.4 0.8,0.6|3.2,5.4 3.4,5.6"},
};

const Glyph* FindGlyph(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

}  // namespace

// A space has no entry in the table but is accepted, since it only moves the pen on.
bool HasGlyph(char c) { return c == ' ' || FindGlyph(c) != nullptr; }

// Letters are 4 units wide with gaps of 1.6 between them, so "AB" at height 60 is 96 wide. The
// stroke width is not included. Empty text returns early because size() - 1 would wrap around.
float TextWidth(const std::string& text, float height) {
  if (text.empty()) return 0;
  const float unit = height / 6.0f;
  return unit * (4.0f * float(text.size()) + 1.6f * float(text.size() - 1));
}

// The text is centred on (cx, cy). A character without a glyph draws nothing but still takes up
// its place.
void AppendText(Drawing& to, const std::string& text, float cx, float cy, float height, float width,
                const texgen::Colour& colour) {
  const float unit = height / 6.0f;
  float x = cx - TextWidth(text, height) / 2;
  const float top = cy - height / 2;
  for (char c : text) {
    if (const Glyph* g = FindGlyph(c)) {
      Shape stroke;
      stroke.kind = ShapeKind::Line;
      stroke.sizes = {width};
      stroke.colour = colour;
      for (const char* s = g->strokes;;) {
        float gx, gy;
        int used = 0;
        // %n reports how many characters were read and does not add to the result, so 2 means a
        // full pair. Glyph strings must be well formed, as `s` moves on only past text that is
        // recognised.
        if (std::sscanf(s, "%f,%f%n", &gx, &gy, &used) == 2) {
          stroke.points.push_back({x + gx * unit, top + gy * unit});
          s += used;
        }
        while (*s == ' ') ++s;
        // Each "|" or the end closes a stroke. Only the points are cleared, so the next stroke
        // keeps width and colour.
        if (*s == '|' || *s == 0) {
          stroke.Finish();
          to.push_back(stroke);
          stroke.points.clear();
          if (*s == 0) break;
          ++s;
        }
      }
    }
    // Letter plus gap, 4 + 1.6; it must agree with TextWidth or the text is no longer centred.
    x += 5.6f * unit;
  }
}

}  // namespace icongen
