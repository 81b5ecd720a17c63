#pragma once
// A battle unit's badges in its squad-bar row, drawn with sprites of the
// HUD sprite atlas over the row's rectangle in UI pixels: its last status
// effect's icon over a glow, an order marker while its brain holds one,
// the selected or pending deed's item icon, and a focus marker on the
// focused unit. The crew member's job badge is not drawn: the job badge
// drawing of the strategy screens is not built yet.

#include <cstdint>

#include "core/math/Vec3.h"

class RActor;

// Where the badges of a row go: centres and sizes in UI pixels.
struct BadgeLayout {
  float left = 0, top = 0, width = 0, height = 0;  // the row, width made positive
  float centreY = 0;                              // 0.8 x half the height below the top
  Vec2 status{0, 0}, deed{0, 0}, order{0, 0}, focus{0, 0};
  float statusSize = 0, deedSize = 0, markerSize = 0;
};
BadgeLayout LayoutBadges(const Vec2& position, const Vec2& size);

// The order marker's colour: red-orange for enemies, blue for the player's units.
uint32_t OrderMarkerColour(bool enemy);

void DrawActorBadges(const RActor* unit, const Vec2& position, const Vec2& size);
