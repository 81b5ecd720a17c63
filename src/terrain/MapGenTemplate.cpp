// The template stage: a curve painted across the map, its distance field
// raised by bumps and the border, modulated by noise and cut at a quantile
// into rock and open ground, then water laid into the low noise; and the
// heal pass that removes diagonal pinches, lone rocks and thin water.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/math/Noise.h"
#include "core/math/Random.h"
#include "imaging/Image.h"
#include "imaging/ImageFilters.h"
#include "terrain/MapGen.h"

namespace MapGen {

namespace {

struct CurvePoint {
  float x, y;
};

// One step: the midpoints go in, then every interior point is smoothed
// from the list before smoothing; the ends stay.
void SubdivideCurve(std::vector<CurvePoint>& points) {
  std::vector<CurvePoint> dense;
  dense.reserve(points.size() * 2);
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) dense.push_back({(points[i - 1].x + points[i].x) * 0.5f, (points[i - 1].y + points[i].y) * 0.5f});
    dense.push_back(points[i]);
  }
  points = dense;
  for (size_t i = 1; i + 1 < dense.size(); ++i) {
    points[i].x = dense[i - 1].x * 0.25f + dense[i].x * 0.5f + dense[i + 1].x * 0.25f;
    points[i].y = dense[i - 1].y * 0.25f + dense[i].y * 0.5f + dense[i + 1].y * 0.25f;
  }
}

// The main stroke runs from the low rows to the high ones; free strokes go anywhere.
void PaintCurve(CImageF& t, bool mainShape, float coverage) {
  std::vector<CurvePoint> points(4);
  for (int i = 0; i < 4; ++i) {
    float yLow = 0.0f, yHigh = 1.0f;
    if (mainShape && i == 0) yHigh = 0.375f;
    if (mainShape && i == 3) yLow = 0.625f;
    points[static_cast<size_t>(i)].x = RandGameRange(0.0f, 1.0f);
    points[static_cast<size_t>(i)].y = RandGameRange(yLow, yHigh);
  }
  while (points.size() < 128) SubdivideCurve(points);
  const float margin = (1.0f - coverage) * static_cast<float>(t.mWidth) * 0.5f;
  const float span = static_cast<float>(t.mWidth) - 2.0f * margin;
  for (const CurvePoint& p : points) {
    const int32_t x = std::clamp(static_cast<int32_t>(margin + span * p.x), 0, t.mWidth - 1);
    const int32_t y = std::clamp(static_cast<int32_t>(margin + span * p.y), 0, t.mHeight - 1);
    t.At(x, y) = 1.0f;
  }
}

void AddBumps(CImageF& g, int32_t count) {
  struct Bump {
    float x, y, k;
  };
  std::vector<Bump> bumps;
  for (int32_t i = 0; i < std::min(count, 16); ++i) {
    Bump b;
    b.x = RandGameRange(0.0f, 128.0f);
    b.y = RandGameRange(0.0f, 128.0f);
    b.k = RandGameRange(0.5f, 2.0f);
    bumps.push_back(b);
  }
  for (int32_t y = 0; y < g.mHeight; ++y)
    for (int32_t x = 0; x < g.mWidth; ++x) {
      float d = 128.0f;
      for (const Bump& b : bumps) {
        const float dx = static_cast<float>(x) - b.x;
        const float dy = static_cast<float>(y) - b.y;
        d = std::min(d, b.k * std::sqrt(dx * dx + dy * dy));
      }
      if (d < 16.0f) g.At(x, y) = std::max(g.At(x, y), (1.0f - d * 0.0625f) * 24.0f);
    }
}

void CapBorder(CImageF& g) {
  for (int32_t y = 0; y < g.mHeight; ++y)
    for (int32_t x = 0; x < g.mWidth; ++x) {
      const int32_t e = std::min({x, g.mWidth - x, y, g.mHeight - y});
      if (e < 12) g.At(x, y) = std::max(g.At(x, y), (1.0f - static_cast<float>(e) / 12.0f) * 48.0f);
    }
}

void Modulate(CImageF& g, float ox, float oy) {
  for (int32_t y = 0; y < g.mHeight; ++y)
    for (int32_t x = 0; x < g.mWidth; ++x) {
      const float n = ValueNoiseOctaves(1.5f * static_cast<float>(x) + ox, 1.5f * static_cast<float>(y) + oy);
      const float c = (g.At(x, y) - 1.0f) / 31.0f;
      float& v = g.At(x, y);
      if (c < 0.0f) v = -1.0f;
      else if (c > 1.0f) v = 2.0f;
      else v = (c - 0.5f) * 2.0f + 0.5f + (n - 0.5f) * 1.395f * 1.5f;
    }
}

float FractionAtMost(const CImageF& g, float limit) {
  const int64_t count = static_cast<int64_t>(g.mWidth) * g.mHeight;
  int64_t below = 0;
  for (int64_t i = 0; i < count; ++i)
    if (g.Data()[i] <= limit) ++below;
  return static_cast<float>(below) / static_cast<float>(count);
}

