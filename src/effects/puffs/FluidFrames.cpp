/*
 * Renders one captured frame of the fluid particles and converts such frames to and from BMP
 * colours. For Billow, balls are splatted into a front and a back depth image, the front is
 * blurred, and shading, thickness and proximity are derived from the two; Whisp adds up particle
 * weights per pixel instead. Larger depths are nearer the front, and slopes and distances multiply
 * by the image width again to get back to pixels. Apart from a dome built once and a scratch image
 * per thread, the drawing works on images passed in by the caller.
 */
#include "effects/puffs/FluidFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "core/files/FileServices.h"
#include "core/math/Colour.h"
#include "core/math/Noise.h"
#include "core/math/Vec3.h"
#include "effects/particles/FxVec.h"
#include "effects/puffs/PuffEffect.h"
#include "imaging/BmpFile.h"

using namespace fxvec;

namespace {

bool SameSize(const CImage& a, const CImage& b) { return a.mWidth == b.mWidth && a.mHeight == b.mHeight; }

void Fill(CImageF& image, int w, int h, float value) {
  image.Resize(w, h);
  std::fill(image.Data(), image.Data() + int64_t(w) * h, value);
}

// The pixel window of a splat, clipped to the image: false when empty.
struct Window {
  int x0, x1, y0, y1;
};
// Rejecting NaN, infinite and huge values here lets the casts to int below stay in range. The
// reach has a margin of 4 pixels: x = 20 with r = 5 covers columns 11 to 29 before clipping.
bool SplatWindow(const CImageF& image, float x, float y, float r, Window& out) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(r) || !image.HasPixels()) return false;
  // Far outside the image nothing is drawn; the bounds keep the casts defined.
  const float limit = 1e6f;
  if (std::fabs(x) > limit || std::fabs(y) > limit || r > limit) return false;
  const int reach = int(r + 4.0f);
  out.x0 = std::max(0, int(x) - reach);
  out.x1 = std::min(image.mWidth - 1, int(x) + reach);
  out.y0 = std::max(0, int(y) - reach);
  out.y1 = std::min(image.mHeight - 1, int(y) + reach);
  return out.x0 <= out.x1 && out.y0 <= out.y1;
}

// The Whisp channels carry the same value at three scales, so the weaker ones still tell large
// values apart once blue has reached its limit. DecodeFrameColour must be changed together with
// these factors.
uint32_t Encode(float v, FluidPalette palette) {
  return palette == FluidPalette::Billow ? ColourToARGB(Vec4{1.2f * v, v, 0.75f * v, 0.0f})
                                         : ColourToARGB(Vec4{0.05f * v, 0.2f * v, v, 0.0f});
}

// The dome behind every Billow frame: built by the first frame of the run
// at that frame's size and kept (the first of frames rendered side by side
// builds it, the others wait for it).
const CImageF& BillowBase(int w, int h) {
  // A static local is initialised once, even with several threads calling. The centres are fixed
  // at pixel 128, the middle of a 256-pixel frame, and do not follow w and h.
  static const CImageF base = [w, h] {
    CImageF made;
    Fill(made, w, h, -2.0f);
    SplatSphere(made, nullptr, 128, 128, -250, 150);
    SplatSphere(made, nullptr, 128, 128, -125, 137.5f);
    SplatSphere(made, nullptr, 128, 128, -75, 125);
    BlurImage(made, 8);
    return made;
  }();
  return base;
}

}  // namespace

// c is half the chord through the sphere at this pixel. With r = 5, dx = 3, dy = 0 and z = 10, c
// is 4, so the front is at 14 and the back at 6 pixels. Max and min make the result independent of
// the order of the splats. A back image of another size is ignored.
void SplatSphere(CImageF& h, CImageF* back, float x, float y, float z, float r) {
  Window win;
  if (!SplatWindow(h, x, y, r, win)) return;
  const float w = float(h.mWidth);
  const bool withBack = back && SameSize(*back, h);
  for (int row = win.y0; row <= win.y1; ++row)
    for (int column = win.x0; column <= win.x1; ++column) {
      const float dx = x - float(column), dy = y - float(row);
      const float e = r * r - (dx * dx + dy * dy);
      // Written as a negated test so that a NaN is skipped too.
      if (!(e > 0.00001f)) continue;
      const float c = std::sqrt(e);
      h.At(column, row) = std::max(h.At(column, row), (z + c) / w);
      if (withBack) back->At(column, row) = std::min(back->At(column, row), (z - c) / w);
    }
}

