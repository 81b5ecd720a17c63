/*
 * Draws the world map's overlays through the immediate-mode Gfx calls, either as points of the
 * flat map plane at the layer height or as quads on the globe spanned by a frame's tangent axes.
 * Most marker quads pass through DrawBillboard, and their texture corners come from the installed
 * icon source or from fixed sheet rectangles. Animation is mostly a function of the real time
 * passed in; the cloud cache, the flare rays, the caller's flare level and the labels carry state
 * between frames. Several helpers only emit vertices, so the caller has to begin a quad primitive
 * and bind the sheet first.
 */
#include "worldmap/view/GlobeOverlays.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/math/Noise.h"
#include "app/cameras/Easing.h"
#include "gui/tree/UIColours.h"
#include "platform/gfx/Effect.h"
#include "platform/os/CRand.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"

namespace globe {

namespace {

IconRectSource gIconSource = nullptr;

// The half height is close to that of a regular hexagon of this radius, 13.33 x 0.866 = 11.55.
constexpr float kHexR = 40.0f / 3.0f;
constexpr float kHalfRow = 11.5f;
// Corner k of a cell round its centre: upper-left first, clockwise.
constexpr float kCornerDu[6] = {-kHexR / 2, kHexR / 2, kHexR, kHexR / 2, -kHexR / 2, -kHexR};
constexpr float kCornerDv[6] = {-kHalfRow, -kHalfRow, 0, kHalfRow, kHalfRow, 0};

// A rectangle of the 2048-pixel icon sheet, y down, as texture corners.
IconRect SheetRect(float x0, float y0, float x1, float y1) {
  // Sheet rows count downwards but texture v counts upwards, so v0, the top edge, is the larger
  // one: rows 256 to 384 give v0 = 0.875 and v1 = 0.8125.
  IconRect r;
  r.u0 = x0 / 2048.0f, r.v0 = 1.0f - y0 / 2048.0f;
  r.u1 = x1 / 2048.0f, r.v1 = 1.0f - y1 / 2048.0f;
  r.w = x1 - x0, r.h = y1 - y0;
  return r;
}

// Replaces the top byte and keeps the other three. The clamp stops an alpha outside 0..255 from
// wrapping round to another opacity.
uint32_t WithAlpha(uint32_t colour, int alpha) {
  return (colour & 0x00FFFFFFu) | uint32_t(std::clamp(alpha, 0, 255)) << 24;
}

void Emit(V3 p, float s, float t) {
  Gfx::SetTexCoord(s, t);
  Gfx::Vertex3(p.x, p.y, p.z);
}

// Without a current effect the call does nothing, so callers need no check of their own.
void SetEffectVector(const char* name, float x, float y, float z, float w) {
  if (gfx::Effect* fx = Gfx::GetEffect()) {
    const float v[4] = {x, y, z, w};
    fx->SetVector(name, v);
  }
}

// What the clouds keep between frames. newest starts at -1, which no schedule returns, so the
// first draw always counts as a change of layer.
struct CloudCache {
  float offset[3][2] = {{0, 0}, {0.5f, 0.5f}, {0.6f, 0.8f}};
  int newest = -1;
  bool dirty = true;
  std::vector<Gfx::Vertex> mesh;
};
CloudCache& Clouds() {
  static CloudCache cache;
  return cache;
}

struct FlareRay {
  float a, b, phase, rate, weight;
};
// The 36 rays are drawn from the shared generator once, at the first call, and then serve every
// flare. A ray's weight falls with the length of (a, b): near 1 at the middle, (1 - 0.5 x 1.414)
// squared = 0.09 at a corner.
const std::array<FlareRay, 36>& FlareRays() {
  static const std::array<FlareRay, 36> rays = [] {
    std::array<FlareRay, 36> r{};
    for (FlareRay& ray : r) {
      ray.b = 2.0f * Rand01() - 1.0f;
      ray.a = 2.0f * Rand01() - 1.0f;
      ray.phase = 2.0f * kPi * Rand01() - kPi;
      ray.rate = 2.0f * Rand01() + 3.0f;
      const float l = 1.0f - 0.5f * std::sqrt(ray.a * ray.a + ray.b * ray.b);
      ray.weight = l * l;
    }
    return r;
  }();
  return rays;
}

}  // namespace

void SetIconRectSource(IconRectSource source) { gIconSource = source; }

IconRect GetIconRect(int icon) {
  IconRect r;
  // A source that fails may have written part of the rectangle already, so the result is reset to
  // the empty one.
  if (gIconSource && !gIconSource(icon, r)) r = IconRect{};
  return r;
}

// The divisor is 32767, so a draw of 32767 gives exactly 1: the upper end is included.
float Rand01() { return float(os::CRand()) / 32767.0f; }

// ---- fog

void FogAlphas(float density, const float n[6], uint8_t& centre, uint8_t corners[6]) {
  // These alphas measure clearness, not fog: no fog gives 255 and density 1 gives 0 at the centre.
  // The cast cuts the fraction off, so density 0.25 gives 191.
  auto alpha = [](float clear) { return uint8_t(std::clamp(int(clear), 0, 255)); };
  centre = alpha(255.0f * (1.0f - density));
  // 255 x (1 - sum / 3) taken as 255 x (3 - sum) / 3, so that a third of
  // the fog gives 170, not 169.99.
  for (int k = 0; k < 6; ++k) corners[k] = alpha(255.0f * (3.0f - (density + n[(k + 5) % 6] + n[k])) / 3.0f);
}

void DrawFogOverlay(const RWorldMap& map) {
  const Texturehandler* textures = Texturehandler::Get();
  Gfx::BindTexture(0, textures ? LoadTexture("Tex/GridGlow.BMP") : -1);
  Gfx::Enable(Gfx::GFX_ALPHA_TEST);
  const float h = GlobeState::Get().mLayerHeight;
  Gfx::Begin(Gfx::GFX_TRIANGLES);
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      const MapPoint c = RWorldMap::GridToPlane(x, y);
      const float f = map.Cell(map.CellIndex(x, y)).mFogDensity;
      float n[6];
      for (int d = 0; d < 6; ++d) {
        const GridPos g = RWorldMap::Neighbour(x, y, d);
        // Neighbours outside the grid count as free of fog. A border corner with density 1 inside
        // and two such neighbours therefore gets 255 x 2 / 3 = 170.
        n[d] = map.InGrid(g.x, g.y) ? map.Cell(map.CellIndex(g.x, g.y)).mFogDensity : 0.0f;
      }
      uint8_t centre, corners[6];
      FogAlphas(f, n, centre, corners);
      auto vertex = [&](float u, float v, uint8_t a) {
        Gfx::SetColour(uint32_t(a) << 24 | 0xFFFFFFu);
        // The texture coordinates follow the plane position, not the cell, so the pattern runs on
        // from cell to cell without a seam.
        Gfx::SetTexCoord(u * 0.00077f, v * 0.00077f);
        Gfx::Vertex3(u, v, h);
      };
      // A fan of six triangles round the centre; the corner after 5 is 0 again, which closes the
      // hexagon.
      for (int k = 0; k < 6; ++k) {
        const int k1 = (k + 1) % 6;
        vertex(c.u, c.v, centre);
        vertex(c.u + kCornerDu[k], c.v + kCornerDv[k], corners[k]);
        vertex(c.u + kCornerDu[k1], c.v + kCornerDv[k1], corners[k1]);
      }
    }
  }
  Gfx::End();
}