// 1 where the value is above the one at `share` of the sorted values.
void QuantileMask(CImageF& mask, const CImageF& source, float share) {
  const int64_t count = static_cast<int64_t>(source.mWidth) * source.mHeight;
  mask.Resize(source.mWidth, source.mHeight);
  if (count <= 0) return;
  std::vector<float> sorted(source.Data(), source.Data() + count);
  std::sort(sorted.begin(), sorted.end());
  // The share is clamped to 0..1 before the cast; NaN counts as 0.
  const float position = static_cast<float>(count) * (share > 0.0f ? std::min(share, 1.0f) : 0.0f);
  const int64_t at = std::min<int64_t>(static_cast<int64_t>(position), count - 1);
  const float threshold = sorted[static_cast<size_t>(at)];
  for (int64_t i = 0; i < count; ++i) mask.Data()[i] = source.Data()[i] > threshold ? 1.0f : 0.0f;
}

bool Solid(uint8_t c) { return c >= 3 && c <= 5; }

}  // namespace

void BuildTemplate(MapGrid& grid, const GenCtx& ctx, float ox, float oy) {
  if (!grid.Sound()) return;
  CImageF t;
  t.Resize(grid.width, grid.height);
  std::fill(t.Data(), t.Data() + t.mWidth * t.mHeight, 0.0f);
  // The locations draw 1 to 3 strokes; a record that asks for more gets the cap.
  const int32_t strokes = std::clamp(ctx.CurveCount, 1, kMaxCurves);
  for (int32_t i = 0; i < strokes; ++i) PaintCurve(t, i == 0, ctx.CurveCoverage);
  StageImage(ctx, t, "Map/Template01_Curve.BMP");

  CImageF g;
  DistanceFromEdges(g, t, 128);
  StageImage(ctx, g, "Map/Template01_Out.BMP");
  AddBumps(g, ctx.IslandCount);
  CapBorder(g);
  StageImage(ctx, g, "Map/Template01_Cap.BMP");
  Modulate(g, ox, oy);
  StageImage(ctx, g, "Map/Template01_Modulate.BMP");

  // The open share: between 0.5v and min(3v, 0.9) of the share v already low.
  const float v = FractionAtMost(g, 0.5f);
  const float b = std::min(3.0f * v, 0.9f);
  const float a = 0.5f * v;
  const float q = v * ((1.0f - ctx.Density) * a + ctx.Density * b);
  CImageF open;
  QuantileMask(open, g, q);
  StageImage(ctx, open, "Map/Template01_Equal.BMP");

  CImageF water;
  water.Resize(grid.width, grid.height);
  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x)
      water.At(x, y) = ValueNoiseOctaves(0.9f * static_cast<float>(x) + ox, 0.9f * static_cast<float>(y) + oy);
  CImageF dry;
  QuantileMask(dry, water, ctx.WaterDensity);
  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x) {
      uint8_t& cell = grid.At(x, y);
      if (cell == kMapRock && open.At(x, y) < 0.5f) cell = dry.At(x, y) < 0.5f ? kMapWater : kMapOpen;
    }
  StageGrid(ctx, grid, "Map/M00_Initial.BMP");
}

void Heal(MapGrid& grid) {
  if (!grid.Sound()) return;
  // Diagonal pinches: two solid cells meeting only at a corner.
  for (int32_t y = 1; y < grid.height; ++y)
    for (int32_t x = 1; x < grid.width; ++x) {
      if (Solid(grid.At(x - 1, y)) && Solid(grid.At(x, y - 1)) && !Solid(grid.At(x - 1, y - 1)) &&
          !Solid(grid.At(x, y))) {
        if (RandGameU32() & 1) grid.At(x - 1, y) = kMapOpen;
        else grid.At(x, y - 1) = kMapOpen;
      }
      if (Solid(grid.At(x - 1, y - 1)) && Solid(grid.At(x, y)) && !Solid(grid.At(x - 1, y)) &&
          !Solid(grid.At(x, y - 1))) {
        if (RandGameU32() & 1) grid.At(x - 1, y - 1) = kMapOpen;
        else grid.At(x, y) = kMapOpen;
      }
    }

  // Lone rocks: no solid neighbour, or one joined only at a corner.
  // Neighbours north-west, north, north-east, east, south-east, south, south-west, west.
  static const int32_t kRing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
  for (int32_t y = 1; y <= grid.height - 2; ++y)
    for (int32_t x = 1; x <= grid.width - 2; ++x) {
      if (!Solid(grid.At(x, y))) continue;
      bool solid[8];
      bool any = false;
      for (int k = 0; k < 8; ++k) {
        solid[k] = Solid(grid.At(x + kRing[k][0], y + kRing[k][1]));
        any = any || solid[k];
      }
      if (!any) {
        grid.At(x, y) = kMapLoneRock;
        continue;
      }
      // Each diagonal (ring slots 0, 2, 4, 6) with the cardinals on either side of it.
      for (int d = 0; d < 8; d += 2) {
        if (solid[d] && !solid[(d + 7) % 8] && !solid[d + 1]) {
          grid.At(x, y) = kMapLoneRock;
          break;
        }
      }
    }

  // Thin water: a water cell needs two water edge neighbours to stay.
  for (int pass = 0; pass < 2; ++pass)
    for (int32_t y = 1; y <= grid.height - 2; ++y)
      for (int32_t x = 1; x <= grid.width - 2; ++x) {
        if (grid.At(x, y) != kMapWater) continue;
        const int wet = (grid.At(x - 1, y) == kMapWater) + (grid.At(x + 1, y) == kMapWater) +
                        (grid.At(x, y - 1) == kMapWater) + (grid.At(x, y + 1) == kMapWater);
        if (wet < 2) grid.At(x, y) = kMapOpen;
      }
}

}  // namespace MapGen