// Walks the chord of the ball in steps of a tenth of its half length and keeps the samples the
// noise has not carved away. The radius must be positive because the distance is divided by it.
void SplatNoisyBall(CImageF& front, CImageF* back, float x, float y, float z, float r, float t) {
  Window win;
  if (!SplatWindow(front, x, y, r, win) || !(r > 0.0f)) return;
  const float w = float(front.mWidth);
  const bool withBack = back && SameSize(*back, front);
  for (int row = win.y0; row <= win.y1; ++row)
    for (int column = win.x0; column <= win.x1; ++column) {
      const float dx = x - float(column), dy = y - float(row);
      const float e = r * r - (dx * dx + dy * dy);
      if (!(e > 0.00001f)) continue;
      const float c = std::sqrt(e);
      // Sample k of the 20 along the chord, at depth d, is inside the ball.
      const auto inside = [&](int k, float& d) {
        d = z + float(k) * c / 10.0f;
        // The noise is looked up by image position, not relative to the ball, so overlapping balls
        // are carved by one common field. With growing t the pattern moves towards higher rows and
        // lower depths.
        const float n = float(PerlinNoise3D(0.08 * column, 0.08 * (row - 256.0 * t), 0.08 * (d + 64.0 * t)));
        const float reach = std::sqrt((d - z) * (d - z) + dx * dx + dy * dy) / r;
        // Where the noise is 0 the ball ends at 0.9 of its radius. Positive noise cuts deeper;
        // negative noise can extend it, but not past the chord.
        return reach + 0.3f * n < 0.9f;
      };
      // The depth grows with k, so only the deepest inside sample can raise
      // the front and only the shallowest can lower the back: each search
      // stops at the first inside sample from its end.
      float d = 0.0f;
      int top = 9;
      while (top >= -10 && !inside(top, d)) --top;
      // The noise removed every sample, so this pixel shows nothing of the ball.
      if (top < -10) continue;
      front.At(column, row) = std::max(front.At(column, row), d / w);
      if (!withBack) continue;
      for (int k = -10; k <= top; ++k)
        if (k == top || inside(k, d)) {
          // Sample `top` is known to be inside, so its noise is not computed again. Its depth has
          // to be restored, because the failed tests before it have overwritten d.
          if (k == top) d = z + float(k) * c / 10.0f;
          back->At(column, row) = std::min(back->At(column, row), d / w);
          break;
        }
    }
}

// Prefix sums make the cost per pixel independent of a. They are doubles so that the difference of
// two long sums keeps its precision.
bool BoxFilterLines(const CImageF& in, CImageF& out, int a, bool alongColumns) {
  if (!in.HasPixels() || in.mWidth != in.mHeight || a < 1) {
    out.Clear();
    return false;
  }
  const int n = in.mWidth;
  out.Resize(n, n);
  const int lead = a / 2 - 1;  // the window is k - lead .. k - lead + a - 1
  std::vector<double> prefix(size_t(n) + 1);
  for (int line = 0; line < n; ++line) {
    const auto at = [&](int k) { return alongColumns ? in.At(line, k) : in.At(k, line); };
    prefix[0] = 0.0;
    for (int k = 0; k < n; ++k) prefix[size_t(k) + 1] = prefix[size_t(k)] + double(at(k));
    for (int k = 0; k < n; ++k) {
      // For a = 8 the window is k - 3 to k + 4. At the ends it is cut to the image and divided by
      // the samples left, so borders are not darkened.
      const int first = std::max(0, k - lead), last = std::min(n - 1, k - lead + a - 1);
      const double mean = last >= first ? (prefix[size_t(last) + 1] - prefix[size_t(first)]) / double(last - first + 1)
                                        : 0.0;
      (alongColumns ? out.At(line, k) : out.At(k, line)) = float(mean);
    }
  }
  return true;
}

// Three box passes come close to a Gaussian. An image that is not square is refused by the very
// first call, before anything is written back, so it stays unchanged.
bool BlurImage(CImageF& image, int a) {
  // One scratch image for each thread that blurs.
  static thread_local CImageF scratch;
  for (int pass = 0; pass < 3; ++pass)
    if (!BoxFilterLines(image, scratch, a, false) || !BoxFilterLines(scratch, image, a, true)) return false;
  return true;
}

