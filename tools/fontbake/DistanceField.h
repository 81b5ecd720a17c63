#pragma once
// Signed distances for the distance-edge fonts: exact Euclidean distances on
// a finely sampled glyph, averaged down to the texel grid.

#include <cstdint>
#include <vector>

namespace fontbake {

// For each cell of a width x height mask (non-zero = inside): the distance
// in cells from the cell's centre to the outline, positive inside, negative
// outside. With nothing inside, every value is a very large negative.
std::vector<float> SignedDistance(const std::vector<uint8_t>& inside, int width, int height);

// Averages factor x factor blocks of a signed field (a multiple of factor in
// both directions) into one value each, scaled to the coarse grid's units.
std::vector<float> Downsample(const std::vector<float>& field, int width, int height, int factor);

// 0.5 at the outline; 0 and 1 at `spread` cells outside and inside.
uint8_t EncodeDistance(float distance, float spread);

}  // namespace fontbake
