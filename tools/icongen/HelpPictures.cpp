// The help screen's illustrations "Tex/Help/<label>.png": for each numbered
// topic of the starter help text a square picture of a storm-lit sky with
// the topic's icons from the icon sheet, one large and a row of small ones.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "icongen/IconSheet.h"
#include "icongen/IconTable.h"
#include "imaging/PngFile.h"

namespace icongen {

namespace {

constexpr int kSide = 512;

struct HelpPicture {
  const char* label;
  int big;        // the topic's own icon cell
  int small[3];   // -1 for none
  uint32_t tint;  // the large icon's colour, 0xRRGGBB
};

// Cells by name in the icon table (GLOW 1, PAUSE 3, SLOW 4, FAST 5, LBUT 11,
// RBUT 12, TWIST 14, SCROLL_DOWN_ARROW 15, MENU_MESSAGE 39, STAR 40,
// BALLOON 73, MENU_CRYO 101, MENU_CREW 102, MENU_ENG 103, MENU_RES 104, MENU_MAP 105,
// MENU_MENU 106, SLOT 192, BALL_TICK 227, BLUEPRINT 46, SPHERE 325, ALERT 359).
const HelpPicture kPictures[] = {
    {"1", 73, {102, 103, 104}, 0xFFE0B0}, {"1b", 292, {101, 102, 5}, 0xD8E8FF}, {"1c", 5, {3, 4, 6}, 0xB0E0FF},
    {"2", 11, {11, 12, 13}, 0xFFFFFF},
    {"2b", 106, {3, 5, 107}, 0xFFD890},   {"2c", 227, {3, 12, 40}, 0xC8E0FF},    {"3", 102, {101, 103, 105}, 0xA8F0D8},
    {"3b", 15, {16, 40, 9}, 0xFFFFFF},    {"3c", 192, {225, 65, 75}, 0xFFC080},  {"3d", 101, {40, 192, 102}, 0xB8E8FF},
    {"3e", 104, {325, 46, 359}, 0xB8F0C8}, {"4", 39, {46, 64, 17}, 0xE8D0FF},    {"5", 2, {73, 9, 47}, 0xFFB080},
    // The page by page chapter: each page's own icon, the group's beside it.
    {"6", 106, {101, 102, 104}, 0xD0E0FF},  {"6b", 102, {70, 75, -1}, 0xA8F0D8}, {"6c", 192, {225, 517, -1}, 0xFFC080},
    {"6d", 74, {102, -1, -1}, 0xE8D0FF},    {"6e", 75, {326, 70, -1}, 0xFFB0B0}, {"6f", 40, {102, -1, -1}, 0xFFE890},
    {"6g", 521, {103, -1, -1}, 0xB8E8FF},   {"6h", 522, {103, -1, -1}, 0xB8E8FF}, {"6i", 65, {103, -1, -1}, 0xC8D8FF},
    {"6j", 66, {46, 103, -1}, 0xFFD890},    {"6k", 69, {66, -1, -1}, 0xE0D0B0},  {"6l", 451, {103, -1, -1}, 0xD0E8FF},
    {"6m", 104, {325, 46, -1}, 0xB8F0C8},   {"6n", 46, {104, -1, -1}, 0xB8F0C8}, {"6o", 76, {104, -1, -1}, 0xE8D0FF},
    {"6p", 98, {104, -1, -1}, 0xFFE0B0},    {"6q", 105, {32, 37, 38}, 0xB0E0FF}, {"6r", 64, {105, -1, -1}, 0xC8E0FF},
    {"6s", 47, {102, 105, -1}, 0xFFC080},   {"6t", 517, {47, -1, -1}, 0xFFD890}, {"6u", 38, {37, 69, -1}, 0xE0D0B0},
    {"6v", 73, {105, -1, -1}, 0xFFE0B0},    {"6w", 39, {11, 12, 15}, 0xE8D0FF},  {"6x", 73, {104, 105, -1}, 0xFFE0B0},
    {"6y", 40, {11, 12, -1}, 0xFFE890},
    {"7", 40, {70, 41, 76}, 0xFFE890},
};

float Mix(float a, float b, float t) { return a + (b - a) * t; }

// Bilinear sample of channel c of a sheet cell at (u, v) in cell pixels.
float Sample(const std::vector<unsigned char>& sheet, int cell, float u, float v, int c) {
  const int cx = (cell % 32) * kCellPixels, cy = (cell / 32) * kCellPixels;
  u = std::clamp(u, 0.0f, float(kCellPixels - 1)), v = std::clamp(v, 0.0f, float(kCellPixels - 1));
  const int x0 = int(u), y0 = int(v), x1 = std::min(x0 + 1, kCellPixels - 1), y1 = std::min(y0 + 1, kCellPixels - 1);
  const float fx = u - float(x0), fy = v - float(y0);
  auto at = [&](int x, int y) {
    return float(sheet[(size_t(cy + y) * kSheetPixels + size_t(cx + x)) * 4 + size_t(c)]);
  };
  return Mix(Mix(at(x0, y0), at(x1, y0), fx), Mix(at(x0, y1), at(x1, y1), fx), fy);
}

void Stamp(std::vector<float>& image, const std::vector<unsigned char>& sheet, int cell, float x0, float y0, float size,
           uint32_t tint, float opacity) {
  const float tr = float((tint >> 16) & 0xFF) / 255, tg = float((tint >> 8) & 0xFF) / 255,
              tb = float(tint & 0xFF) / 255;
  const float scale = float(kCellPixels) / size;
  for (int y = std::max(0, int(y0)); y < std::min(kSide, int(y0 + size)); ++y)
    for (int x = std::max(0, int(x0)); x < std::min(kSide, int(x0 + size)); ++x) {
      const float u = (float(x) - x0) * scale, v = (float(y) - y0) * scale;
      const float a = Sample(sheet, cell, u, v, 3) / 255 * opacity;
      if (a <= 0) continue;
      float* p = &image[(size_t(y) * kSide + size_t(x)) * 3];
      const float rgb[3] = {Sample(sheet, cell, u, v, 0) / 255 * tr, Sample(sheet, cell, u, v, 1) / 255 * tg,
                            Sample(sheet, cell, u, v, 2) / 255 * tb};
      for (int c = 0; c < 3; ++c) p[c] = Mix(p[c], rgb[c], a);
    }
}

// A glow under the large icon: the shadow it casts in the storm light.
void Glow(std::vector<float>& image, float cx, float cy, float radius, const float colour[3], float strength) {
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float d = std::hypot(float(x) - cx, float(y) - cy) / radius;
      if (d >= 1) continue;
      const float k = (1 - d) * (1 - d) * strength;
      float* p = &image[(size_t(y) * kSide + size_t(x)) * 3];
      for (int c = 0; c < 3; ++c) p[c] = Mix(p[c], colour[c], k);
    }
}

void Backdrop(std::vector<float>& image, int seed) {
  for (int y = 0; y < kSide; ++y) {
    const float t = float(y) / kSide;
    // Night blue above, storm violet at the middle, the amber of the deck
    // lights at the bottom.
    const float top[3] = {0.05f, 0.08f, 0.14f}, mid[3] = {0.22f, 0.17f, 0.24f}, low[3] = {0.45f, 0.27f, 0.13f};
    for (int x = 0; x < kSide; ++x) {
      float* p = &image[(size_t(y) * kSide + size_t(x)) * 3];
      for (int c = 0; c < 3; ++c)
        p[c] = t < 0.65f ? Mix(top[c], mid[c], t / 0.65f) : Mix(mid[c], low[c], (t - 0.65f) / 0.35f);
      // Slanted rain streaks, fixed by the picture's number.
      const int streak = (x + y / 3 + seed * 37) % 23;
      if (streak == 0 && ((y / 7 + x + seed) % 5) != 0)
        for (int c = 0; c < 3; ++c) p[c] = Mix(p[c], 0.55f, 0.12f);
    }
  }
  // The hull's grid of plates across the lower third.
  for (int y = 360; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      if (x % 64 == 0 || (y - 360) % 40 == 0) {
        float* p = &image[(size_t(y) * kSide + size_t(x)) * 3];
        for (int c = 0; c < 3; ++c) p[c] *= 0.7f;
      }
}

}  // namespace

bool WriteHelpPictures(const std::vector<unsigned char>& sheet, const std::string& outDir) {
  std::error_code ec;
  std::filesystem::create_directories(outDir + "/Tex/Help", ec);
  if (ec) return false;
  int seed = 0;
  for (const HelpPicture& picture : kPictures) {
    std::vector<float> image(size_t(kSide) * kSide * 3);
    Backdrop(image, ++seed);
    const float warm[3] = {0.95f, 0.62f, 0.30f};
    Glow(image, 256, 200, 210, warm, 0.35f);
    // The help screen shows the picture's middle, as wide as its column
    // is for its height (about the middle 57 % on a 16:9 screen): the
    // icons keep inside the middle half, x 128 to 384.
    Stamp(image, sheet, picture.big, 256 - 120, 200 - 120, 240, picture.tint, 1.0f);
    for (int i = 0; i < 3; ++i)
      if (picture.small[i] >= 0)
        Stamp(image, sheet, picture.small[i], 128.0f + float(i) * 90, 400, 76, 0xE8E8E8, 0.9f);
    std::vector<unsigned char> rgba(size_t(kSide) * kSide * 4);
    for (size_t i = 0; i < size_t(kSide) * kSide; ++i) {
      for (int c = 0; c < 3; ++c)
        rgba[i * 4 + size_t(c)] = uint8_t(std::clamp(image[i * 3 + size_t(c)], 0.0f, 1.0f) * 255 + 0.5f);
      rgba[i * 4 + 3] = 255;
    }
    const std::string path = outDir + "/Tex/Help/" + picture.label + ".png";
    if (!SavePng(path.c_str(), rgba.data(), kSide, kSide)) return false;
  }
  return true;
}

}  // namespace icongen