// e and f are central differences in pixels, twice the slope, which makes the vector below the
// surface normal (-slope x, -slope y, 1) scaled by 4. A flat area has normal (0, 0, 1) and gives
// 0.5 - 0.5 * light.z, about 0.62 for the lights of RenderFrameOf. The outermost pixels lack a
// neighbour and are left out.
void ShadeFromDepth(CImageF& out, const CImageF& d, const Vec3& light) {
  Fill(out, d.mWidth, d.mHeight, 0.0f);
  const float w = float(d.mWidth);
  for (int y = 1; y < d.mHeight - 1; ++y)
    for (int x = 1; x < d.mWidth - 1; ++x) {
      const float e = w * (d.At(x + 1, y) - d.At(x - 1, y));
      const float f = w * (d.At(x, y + 1) - d.At(x, y - 1));
      const float len = std::sqrt(4.0f * e * e + 4.0f * f * f + 16.0f);
      const Vec3 normal(-2.0f * e / len, -2.0f * f / len, 4.0f / len);
      out.At(x, y) = 0.5f - 0.5f * Dot(normal, light);
    }
}

void ProximityImage(CImageF& out, const CImageF& d) {
  Fill(out, d.mWidth, d.mHeight, 1.0f);
  const int hw = d.mWidth / 2, hh = d.mHeight / 2;
  for (int y = 0; y < d.mHeight; ++y)
    for (int x = 0; x < d.mWidth; ++x) {
      float p = 1.0f;
      if (d.At(x, y) > 0.01f) {
        // Depth is measured from half the width, where RenderFrameOf puts a particle with f[2] =
        // 0. At the centre pixel a stored depth of 0.5 gives p = 0 and an output of -1; a depth of
        // 1 gives p = 1 and an output of 1.
        const float dx = float(x - hw), dy = float(y - hh), dz = float(d.mWidth) * d.At(x, y) - float(hw);
        p = std::sqrt(dx * dx + dy * dy + dz * dz) / float(hw);
      }
      out.At(x, y) = 2.0f * p - 1.0f;
    }
}

bool MaxImage(CImageF& out, const CImageF& a, const CImageF& b) {
  if (!SameSize(a, b) || !a.HasPixels()) return false;
  out.Resize(a.mWidth, a.mHeight);
  const int64_t n = int64_t(a.mWidth) * a.mHeight;
  for (int64_t i = 0; i < n; ++i) out.Data()[i] = std::max(a.Data()[i], b.Data()[i]);
  return true;
}

bool ThicknessImage(CImageF& out, const CImageF& front, const CImageF& back) {
  if (!SameSize(front, back) || !front.HasPixels()) return false;
  out.Resize(front.mWidth, front.mHeight);
  const int64_t n = int64_t(front.mWidth) * front.mHeight;
  // Where no ball was drawn the front is -2 and the back 2; the clamp turns that -4 into 0.
  for (int64_t i = 0; i < n; ++i) out.Data()[i] = std::max(front.Data()[i] - back.Data()[i], 0.0f);
  return true;
}

void EncodeFrameColour(CImageRGBA& out, const CImageF& in, FluidPalette palette) {
  out.Resize(in.mWidth, in.mHeight);
  for (int y = 0; y < in.mHeight; ++y)
    for (int x = 0; x < in.mWidth; ++x) {
      const uint32_t c = Encode(in.At(x, y), palette);
      std::memcpy(out.PixelAt(x, y), &c, 4);
    }
}

// The Whisp divisors undo the factors of Encode: 12.75 is 0.05 * 255 and 51 is 0.2 * 255. Bytes of
// red 38, green 153 and blue 255 give 2.98, 3 and 1, so the largest, 3, is the value. Billow's
// green holds the value unscaled.
void DecodeFrameColour(CImageF& out, const CImage& in, FluidPalette palette) {
  out.Resize(in.mWidth, in.mHeight);
  const bool rgba = in.mBytesPerPixel == 4;
  for (int y = 0; y < in.mHeight; ++y)
    for (int x = 0; x < in.mWidth; ++x) {
      const uint8_t* p = in.PixelAt(x, y);
      // A 24-bit file reads as blue, green, red; a packed colour as 0xAARRGGBB.
      float red, green, blue;
      if (rgba) {
        uint32_t c;
        std::memcpy(&c, p, 4);
        red = float((c >> 16) & 0xFF), green = float((c >> 8) & 0xFF), blue = float(c & 0xFF);
      } else {
        blue = float(p[0]), green = float(p[1]), red = float(p[2]);
      }
      out.At(x, y) = palette == FluidPalette::Billow ? green / 255.0f
                                                     : std::max({red / 12.75f, green / 51.0f, blue / 255.0f});
    }
}

