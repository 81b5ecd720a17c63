/*
 * Keeps the links and geometry of the element tree and draws plain shapes given in UI pixels.
 * Bounds, hit test and centre all take their rectangle from GetRectBounds, so a hit box changes
 * them together, while the outline follows the element's size. The shape helpers convert each
 * corner to screen units just before handing it to Gfx.
 */
#include "gui/tree/UIRect.h"

#include <algorithm>

#include "core/math/ScreenCoords.h"
#include "gui/tree/UIRouting.h"
#include "platform/gfx/Device.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

UIRect::UIRect() = default;

UIRect::~UIRect() {
  // A child's destructor does not touch this list, so a child deleted elsewhere must first leave
  // it through RemoveChild, or it would be deleted twice.
  for (UIRect* child : children) delete child;
  children.clear();
  ForgetClickFocus(this);
}

void UIRect::AddChild(UIRect* child) {
  child->parent = this;
  children.push_back(child);
}

// Ownership passes to the caller: the child is not deleted and its parent pointer keeps its value.
// An element that is not in the list changes nothing.
void UIRect::RemoveChild(UIRect* child) {
  auto it = std::find(children.begin(), children.end(), child);
  if (it != children.end()) children.erase(it);
}

bool UIRect::HasChild(const UIRect* child) const {
  return std::find(children.begin(), children.end(), child) != children.end();
}

void UIRect::SetRect(float nx, float ny, float w, float h) {
  x = nx, y = ny, width = w, height = h;
}

void UIRect::SetFromCorners(int x0, int y0, int x1, int y1) {
  SetRect(float(x0), float(y0), float(x1 - x0), float(y1 - y0));
}

void UIRect::DrawOutline(const Vec2& position) const {
  DrawRectOutline(Vec2{position.x + 1, position.y + 1}, Vec2{width - 2, height - 2});
}

RectBounds GetRectBounds(const Vec2& p, const UIRect& e) {
  // Hit box values are offsets from p, not a size: {-10, -5, 60, 30} at (100, 50) spans (90, 45)
  // to (160, 80).
  if (e.hitBox[3] > 0)
    return {Vec2{p.x + e.hitBox[0], p.y + e.hitBox[1]}, Vec2{p.x + e.hitBox[2], p.y + e.hitBox[3]}};
  return {p, Vec2{p.x + e.width, p.y + e.height}};
}

RectRecord GetRectBoundsRecord(const Vec2& p, const UIRect& e) {
  const RectBounds b = GetRectBounds(p, e);
  return {b.min.x, b.min.y, b.max.x, b.max.y};
}

bool PointInRect(const Vec2& point, const Vec2& p, const UIRect& e) {
  const RectBounds b = GetRectBounds(p, e);
  return b.min.x <= point.x && point.x < b.max.x && b.min.y <= point.y && point.y < b.max.y;
}

Vec2 GetRectCentre(const Vec2& p, const UIRect& e) {
  const RectBounds b = GetRectBounds(p, e);
  return Vec2{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
}

namespace {
void VertexAt(float px, float py) {
  Vec2 s;
  PixelToScreen(s, Vec2{px, py});
  Gfx::Vertex2(s.x, s.y);
}

// The four corners clockwise from the top left, and the first again to close
// an outline.
void RectVertices(int mode, const Vec2& p, const Vec2& size) {
  Gfx::Begin(mode);
  VertexAt(p.x, p.y);
  VertexAt(p.x + size.x, p.y);
  VertexAt(p.x + size.x, p.y + size.y);
  VertexAt(p.x, p.y + size.y);
  // Four vertices complete the quad, so the closing fifth goes to the line strip alone.
  if (mode == Gfx::GFX_LINE_STRIP) VertexAt(p.x, p.y);
  Gfx::End();
}
}  // namespace

void DrawRectOutline(const Vec2& p, const Vec2& size) { RectVertices(Gfx::GFX_LINE_STRIP, p, size); }

void FillRect(const Vec2& p, const Vec2& size) { RectVertices(Gfx::GFX_QUADS, p, size); }

void DrawTexturedQuad(const Vec2& p, const Vec2& size, const Vec2& uv0, const Vec2& uv1) {
  if (D3DDevice) D3DDevice->SetAddress(0, gfx::Address::Clamp);
  Gfx::Begin(Gfx::GFX_QUADS);
  // v runs upwards: the top corners take uv1.y and the bottom ones uv0.y.
  Gfx::SetTexCoord(uv0.x, uv1.y);
  VertexAt(p.x, p.y);
  Gfx::SetTexCoord(uv1.x, uv1.y);
  VertexAt(p.x + size.x, p.y);
  Gfx::SetTexCoord(uv1.x, uv0.y);
  VertexAt(p.x + size.x, p.y + size.y);
  Gfx::SetTexCoord(uv0.x, uv0.y);
  VertexAt(p.x, p.y + size.y);
  Gfx::End();
  if (D3DDevice) D3DDevice->SetAddress(0, gfx::Address::Wrap);
  if (Texturehandler* th = Texturehandler::Get()) th->Bind(-1, 0);
}