// ---- clouds

CloudSchedule CloudScheduleAt(double realSeconds) {
  // Time runs at half speed, so each layer lives 3 units, or 6 seconds, and a new one starts every
  // 2 seconds. The order goes from oldest to newest. At 5 seconds t is 2.5: phase 2, order 0, 1,
  // 2, ages 2.5, 1.5 and 0.5.
  CloudSchedule s{};
  const double t = realSeconds * 0.5;
  const double p = std::fmod(t, 3.0);
  static constexpr int kOrders[3][3] = {{1, 2, 0}, {2, 0, 1}, {0, 1, 2}};
  const int phase = p < 1.0 ? 0 : (p < 2.0 ? 1 : 2);
  for (int i = 0; i < 3; ++i) s.order[i] = kOrders[phase][i];
  s.newest = phase;
  for (int w = 0; w < 3; ++w) {
    // Adding 3 before taking off the layer number keeps the argument positive for times from 0 up.
    // The fade is 0 at both ends of a life and 1 at age 1.5; ages 2.5 and 0.5 both give 0.25.
    s.age[w] = float(std::fmod(t + 3.0 - w, 3.0));
    s.fade[w] = 0.5f - 0.5f * std::cos(2.0f * kPi * s.age[w] / 3.0f);
  }
  return s;
}