std::string FluidFolder(FluidPalette palette) {
  return std::string("Out/Fluid/") + (palette == FluidPalette::Billow ? "Billow" : "Whisp") + "/";
}

std::string FluidFramePath(FluidPalette palette, const std::string& set, int frame, bool singleFrame) {
  char digits[16];
  // The number stays at four digits: negative frames become 0000 and frame 10000 wraps to 0000.
  std::snprintf(digits, sizeof digits, "%04d", frame < 0 ? 0 : frame % 10000);
  return FluidFolder(palette) + set + (singleFrame ? "" : "/") + "Frame" + digits + ".BMP";
}

bool WriteFluidFrame(const CImageF& image, FluidPalette palette, const std::string& set, int frame,
                     bool singleFrame) {
  const std::string path = FluidFramePath(palette, set, frame, singleFrame);
  CImageRGBA colour;
  EncodeFrameColour(colour, image, palette);
  CreatePathFolders(path);
  // The frame gets its real name only once it is whole, so the filter stages do not pick up a
  // half-written file under it.
  const std::string temp = path + ".tmp";
  const bool ok = WriteBmpFromRgba(temp.c_str(), colour.mPixels, colour.mStride, colour.mWidth, colour.mHeight) &&
                  std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temp.c_str());
    std::printf("Cannot write the fluid frame %s\n", path.c_str());
  }
  return ok;
}

void PuffEffect::RenderFrame(int frame, int w, int h) { RenderFrameOf(mParticles, mTime, frame, w, h); }

// Works from the particles and time passed in, not from mParticles and mTime, so a caller can
// render a saved state.
void PuffEffect::RenderFrameOf(const std::vector<FluidParticle>& particles, float time, int frame, int w, int h) {
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return;
  const bool billow = kFluidStyle == FluidStyleKind::Billow;
  const FluidPalette palette = billow ? FluidPalette::Billow : FluidPalette::Whisp;
  CImageF front, back;
  Fill(front, w, h, -2.0f);
  if (billow) Fill(back, w, h, 2.0f);
  // Positions are scaled by a third of the width: in a 256-pixel frame s is 85, and coordinates of
  // -1 and 1 land on pixels 43 and 213.
  const float cx = float(w / 2), cy = float(h / 2), s = float(w / 3);
  const float phi = 0.25f * std::sin(0.2f * time);
  for (const FluidParticle& p : particles) {
    if (billow) {
      SplatNoisyBall(front, &back, cx + s * p.f[0], cy + s * p.f[1], cx + s * p.f[2], s * p.f[5], time);
      continue;
    }
    // The weight is 0 where f[9] is 0 or 1 and full between 1/6 and 5/6; at 0.05 it is 0.3.
    const float weight = std::clamp(6.0f * std::min(p.f[9], 1.0f - p.f[9]), 0.0f, 1.0f);
    // The Whisp view sways about the vertical axis by at most 0.25 radians, mixing x and z.
    const float fx = cx + s * (std::cos(phi) * p.f[0] + std::sin(phi) * p.f[2]), fy = cy + s * p.f[1];
    // This must come before the casts and the pixel access; the negated form also drops NaN
    // positions.
    if (!(fx >= 0.0f && fx < float(w) && fy >= 0.0f && fy < float(h))) continue;
    front.At(int(fx), int(fy)) += weight;
  }
  if (!billow) {
    WriteFluidFrame(front, palette, "Full", frame, kSingleFrame);
    return;
  }
  // Smoothing the front before its slopes are taken softens the steps between balls and samples in
  // the shading.
  BlurImage(front, 4);
  CImageF combined, image;
  if (!MaxImage(combined, front, BillowBase(w, h))) {
    // The dome was made for another frame size: the front stands alone.
    MaxImage(combined, front, front);
  }
  const Vec3 lights[2] = {Normalised(Vec3(0, 2, -0.5f)), Normalised(Vec3(2, 0, -0.5f))};
  const char* shadeSets[2] = {"Shade0", "Shade1"};
  for (int i = 0; i < 2; ++i) {
    ShadeFromDepth(image, combined, lights[i]);
    WriteFluidFrame(image, palette, shadeSets[i], frame, kSingleFrame);
  }
  // Thickness and proximity use the front without the dome, which therefore affects only the two
  // shaded images.
  ThicknessImage(image, front, back);
  WriteFluidFrame(image, palette, "Density", frame, kSingleFrame);
  ProximityImage(image, front);
  WriteFluidFrame(image, palette, "Proximity", frame, kSingleFrame);
}
