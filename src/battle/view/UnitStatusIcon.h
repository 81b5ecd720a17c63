#pragma once
// The status icon floating over a battle unit: the icon of its last status
// effect in that effect's colour, rising and fading out over two seconds
// once it is 4.5 seconds old; a follower shows its role's icon instead, at
// full strength. Two camera-facing quads of the HUD sprite atlas: a glow
// and the icon at half its size.

#include <cstdint>

class RActor;

struct StatusIconLook {
  bool shown = false;
  int sprite = -1;
  uint32_t colour = 0;   // opaque; the alpha is separate
  int alpha = 0;         // 0..180
  float height = 0;      // above the drawing position
  float glowSize = 0;    // the icon is half of it
};

// role: the unit's group role (1 first follower, 2 second); sprite and
// colour: the last effect's item icon and colour (0 for none); t: seconds
// since that effect.
StatusIconLook StatusIconFor(int32_t role, int sprite, uint32_t colour, float t);

// Draws the unit's icon; nothing when it shows none.
void DrawStatusIcon(const RActor* unit);
