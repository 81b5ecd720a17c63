#pragma once
// The small pixel-space drawing the tweak editor and its sliders share:
// untextured boxes, boxes shaded left to right, and text in a font at its
// own size.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"

namespace tweakdraw {
void Box(const Vec2& position, const Vec2& size, uint32_t colour);
void Shaded(const Vec2& position, const Vec2& size, uint32_t left, uint32_t right);
// The 8 x 8 knob centred on the point: filled (dark with a white centre) or open.
void Knob(const Vec2& centre, bool open);
float LineHeight(int font);
void Text(const std::string& text, const Vec2& position, int font, uint32_t colour);
void TextRight(const std::string& text, const Vec2& position, int font, uint32_t colour);
// A vertex at a pixel position in the current colour.
void Vertex(float x, float y, uint32_t colour);
}  // namespace tweakdraw
