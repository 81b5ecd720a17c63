/*
 * Turns a polygon panel's points into a shaded RGBA picture. BuildPanelOutline makes the outline
 * in upscaled units, the caller may nudge it with AlignOutline, and RenderPanelImage then
 * rasterises it into a two-colour mask, shades it, adds the shadow and reduces it. The same
 * upscale factor v has to be passed to all the steps, because positions and distances stay in
 * upscaled units until ReduceImage. The mask decides which pixels are inside for both the shading
 * and the shadow, so it must remain at full size until those are done.
 */
#include "gui/panels/PanelImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/panels/GuiPanel.h"
#include "imaging/BmpFile.h"
#include "imaging/ImageFilters.h"

namespace {

// In upscaled units: it caps the right and bottom of the mask, so the raster is at most 10240
// pixels each way whatever the points say.
constexpr int kCanvasLimit = 10240;
// The share of the way from each end of the arc to the corner at which the control points sit; at
// a right angle the cubic then closely follows a quarter circle.
constexpr double kBezierK = 0.5519;

// The half is added before truncation towards zero, so 2.5 gives 3 while -2.7 gives -2.
// AlignOutline compares its thresholds with values rounded this way.
int32_t RoundHalfUp(double v) { return int32_t(std::trunc(v + 0.5)); }

struct DVec {
  double x, y;
};

// Two points in the same place give the zero vector instead of a division by zero, and the cut in
// BuildPanelOutline then falls on the corner itself.
DVec UnitTowards(DVec from, DVec to) {
  const double dx = to.x - from.x, dy = to.y - from.y, len = std::sqrt(dx * dx + dy * dy);
  return len > 0 ? DVec{dx / len, dy / len} : DVec{0, 0};
}

bool IsInside(const uint8_t* px) { return px[0] == kMaskInside[0] && px[1] == kMaskInside[1] && px[2] == kMaskInside[2]; }

}  // namespace

// A sharp corner gives one point, a bevel two, and a round one 25: both ends of the arc and 23
// points between them. The order of the panel's points is kept, and the first and last are
// neighbours.
PanelOutline BuildPanelOutline(const GuiPanel& panel, int s) {
  PanelOutline out;
  const size_t n = panel.points.size();
  auto scaled = [&](size_t i) { return DVec{double(panel.points[i].x) * s, double(panel.points[i].y) * s}; };
  auto emit = [&](DVec p) { out.push_back({RoundHalfUp(p.x), RoundHalfUp(p.y)}); };
  for (size_t i = 0; i < n; ++i) {
    const DVec q = scaled(i);
    const int corner = panel.points[i].corner;
    if (corner == CORNER_SHARP) {
      emit(q);
      continue;
    }
    const double r = corner == CORNER_ROUND_SML ? 4 : 8;
    const DVec d1 = UnitTowards(q, scaled(i == 0 ? n - 1 : i - 1));
    const DVec d2 = UnitTowards(q, scaled(i + 1 == n ? 0 : i + 1));
    DVec a{q.x + d1.x * r * s, q.y + d1.y * r * s}, b{q.x + d2.x * r * s, q.y + d2.y * r * s};
    // A nearly straight edge meets the corner exactly.
    for (DVec* p : {&a, &b}) {
      // The limit is 4 upscaled units on each axis separately. With r 8 and s 3 the cut is 24
      // long; along an edge that climbs 0.12 per unit it is 2.88 off in y, so it is put back on
      // the corner's row.
      if (std::fabs(p->x - q.x) < 4) p->x = q.x;
      if (std::fabs(p->y - q.y) < 4) p->y = q.y;
    }
    emit(a);
    if (corner != CORNER_BEVEL) {
      const DVec c1{a.x + kBezierK * (q.x - a.x), a.y + kBezierK * (q.y - a.y)};
      const DVec c2{b.x + kBezierK * (q.x - b.x), b.y + kBezierK * (q.y - b.y)};
      // The ends t = 0 and t = 1 are left out because a and b are emitted on their own.
      for (int k = 1; k <= 23; ++k) {
        const double t = k / 24.0, u = 1 - t;
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        emit(DVec{w0 * a.x + w1 * c1.x + w2 * c2.x + w3 * b.x, w0 * a.y + w1 * c1.y + w2 * c2.y + w3 * b.y});
      }
    }
    emit(b);
  }
  return out;
}

