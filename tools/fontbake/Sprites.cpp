/*
 * Draws small symbols and a button plate as alpha cells, computed from formulas. DrawSprite visits
 * each texel, takes the signed distance from its centre to the shape's edge, in texels, and lets
 * Soft turn that into coverage, so edges come out smooth. Shape builds the symbols from a few
 * primitives, joined with Union or Cut and moved, mirrored or scaled by altering the sampling
 * point. SpriteQuadOf supplies the quads, whose proportions must follow the cell sizes.
 */
#include "fontbake/Sprites.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>


namespace fontbake {

namespace {

struct P {
  float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

// Signed distances in the sprite's own units (the cell spans -1 to 1, y up),
// negative inside.
float Disc(P p, P c, float r) { return Len(p - c) - r; }
// t is half the line width: radius 0.7 with t = 0.12 covers 0.58 to 0.82.
float Ring(P p, P c, float r, float t) { return std::fabs(Len(p - c) - r) - t; }
float Box(P p, P c, float hx, float hy) {
  const float dx = std::fabs(p.x - c.x) - hx, dy = std::fabs(p.y - c.y) - hy;
  const float outside = Len({std::max(dx, 0.0f), std::max(dy, 0.0f)});
  // Outside, only the first term counts; inside, only the second, which measures to the nearest
  // side. With half sizes of 0.5, a point 0.3 right of the centre gives -0.2.
  return outside + std::min(std::max(dx, dy), 0.0f);
}
// The box shrinks by r and the result grows by r, so the outer size stays the same; r must not
// exceed hx or hy.
float RoundBox(P p, P c, float hx, float hy, float r) { return Box(p, c, hx - r, hy - r) - r; }
float Segment(P p, P a, P b, float t) {
  const P pa = p - a, ba = b - a;
  // Clamping to the two ends gives the stroke round caps. a and b must differ, or this divides
  // zero by zero.
  const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len(pa - ba * h) - t;
}
// The points may run either way round, and the last joins the first by itself. The list must not
// be empty, and neighbouring points must differ, or Dot(e, e) is zero.
float Polygon(P p, const std::vector<P>& v) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const P e = v[j] - v[i], w = p - v[i];
    const P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    // Crossing count of a ray to the right decides inside or outside.
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    // An edge rising from v[i] to v[j] flips the sign when all three tests hold, a falling one
    // when all three fail. Pairing >= with < keeps a ray through a shared corner from being
    // miscounted.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
float Polygon(P p, std::initializer_list<P> list) { return Polygon(p, std::vector<P>(list)); }
float Union(std::initializer_list<float> d) { return std::min(d); }
// Keeps what lies inside a and outside b.
float Cut(float a, float b) { return std::max(a, -b); }

// `count` points evenly round a circle from the angle `start`, their radii
// taken in turn from `radii`.
std::vector<P> Around(int count, float start, std::initializer_list<float> radii, float dy = 0.0f) {
  const std::vector<float> r(radii);
  std::vector<P> v;
  for (int i = 0; i < count; ++i) {
    const float a = start + 6.2831853f * float(i) / float(count);
    const float radius = r[static_cast<size_t>(i) % r.size()];
    v.push_back({radius * std::cos(a), radius * std::sin(a) + dy});
  }
  return v;
}
// Ten points with alternating radii give five tips, the first straight up. The count must stay
// even, or two equal radii would meet where the outline closes.
float Star(P p) { return Polygon(p, Around(10, 1.5707963f, {0.92f, 0.38f}, -0.05f)); }
float Hexagon(P p, float r) { return Polygon(p, Around(6, 0.0f, {r})); }

float ArrowRight(P p) {
  return Union({Box(p, {-0.3f, 0.0f}, 0.5f, 0.16f), Polygon(p, {{0.05f, 0.6f}, {0.85f, 0.0f}, {0.05f, -0.6f}})});
}
P Turn(P p, int quarter) {  // rotates the sampling point, so shapes turn the other way
  for (int i = 0; i < quarter; ++i) p = {p.y, -p.x};
  return p;
}
float TriangleRight(P p, float s) { return Polygon(p, {{-0.6f * s, 0.75f * s}, {0.8f * s, 0.0f}, {-0.6f * s, -0.75f * s}}); }
float Tick(P p, float t) { return Union({Segment(p, {-0.7f, 0.05f}, {-0.25f, -0.5f}, t), Segment(p, {-0.25f, -0.5f}, {0.75f, 0.6f}, t)}); }
float Cross(P p, float r, float t) { return Union({Segment(p, {-r, -r}, {r, r}, t), Segment(p, {-r, r}, {r, -r}, t)}); }
float Chevron(P p) { return Union({Segment(p, {-0.3f, 0.6f}, {0.3f, 0.0f}, 0.14f), Segment(p, {0.3f, 0.0f}, {-0.3f, -0.6f}, 0.14f)}); }
float Exclamation(P p) { return Union({Box(p, {0.0f, 0.18f}, 0.11f, 0.4f), Disc(p, {0.0f, -0.5f}, 0.13f)}); }

float Shape(int index, P p) {
  switch (index) {
    case 0: return Disc(p, {0, 0}, 0.8f);
    case 1: return Ring(p, {0, 0}, 0.7f, 0.12f);
    case 2: return Box(p, {0, 0}, 0.75f, 0.75f);
    case 3: return Cut(Box(p, {0, 0}, 0.78f, 0.78f), Box(p, {0, 0}, 0.56f, 0.56f));
    case 4: return Polygon(p, {{0, 0.9f}, {0.9f, 0}, {0, -0.9f}, {-0.9f, 0}});
    case 5: return Star(p);
    case 6: return Union({Box(p, {0, 0}, 0.8f, 0.17f), Box(p, {0, 0}, 0.17f, 0.8f)});
    case 7: return Box(p, {0, 0}, 0.8f, 0.17f);
    case 8: return Cross(p, 0.6f, 0.16f);
    case 9: return Tick(p, 0.16f);
    case 10: return ArrowRight(p);
    case 11: return ArrowRight(Turn(p, 2));
    // One quarter turn takes the sampling point (0, 0.85) to (0.85, 0), the arrow's tip, so this
    // arrow points up; three quarters make it point down.
    case 12: return ArrowRight(Turn(p, 1));
    case 13: return ArrowRight(Turn(p, 3));
    case 14: return Disc(p, {0, 0}, 0.35f);
    case 15: return Ring(p, {0, 0}, 0.4f, 0.1f);
    case 17: return Cut(RoundBox(p, {0, 0}, 0.85f, 0.85f, 0.3f), RoundBox(p, {0, 0}, 0.63f, 0.63f, 0.12f));
    // Multiplying the point by 1.3 shrinks the mark by that factor, and adding 0.25 moves it down
    // by 0.25 / 1.3, about 0.19, into the wide part of the triangle.
    case 18: return Cut(Polygon(p, {{0, 0.9f}, {0.95f, -0.75f}, {-0.95f, -0.75f}}), Exclamation({p.x * 1.3f, p.y * 1.3f + 0.25f}));
    // The box covers y from -1.9 to -0.3, so only the upper half of the disc remains.
    case 19: return Cut(Disc(p, {0, -0.3f}, 0.8f), Box(p, {0, -1.1f}, 1.0f, 0.8f));
    case 20: return Union({Disc(p, {-0.38f, 0.3f}, 0.42f), Disc(p, {0.38f, 0.3f}, 0.42f),
                           Polygon(p, {{-0.78f, 0.17f}, {0.78f, 0.17f}, {0.0f, -0.8f}})});
    case 21: return Hexagon(p, 0.85f);
    case 22: return Union({TriangleRight({p.x + 0.4f, p.y}, 0.7f), TriangleRight({p.x - 0.4f, p.y}, 0.7f)});
    case 23: return Union({TriangleRight({-p.x + 0.4f, p.y}, 0.7f), TriangleRight({-p.x - 0.4f, p.y}, 0.7f)});
    case 24: return Union({Box(p, {-0.35f, 0}, 0.18f, 0.7f), Box(p, {0.35f, 0}, 0.18f, 0.7f)});
    case 25: return Cut(Box(p, {0, 0}, 0.8f, 0.8f), Box(p, {0, 0}, 0.64f, 0.64f));
    case 26: return Box(p, {0, 0}, 0.5f, 0.5f);
    case 27: return Ring(p, {0, 0}, 0.72f, 0.1f);
    case 28: return Tick({p.x * 1.2f, p.y * 1.2f}, 0.2f);
    case 29: return Cross(p, 0.42f, 0.13f);
    case 30: return Chevron(p);
    case 31: return Chevron({-p.x, p.y});
    case 32: return TriangleRight({-p.x, p.y}, 0.8f);
    case 33: return TriangleRight(p, 0.75f);
    case 34: return TriangleRight(p, 0.8f);
    case 35: return Union({Ring(p, {0, 0}, 0.72f, 0.1f), Disc(p, {0, 0}, 0.38f)});
    case 36: return Union({Disc(p, {-0.6f, -0.4f}, 0.15f), Disc(p, {0, -0.4f}, 0.15f), Disc(p, {0.6f, -0.4f}, 0.15f)});
    case 37: return TriangleRight(p, 0.55f);
    case 38: return TriangleRight(Turn(p, 3), 0.55f);
    case 39: return TriangleRight(Turn(p, 1), 0.55f);
    case 40: return Cut(Disc(p, {0, 0}, 0.9f), Exclamation({p.x * 1.2f, p.y * 1.2f}));
    // Negating y turns the exclamation mark over, which puts the dot on top as in a letter i.
    case 41: return Cut(Disc(p, {0, 0}, 0.9f), Exclamation({p.x * 1.2f, -p.y * 1.2f}));
    case 42: return Polygon(p, {{0, 0.5f}, {0.5f, 0}, {0, -0.5f}, {-0.5f, 0}});
    case 43: return Union({Ring(p, {0, 0}, 0.55f, 0.09f), Disc(p, {0, 0}, 0.14f), Box(p, {0, 0.8f}, 0.08f, 0.2f),
                           Box(p, {0, -0.8f}, 0.08f, 0.2f), Box(p, {0.8f, 0}, 0.2f, 0.08f), Box(p, {-0.8f, 0}, 0.2f, 0.08f)});
    // An index without a case, such as 16, counts as outside everywhere: 1.0 becomes 19 texels in
    // DrawSprite, so the alpha is 0 throughout.
    default: return 1.0f;
  }
}

constexpr int kSymbolCell = 40;
constexpr int kPlateWidth = 64, kPlateHeight = 32;

uint8_t Soft(float distanceInTexels) {
  // The edge fades over one texel: half a texel inside gives 255, half a texel outside gives 0,
  // and a centre right on the edge gives 128.
  return static_cast<uint8_t>(std::lround(std::clamp(0.5f - distanceInTexels, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Cell DrawSprite(int index) {
  if (index == kSpriteButtonPlate) {
    Cell cell = BlankCell(kPlateWidth, kPlateHeight);
    // With r = 15 in a 32-texel height the ends are full half circles. The one-texel margin leaves
    // the outermost texel centres half a texel outside, so the border is transparent and the fade
    // is not cut off.
    const float r = kPlateHeight / 2.0f - 1.0f;
    for (int y = 0; y < kPlateHeight; ++y)
      for (int x = 0; x < kPlateWidth; ++x) {
        const P p{x + 0.5f, y + 0.5f};
        const float d = RoundBox(p, {kPlateWidth / 2.0f, kPlateHeight / 2.0f}, kPlateWidth / 2.0f - 1.0f, r, r);
        cell.mAlpha[static_cast<size_t>(y) * kPlateWidth + x] = Soft(d);
      }
    return cell;
  }
  Cell cell = BlankCell(kSymbolCell, kSymbolCell);
  const float half = kSymbolCell / 2.0f;
  // 19 texels per unit puts the shapes' limits of -1 and 1 one texel inside the cell border. The
  // same factor later turns Shape's result back into texels, the unit Soft expects.
  const float texelsPerUnit = half - 1.0f;
  for (int y = 0; y < kSymbolCell; ++y)
    for (int x = 0; x < kSymbolCell; ++x) {
      // Rows run from the top, the shapes' y upwards.
      const P p{(x + 0.5f - half) / texelsPerUnit, (half - (y + 0.5f)) / texelsPerUnit};
      cell.mAlpha[static_cast<size_t>(y) * kSymbolCell + x] = Soft(Shape(index, p) * texelsPerUnit);
    }
  return cell;
}

SpriteQuad SpriteQuadOf(int index) {
  // The quad is 1.2 by 0.6, the same 2:1 as the 64 x 32 cell; changing one without the other would
  // stretch the plate.
  if (index == kSpriteButtonPlate) return {0.0f, 0.05f, 1.2f, 0.65f};
  // Square, standing on the baseline zone like a capital; the symbol tag
  // advances by x0 + x1, which leaves a small gap on either side.
  return {0.05f, 0.12f, 0.67f, 0.74f};
}

}  // namespace fontbake
