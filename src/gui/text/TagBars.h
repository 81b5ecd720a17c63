#pragma once
// Segment bars: two percentages over a framed bar, in the default colours or
// in three interface colours (first value, inside, the second's complement).

#include "core/math/Vec3.h"

// position: the bar's lower left corner, size its width and height, both in
// screen units; colours null for the default ones, else three colour numbers.
void DrawSegmentBar(const Vec2& position, const Vec2& size, int first, int second, int segments,
                    const int* colours);