void MarkCloudMeshDirty() { Clouds().dirty = true; }

void DrawCloudLayers(const std::vector<MapVertex>& vertices, const std::vector<uint32_t>& triangles, double realSeconds) {
  CloudCache& cache = Clouds();
  const CloudSchedule s = CloudScheduleAt(realSeconds);
  // The layer that has just become the newest has age and fade near 0, so moving it to a random
  // place in the texture is not seen as a jump. The other two keep their offsets.
  if (s.newest != cache.newest) {
    cache.newest = s.newest;
    const float r1 = Rand01(), r2 = Rand01();
    cache.offset[s.newest][0] = r2 * 249.99998f;
    cache.offset[s.newest][1] = r1 * 249.99998f;
  }
  const float h = GlobeState::Get().mLayerHeight;
  // The recording holds the layer height and the vertex colours as they were. A change of either,
  // or of the triangle list, shows only after MarkCloudMeshDirty.
  if (cache.dirty || cache.mesh.empty()) {
    // One recording serves all three layers: the layers differ only in the
    // effect's parameters.
    cache.mesh.clear();
    cache.mesh.reserve(triangles.size());
    for (uint32_t index : triangles) {
      if (index >= vertices.size()) continue;
      const MapVertex& mv = vertices[index];
      cache.mesh.push_back(Gfx::Vertex{mv.u, mv.v, h, mv.colour, mv.n[0], mv.n[1]});
    }
    cache.dirty = false;
  }
  Gfx::SetColour(0xFFFFFFFFu);
  Gfx::PushTechnique("RenderWorldCloudLayer");
  Gfx::BindTexture(0, LoadTexture("Tex/Cloudy.BMP"));
  for (int i = 0; i < 3; ++i) {
    const int w = s.order[i];
    // The third value of g_LayerTex runs from -15 to 15 over a layer's life and passes 0 where the
    // fade peaks.
    SetEffectVector("g_LayerParams", s.fade[w], 0, 0, 0);
    SetEffectVector("g_LayerTex", cache.offset[w][0], cache.offset[w][1], (s.age[w] - 1.5f) * 10.0f,
                    (0.7f + 0.27f * float(w)) * 0.004f);
    // The parameters change between layers while the technique stays pushed, so they are committed
    // before this layer's vertices go out.
    if (gfx::Effect* fx = Gfx::GetEffect()) fx->CommitChanges();
    Gfx::Begin(Gfx::GFX_TRIANGLES);
    for (const Gfx::Vertex& v : cache.mesh) {
      Gfx::SetColour(v.colour);
      Gfx::SetTexCoord(v.u, v.v);
      Gfx::Vertex3(v.x, v.y, v.z);
    }
    Gfx::End();
  }
  Gfx::PopTechnique();
}

// ---- hexagons and quads

void DrawCellFromCorners(const std::vector<MapVertex>& vertices, int x, int y, float h) {
  const bool odd = (x & 1) != 0;
  const int32_t* offsets = odd ? RWorldMap::CornerOffsetsOdd() : RWorldMap::CornerOffsetsEven();
  // An odd column shares the base of the even column before it: x = 2 and x = 3 both give y *
  // kCornerStride + 4. The two offset tables make the difference.
  const int32_t base = y * kCornerStride + 2 * x - (odd ? 2 : 0);
  int32_t corner[6];
  for (int k = 0; k < 6; ++k) corner[k] = base + offsets[k];
  // All corners are checked before the first vertex is sent. Stopping halfway would leave an
  // incomplete quad in the caller's batch and shift every quad after it.
  for (int k : {0, 1, 2, 5, 5, 2, 3, 4}) {
    const int32_t i = corner[k];
    if (i < 0 || size_t(i) >= vertices.size()) return;
  }
  // Two quads, 0-1-2-5 and 5-2-3-4, which share the edge between corners 2 and 5.
  for (int k : {0, 1, 2, 5, 5, 2, 3, 4}) {
    const MapVertex& mv = vertices[size_t(corner[k])];
    Gfx::SetTexCoord(mv.u * 0.125f, mv.v * 0.125f);
    Gfx::Vertex3(mv.u, mv.v, h);
  }
}

