#pragma once
// The 44 sprite records every font carries: small white shapes (arrows,
// boxes, ticks, discs) that markup symbols draw in the current colour, and
// the rounded plate (record 16) that link buttons stretch behind their label.

#include "fontbake/Atlas.h"

namespace fontbake {

constexpr int kSpriteButtonPlate = 16;

// Cell of sprite n, drawn with an edge one texel soft, which both the
// coverage and the distance-edge shading draw cleanly.
Cell DrawSprite(int index);

// The sprite's quad relative to the pen, in line heights: x0, y0, x1, y1.
struct SpriteQuad {
  float mX0, mY0, mX1, mY1;
};
SpriteQuad SpriteQuadOf(int index);

}  // namespace fontbake
