#pragma once
// Drawing the battle ground with the shared effect on the device: the
// horizon plane, the map mesh over the land texture, the foliage rocks and
// plants, and the water or lava with the surround plane. Every drawer sets
// the technique, textures and matrices it needs; the caller has set the
// view and projection and bound the preset's constants.

#include <vector>

class CCubeMap;
class RTerrain;
struct FoliageItem;

namespace gfx {
class Effect;
class Texture;
}  // namespace gfx

namespace TerrainDraw {

// The ground of a battle map: horizon (off island maps), map mesh, rocks.
void Ground(RTerrain& terrain);
// The plants with the wind of effect time t; nothing unless the preset
// draws plants.
void Plants(float t);
// With surround set the plane round the map (only where the location is
// surrounded by water), else the water mesh.
void Water(RTerrain& terrain, bool surround, float t);
// The whole battleground: the preset's constants, the surround plane, the
// ground, the plants, the water. The arena scene draws these pieces itself,
// with its own passes between them; the tests and the benchmark call this.
void Battleground(RTerrain& terrain, float t);

// Draws one of the renderer's batch slots, building it from the items when
// batched is clear.
void DrawBatch(gfx::Effect* effect, int slot, const std::vector<FoliageItem>& items, bool& batched, bool plants,
               gfx::Texture* texture);

// The wind vectors "FoliageDir" and "FoliageDirB" at effect time t.
void WindVectors(float t, float dir[4], float dirB[4]);

}  // namespace TerrainDraw
