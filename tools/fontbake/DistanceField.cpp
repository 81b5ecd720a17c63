/*
 * Turns a glyph mask into signed distances, averages such a field down to texels and encodes a
 * distance as a byte. SignedDistance runs the squared transform twice, towards inside cells and
 * towards outside cells, and joins the two roots. Each transform handles columns and then rows,
 * which is exact because squared vertical and horizontal distances add up.
 */
#include "fontbake/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fontbake {

namespace {

// Large but finite: with infinity, subtracting two samples that have no feature would give NaN in
// Transform1d.
constexpr float kFar = 1e20f;

// One-dimensional squared distance transform of a sampled function (the
// lower envelope of parabolas rooted at each sample).
void Transform1d(const float* f, int n, float* out, std::vector<int>& v, std::vector<float>& z) {
  // n must be at least 1, since v[0] is written unconditionally. v lists the envelope's parabolas
  // from left to right, and v[k] is the lowest one between z[k] and z[k + 1].
  v.assign(static_cast<size_t>(n), 0);
  z.assign(static_cast<size_t>(n) + 1, 0.0f);
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<float>::infinity();
  z[1] = std::numeric_limits<float>::infinity();
  for (int q = 1; q < n; ++q) {
    float s;
    while (true) {
      const int p = v[static_cast<size_t>(k)];
      // The crossing point of parabolas p and q: with both samples 0 at p = 0 and q = 4, s is 16 /
      // 8 = 2. A crossing at or before the start of p's span means p is hidden, so it is dropped.
      s = ((f[q] + float(q) * float(q)) - (f[p] + float(p) * float(p))) / (2.0f * float(q - p));
      if (s > z[static_cast<size_t>(k)] || k == 0) break;
      --k;
    }
    if (s <= z[static_cast<size_t>(k)]) s = z[static_cast<size_t>(k)];
    ++k;
    v[static_cast<size_t>(k)] = q;
    z[static_cast<size_t>(k)] = s;
    z[static_cast<size_t>(k) + 1] = std::numeric_limits<float>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[static_cast<size_t>(k) + 1] < float(q)) ++k;
    const int p = v[static_cast<size_t>(k)];
    out[q] = float(q - p) * float(q - p) + f[p];
  }
}

// Squared distance from every cell to the nearest cell where `feature` holds.
std::vector<float> SquaredDistanceTo(const std::vector<uint8_t>& mask, bool feature, int width, int height) {
  std::vector<float> grid(mask.size());
  for (size_t i = 0; i < mask.size(); ++i) grid[i] = ((mask[i] != 0) == feature) ? 0.0f : kFar;
  const int longest = std::max(width, height);
  std::vector<float> in(static_cast<size_t>(longest)), out(static_cast<size_t>(longest));
  std::vector<int> v;
  std::vector<float> z;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) in[static_cast<size_t>(y)] = grid[static_cast<size_t>(y) * width + x];
    Transform1d(in.data(), height, out.data(), v, z);
    for (int y = 0; y < height; ++y) grid[static_cast<size_t>(y) * width + x] = out[static_cast<size_t>(y)];
  }
  for (int y = 0; y < height; ++y) {
    float* row = &grid[static_cast<size_t>(y) * width];
    // Transform1d still reads f while it writes its output, so the row needs a separate input
    // copy.
    std::copy(row, row + width, in.begin());
    Transform1d(in.data(), width, row, v, z);
  }
  return grid;
}

}  // namespace

std::vector<float> SignedDistance(const std::vector<uint8_t>& inside, int width, int height) {
  const std::vector<float> toInside = SquaredDistanceTo(inside, true, width, height);
  const std::vector<float> toOutside = SquaredDistanceTo(inside, false, width, height);
  std::vector<float> field(inside.size());
  // Cell centres lie half a cell from the edge between an inside and an
  // outside cell.
  for (size_t i = 0; i < inside.size(); ++i)
    field[i] = inside[i] ? std::sqrt(toOutside[i]) - 0.5f : 0.5f - std::sqrt(toInside[i]);
  return field;
}

std::vector<float> Downsample(const std::vector<float>& field, int width, int height, int factor) {
  const int w = width / factor, h = height / factor;
  std::vector<float> out(static_cast<size_t>(w) * h, 0.0f);
  // Two factors make the mean, the third converts units: at factor 4, 16 samples of 2 sum to 32,
  // and 32 / 64 is 0.5 coarse cells.
  const float scale = 1.0f / (float(factor) * float(factor) * float(factor));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double sum = 0.0;
      for (int sy = 0; sy < factor; ++sy)
        for (int sx = 0; sx < factor; ++sx)
          sum += field[static_cast<size_t>(y * factor + sy) * width + (x * factor + sx)];
      out[static_cast<size_t>(y) * w + x] = float(sum) * scale;
    }
  return out;
}

uint8_t EncodeDistance(float distance, float spread) {
  // Both arguments must use the same unit. With spread 4, a distance of 2 gives 191.25, stored as
  // 191; the outline's 127.5 rounds to 128.
  const float value = 127.5f + distance * 127.5f / spread;
  return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace fontbake