// The normals point outwards when the points run clockwise on screen. At v = 1 the default offsets
// move left-facing points by -1 in x and down-facing ones by +1 in y, so a square from 0 to 10
// becomes -1..10 across and 0..11 down. The four offsets are read only at v = 3.
void AlignOutline(PanelOutline& outline, int v, const int offsets[4]) {
  int xl = -v, xr = 0, yu = 0, yd = v;
  if (v == 3) xr = offsets[0], xl = offsets[1] - 3, yu = offsets[2], yd = offsets[3] + 3;
  // Normals are taken from this copy, so moving one point does not tilt the normal of the next.
  const PanelOutline before = outline;
  const size_t n = before.size();
  auto edgeNormal = [](OutlinePoint a, OutlinePoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    return len > 0 ? DVec{dy / len, -dx / len} : DVec{0, 0};
  };
  for (size_t i = 0; i < n; ++i) {
    const OutlinePoint prev = before[i == 0 ? n - 1 : i - 1], next = before[i + 1 == n ? 0 : i + 1];
    const DVec a = edgeNormal(prev, before[i]), b = edgeNormal(before[i], next);
    DVec sum{a.x + b.x, a.y + b.y};
    const double len = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    if (len > 0) sum = DVec{sum.x / len, sum.y / len};
    const int32_t nx = RoundHalfUp(sum.x * 32), ny = RoundHalfUp(sum.y * 32);
    outline[i].x += nx <= -2 ? xl : xr;
    if (ny < -2)
      outline[i].y += yu;
    else if (ny > 2)
      outline[i].y += yd;
  }
}

