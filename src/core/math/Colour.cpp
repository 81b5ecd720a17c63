#include "core/math/Colour.h"

#include <algorithm>

namespace {

uint32_t ChannelByte(float c) {
  const float v = c * 255.0f;
  // Compared before converting, so out-of-range and NaN channels stay defined.
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint32_t>(v);
}

uint32_t Pack(float r, float g, float b, float a) {
  return ChannelByte(a) << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}

float Limit(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

uint32_t ColourToARGB(const Vec4& c) { return Pack(c.x, c.y, c.z, c.w); }

uint32_t ColourToARGBAlpha(const Vec3& c, float a) { return Pack(c.x, c.y, c.z, a); }

uint32_t ColourToARGBOpaque(const Vec3& c) { return Pack(c.x, c.y, c.z, 1.0f); }

Vec3 ColourFromRGB(uint32_t p) {
  return Vec3(static_cast<float>((p >> 16) & 255) / 255.0f,
              static_cast<float>((p >> 8) & 255) / 255.0f, static_cast<float>(p & 255) / 255.0f);
}

Vec4 ColourFromARGB(uint32_t p) {
  const Vec3 c = ColourFromRGB(p);
  return Vec4{c.x, c.y, c.z, static_cast<float>(p >> 24) / 255.0f};
}

uint32_t LerpARGB(uint32_t a, uint32_t b, int t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 255), cb = static_cast<int>((b >> shift) & 255);
    out |= static_cast<uint32_t>(((ca * (255 - t) + cb * t) >> 8) & 255) << shift;
  }
  return out;
}

void RGBToHSL(const Vec3& rgb, Vec3& hsl) {
  const float r = Limit(rgb.x * 255.0f, 0, 255);
  const float g = Limit(rgb.y * 255.0f, 0, 255);
  const float b = Limit(rgb.z * 255.0f, 0, 255);
  const float mx = std::max(std::max(r, g), b);
  const float mn = std::min(std::min(r, g), b);
  const float sum = mx + mn;
  const float l = static_cast<float>(static_cast<int>(sum * 240.0f / 510.0f + 0.5f));
  float h, s;
  if (mx == mn) {
    h = 160.0f;
    s = 0.0f;
  } else {
    const float d = mx - mn;
    s = static_cast<float>(
        static_cast<int>(d / (sum <= 255.0f ? sum : 510.0f - sum) * 240.0f + 0.5f));
    float hue;
    if (r == mx)
      hue = (g - b) / d * 40.0f;
    else if (g == mx)
      hue = ((b - r) / d + 2.0f) * 40.0f;
    else
      hue = ((r - g) / d + 4.0f) * 40.0f;
    if (hue > 240.0f) hue -= 240.0f;
    if (hue < 0.0f) hue += 240.0f;
    h = hue + 0.5f;
  }
  hsl = Vec3(h / 239.0f, s / 240.0f, l / 240.0f);
}

float HueToRGB(float lo, float hi, float a) {
  if (a > 360.0f) a -= 360.0f;
  if (a < 0.0f) a += 360.0f;
  float v;
  if (a < 60.0f)
    v = lo + (hi - lo) * a / 60.0f;
  else if (a < 180.0f)
    v = hi;
  else if (a < 240.0f)
    v = lo + (hi - lo) * (240.0f - a) / 60.0f;
  else
    v = lo;
  return v * 255.0f + 0.5f;
}

void HSLToRGB(const Vec3& hsl, Vec3& rgb) {
  const float h = Limit(hsl.x * 239.0f, 0, 239);
  const float s = Limit(hsl.y * 240.0f, 0, 240);
  const float l = Limit(hsl.z * 240.0f, 0, 240);
  const float S = s / 240.0f, L = l / 240.0f;
  if (S <= 1e-9f) {
    const float grey = (L * 255.0f + 0.5f) / 255.0f;
    rgb = Vec3(grey, grey, grey);
    return;
  }
  const float m2 = l <= 120.0f ? L + S * L : L + S - S * L;
  const float m1 = 2.0f * L - m2;
  const float a = h * 360.0f / 240.0f;
  rgb = Vec3(HueToRGB(m1, m2, a + 120.0f) / 255.0f, HueToRGB(m1, m2, a) / 255.0f,
             HueToRGB(m1, m2, a - 120.0f) / 255.0f);
}
