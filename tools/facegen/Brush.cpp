/*
 * Describes shapes as distance functions and blends them onto a canvas with soft edges. The shape
 * makers return closures that hold copies of their arguments, so shapes can be combined first and
 * painted later. Paint skips blocks far from the shape, turns distance into coverage for the rest
 * and blends through Over; Erase uses the same coverage to lower alpha.
 */
#include "facegen/Brush.h"

#include <algorithm>
#include <cmath>

#include "platform/os/CRand.h"

namespace facegen {

namespace {

float SegmentDistance(P p, P a, P b, float& t) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  // Clamping t makes points past an end measure to that end; a segment of zero length measures to
  // a.
  t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

void Over(Colour& dst, const Colour& src, float coverage) {
  const float a = src.a * coverage;
  if (a <= 0) return;
  // Colours are stored without alpha multiplied in, hence the division by the new alpha. Half
  // coverage of an opaque colour on an empty pixel gives alpha 0.5 and the unchanged source
  // colour, not a darkened one.
  const float out = a + dst.a * (1 - a);
  if (out <= 0) return;
  dst.r = (src.r * a + dst.r * dst.a * (1 - a)) / out;
  dst.g = (src.g * a + dst.g * dst.a * (1 - a)) / out;
  dst.b = (src.b * a + dst.b * dst.a * (1 - a)) / out;
  dst.a = out;
}

template <class Fn>
void Visit(Canvas& c, float x0, float y0, float x1, float y1, Fn fn) {
  const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
  const int ix1 = std::min(c.Width() - 1, int(std::ceil(x1))), iy1 = std::min(c.Height() - 1, int(std::ceil(y1)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) fn(x, y, float(x) + 0.5f, float(y) + 0.5f);
}

}  // namespace

void Paint(Canvas& c, const Sdf& shape, const Shade& colour, float feather, float x0, float y0, float x1, float y1) {
  // Blocks whose centre lies well outside the shape are passed over; the
  // margin allows for distances that are only estimates.
  constexpr int kBlock = 16;
  constexpr float kMargin = 40.0f;
  const int bx0 = std::max(0, int(x0)) / kBlock, by0 = std::max(0, int(y0)) / kBlock;
  const int bx1 = std::min(c.Width() - 1, int(x1)) / kBlock, by1 = std::min(c.Height() - 1, int(y1)) / kBlock;
  for (int by = by0; by <= by1; ++by)
    for (int bx = bx0; bx <= bx1; ++bx) {
      const float mx = float(bx * kBlock + kBlock / 2), my = float(by * kBlock + kBlock / 2);
      if (shape(mx, my) > kMargin + feather) continue;
      Visit(c, float(bx * kBlock), float(by * kBlock), float(bx * kBlock + kBlock - 1), float(by * kBlock + kBlock - 1),
            [&](int x, int y, float px, float py) {
              // Blocks can stick out of the box, so pixel centres are tested again. Blocks do not
              // overlap, so no pixel is blended twice in one call.
              if (px < x0 || py < y0 || px > x1 + 1 || py > y1 + 1) return;
              const float d = shape(px, py);
              // The outline itself gets half coverage. With feather 2, distance -1 is fully
              // covered and +1 is untouched; the 0.01 floor keeps a feather of 0 from dividing by
              // zero.
              const float cover = std::clamp(0.5f - d / std::max(feather, 0.01f), 0.0f, 1.0f);
              if (cover > 0) Over(c.At(x, y), colour(px, py), cover);
            });
    }
}

void Paint(Canvas& c, const Sdf& shape, Colour colour, float feather, float x0, float y0, float x1, float y1) {
  Paint(c, shape, [colour](float, float) { return colour; }, feather, x0, y0, x1, y1);
}

void Erase(Canvas& c, const Sdf& shape, float feather, float x0, float y0, float x1, float y1) {
  Visit(c, x0, y0, x1, y1, [&](int x, int y, float px, float py) {
    const float cover = std::clamp(0.5f - shape(px, py) / std::max(feather, 0.01f), 0.0f, 1.0f);
    c.At(x, y).a *= 1 - cover;
  });
}

Sdf Ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    // Exact for a circle, otherwise an estimate. With radii 30 and 10, a point 10 px beyond the
    // short end reads 10, but one 10 px beyond the long end reads 3.3, so the soft edge is wider
    // there.
    return (std::sqrt(u * u + v * v) - 1.0f) * std::min(rx, ry);
  };
}

Sdf Polygon(std::vector<P> pts) {
  return [pts = std::move(pts)](float x, float y) {
    bool inside = false;
    float best = 1e9f, t;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const P a = pts[i], b = pts[j];
      // Even-odd crossing test. Using > for both ends counts a shared corner once and passes over
      // level edges, which would divide by zero.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
      best = std::min(best, SegmentDistance({x, y}, a, b, t));
    }
    return inside ? -best : best;
  };
}

Sdf Stroke(std::vector<P> pts, float w0, float w1) {
  // Arc length fractions for the taper.
  std::vector<float> at(pts.size(), 0.0f);
  for (size_t i = 1; i < pts.size(); ++i)
    at[i] = at[i - 1] + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
  const float total = std::max(at.back(), 1e-3f);
  return [=](float x, float y) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      float t;
      const float d = SegmentDistance({x, y}, pts[i], pts[i + 1], t);
      const float f = (at[i] + t * (at[i + 1] - at[i])) / total;
      best = std::min(best, d - 0.5f * (w0 + (w1 - w0) * f));
    }
    return best;
  };
}

std::vector<P> Curve(P a, P b, P c, int n) {
  std::vector<P> out;
  for (int i = 0; i < n; ++i) {
    // n must be at least 2. The curve bends toward b without reaching it: halfway, it is a quarter
    // a, half b and a quarter c.
    const float t = float(i) / float(n - 1), u = 1 - t;
    out.push_back({u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.y + 2 * u * t * b.y + t * t * c.y});
  }
  return out;
}

Sdf Head(float cx, float cy, float rx, float ry, float jaw) {
  return [=](float x, float y) {
    float v = (y - cy) / ry;
    float r = rx;
    // jaw is the share of width lost at v = 1: with jaw 0.34 and rx 112, the half-width there is
    // 74.
    if (v > 0) r = rx * (1.0f - jaw * v * v);
    const float u = (x - cx) / r;
    return (std::sqrt(u * u + v * v) - 1.0f) * std::min(r, ry);
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Intersect(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Colour Grey(float v, float a) { return Colour{v / 255.0f, v / 255.0f, v / 255.0f, a}; }
Colour Rgb(int r, int g, int b, float a) { return Colour{float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a}; }

float Rand01() { return float(os::CRand()) / float(os::CRAND_MAX); }
float RandIn(float a, float b) { return a + (b - a) * Rand01(); }

}  // namespace facegen