// Two quads that meet along the hexagon's widest line, one towards larger v and one towards
// smaller. Scale 1 gives the outline of a full cell.
void DrawHexQuads(float u, float v, float s, float h) {
  const float a = s * kHexR / 2, r = s * kHexR, b = kHalfRow * s;
  Gfx::Vertex3(u + a, v + b, h);
  Gfx::Vertex3(u - a, v + b, h);
  Gfx::Vertex3(u - r, v, h);
  Gfx::Vertex3(u + r, v, h);
  Gfx::Vertex3(u - a, v - b, h);
  Gfx::Vertex3(u + a, v - b, h);
  Gfx::Vertex3(u + r, v, h);
  Gfx::Vertex3(u - r, v, h);
}

void DrawBillboard(V3 c, const Frame& f, float a, float b, float s0, float t0, float s1, float t1, bool darken) {
  // a and b are half extents, so the quad measures 2a by 2b.
  const V3 U = f.tu * a, V = f.tv * b;
  const uint32_t colour = Gfx::GetColour();
  Emit(c - U - V, s0, t0);
  Emit(c + U - V, s1, t0);
  if (darken) {
    // Each colour byte is quartered by itself and the alpha stays: 0xFF804020 becomes 0xFF201008.
    // Only the two corners on the +tv side take it, so the quad shades from one edge to the other.
    auto quarter = [&](int shift) { return ((colour >> shift) & 0xFFu) / 4u << shift; };
    Gfx::SetColour((colour & 0xFF000000u) | quarter(16) | quarter(8) | quarter(0));
  }
  Emit(c + U + V, s1, t1);
  Emit(c - U + V, s0, t1);
  Gfx::SetColour(colour);
}

void DrawBillboardSquare(V3 c, const Frame& f, float half, float s0, float t0, float s1, float t1, bool darken) {
  DrawBillboard(c, f, half, half, s0, t0, s1, t1, darken);
}

// Always a square: the icon's own width and height are ignored here, while DrawRotatedIcon sizes
// the quad by them.
void DrawIconBillboard(int icon, V3 c, const Frame& f, float half) {
  const IconRect r = GetIconRect(icon);
  DrawBillboardSquare(c, f, half, r.u0, r.v0, r.u1, r.v1, false);
}

void DrawRotatedIcon(int icon, V3 c, const Frame& f, float angle, float scale) {
  const IconRect r = GetIconRect(icon);
  const float cs = std::cos(angle), sn = std::sin(angle);
  Frame turned = f;
  // Both tangent axes turn by the same angle, so they stay at right angles and the icon is not
  // sheared. Both lines read f, not turned, because the second would otherwise use the new tu.
  turned.tu = f.tu * cs + f.tv * sn;
  turned.tv = f.tv * cs - f.tu * sn;
  DrawBillboard(c, turned, 0.4f * scale * r.w, 0.4f * scale * r.h, r.u0, r.v0, r.u1, r.v1, false);
}

void DrawPlaneArrow(const GlobeState& g, float u, float v, float du, float dv, const IconRect& r) {
  const V3 a = g.PlaneToGlobe(u, v);
  const V3 b = g.PlaneToGlobe(u + du, v + dv);
  const V3 axis = b - a;
  // The side is a cross product with a unit vector and is not normalised, so it is about as long
  // as the arrow itself. The quad grows with (du, dv) and is about twice as wide as it is long;
  // the icon's top edge lies at the tip.
  const V3 side = Cross(Normalise(a), axis);
  Emit(b + side, r.u0, r.v0);
  Emit(b - side, r.u1, r.v0);
  Emit(a - side, r.u1, r.v1);
  Emit(a + side, r.u0, r.v1);
}

void DrawQuad3D(V3 c, V3 a, V3 b, float s0, float t0, float s1, float t1) {
  Emit(c - a - b, s0, t0);
  Emit(c + a - b, s1, t0);
  Emit(c + a + b, s1, t1);
  Emit(c - a + b, s0, t1);
}

// The camera looks along its up axis; right and backward span the screen.
Frame CameraFrame(const GlobeState& g) { return Frame{g.mRight, g.mBackward, g.mUp * -1.0f}; }

