#pragma once
// The land texture's inputs: the preset's three patch textures
// "Patchy/<preset>_<set>.BMP" and the noise texture "Patchy/Noise.BMP", and
// the formulas the build-time generator paints them with.

#include <array>
#include <cstdint>
#include <string>

#include "core/math/Vec3.h"
#include "terrain/view/LandTexture.h"

class DataRow;

namespace landpatch {

// Patch pixel (column x, row y in stored order) from the set's three tints:
// bytes blue, green, red.
std::array<uint8_t, 3> PatchPixel(int x, int y, const Vec3& tint0, const Vec3& tint1, const Vec3& tint2);
// Noise pixel: byte 0 the first field, byte 1 the second, byte 2 zero.
std::array<uint8_t, 3> NoisePixel(int x, int y);

std::string PatchPath(const std::string& preset, int set);
inline constexpr char kNoisePath[] = "Patchy/Noise.BMP";

}  // namespace landpatch

// The three patches and the noise of the row's preset. A picture that is
// missing or not 1024 x 1024 is not read; in its place a patch is its
// set's first tint, flat, and the noise mid-grey.
LandInputs LoadLandInputs(const DataRow* row);
