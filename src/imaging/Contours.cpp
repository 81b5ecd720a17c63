/*
 * Traces the borders between areas of equal value in a float image, then either blends smoothed
 * border normals into a normal image or paints the borders for viewing. TraceContours fills the
 * contour set that ContourNormals and DrawContours take. ContourNormals makes each contour current
 * in the module state and samples ContourNormalAt along it. That state is shared and has no lock,
 * so calls must not overlap between threads.
 */
#include "imaging/Contours.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/Image.h"

namespace {

// Sides in order: left, up, right, down.
constexpr int kDx[4] = {-1, 0, 1, 0};
constexpr int kDy[4] = {0, -1, 0, 1};
// Half the diagonal step between two pixels, sqrt(2) / 2. An inward turn adds it once; an outward
// turn, which moves one pixel diagonally, adds it twice, about 1.414.
constexpr float kHalfCorner = 0.70710677f;

// The pointers are borrowed: values points into the traced image and current into the caller's
// contour, so both must stay in place while they are used.
struct ModuleState {
  int32_t width = 0;
  int32_t height = 0;
  const float* values = nullptr;
  int32_t channels = 1;
  const Contour* current = nullptr;
} gState;

bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < gState.width && y < gState.height; }
float Value(int x, int y) { return gState.values[(int64_t(y) * gState.width + x) * gState.channels]; }
bool InRegion(int x, int y, float v) { return Inside(x, y) && Value(x, y) == v; }

}  // namespace

void TraceContours(ContourSet& contours, const CImageF& image) {
  contours.clear();
  gState.width = image.mWidth;
  gState.height = image.mHeight;
  gState.values = image.Data();
  gState.channels = image.mChannels;
  if (!image.mPixels) return;
  // One bit per side of each pixel, so a pixel with borders on two sides can be passed twice, even
  // by different contours.
  std::vector<uint8_t> visited(size_t(image.mWidth) * size_t(image.mHeight), 0);
  for (int y = 0; y < image.mHeight; ++y)
    for (int x = 0; x < image.mWidth; ++x)
      for (int side = 0; side < 4; ++side) {
        if (visited[size_t(y) * image.mWidth + x] & (1 << side)) continue;
        const float v = Value(x, y);
        if (InRegion(x + kDx[side], y + kDy[side], v)) continue;
        // Follow the border with the region on the walker's right hand.
        Contour contour;
        int px = x, py = y, n = side;
        float arc = 0.0f;
        for (;;) {
          uint8_t& bits = visited[size_t(py) * image.mWidth + px];
          if (bits & (1 << n)) break;
          bits |= uint8_t(1 << n);
          contour.push_back({px, py, py * image.mWidth + px, arc});
          const int d = (n + 1) & 3;  // the walk runs along the side in this direction
          const int ax = px + kDx[d], ay = py + kDy[d];
          const int cx = ax + kDx[n], cy = ay + kDy[n];
          // The diagonal pixel is tried first, so equal pixels touching only at a corner share one
          // contour. From a left side (n 0) the walk goes up; stepping to the up-left pixel it
          // continues on that pixel's bottom side (n 3).
          if (InRegion(cx, cy, v)) {  // turn outward around the corner
            px = cx;
            py = cy;
            n = (n + 3) & 3;
            arc += 2.0f * kHalfCorner;
          } else if (InRegion(ax, ay, v)) {  // straight on
            px = ax;
            py = ay;
            arc += 1.0f;
          } else {  // turn inward, staying on this pixel
            n = d;
            arc += kHalfCorner;
          }
        }
        contours.push_back(std::move(contour));
      }
}

void SetCurrentContour(const Contour& contour) { gState.current = &contour; }

Vec3 ContourNormalAt(int32_t i) {
  const Contour* c = gState.current;
  if (!c || c->size() < 3) return Vec3{0, 0, 1};
  const int32_t n = int32_t(c->size());
  // Capped so the window never meets itself around the loop: 10 points give 4 on either side, 17
  // or more give 8.
  const int32_t b = std::min(8, (n - 1) / 2);
  const ContourPoint& p = (*c)[size_t(((i % n) + n) % n)];
  float sx = 0, sy = 0;
  for (int32_t k = -b; k <= b; ++k) {
    const ContourPoint& q = (*c)[size_t((((i + k) % n) + n) % n)];
    // An inward turn repeats the pixel, and its zero distance cannot be divided by.
    if (q.x == p.x && q.y == p.y) continue;
    // The direction along the walk, whichever side of i the point lies.
    const float sign = k < 0 ? -1.0f : 1.0f;
    const float dx = float(q.x - p.x) * sign, dy = float(q.y - p.y) * sign;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A quarter turn of the walk direction points away from the region on its right: walking up,
    // (0, -1), gives (-1, 0). Farther points weigh more, by |k|.
    sx += dy / len * float(std::abs(k));
    sy += -dx / len * float(std::abs(k));
  }
  const float len = std::sqrt(sx * sx + sy * sy);
  if (len <= 0.0f) return Vec3{0, 0, 1};
  return Vec3{sx / len, sy / len, 0};
}

void ContourNormals(CImageF& destination, const CImageF& source, const ContourSet& contours) {
  if (!source.mPixels || source.mChannels != 3 || destination.mChannels != 3) return;
  CopyImage(destination, source);
  constexpr int32_t kStep = 4;  // normals are taken at every fourth point
  for (const Contour& c : contours) {
    if (c.empty()) continue;
    SetCurrentContour(c);
    const int32_t n = int32_t(c.size());
    const float total = c.back().arc + 1.0f;
    for (int32_t s = 0; s < n; s += kStep) {
      const int32_t e = s + kStep;  // the next sample, wrapping to the start
      const Vec3 a = ContourNormalAt(s), b = ContourNormalAt(e % n);
      const float arcA = c[size_t(s)].arc, arcB = e < n ? c[size_t(e)].arc : total;
      for (int32_t i = s; i < std::min(e, n); ++i) {
        const float t = arcB > arcA ? (c[size_t(i)].arc - arcA) / (arcB - arcA) : 0.0f;
        float v[3] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (len > 0) for (float& x : v) x /= len;
        float* out = &destination.At(c[size_t(i)].x, c[size_t(i)].y, 0);
        // No unit vector has all three parts below -0.9, so such a value cannot be a normal and is
        // kept as copied.
        if (out[0] < -0.9f && out[1] < -0.9f && out[2] < -0.9f) continue;
        std::memcpy(out, v, sizeof v);
      }
    }
  }
  // Leaves no pointer into the caller's set behind.
  gState.current = nullptr;
}

void DrawContours(CImage& destination, const ContourSet& contours) {
  if (!destination.mPixels || destination.mBytesPerPixel < 3) return;
  std::memset(destination.mPixels, 0, size_t(destination.ByteCount()));
  for (const Contour& c : contours) {
    if (c.empty()) continue;
    const float total = std::max(1.0f, c.back().arc);
    for (const ContourPoint& p : c) {
      if (p.x < 0 || p.y < 0 || p.x >= destination.mWidth || p.y >= destination.mHeight) continue;
      // The last point reaches 256 and is clamped to 255.
      const int32_t t = std::clamp(int32_t(p.arc / total * 256.0f), 0, 255);
      uint8_t* px = destination.PixelAt(p.x, p.y);
      px[0] = uint8_t(t);
      px[1] = uint8_t(255 - t);
      px[2] = 32;
    }
  }
}
