// The full-screen pictures of start-up and the menus: the maker's emblem,
// the stormy menu sky and the title picture of the hold above the clouds.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "texgen/TexGen.h"

namespace texgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Storm clouds: a band of turbulent value noise that thickens to the bottom.
float Storm(float u, float v, uint32_t seed) {
  const float warp = TileFbm(u, v, 4, 3, seed + 7) - 0.5f;
  return TileFbm(u + warp * 0.15f, v * 1.6f + warp * 0.1f, 5, 5, seed);
}

struct SkyColours {
  Colour top, glow, low;
  uint32_t seed;
};

// v = 0 at the top: deep teal night above, a dull copper glow near the
// horizon at v = 0.72, dark sea-cloud below.
constexpr SkyColours kStormSky{{0.04f, 0.09f, 0.13f, 1}, {0.62f, 0.36f, 0.20f, 1}, {0.08f, 0.07f, 0.09f, 1}, 11};

Colour SkyAt(float u, float v, const SkyColours& sc = kStormSky) {
  const Colour top = sc.top, glow = sc.glow, low = sc.low;
  Colour sky = v < 0.72f ? Mix(top, glow, std::pow(v / 0.72f, 2.2f)) : Mix(glow, low, SmoothStep(0.72f, 1.0f, v));
  const float cloud = SmoothStep(0.45f, 0.8f, Storm(u, v, sc.seed));
  const Colour cloudCol = Mix({0.20f, 0.22f, 0.26f, 1}, {0.55f, 0.40f, 0.32f, 1}, SmoothStep(0.3f, 0.75f, v));
  sky = Mix(sky, cloudCol, cloud * 0.85f);
  return sky;
}

}  // namespace

bool WriteLogo(const std::string& outDir) {
  constexpr int kSize = 512;
  Canvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float px = (x + 0.5f) / kSize * 2 - 1, py = (y + 0.5f) / kSize * 2 - 1;
      const float r = std::hypot(px, py);
      Colour p = Mix({0.10f, 0.12f, 0.18f, 1}, {0.01f, 0.01f, 0.02f, 1}, Clamp01(r));
      // A bronze ring with a brushed grain.
      const float grain = TileNoise(std::atan2(py, px) / (2 * kPi) + 0.5f, r, 64, 3);
      const float ring = 1.0f - SmoothStep(0.02f, 0.035f, std::fabs(r - 0.55f));
      p = Mix(p, Mix({0.55f, 0.38f, 0.18f, 1}, {0.95f, 0.78f, 0.45f, 1}, grain), ring);
      // Three peaks standing in the ring: a keep and its two towers.
      const float base = 0.28f;
      auto peak = [&](float cx, float halfWidth, float height) {
        const float top = base - height * (1.0f - std::fabs(px - cx) / halfWidth);
        return std::fabs(px - cx) < halfWidth && py > top && py < base;
      };
      if (peak(0, 0.26f, 0.62f) || peak(-0.22f, 0.12f, 0.34f) || peak(0.22f, 0.12f, 0.34f)) {
        p = Mix({0.82f, 0.64f, 0.34f, 1}, {0.40f, 0.26f, 0.12f, 1}, Clamp01((py + 0.34f) / 0.62f));
      }
      // The cloud line they rise from.
      const float wave = 0.3f + 0.025f * std::sin(px * 18.0f);
      if (r < 0.53f && py > wave) {
        p = Mix({0.70f, 0.74f, 0.80f, 1}, {0.30f, 0.33f, 0.40f, 1}, Clamp01((py - wave) / 0.2f));
      }
      c.At(x, y) = p;
    }
  }
  return WriteBmp(c, outDir, "GUI/quilmere.BMP");
}

// Square: laid out across the screen's width (layouts 6 and 7), it covers
// every screen from 1:1 to the widest, so no clear colour shows above or
// below it on a 4:3 or 5:4 screen.
bool WriteMenuBackdrop(const std::string& outDir) {
  constexpr int kWidth = 1024, kHeight = 1024;
  Canvas c(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      c.At(x, y) = SkyAt((x + 0.5f) / kWidth, (y + 0.5f) / kHeight);
    }
  }
  return WritePng(c, outDir, "GUI/Shady.png");
}

