/*
 * Computes the pixels of the patch and noise pictures from value noise, and gathers those pictures
 * for the land painter. LoadLandInputs replaces a picture that cannot be read with a flat one, so
 * painting can still go ahead. It leaves the foliage lists, the shading switch and the enemy
 * position at their defaults for the caller to set.
 */
#include "terrain/view/LandPatches.h"

#include <algorithm>

#include "core/math/Colour.h"
#include "core/math/Noise.h"
#include "terrain/view/EnvPresets.h"

namespace landpatch {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
double N(double x, double y) { return ValueNoiseOctavesD(x, y); }
}  // namespace

std::array<uint8_t, 3> PatchPixel(int x, int y, const Vec3& t0, const Vec3& t1, const Vec3& t2) {
  const float p = float(0.3 * N(2.7 * x, 2.7 * y) + 0.7 * N(0.7 * x, 0.7 * y));
  const float q = float(N(x, y));
  // Steep ramps turn smooth noise into patches with narrow borders: pp climbs from 0 to 1 as p
  // goes from 0.375 to 0.625, qq as q goes from 0.5875 to 0.7125.
  const float pp = Clamp01((p - 0.5f) * 4.0f + 0.5f);
  const float qq = Clamp01((q - 0.15f - 0.5f) * 8.0f + 0.5f);
  Vec3 c;
  c.x = ((1 - pp) * t0.x + pp * t1.x) * (1 - qq) + qq * t2.x;
  c.y = ((1 - pp) * t0.y + pp * t1.y) * (1 - qq) + qq * t2.y;
  c.z = ((1 - pp) * t0.z + pp * t1.z) * (1 - qq) + qq * t2.z;
  const uint32_t argb = ColourToARGBOpaque(c);
  return {uint8_t(argb & 0xFF), uint8_t((argb >> 8) & 0xFF), uint8_t((argb >> 16) & 0xFF)};
}

std::array<uint8_t, 3> NoisePixel(int x, int y) {
  const double d = N(1.6 * x, 1.8 * y);
  const double e = N(0.8 * x, 0.6 * y);
  // Values of d up to 0.5 give 0, and 0.75 gives 63.
  const int a = std::clamp(int((d - 0.5) * 255.0), 0, 255);
  const int b = std::clamp(int(Clamp01(float((e - 0.5) * 4.0 + 0.5)) * 255.0f), 0, 255);
  return {uint8_t(a), uint8_t(b), 0};
}

std::string PatchPath(const std::string& preset, int set) {
  return "Patchy/" + preset + "_" + std::to_string(set) + ".BMP";
}

}  // namespace landpatch

namespace {
uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); }
}  // namespace

LandInputs LoadLandInputs(const DataRow* row) {
  LandInputs in;
  const std::string name = row ? row->mName : std::string();
  for (int s = 0; s < 3; ++s) {
    LandPicture& p = in.patches[size_t(s)];
    if (!name.empty() && EnvPresets::SafeTexturePath(name) && p.Load(landpatch::PatchPath(name, s))) continue;
    const std::array<float, 4> tint = EnvPresets::RowColour(row, kEnvLandTex0 + 3 * s);
    // Tints are stored red first while Fill takes blue first, hence the reversed indices.
    p.Fill(Byte(tint[2]), Byte(tint[1]), Byte(tint[0]));
  }
  if (!in.noise.Load(landpatch::kNoisePath)) in.noise.Fill(128, 128, 0);
  return in;
}
