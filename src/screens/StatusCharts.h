#pragma once
// Drawing routines of the status tiles and the mission widgets: the morale
// history chart and the top part of a HUD atlas sprite.

#include <cstdint>

#include "core/math/Vec3.h"

// The morale tracker's history, oldest first, as a curve over a band tinted
// green above the middle line and red below, with a mark at each month's
// start; in screen pixels from the top-left over the size.
void DrawMoraleChart(const Vec2& topLeft, const Vec2& size);
// The top share f of atlas sprite n over the top f of the rectangle (the
// sprite cut, not squeezed), in the current colour.
void DrawSpriteTopFraction(int sprite, const Vec2& topLeft, const Vec2& size, float fraction);