// ---- markers

void DrawBobbingIcon(int icon, V3 p, const Frame& f, double realSeconds) {
  Gfx::SetColour(0xFFFF0000u);
  // Moving against tv lifts the icon by 16 to 18 units, about 1.3 times a second. The sine is
  // taken in double so that a large running time still gives a smooth bob.
  DrawIconBillboard(icon, p - f.tv * (17.0f + float(std::sin(8.0 * realSeconds))), f, 6.0f);
}

void DrawRaisedIcon(int icon, V3 p, const Frame& f) {
  DrawIconBillboard(icon, p - f.tv * 17.0f, f, icon == 324 ? 4.5f : 6.0f);
}

float PopScale(float t) {
  static constexpr float c[10] = {0.017854f,     13.756628f,    -150.303604f, 1180.432007f, -5386.711426f,
                                  14042.226563f, -21426.886719f, 18994.431641f, -9077.115234f, 1810.957397f};
  auto ease = [](float x) {
    float value = 0.0f;
    for (int i = 9; i >= 0; --i) value = value * x + c[i];
    return value;
  };
  // The polynomial, evaluated from its highest term down, ends near 0.81. The added constant lifts
  // the whole curve so that it ends at 1; it therefore starts at about 0.21, not at 0.
  return ease(t) + 1.0f - ease(1.0f);
}

void DrawPopMarker(float t, V3 p, const Frame& f, float size, double realSeconds) {
  const float k = PopScale(t);
  const uint32_t colour = Gfx::GetColour();
  // The alpha rises quickly and then levels off: t = 0.5 gives 192. The caller's own alpha is the
  // upper limit, which also keeps the 256 at t = 1 in range.
  const int alpha = int(256.0f * (1.0f - (1.0f - t) * (1.0f - t)));
  Gfx::SetColour(WithAlpha(colour, std::min(alpha, int(colour >> 24))));
  // The marker: the target ring, and over it two swinging sights.
  const IconRect ring = SheetRect(0, 256, 128, 384);
  DrawBillboardSquare(p, f, 9.0f * size * k, ring.u0, ring.v0, ring.u1, ring.v1, false);
  const float T = float(realSeconds);
  // The point's z shifts the phase, so markers at different heights do not swing in step. The
  // second sight is three quarters the size, swings less and lags by half a radian. Only the ring
  // follows the pop-in scale.
  DrawRotatedIcon(358, p, f, 0.2f * std::sin(0.75f * T + 17.0f * p.z), 0.45f * size);
  DrawRotatedIcon(358, p, f, 0.15f * std::sin(0.75f * T - 0.5f + 17.0f * p.z), 0.3375f * size);
  Gfx::SetColour(colour);
}

PulseRing PulseRingAt(double realSeconds, int ring, float scale) {
  // g runs from 0 to 1 every 2 seconds, and ring 1 is half a turn off ring 0. At 1 second ring 0
  // has g = 0.5: h = 1, alpha 127 and size 12 x scale.
  const float g = float(std::fmod(realSeconds * 0.5 + 0.5 * ring, 1.0));
  // The strength is 0 at both ends of the cycle, so the jump from the largest size back to the
  // smallest is not seen. It peaks at about 1.19 at g = 1/3, hence the clamp below.
  const float h = 8.0f * g * (1.0f - g) * (1.0f - g);
  const int m = std::clamp(int(255.0f * h), 0, 255);
  return PulseRing{(g * g + 0.25f) * 24.0f * scale, m / 2};
}

void DrawPulseRings(V3 p, const Frame& f, float scale, double realSeconds) {
  const float inset = 3.0f / 1024.0f;
  IconRect r = SheetRect(0, 256, 128, 384);
  // Trims 6 sheet pixels from each edge. v0 is greater than v1, so the signs for v are the reverse
  // of those for u.
  r.u0 += inset, r.u1 -= inset, r.v0 -= inset, r.v1 += inset;
  for (int i = 0; i < 2; ++i) {
    const PulseRing ring = PulseRingAt(realSeconds, i, scale);
    Gfx::SetColour(WithAlpha(0xFFFF6600u, ring.alpha));
    DrawBillboardSquare(p, f, 0.9f * ring.size, r.u0, r.v0, r.u1, r.v1, false);
    Gfx::SetColour(WithAlpha(GetUIColour(4), ring.alpha));
    DrawBillboardSquare(p, f, ring.size, r.u0, r.v0, r.u1, r.v1, false);
  }
}

