#pragma once
// The five-word style every text call takes by value: font, flags, rotation,
// line height in UI pixels and the same height in screen units.

#include <cstdint>

struct TextStyle {
  int32_t mFont = -1;
  int32_t mFlags = 0;
  int32_t mRotation = 0;  // degrees about the text's start point
  float mSize = 0.0f;     // UI pixels; 0 or below: the font's own size
  float mScale = 0.0f;    // screen units, set by UpdateScale

  TextStyle() = default;
  // Unless exact, small and large fonts are swapped for their substitute
  // when substitution is in force (see TextState.h).
  TextStyle(int font, float size, bool exact = false);

  void UpdateScale();
  float GetSize() const;
};
static_assert(sizeof(TextStyle) == 20);

// The strategy screens' two text styles at 20 pixels: the large one in font
// 9 (message pages, tooltips, map texts), the narrow one in font 10.
TextStyle MakeLargeTextStyle();
TextStyle MakeNarrowTextStyle();
