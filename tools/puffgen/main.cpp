// puffgen --out DIR --work DIR
// Writes the particle sprites, the smoky atlas, the seven puff type files
// (the game's save step) and the puff atlas (the game's fluid generator,
// its frame files kept in the work folder while it runs) below the first
// DIR under their game paths. The output depends on nothing but the fixed
// seeds, so every build writes the same bytes.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "puffgen/PuffGen.h"

namespace puffgen {

namespace {

uint32_t Hash3(int x, int y, int z, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u;
  h ^= uint32_t(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= uint32_t(y) * 0xC2B2AE3Du;
  h = (h << 11) | (h >> 21);
  h ^= uint32_t(z) * 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

float Corner(int x, int y, int z, uint32_t seed) { return float(Hash3(x, y, z, seed) >> 8) / 16777216.0f; }

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

float Noise3(float x, float y, float z, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const int ix = int(fx), iy = int(fy), iz = int(fz);
  const float tx = Smooth(x - fx), ty = Smooth(y - fy), tz = Smooth(z - fz);
  float layer[2];
  for (int dz = 0; dz < 2; ++dz) {
    const float a = Corner(ix, iy, iz + dz, seed) + tx * (Corner(ix + 1, iy, iz + dz, seed) - Corner(ix, iy, iz + dz, seed));
    const float b = Corner(ix, iy + 1, iz + dz, seed) +
                    tx * (Corner(ix + 1, iy + 1, iz + dz, seed) - Corner(ix, iy + 1, iz + dz, seed));
    layer[dz] = a + ty * (b - a);
  }
  return layer[0] + tz * (layer[1] - layer[0]);
}

float Fbm3(float x, float y, float z, int octaves, uint32_t seed) {
  float sum = 0.0f, weight = 1.0f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * Noise3(x, y, z, seed + uint32_t(o) * 101u);
    total += weight;
    x *= 2.0f, y *= 2.0f, z *= 2.0f;
    weight *= 0.5f;
  }
  return sum / total;
}

}  // namespace puffgen

int main(int argc, char** argv) {
  std::string out, work;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--work") == 0 && i + 1 < argc) {
      work = argv[++i];
    } else {
      out.clear();
      break;
    }
  }
  if (out.empty() || work.empty()) {
    std::fprintf(stderr, "usage: puffgen --out DIR --work DIR\n");
    return 2;
  }
  bool ok = puffgen::WriteSprites(out);
  ok = puffgen::WriteEffectSprites(out) && ok;
  ok = puffgen::WriteAtlases(out) && ok;
  ok = puffgen::WriteGeneratorContent(out, work) && ok;
  if (!ok) {
    std::fprintf(stderr, "puffgen: a file could not be written below %s\n", out.c_str());
    return 1;
  }
  return 0;
}
