// modelgen --out DIR: writes the game's starter models (rigged FBX actors,
// ships, structures and base modules, the character folders, the tree, rock
// and weapon sets, the static OBJ props) and the textures they are drawn
// with, the same bytes on every run.
//
// Every take is 48 frames at 6 a second: idle 0-11, walk 12-17, run 18-21,
// aim 22-27, fire 28-31, hit 32-35, die 36-47.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "imaging/BmpFile.h"
#include "imaging/PngFile.h"
#include "modelgen/Catalogue.h"
#include "modelgen/Geom.h"

namespace {

namespace fs = std::filesystem;

// The swatch strip: 16 cells along u, each a colour with a little grain.
constexpr uint8_t kSwatchColours[gen::kSwatchCount][3] = {
    {224, 172, 130}, {92, 104, 60},  {170, 150, 100}, {160, 166, 172}, {70, 74, 80},   {170, 40, 35},
    {230, 222, 200}, {34, 34, 38},   {212, 170, 60},  {120, 220, 255}, {110, 72, 45},  {130, 95, 60},
    {128, 124, 118}, {70, 130, 55},  {95, 70, 50},    {110, 60, 150}};

constexpr int kW = 64, kH = 16;

// RGBA pixels of the strip; grain scales the noise (0 for none).
std::vector<uint8_t> Strip(float grain, unsigned seed, const int* tint) {
  std::vector<uint8_t> px(size_t(kW * kH * 4));
  gen::Lcg r(seed);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int cell = x * gen::kSwatchCount / kW;
      const float n = 1.0f + grain * (r.Next() * 2 - 1);
      for (int c = 0; c < 3; ++c) {
        float v = float(kSwatchColours[cell][c] + (tint ? tint[c] : 0)) * n;
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        px[size_t((y * kW + x) * 4 + c)] = uint8_t(v);
      }
      px[size_t((y * kW + x) * 4 + 3)] = 255;
    }
  return px;
}

// The structures' strips: the window swatch is dark glass, clear in alpha,
// which is where the building's window light shines through.
std::vector<uint8_t> Windowed(std::vector<uint8_t> px) {
  constexpr uint8_t kGlass[4] = {24, 30, 40, 0};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (x * gen::kSwatchCount / kW == gen::kGlow)
        for (int c = 0; c < 4; ++c) px[size_t((y * kW + x) * 4 + c)] = kGlass[c];
  return px;
}

// A flat normal map: every normal straight out of the surface, a little
// grain in the strength.
std::vector<uint8_t> FlatNormals(float grain, unsigned seed) {
  std::vector<uint8_t> px(size_t(kW * kH * 4));
  gen::Lcg r(seed);
  for (int i = 0; i < kW * kH; ++i) {
    px[size_t(i * 4 + 0)] = uint8_t(128 + int(grain * (r.Next() * 2 - 1)));
    px[size_t(i * 4 + 1)] = uint8_t(128 + int(grain * (r.Next() * 2 - 1)));
    px[size_t(i * 4 + 2)] = 255;
    px[size_t(i * 4 + 3)] = 255;
  }
  return px;
}

// BMP rows hold blue, green, red: the writer takes the bytes in file order.
bool Bmp(const fs::path& path, std::vector<uint8_t> px) {
  for (size_t i = 0; i + 3 < px.size(); i += 4) std::swap(px[i], px[i + 2]);
  return WriteBmpFromRgba(path.string().c_str(), px.data(), kW * 4, kW, kH);
}
bool Png(const fs::path& path, const std::vector<uint8_t>& px) {
  return SavePng(path.string().c_str(), px.data(), kW, kH);
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  if (out.empty()) {
    std::fprintf(stderr, "usage: modelgen --out DIR\n");
    return 2;
  }
  const fs::path models = fs::path(out) / "Models";
  fs::create_directories(models);
  bool ok = true;
  const int warm[3] = {8, 0, -8}, cool[3] = {-6, 4, 6}, none[3] = {0, 0, 0};
  ok &= Bmp(models / "BlankCol.BMP", Strip(0.04f, 1, none));
  ok &= Bmp(models / "Blank_H.BMP", FlatNormals(0, 2));
  ok &= Bmp(models / "rockCol.BMP", Strip(0.18f, 3, warm));
  ok &= Bmp(models / "rock_H.BMP", FlatNormals(24, 4));
  ok &= Png(models / "Tree.png", Strip(0.12f, 5, none));
  ok &= Bmp(models / "Tree_H.BMP", FlatNormals(16, 6));
  ok &= Png(models / "Rocks.png", Strip(0.2f, 7, cool));
  ok &= Bmp(models / "Rocks_H.BMP", FlatNormals(28, 8));
  ok &= Png(models / "Wep.png", Strip(0.03f, 9, none));
  ok &= Bmp(models / "Wep_H.BMP", FlatNormals(4, 10));
  // The cliff rocks' colour and bent-normal textures, which the arena binds
  // by the map's rock kind: the same swatch layout as the models' own
  // strips, so a rock's stone paint shows.
  {
    // Weathered darker than the swatches: the cliff light is bright.
    const int rock[3] = {-30, -36, -42}, crag[3] = {-18, -30, -34};
    const fs::path hiRes = models / "HiRes";
    fs::create_directories(hiRes);
    ok &= Png(hiRes / "RockBlob_Col.png", Strip(0.18f, 13, rock));
    ok &= Png(hiRes / "RockBlob_bent_normals.png", FlatNormals(24, 14));
    ok &= Png(hiRes / "CragBlob_Col.png", Strip(0.2f, 15, crag));
    ok &= Png(hiRes / "CragBlob_bent_normals.png", FlatNormals(28, 16));
  }
  // The structures' colour and bent-normal textures, one pair per texture
  // base the structure drawing names, each a tinted copy of the swatches.
  {
    const char* const bases[] = {"Bunker1", "Blade",      "Shroom", "City", "CityDome", "Dome",     "Ring",
                                 "CityInner", "CityBits", "CityModule", "Mods", "HydroDome"};
    unsigned seed = 40;
    for (const char* base : bases) {
      const int tint[3] = {int(seed % 7) * 3 - 9, int(seed % 5) * 3 - 6, int(seed % 3) * 4 - 4};
      ok &= Png(models / (std::string(base) + "_Col.png"), Windowed(Strip(0.08f, seed, tint)));
      ok &= Png(models / (std::string(base) + "_bent_normals.png"), FlatNormals(12, seed + 1));
      seed += 2;
    }
  }
  const std::vector<std::string> files = gen::WriteCatalogue(out);
  for (const std::string& f : files)
    if (!fs::exists(fs::path(out) / f)) {
      std::fprintf(stderr, "modelgen: %s was not written\n", f.c_str());
      ok = false;
    }
  return ok ? 0 : 1;
}