void WobblePoint(float& u, float& v, double realSeconds) {
  const float c = float(realSeconds * 0.25);
  // Both noise lookups use the starting point; otherwise the shift in u would leak into v. A noise
  // value of 0.5 leaves the point where it is and 0.75 moves it by 5 units.
  const float u0 = u, v0 = v;
  u += (ValueNoiseOctavesSmooth(3.0f * u0 / 11.3f + 20.0f * c, 3.0f * v0 / 11.3f) - 0.5f) * 20.0f;
  v += (ValueNoiseOctavesSmooth(3.0f * u0 / 9.3f, 3.0f * v0 / 13.3f + 21.0f * c) - 0.5f) * 20.0f;
}

void DrawAltitudeGlow(const GlobeState& g, V3 p) {
  // The glow grows over the first 50 units above the globe's radius and then stays: 25 units up
  // gives alpha 25, 50 or more gives 51.
  const float d = std::clamp((Length(p) - kRadius) / 50.0f, 0.0f, 1.0f);
  const int alpha = int(0.2f * d * 255.0f);
  if (alpha < 1) return;
  const uint32_t colour = Gfx::GetColour();
  Gfx::SetColour(WithAlpha(colour, std::min(alpha, int(colour >> 24))));
  const IconRect glow = GetIconRect(1);
  DrawBillboardSquare(p, CameraFrame(g), 12.0f, glow.u0, glow.v0, glow.u1, glow.v1, false);
  Gfx::SetColour(colour);
}

void DrawBeam(const GlobeState& g, V3 from, V3 to, float width, uint32_t colourA, uint32_t colourB) {
  const V3 axis = to - from;
  const float length = Length(axis);
  // Written as a negated test so that a NaN length is turned away too, along with a beam too short
  // to have a direction.
  if (!(length > 1e-6f)) return;
  const V3 dir = axis * (1.0f / length);
  // The quad faces the camera; as the beam turns towards the camera's up
  // axis its ends fade, and past 0.95 it is not drawn.
  const float c = std::fabs(Dot(dir, g.mUp));
  if (c > 0.95f) return;
  float fade = 1.0f;
  // The fade falls from 1 to 0.5 between 0.7 and 0.8, then from 0.5 to 0 at 0.95, with no step at
  // the joins: c = 0.75 gives 0.75 and c = 0.875 gives 0.25.
  if (c > 0.8f) fade = 0.0f + (0.95f - c) / 0.15f * 0.5f;
  else if (c > 0.7f) fade = 0.5f + (0.8f - c) / 0.1f * 0.5f;
  // width is a half width. The early return above keeps the cross product well away from zero
  // length.
  V3 side = Normalise(Cross(dir, g.mUp)) * width;
  const IconRect r = GetIconRect(1);
  const uint32_t tipAlpha = uint32_t(float(colourB >> 24) * fade);
  Gfx::SetColour(WithAlpha(colourA, int(float(colourA >> 24) * fade)));
  Emit(from - side, r.u0, r.v0);
  Emit(from + side, r.u1, r.v0);
  // The far end gets only a quarter of its faded alpha: 200 at fade 0.5 becomes 100, then 25.
  Gfx::SetColour(WithAlpha(colourB, int(tipAlpha) / 4));
  Emit(to + side, r.u1, r.v1);
  Emit(to - side, r.u0, r.v1);
}

