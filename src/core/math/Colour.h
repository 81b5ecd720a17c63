#pragma once
// Float colours against the packed 0xAARRGGBB form of the drawing layer and
// the text markup, a byte-weighted blend of packed colours, and the hue,
// saturation and luminance model (240 steps) of the colour pickers.

#include <cstdint>

#include "core/math/Vec3.h"

// Each channel truncated (0.999 gives 254) and limited to 0 .. 255.
uint32_t ColourToARGB(const Vec4& rgba);
uint32_t ColourToARGBAlpha(const Vec3& rgb, float a);
uint32_t ColourToARGBOpaque(const Vec3& rgb);
// Alpha ignored.
Vec3 ColourFromRGB(uint32_t packed);
Vec4 ColourFromARGB(uint32_t packed);
// t from 0 to 255; divides by 256, so every channel may lose one step.
uint32_t LerpARGB(uint32_t a, uint32_t b, int t);

// hsl = (hue, saturation, luminance), each 0 to 1.
void RGBToHSL(const Vec3& rgb, Vec3& hsl);
void HSLToRGB(const Vec3& hsl, Vec3& rgb);
// One channel, 0 .. 255 plus 0.5 (not truncated), from the hue angle a in degrees.
float HueToRGB(float lo, float hi, float a);
