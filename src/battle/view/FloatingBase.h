#pragma once
// The floating city over the open field: its hub drawn at the city point,
// turning with the effect clock, and the ring of turret mounts placed round
// it each frame. Shown in a city battle while "arena.City" is on and the
// player holds the base (progress flag 12). Not built yet: the player's
// modules on the inner and outer rings (the base's module models have no
// table of their own yet).

#include "core/math/Vec3.h"

namespace FloatingBase {

// Whether the city shows this frame.
bool Shown();
// The hub's turn at an effect time: t x 2 + 180 degrees.
float Angle(double effectTime);
// Pass 0 the opaque models (and the mounts placed), pass 1 the glass.
void Render(int pass, const Vec3& cityPoint);

}  // namespace FloatingBase
