#pragma once
// Blends of packed ARGB colours as the skinned panels shade their vertices.

#include <cstdint>

// t clamped to 0..1 and taken in 256ths; each channel a + floor((b - a) c / 256).
uint32_t LerpColour(uint32_t a, uint32_t b, float t);
