#pragma once
// Value rings, arc gauges, corner marks and digit icons, drawn from HUD
// atlas sprites in UI pixels.

#include "core/math/Vec3.h"

// One atlas sprite turned about its centre, at its native size times scale.
void DrawAtlasSpriteRotated(int sprite, const Vec2& topLeft, float angle, float scale);
void DrawValueRing(const Vec2& topLeft, float fill, float scale);
// The ring fill a value reaches: diminishing returns, full from about 365.
float StatBarFill(float value);
void DrawStatBarCurved(const Vec2& topLeft, float value, float scale);
void DrawArcGauge(int frameSprite, int arcSprite, const Vec2& centre, float fill, float diameter, bool batch);
void DrawArcGauge64(const Vec2& position, float fill, float scale);
void DrawCornerMark(const Vec2& corner, const Vec2& size);
// A box centred on a point with a highlight that pulses with real time.
void DrawPulseBox(const Vec2& centre, float side);
int DigitIconId(int n);

// One ring sprite draw: sprite and angle, in drawing order.
struct RingPiece {
  int sprite;
  float angle;
};
// The pieces DrawValueRing draws for a fill (at most four).
int ValueRingPieces(float fill, RingPiece out[4]);
