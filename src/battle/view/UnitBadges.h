#pragma once
// A battle unit's badges in its squad-bar row, drawn with sprites of the
// HUD sprite atlas over the row's rectangle in UI pixels: its last status
// effect's icon over a glow, an order marker while its brain holds one,
// the selected or pending deed's item icon, the crew member's job badge,
// and a focus marker on the focused unit.

#include <cstdint>

#include "core/math/Vec3.h"

class RActor;

// Where the badges of a row go: centres and sizes in UI pixels.
struct BadgeLayout {
  float left = 0, top = 0, width = 0, height = 0;  // the row, width made positive
  float centreY = 0;                              // 0.8 x half the height below the top
  Vec2 status{0, 0}, deed{0, 0}, order{0, 0}, focus{0, 0};
  float statusSize = 0, deedSize = 0, markerSize = 0;
  // The job badge's top-left corner and side: a third of the row's height,
  // 6 % of the row's width in from its left edge, on the centre line.
  Vec2 job{0, 0};
  float jobSize = 0;
};
BadgeLayout LayoutBadges(const Vec2& position, const Vec2& size);

// The order marker's colour: red-orange for enemies, blue for the player's units.
uint32_t OrderMarkerColour(bool enemy);

// A crew job's badge: its icon and colour (jobs 0..4); job -1 or past the
// table has none (icon -1).
struct JobBadgeLook {
  int icon;
  uint32_t colour;
};
JobBadgeLook JobBadgeOf(int32_t job);
// The badge sprite 224 over the square in the colour (0: the job's own),
// then the job's icon at 0.48 of the side, (0.04, 0.08) x the side in.
void DrawJobBadge(int32_t job, const Vec2& topLeft, float side, uint32_t colour);
// A dead unit's badge is tinted dark.
inline constexpr uint32_t kDeadBadgeTint = 0xFF444444u;

void DrawActorBadges(const RActor* unit, const Vec2& position, const Vec2& size);
