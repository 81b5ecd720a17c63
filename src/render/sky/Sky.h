#pragma once
// The sky of the world-map views and the battle scenery: a dark ground plane
// under a star ball, a cloud ball cross-fading between two textures with a
// cirrus ceiling of curved quads, three moons, a glow at the horizon, a band
// of clouds around the horizon and rings of wind or rain around the camera.
// Each drawer sets its own states, draws through the drawing layer or a
// built-in ball model, and restores what it says it restores. What they read
// of the weather, the calendar, the preset and the camera is in SkyInputs.h.
//
// The renderer core exposes these as its own drawers (RenderStarDome,
// RenderMoons, RenderSkyDome, RenderHorizonGlow, RenderSkyBand,
// RenderWeatherRing, BeginCameraCentred, EndCameraCentred), each a plain
// forward to the function of the same name here.
//
// Texture slots: 7 and 8 the cloud ball, 9 the stars, 10 the cirrus, 11 the
// moon (a quarter disc: its centre at texture coordinate (0, 0)).

#include <cstdint>

#include "core/math/Vec3.h"

namespace Sky {

// View pushed with its translation zeroed, world pushed as the identity.
void BeginCameraCentred();
void EndCameraCentred();

// Nothing below an alpha of 0.01.
void RenderStarDome(float alpha);
void RenderSkyDome();
void RenderMoons(bool planetStyle);
void DrawMoonQuad(const Vec3& position, float size, float dimming, bool planetStyle);
// Nothing below an alpha of 0.01.
void RenderHorizonGlow(float alpha);
// Nothing but the colour is worked out for a negative texture id.
void RenderSkyBand(int textureId, bool fadedTop, float alpha);
// repeats: texture repeats around the ring; vExtent: the v span from the
// bottom edge to the top edge; colour 0xAARRGGBB at the middle of the ring.
void RenderWeatherRing(int textureId, float repeats, float vExtent, float height, float vOffset, uint32_t colour);

// Developer drawers with no caller in the game: a box of a four-sided band
// and a cap turned by 210 degrees, and a hexagon of debug lines.
void RenderSkyBox(int bandTexture, int capTexture);
void RenderHexOutline(const Vec3& centre, float radius, uint32_t colour);

// ---- the numbers behind the drawers

struct MoonPlacement {
  Vec3 position;  // before the world's turn by the day
  float size;
  float depth;    // sin of the phase angle; the least deep moon is drawn last
};
struct MoonLayout {
  MoonPlacement moon[3];
  int order[3];  // indices in drawing order, back to front
};
MoonLayout ComputeMoons(float calendarDay);

struct SkyBandShape {
  float bottomZ, topZ;
  float vBottom, vHorizon, vTop;
  float repeats;
  bool transparentTop;
};
// kind: the eighth letter of the preset's cloud texture name ('T', 'P', 'W'
// or anything else); the eye height bends the plain band.
SkyBandShape ComputeSkyBand(char kind, bool fadedTop, float eyeZ);
// The cloud kind letter of a cloud texture name, 0 when it is too short.
char CloudKind(const char* cloudTexture);

// The cirrus ceiling's height over a point of its grid.
float CirrusHeight(float x, float y);

}  // namespace Sky
