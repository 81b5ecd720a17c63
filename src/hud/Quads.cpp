/*
 * Sends HUD quads to Gfx corner by corner: the shape functions work out positions and texture
 * corners, and one shared helper converts and emits them.
 */
#include "hud/Quads.h"

#include "core/math/ScreenCoords.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

namespace {

void Corner(float x, float y, float u, float v) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  // The texture coordinate goes first, because a vertex takes the one current when it is sent.
  Gfx::SetTexCoord(u, v);
  Gfx::Vertex2(s.x, s.y);
}

}  // namespace

namespace Draw2D {

void FilledQuad(const Vec2& p, const Vec2& s) {
  Gfx::Begin(Gfx::GFX_QUADS);
  Corner(p.x, p.y, 0, 0);
  Corner(p.x + s.x, p.y, 0, 0);
  Corner(p.x + s.x, p.y + s.y, 0, 0);
  Corner(p.x, p.y + s.y, 0, 0);
  Gfx::End();
}

void TexturedQuad(const Vec2& p, const Vec2& s, TexCorner a, TexCorner b) {
  Corner(p.x, p.y, a.u, a.v);
  Corner(p.x + s.x, p.y, b.u, a.v);
  Corner(p.x + s.x, p.y + s.y, b.u, b.v);
  Corner(p.x, p.y + s.y, a.u, b.v);
}

void ShearedQuad(const Vec2& p, const Vec2& o, const Vec2& s, TexCorner a, TexCorner b) {
  Corner(p.x + o.x + s.x, p.y + o.y + s.y, a.u, a.v);
  Corner(p.x + o.x, p.y + o.y, b.u, a.v);
  Corner(p.x, p.y, b.u, b.v);
  Corner(p.x + s.x, p.y + s.y, a.u, b.v);
}

void RotatedQuad(const Vec2& c, const Vec2& a, TexCorner ta, TexCorner tb) {
  // q is the axis turned a quarter at equal length: axis (3, 1) gives q (1, -3), so the first
  // corner lies at centre + (4, -2) and the next at centre + (2, 4).
  const Vec2 q{a.y, -a.x};
  Corner(c.x + a.x + q.x, c.y + a.y + q.y, ta.u, ta.v);
  Corner(c.x + a.x - q.x, c.y + a.y - q.y, tb.u, ta.v);
  Corner(c.x - a.x - q.x, c.y - a.y - q.y, tb.u, tb.v);
  Corner(c.x - a.x + q.x, c.y - a.y + q.y, ta.u, tb.v);
}

void IconQuad(const Vec2& p, const Vec2& s, TexCorner a, TexCorner b) {
  Texturehandler* textures = Texturehandler::Get();
  if (!textures) return;
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  textures->Bind(textures->gettextureid(TEX_ICONS), 0);
  Gfx::Begin(Gfx::GFX_QUADS);
  TexturedQuad(p, s, a, b);
  Gfx::End();
  // Unbinds the sheet so that a later FilledQuad, which draws over whatever is bound, does not
  // pick it up.
  textures->Bind(-1, 0);
}

}  // namespace Draw2D
