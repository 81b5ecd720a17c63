#pragma once
// The HUD's small drawing and pointer routines over pixel rectangles (origin
// top left, y down). The textured quads, the solid fills and the crew face
// of the markup are the UI's own (gui/widgets/WidgetDraw.h, the icon tags);
// these add what the HUD's fades, bars and intro need.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"
#include "hud/Quads.h"


// One untextured quad: the top corners in `top`, the bottom ones in `bottom`.
void DrawGradientBox(const Vec2& position, const Vec2& size, uint32_t top, uint32_t bottom);
// The dark translucent box behind HUD texts.
void DrawDarkBox(const Vec2& position, const Vec2& size);
// Four vertices of open quads between two pixel corners with texture
// corners t0 (at p0) and t1 (at p1).
void DrawTexRectQuad(TexCorner t0, TexCorner t1, const Vec2& p0, const Vec2& p1);
// The current colour with each channel halved and the alpha a (0..1).
void SetColourDimmed(float alpha);
// Each colour channel halved (shifted right by one within its byte), the
// alpha kept.
uint32_t HalfBright(uint32_t argb);

// The whole back buffer in one colour, untextured.
void DrawFlatBackground(uint32_t colour);
// x <= mouse x < x + width and y <= mouse y < y + height.
bool IsMouseInRect(const Vec2& position, const Vec2& size);
// A negative width stands left of x. With the pointer inside, the HUD's
// tooltip request is cleared and the answer is true.
bool HoverClaimsTooltip(float x, float y, float width, float height);
// Starts at 0, overshoots to about 1.12 near 0.3 and settles at 0.5 at 1.
float PunchCurve(float x);
// The icon of damage-type insight i (record 9 + i); -1 without one.
int InsightIcon(int i);