void DrawSiteFlare(const GlobeState& g, float u, float v, float target, float& level, uint32_t colourA,
                   uint32_t colourB, float scale, float frameSeconds, double realSeconds) {
  // A negative or non-finite frame time counts as no time, so it can't corrupt the level, which
  // the caller keeps from frame to frame.
  const float step = std::isfinite(frameSeconds) ? std::max(frameSeconds, 0.0f) : 0.0f;
  level = level < target ? std::min(level + step, target) : std::max(level - step, target);
  level = std::clamp(level, 0.0f, std::max(target, 0.0f));
  if (level <= 1e-9f) return;
  // Growth is eased over the first unit of level only. Beyond that the main beam alone gets
  // longer: level 2 makes it 180 x scale, while the rays keep their length.
  const float sg = SmoothStep(std::clamp(level, 0.0f, 1.0f));
  Frame f;
  const V3 p = g.PlaneToGlobe(u, v, &f);
  DrawBeam(g, p, p + f.n * (90.0f * sg * std::max(level, 1.0f) * scale), 1.5f * scale, colourA, colourB);
  for (const FlareRay& ray : FlareRays()) {
    const V3 dir = Normalise(f.tu * ray.a + f.tv * ray.b);
    // The flicker stays between 0.1 and 1.1, so a ray never vanishes through it. The site's
    // position enters the phase, because all sites share the same rays.
    const float flicker = 0.5f * std::cos(0.2f * ray.rate * float(realSeconds) + ray.phase + 177.0f * u + 313.0f * v) + 0.6f;
    const V3 start = p + dir * (6.0f * scale);
    // The rays are a faint crown round the beam.
    DrawBeam(g, start, start + dir * (100.0f * ray.weight * flicker * sg * scale), 0.6f * scale,
             WithAlpha(colourA, int(colourA >> 24) / 4), WithAlpha(colourB, int(colourB >> 24) / 4));
  }
  // The halo: strongest where the site's normal lies across the camera's up axis.
  const float halo = std::clamp(std::fabs(Dot(f.n, g.mUp)) - 0.5f, 0.0f, 1.0f);
  // By the dot product, the halo is gone at 0.5 or below and peaks at alpha 127 when the normal
  // runs along the up axis. That is where DrawBeam fades out the main beam, which follows the same
  // normal. A dot of 0.8 gives alpha 76.
  if (halo > 0.0f) {
    Gfx::SetColour(WithAlpha(colourB, int(255.0f * halo * sg)));
    const IconRect r = GetIconRect(1);
    DrawBillboardSquare(p, CameraFrame(g), 18.0f * scale, r.u0, r.v0, r.u1, r.v1, false);
  }
}

// ---- labels

void LabelPush(const GlobeState& g, const MarkerLabel& a, MarkerLabel& b) {
  const V3 u = g.mUp;
  const V3 d = b.anchor * (1.0f - Dot(u, b.anchor)) - a.anchor * (1.0f - Dot(u, a.anchor));
  const float D = Length(d);
  // Adds to b only, so each pair has to be passed both ways round. The push grows as the square of
  // the closeness: D = 32 adds 0.25. The lower bound leaves out a label compared with itself.
  if (D > 0.001f && D < 64.0f) b.push += ((64.0f - D) / 64.0f) * ((64.0f - D) / 64.0f);
}

void LabelMotion(const GlobeState& g, MarkerLabel& label, float frameSeconds) {
  // The cap of 0.2 seconds keeps the factor 1 - 5 x dt below from going negative after a long
  // frame.
  const float dt = std::isfinite(frameSeconds) ? std::clamp(frameSeconds, 0.0f, 0.2f) : 0.0f;
  label.push = std::clamp(label.push, 0.0f, 10.0f);
  // The lift closes in on 24 x push while 0.6 to the power dt pulls it back towards 0. With push 1
  // and dt = 0.2 it becomes 0.903 x 24 = 21.7 from any starting lift. The push is not cleared
  // here, so the caller resets it before the next round of LabelPush.
  label.lift = std::pow(0.6f, dt) * (label.push * 24.0f * 5.0f * dt + (1.0f - 5.0f * dt) * label.lift);
  label.lift = std::clamp(label.lift, 0.0f, 200.0f);
  const V3 lifted = label.anchor + Normalise(label.anchor) * label.lift;
  const float w = std::clamp(label.blend, 0.0f, 1.0f);
  label.drawn = lifted * w + label.base * (1.0f - w);
  // The axes are both input and output. With a blend above 0, calling again without setting them
  // afresh moves them further towards the camera's axes.
  label.axisA = Normalise(label.axisA * (1.0f - w) + g.mRight * w);
  label.axisB = Normalise(label.axisB * (1.0f - w) + g.mBackward * w);
}

// ---- travel ribbons

