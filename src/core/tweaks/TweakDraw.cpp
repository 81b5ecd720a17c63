/*
 * Draws the tweak editor's boxes, knobs and text. Shapes are given in pixels and reach the
 * renderer through Vertex, which converts them to screen units; Box and Knob both end up in
 * Shaded.
 */
#include "core/tweaks/TweakDraw.h"

#include "core/math/ScreenCoords.h"
#include "gui/text/TextDraw.h"
#include "render/gfx/Gfx.h"

namespace tweakdraw {

void Vertex(float x, float y, uint32_t colour) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  Gfx::SetColour(colour);
  Gfx::Vertex2(s.x, s.y);
}

void Shaded(const Vec2& p, const Vec2& size, uint32_t left, uint32_t right) {
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, -1);
  Gfx::Begin(Gfx::GFX_QUADS);
  // Corners run round from the top left. The first and last take the left colour, which makes the
  // gradient horizontal.
  Vertex(p.x, p.y, left);
  Vertex(p.x + size.x, p.y, right);
  Vertex(p.x + size.x, p.y + size.y, right);
  Vertex(p.x, p.y + size.y, left);
  Gfx::End();
  // Back to white, so that the box colour does not carry over into later drawing.
  Gfx::SetColour(0xFFFFFFFFu);
}

void Box(const Vec2& p, const Vec2& size, uint32_t colour) { Shaded(p, size, colour, colour); }

void Knob(const Vec2& c, bool open) {
  // The centre must be drawn second, on top: a knob at (100, 50) has its outer box at (96, 46) and
  // its inner one at (98, 48).
  Box(Vec2{c.x - 4, c.y - 4}, Vec2{8, 8}, open ? 0x80FFFFFFu : 0x80000000u);
  Box(Vec2{c.x - 2, c.y - 2}, Vec2{4, 4}, open ? 0xFF000000u : 0xFFFFFFFFu);
}

float LineHeight(int font) { return TextStyle(font, 0.0f).GetSize(); }

void Text(const std::string& text, const Vec2& p, int font, uint32_t colour) {
  Gfx::SetColour(colour);
  DrawTextAt(text, p, TextStyle(font, 0.0f));
  Gfx::SetColour(0xFFFFFFFFu);
}

void TextRight(const std::string& text, const Vec2& p, int font, uint32_t colour) {
  Gfx::SetColour(colour);
  DrawTextRight(text, p, TextStyle(font, 0.0f));
  Gfx::SetColour(0xFFFFFFFFu);
}

}  // namespace tweakdraw