void RasterisePolygon(const PanelOutline& outline, int m, int v, CImageRGB& mask, int32_t& x0, int32_t& y0) {
  int32_t minX = kCanvasLimit, minY = kCanvasLimit, maxX = 0, maxY = 0;
  for (const OutlinePoint& p : outline) {
    minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  // The corner is rounded down to a multiple of v so that the blocks of ReduceImage line up with
  // whole panel pixels. With v 3, margin 32 and minX 100 it is 100 - 96 = 4, rounded to 3, which
  // is panel pixel 1.
  x0 = v * (std::max(0, minX - m * v) / v);
  y0 = v * (std::max(0, minY - m * v) / v);
  const int32_t width = std::max(0, std::min(maxX + m * v, kCanvasLimit) - x0);
  const int32_t height = std::max(0, std::min(maxY + m * v, kCanvasLimit) - y0);
  mask.Resize(width, height);
  for (int64_t i = 0; i < int64_t(width) * height; ++i) std::memcpy(mask.mPixels + i * 3, kMaskOutside, 3);
  std::vector<int32_t> crossings;
  const size_t n = outline.size();
  for (int32_t y = y0; y < y0 + height; ++y) {
    crossings.clear();
    for (size_t j = 0; j < n; ++j) {
      const OutlinePoint pj = outline[j], pk = outline[j == 0 ? n - 1 : j - 1];
      // The test is open at the top and closed at the bottom, so an edge pair passing through a
      // vertex counts once there and a horizontal edge not at all. That keeps the crossings even
      // in number and the division below away from zero.
      if (y > std::min(pj.y, pk.y) && y <= std::max(pj.y, pk.y))
        crossings.push_back(int32_t(std::trunc(double(y - pj.y) / double(pk.y - pj.y) * (pk.x - pj.x) + pj.x)));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings are taken in pairs, the even-odd rule, and the right end of a span is not
    // filled. Clipping to the mask keeps PixelAt in range.
    for (size_t c = 0; c + 1 < crossings.size(); c += 2) {
      const int32_t from = std::max(crossings[c], x0), to = std::min(crossings[c + 1], x0 + width);
      for (int32_t x = from; x < to; ++x) std::memcpy(mask.PixelAt(x - x0, y - y0), kMaskInside, 3);
    }
  }
}

// Gradient g uses rows 3g and 3g + 1, so gradient 2 reads rows 6 and 7. The rows are copied
// because the bitmap is freed on return. A missing file or a number out of range returns width 0,
// which ShadePanelImage takes as its sign to fill with grey.
GradientRows LoadGradient(int gradient) {
  GradientRows rows;
  std::unique_ptr<BmpFile> bmp = BmpFile::CreateFromFileKeepOrder("GUIRenderer/Gradients.BMP");
  if (!bmp || !bmp->mPixels || gradient < 0 || int64_t(gradient) * 3 + 1 >= bmp->mHeight) return rows;
  // Rows count from the top of the picture; the file holds the bottom first.
  auto row = [&](int fromTop) {
    const uint8_t* p = bmp->mPixels + int64_t(bmp->mHeight - 1 - fromTop) * bmp->mRowBytes;
    return std::vector<uint8_t>(p, p + int64_t(bmp->mWidth) * 3);
  };
  rows.width = bmp->mWidth;
  rows.alpha = row(3 * gradient);
  rows.colour = row(3 * gradient + 1);
  return rows;
}

void ShadePanelImage(CImageRGBA& out, const CImageRGB& mask, const GradientRows& g, int v) {
  out.Resize(mask.mWidth, mask.mHeight);
  CImageF codes, distance;
  ImageToColourCodes(codes, mask);
  DistanceFromEdges(distance, codes, 36);
  const int32_t wg = g.width;
  const double e = std::floor(wg / 2.0);
  for (int32_t y = 0; y < mask.mHeight; ++y)
    for (int32_t x = 0; x < mask.mWidth; ++x) {
      uint8_t* px = out.PixelAt(x, y);
      const bool inside = IsInside(mask.PixelAt(x, y));
      if (wg <= 0) {
        // No gradient file: a plain grey fill.
        const uint8_t grey[4] = {128, 128, 128, uint8_t(inside ? 255 : 0)};
        std::memcpy(px, grey, 4);
        continue;
      }
      const double f = distance.At(x, y) / v;
      // The middle of the row stands for the outline, with the inside to its right and the outside
      // to its left, one column per panel pixel. With a width of 64, a pixel 3 inside gives 32 + 3
      // - 0.5 = 34.5, a mix of columns 34 and 35. The clamp holds distant pixels at the end
      // columns.
      const double gp = std::clamp((inside ? e + f : e - f) - 0.5, 0.0, double(wg - 1));
      const int h = int(gp), w = int((gp - h) * 255);
      const int h1 = std::min(h + 1, wg - 1);
      const int w1 = h + 1 < wg ? w : 0;
      auto blend = [&](const std::vector<uint8_t>& row, int channel) {
        // The weights add up to 255 but the sum is divided by 256, so two neighbours of 255 give
        // 254.
        return uint8_t((w1 * row[size_t(h1) * 3 + size_t(channel)] + (255 - w) * row[size_t(h) * 3 + size_t(channel)]) >> 8);
      };
      // The bitmap row is blue, green, red, hence the swapped channels; alpha is read from the
      // first byte of its own row.
      px[0] = blend(g.colour, 2), px[1] = blend(g.colour, 1), px[2] = blend(g.colour, 0);
      px[3] = blend(g.alpha, 0);
    }
}

void AddDropShadow(CImageRGBA& image, const CImageRGB& mask, int v) {
  const int32_t w = mask.mWidth, h = mask.mHeight;
  // Inside counts summed over the rectangle from (0, 0) to each pixel.
  std::vector<int64_t> sums(size_t(w + 1) * size_t(h + 1), 0);
  // The extra row and column of zeros let a rectangle sum touch the left or top border without a
  // special case.
  auto at = [&](int32_t x, int32_t y) -> int64_t& { return sums[size_t(y) * size_t(w + 1) + size_t(x)]; };
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      at(x + 1, y + 1) = at(x, y + 1) + at(x + 1, y) - at(x, y) + (IsInside(mask.PixelAt(x, y)) ? 1 : 0);
  for (int32_t y = 3 * v; y < h - 3 * v; ++y)
    for (int32_t x = 2 * v; x < w - 2 * v; ++x) {
      if (IsInside(mask.PixelAt(x, y))) continue;
      // The box lies mostly to the left and above, so the shadow falls to the right and down. Four
      // table lookups give its inside count; at v = 1, 18 inside pixels of 36 make d = 127.
      const int32_t bx0 = std::max(0, x - 5 * v), bx1 = std::min(w, x + v);
      const int32_t by0 = std::max(0, y - 6 * v), by1 = std::min(h, y);
      const int64_t area = int64_t(bx1 - bx0) * (by1 - by0);
      if (area <= 0) continue;
      const int64_t inside = at(bx1, by1) - at(bx0, by1) - at(bx1, by0) + at(bx0, by0);
      const int d = int(255 * inside / area);
      if (d == 0) continue;
      uint8_t* px = image.PixelAt(x, y);
      // The old alpha is read first because it weighs all four results. The colour is darkened by
      // it, so a clear pixel turns black; with d = 127 its new alpha is 63 * 255 / 256 = 62.
      const int a = px[3];
      px[0] = uint8_t(px[0] * a >> 8), px[1] = uint8_t(px[1] * a >> 8), px[2] = uint8_t(px[2] * a >> 8);
      px[3] = uint8_t(((d * d / 256) * (255 - a) + a * a) >> 8);
    }
}

// Each channel is averaged on its own over a v by v block, and columns or rows left over from the
// division are dropped.
void ReduceImage(CImageRGBA& image, int v) {
  if (v == 1) return;
  const int32_t w = image.mWidth / v, h = image.mHeight / v;
  CImageRGBA small;
  small.Resize(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < v; ++dy)
          for (int dx = 0; dx < v; ++dx) sum += image.PixelAt(x * v + dx, y * v + dy)[c];
        small.PixelAt(x, y)[c] = uint8_t(sum / (v * v));
      }
  CopyImage(image, small);
}

bool RenderPanelImage(const PanelOutline& outline, int v, int gradient, bool dropShadow, PanelImageResult& out) {
  if (outline.size() < 3) return false;
  CImageRGB mask;
  int32_t x0 = 0, y0 = 0;
  RasterisePolygon(outline, 32, v, mask, x0, y0);
  ShadePanelImage(out.image, mask, LoadGradient(gradient), v);
  if (dropShadow) AddDropShadow(out.image, mask, v);
  ReduceImage(out.image, v);
  out.origin[0] = x0 / v, out.origin[1] = y0 / v;
  out.size[0] = mask.mWidth, out.size[1] = mask.mHeight;
  return true;
}
