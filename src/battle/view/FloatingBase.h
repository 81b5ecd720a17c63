#pragma once
// The floating city over the open field: its hub drawn at the city point,
// turning with the effect clock, the player's base modules round it on the
// inner ring (slots 0..5) and, once one is built there or "arena.Ring1" is
// on, the outer ring (slots 6..17), and the ring of turret mounts placed
// round it each frame. Shown in a city battle while "arena.City" is on and
// the player holds the base (progress flag 12).

#include "core/math/Vec3.h"

class RModule;

namespace FloatingBase {

// Whether the city shows this frame.
bool Shown();
// The hub's turn at an effect time: t x 2 + 180 degrees.
float Angle(double effectTime);
// Where the rings' modules stand from the city point along their angle: the
// inner ring where the turret mounts' ring lies, the outer one as far out as
// the mounts.
inline constexpr float kInnerOffset = 6.0f * 1.594828f;
inline constexpr float kOuterOffset = kInnerOffset + 9.0f;
// A module's drawing strength: 1 when it stands finished, else 0.75 +
// 0.25 x max(p, 1 - p) of its build (or upgrade step) fraction p.
float ModuleStrength(const RModule& module);
// One module of the city in a pass (0 opaque, 1 glass): model, position,
// scale, angle in degrees, offset along the angle, strength.
void DrawModule(int pass, int model, const Vec3& position, float scale, float angle, float height, float strength);
// Pass 0 the opaque models (and the mounts placed), pass 1 the glass.
void Render(int pass, const Vec3& cityPoint);

}  // namespace FloatingBase