void RibbonSides(const std::vector<float>& us, const std::vector<float>& vs, size_t i, float width, float out[4]) {
  const size_t n = us.size();
  // The direction at a point is taken from its two neighbours; an end point stands in for its
  // missing one. For (0, 0), (10, 0), (10, 10) with width 3, point 1 gives the sides (7.9, 2.1)
  // and (12.1, -2.1).
  const size_t prev = i > 0 ? i - 1 : 0, next = i + 1 < n ? i + 1 : n - 1;
  float du = us[next] - us[prev], dv = vs[next] - vs[prev];
  const float l = std::sqrt(du * du + dv * dv);
  if (l > 0.0f) du /= l, dv /= l;
  out[0] = us[i] - width * dv, out[1] = vs[i] + width * du;
  out[2] = us[i] + width * dv, out[3] = vs[i] - width * du;
}

void DrawRibbon(const std::vector<float>& us, const std::vector<float>& vs, float width, float h, RibbonColour colour,
                const void* context) {
  const size_t n = std::min(us.size(), vs.size());
  // A single point has no direction, and n - 1 below would divide by zero.
  if (n < 2) return;
  // The icon sheet keeps no ribbon; the paths have a texture of their own,
  // across the ribbon in u and along it in v.
  Gfx::BindTexture(0, LoadTexture("Tex/MapTrail.BMP"));
  Gfx::Begin(Gfx::GFX_TRIANGLE_STRIP);
  for (size_t i = 0; i < n; ++i) {
    Gfx::SetColour(colour(i, n, context));
    float side[4];
    RibbonSides(us, vs, i, width, side);
    // The texture runs four times along the ribbon, spread by point number and not by distance, so
    // widely spaced points stretch it.
    const float t = float(i) / float(n - 1) * 4.0f;
    Gfx::SetTexCoord(0.0f, t);
    Gfx::Vertex3(side[0], side[1], h);
    Gfx::SetTexCoord(1.0f, t);
    Gfx::Vertex3(side[2], side[3], h);
  }
  Gfx::End();
}

void DrawLanderPath(const Lander& lander, float h) {
  const TravelPath& path = lander.mPath;
  if (path.size() < 2) return;
  struct Walk {
    std::vector<float> us, vs, before;
    float travelled;
  } walk{{}, {}, {}, lander.mProgress};
  // The path's length up to the point before each point: the ribbon is
  // flown behind the lander and still to fly ahead of it.
  float previous = 0.0f, length = 0.0f;
  for (size_t i = 0; i < path.size(); ++i) {
    walk.us.push_back(path[i].mSmoothX), walk.vs.push_back(path[i].mSmoothY);
    if (i > 0) {
      previous = length;
      length += std::hypot(path[i].mSmoothX - path[i - 1].mSmoothX, path[i].mSmoothY - path[i - 1].mSmoothY);
    }
    // Holds the distance to the previous point, so the point just ahead of the lander already has
    // the flown colour. For points at 0, 10, 25 and 45 it reads 0, 0, 10, 25; with 12 travelled,
    // points 0 to 2 are flown.
    walk.before.push_back(i > 1 ? previous : 0.0f);
  }
  DrawRibbon(walk.us, walk.vs, 3.0f, h, [](size_t i, size_t n, const void* context) {
    const Walk& w = *static_cast<const Walk*>(context);
    const uint32_t c = GetUIColour(w.before[i] < w.travelled ? 5 : 4);
    // Both ends are fully transparent, so the ribbon fades in and out over its first and last
    // segments.
    return WithAlpha(c, (i == 0 || i + 1 == n) ? 0 : 255);
  }, &walk);
}

void EndGlobeRender(bool viewMask) {
  // The pops have to match the pushes made when the globe was begun: with viewMask set, the
  // projection and view stacks are left alone.
  if (!viewMask) {
    Gfx::MatrixMode(Gfx::GFX_PROJECTION);
    Gfx::PopMatrix();
    Gfx::MatrixMode(Gfx::GFX_VIEW);
    Gfx::PopMatrix();
  }
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PopMatrix();
  Gfx::PopTechnique();
  Gfx::CullFace(0);
  Gfx::Disable(Gfx::GFX_CULL_FACE);
  // With the depth cleared, what is drawn next is not hidden behind the globe.
  Gfx::Clear(Gfx::GFX_DEPTH_BUFFER_BIT);
}

}  // namespace globe
