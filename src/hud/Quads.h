#pragma once
// Immediate quads of the HUD in UI pixels (origin top left, y down), each
// vertex turned into screen units: the textured, slanted and turned quads
// the HUD's bars, strips and sprites are made of. The UI library draws its
// atlas sprites through them too.

#include "core/math/Vec3.h"

// Texture corners (u, v): the first belongs to a rectangle's top-left vertex,
// the second to its bottom-right; the other two vertices mix them.
struct TexCorner {
  float u = 0, v = 0;
};

// Immediate quads in UI pixels, each vertex turned into screen units. The
// batch ones add four vertices to quads the caller has begun; FilledQuad and
// IconQuad begin and end their own. None sets the colour: callers do.
namespace Draw2D {
// Four corners from the top left clockwise, in the current colour over
// whatever texture is bound.
void FilledQuad(const Vec2& position, const Vec2& size);
// A negative width draws right to left.
void TexturedQuad(const Vec2& position, const Vec2& size, TexCorner a, TexCorner b);
// p + o + s, p + o, p, p + s: a quad slanted by the offset.
void ShearedQuad(const Vec2& p, const Vec2& offset, const Vec2& size, TexCorner a, TexCorner b);
// A square about the centre with the axis and its perpendicular (a.y, -a.x)
// as half-diagonal components.
void RotatedQuad(const Vec2& centre, const Vec2& axis, TexCorner a, TexCorner b);
// TexturedQuad on the HUD icon sheet, bound and unbound around it.
void IconQuad(const Vec2& position, const Vec2& size, TexCorner a, TexCorner b);
}  // namespace Draw2D
