#pragma once
// The developer's scenery round the open field: with the scene switch
// "arena.Structures" on, the battle map's structure kinds 41..45 stand in a
// row beside the arena centre, turning, so their models can be looked at in
// the sky scene.

#include "core/math/Vec3.h"

namespace ArenaScenery {

inline constexpr int kFirstRowKind = 41;
inline constexpr int kRowLength = 5;
// Kind 41 + i stands at (centre.x + 10 i, centre.y + 15, centre.z).
Vec3 RowPosition(const Vec3& centre, int i);
// Whether "arena.Structures" is on (off at start).
bool StructuresShown();
// The row, at scale 4, finished, turning at effect time x 90 + 180 degrees.
void RenderStructureRow();

}  // namespace ArenaScenery
