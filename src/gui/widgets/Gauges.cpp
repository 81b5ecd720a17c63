/*
 * Draws small HUD gauges in UI pixels. A value ring is built by ValueRingPieces as a short list of
 * sprites and angles, which DrawValueRing paints in order on the same spot; the stat bar is such a
 * ring with its value first passed through a curve. The arc gauge instead builds its band from
 * untextured quads, and the corner mark is a placed pulse box.
 */
#include "gui/widgets/Gauges.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRect.h"
#include "gui/widgets/WidgetDraw.h"
#include "platform/gfx/Device.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// The ring sprites are drawn at the icon sheet's cell size.
constexpr float kSpriteSize = 64.0f;
}  // namespace

// 0 to 9 map to 384 to 393, so 7 gives 391, and anything larger shares icon 395. Negative numbers
// are not handled.
int DigitIconId(int n) { return n > 9 ? 395 : 384 + n; }

int ValueRingPieces(float fill, RingPiece out[4]) {
  int n = 0;
  // Angles are in radians. Below half, the second 354 piece turns with the fill: 0.25 puts it at
  // 1.5 pi. From half on, the same sweep starts again with the other sprites. The extra piece at 3
  // pi / 2 is added below 0.125 or above 0.75, which makes four pieces the most written.
  if (fill <= 0) {
    out[n++] = {352, 0};
  } else if (fill < 0.5f) {
    out[n++] = {353, 0.1f};
    out[n++] = {354, 2 * kPi};
    out[n++] = {354, kPi + 2 * kPi * fill};
    if (fill < 0.125f) out[n++] = {354, 3 * kPi / 2};
  } else if (fill < 1) {
    out[n++] = {352, 0.1f};
    out[n++] = {355, kPi};
    out[n++] = {355, kPi + 2 * kPi * (fill - 0.5f)};
    if (fill > 0.75f) out[n++] = {355, 3 * kPi / 2};
  } else {
    out[n++] = {353, 0};
  }
  return n;
}

void DrawAtlasSpriteRotated(int sprite, const Vec2& topLeft, float angle, float scale) {
  // The sprite drawer takes axis-aligned rectangles: a turned sprite is
  // drawn through the world matrix about its centre.
  const float side = kSpriteSize * scale;
  const Vec2 centre{topLeft.x + side / 2, topLeft.y + side / 2};
  Vec2 c;
  PixelToScreen(c, centre);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  // Moves the centre to the origin, turns, and moves it back; a bare rotation would swing the
  // sprite around the screen's origin. The centre is in screen coordinates.
  Gfx::Translate(c.x, c.y, 0);
  Gfx::RotateRad(-angle, 0, 0, 1);
  Gfx::Translate(-c.x, -c.y, 0);
  DrawHudSprite(sprite, topLeft, Vec2{side, side});
  Gfx::PopMatrix();
}

void DrawValueRing(const Vec2& topLeft, float fill, float scale) {
  if (D3DDevice) {
    // The pieces overlap at one place and rely on drawing order, so depth is switched off. It
    // stays off on return.
    D3DDevice->SetRenderState(gfx::RenderState::DepthEnable, 0);
    D3DDevice->SetRenderState(gfx::RenderState::DepthWrite, 0);
  }
  RingPiece pieces[4];
  const int n = ValueRingPieces(fill, pieces);
  for (int i = 0; i < n; ++i) DrawAtlasSpriteRotated(pieces[i].sprite, topLeft, pieces[i].angle, scale);
}

float StatBarFill(float value) {
  // 0 gives 0, 37.5815 gives half of 1.117969, about 0.56, and 365 gives about 1. Beyond that the
  // result exceeds 1, which the ring draws as full.
  return 1.117969f - 1.117969f / (std::pow(value / 37.5815f, 0.9401540756225586f) + 1.0f);
}

void DrawStatBarCurved(const Vec2& topLeft, float value, float scale) {
  // A negative value would make pow return NaN with its fractional exponent, so it is raised to 0.
  DrawValueRing(topLeft, StatBarFill(std::max(0.0f, value)), scale);
}

void DrawArcGauge(int frameSprite, int arcSprite, const Vec2& centre, float fill, float d, bool batch) {
  (void)batch;
  const uint32_t previous = Gfx::GetColour();
  // The frame takes the palette's colour but the caller's alpha, so both parts fade together. The
  // arc uses the caller's colour unchanged.
  Gfx::SetColour((previous & 0xFF000000u) | (GetUIColour(6) & 0x00FFFFFFu));
  DrawHudSprite(frameSprite, Vec2{centre.x - d / 2, centre.y - d / 2}, Vec2{d, d});
  Gfx::SetColour(previous);
  // The arc as a band of five pieces from -pi/8 to a + pi/8 around the
  // centre, in the current colour (the arc sprite gives the band its shape).
  (void)arcSprite;
  const float a = 2 * kPi * fill, k = kPi / 8;
  // At fill 0.5, a is pi and all five pieces span pi / 4. At fill 0 the middle ones vanish and a
  // stub from -pi/8 to pi/8 remains.
  const float edges[6] = {-k, a / 8, 3 * a / 8, 5 * a / 8, 7 * a / 8, a + k};
  const float outer = d / 2, inner = d / 2 * 0.68f;
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::Begin(Gfx::GFX_QUADS);
  auto vertex = [&](float phi, float r) {
    Vec2 s;
    // Angle 0 points up and grows counter-clockwise: pi / 2 lies to the left of the centre.
    PixelToScreen(s, Vec2{centre.x - r * std::sin(phi), centre.y - r * std::cos(phi)});
    Gfx::Vertex2(s.x, s.y);
  };
  for (int i = 0; i < 5; ++i) {
    // Each piece in four steps, so the band stays round.
    for (int j = 0; j < 4; ++j) {
      const float p0 = edges[i] + (edges[i + 1] - edges[i]) * float(j) / 4;
      const float p1 = edges[i] + (edges[i + 1] - edges[i]) * float(j + 1) / 4;
      vertex(p0, inner), vertex(p0, outer), vertex(p1, outer), vertex(p1, inner);
    }
  }
  Gfx::End();
}

void DrawArcGauge64(const Vec2& p, float fill, float scale) {
  DrawArcGauge(370, 369, Vec2{p.x + 32 * scale, p.y + 32 * scale}, fill, 64 * scale, false);
}

void DrawPulseBox(const Vec2& centre, float side) {
  GameClock::NoteAnimation();
  const float pulse = 0.5f + 0.5f * std::sin(float(GameClock::RealTime()) * 6.0f);
  const Vec2 at{centre.x - side / 2, centre.y - side / 2};
  // The pulse runs from 0 to 1, so alpha stays between 0x40 and 0xC0 and fits its byte.
  FillSolid(at, Vec2{side, side}, (uint32_t(0x40 + 0x80 * pulse) << 24) | (GetUIColour(4) & 0x00FFFFFFu));
  Gfx::SetColour(GetUIColour(4));
  DrawRectOutline(at, Vec2{side, side});
}

void DrawCornerMark(const Vec2& corner, const Vec2& size) {
  // For a size of 100 by 50, c is 20 and the box spans 22 to 2 pixels left of the corner and 0 to
  // 20 below it.
  const float c = 0.4f * std::min(size.x, size.y);
  DrawPulseBox(Vec2{corner.x - 0.6f * c, corner.y + 0.5f * c}, c);
}
