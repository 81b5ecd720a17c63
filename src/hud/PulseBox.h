#pragma once
// The pulsing box that marks something new: the star sprite, and when
// highlighted a yellow glow over it that swells and shrinks by a tenth five
// times a second (in radians of its sine).

#include "core/math/Vec3.h"

void DrawPulseBox(const Vec2& centre, float width, float height, bool highlighted);