// The three backdrops of the main menu: the storm at dusk, a clear night
// over the cloud sea with stars, and a cold dawn.
bool WriteMenuBackgrounds(const std::string& outDir) {
  constexpr int kWidth = 1024, kHeight = 576;
  const SkyColours skies[] = {
      kStormSky,
      {{0.01f, 0.02f, 0.06f, 1}, {0.18f, 0.22f, 0.40f, 1}, {0.04f, 0.05f, 0.08f, 1}, 23},
      {{0.10f, 0.16f, 0.26f, 1}, {0.86f, 0.70f, 0.48f, 1}, {0.14f, 0.14f, 0.18f, 1}, 37},
  };
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    Canvas c(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
        Colour p = SkyAt(u, v, skies[i]);
        // A few stars where the night sky is clear.
        if (i == 1 && v < 0.5f && Hash01(uint32_t(x), uint32_t(y), 5) > 0.9985f) {
          p = Mix(p, {0.9f, 0.92f, 1.0f, 1}, 0.8f * (1 - v * 2));
        }
        c.At(x, y) = p;
      }
    }
    ok = WritePng(c, outDir, "GUI/Background" + std::to_string(i) + ".png") && ok;
  }
  return ok;
}

bool WriteTitleImage(const std::string& outDir) {
  constexpr int kWidth = 1024, kHeight = 576;
  Canvas c(kWidth, kHeight, {0, 0, 0, 0});
  // The hold: a wide hull tapering downwards, a deck line and a few towers,
  // drawn as a dark silhouette with a warm rim from the horizon glow.
  const float cx = 0.5f, deck = 0.46f;
  struct Tower {
    float x, halfWidth, top;
  };
  const Tower towers[] = {{0.38f, 0.026f, 0.28f},
                          {0.44f, 0.018f, 0.34f},
                          {0.51f, 0.04f, 0.20f},
                          {0.58f, 0.02f, 0.31f},
                          {0.64f, 0.03f, 0.36f}};
  auto inside = [&](float u, float v) {
    const float du = (u - cx) / 0.3f;
    // Hull: from the deck down to a keel whose depth falls off to the sides.
    if (std::fabs(du) < 1 && v >= deck && v < deck + 0.18f * (1 - du * du)) {
      return true;
    }
    for (const Tower& t : towers) {
      if (std::fabs(u - t.x) < t.halfWidth && v >= t.top && v < deck + 0.01f) {
        return true;
      }
    }
    return false;
  };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
      if (!inside(u, v)) {
        continue;
      }
      // Rim light where the silhouette's right or lower neighbour is sky.
      const float step = 2.5f / kWidth;
      const bool rim = !inside(u + step, v) || !inside(u, v + step * 1.8f);
      Colour p = Mix({0.05f, 0.06f, 0.08f, 1}, {0.12f, 0.11f, 0.12f, 1}, TileFbm(u, v, 32, 3, 5));
      if (rim) {
        p = {0.85f, 0.55f, 0.30f, 1};
      }
      // Lit windows along the deck.
      if (v > deck + 0.012f && v < deck + 0.02f && std::fmod(u * 180.0f, 1.0f) < 0.35f && std::fabs(u - cx) < 0.26f) {
        p = {1.0f, 0.85f, 0.5f, 1};
      }
      c.At(x, y) = p;
    }
  }
  // The lift engines' glow under the keel, soft-edged.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
      for (float ex : {0.38f, 0.5f, 0.62f}) {
        const float keel = deck + 0.18f * (1 - std::pow((ex - cx) / 0.3f, 2.0f));
        const float d = std::hypot((u - ex) * 1.7778f, v - keel - 0.015f);
        const float a = std::max(0.0f, 1.0f - d / 0.03f);
        Colour& p = c.At(x, y);
        if (a > 0 && p.a < 1) {
          p = Mix(p.a > 0 ? p : Colour{0.6f, 0.85f, 1.0f, 0}, {0.6f, 0.85f, 1.0f, 1}, a * a);
          p.a = std::max(p.a, a * a);
        }
      }
    }
  }
  return WritePng(c, outDir, "GUI/titleimage3.png");
}

}  // namespace texgen
