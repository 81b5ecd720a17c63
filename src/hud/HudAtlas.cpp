/*
 * Cuts the icon sheet into a table of cell rectangles and draws sprites from it by number. Build
 * fills the shared table and hands the text engine its two callbacks, so it has to run before any
 * lookup or draw; until then every rectangle is zero. The drawing functions test the number
 * themselves, take texture corners from First and Second, and pass pixel rectangles on to Draw2D,
 * except the gradient, which emits its own vertices.
 */
#include "hud/HudAtlas.h"

#include <algorithm>

#include "core/math/ScreenCoords.h"
#include "gui/text/TextServices.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

namespace {

AtlasRect gRects[HudAtlas::kCount];

// Keeps the first cell as the top-left and spans kx x ky cells.
void Widen(int n, int kx, int ky) {
  // Works on the rectangle's present size, so Set must come first and a second call would widen
  // again. Cell 490 starts at x 640; with kx 3 its width becomes 192 and texU1 moves from 704/2048
  // to 832/2048.
  AtlasRect& r = gRects[n];
  r.texU1 += (r.texU1 - r.texU0) * float(kx - 1);
  r.w *= float(kx);
  r.texV1 += (r.texV1 - r.texV0) * float(ky - 1);
  r.h *= float(ky);
}

void DrawSprite(int n, float x, float y, float w, float h) { HudAtlas::Draw(n, Vec2{x, y}, Vec2{w, h}); }

}  // namespace

void AtlasRect::Set(int ax0, int ay0, int ax1, int ay1) {
  x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
  texU0 = float(ax0) / HudAtlas::kSheet;
  // Texture V runs upward while pixel y runs down, so the top edge gets the larger V: y 128 gives
  // 1 - 128/2048 = 0.9375.
  texV0 = 1.0f - float(ay0) / HudAtlas::kSheet;
  texU1 = float(ax1) / HudAtlas::kSheet;
  texV1 = 1.0f - float(ay1) / HudAtlas::kSheet;
  w = float(ax1 - ax0);
  h = float(ay1 - ay0);
}

namespace HudAtlas {

void Build() {
  for (int n = 0; n < kCount; ++n) {
    // 32 cells to a row: sprite 65 is column 1, row 2, at pixel (64, 128).
    const int x0 = (n % 32) * 64, y0 = (n / 32) * 64;
    gRects[n].Set(x0, y0, x0 + 64, y0 + 64);
  }
  gRects[65].Set(64, 128, 128, 190);
  for (int n : {428, 430}) Widen(n, 2, 2);
  for (int n : {432, 498}) Widen(n, 1, 2);
  for (int n : {454, 456, 458, 493}) Widen(n, 2, 1);
  Widen(490, 3, 1);
  GetTextServices().mDrawAtlasSprite = DrawSprite;
  GetTextServices().mAtlasSpriteUV = [](int n, float uv[4]) {
    if (n < 0 || n >= kCount) return false;
    const AtlasRect& r = gRects[n];
    uv[0] = r.texU0, uv[1] = r.texV0, uv[2] = r.texU1, uv[3] = r.texV1;
    return true;
  };
}

// A number outside the table yields sprite 0, so the reference is always valid. Drawing code needs
// its own range test, or it would show sprite 0.
const AtlasRect& Rect(int n) { return gRects[(n >= 0 && n < kCount) ? n : 0]; }

Vec2 Size(int n) {
  const AtlasRect& r = Rect(n);
  return Vec2{r.w, r.h};
}

TexCorner First(int n) { return TexCorner{Rect(n).texU0, Rect(n).texV0}; }
TexCorner Second(int n) { return TexCorner{Rect(n).texU1, Rect(n).texV1}; }

void Draw(int n, const Vec2& position, const Vec2& size) {
  if (n < 0 || n >= kCount) return;
  Draw2D::IconQuad(position, size, First(n), Second(n));
}

int CapPieces(TexCorner a, TexCorner b, const Vec2& p, const Vec2& s, float cap, CapPiece out[3]) {
  const float mid = (a.u + b.u) / 2;
  // With cap 16, a bar 100 wide splits into 16, 68 and 16; one 20 wide gets two halves of 10.
  const float end = std::min(cap, s.x / 2);
  int n = 0;
  out[n++] = {p, Vec2{end, s.y}, a, TexCorner{mid, b.v}};
  if (s.x > 2 * end) out[n++] = {Vec2{p.x + end, p.y}, Vec2{s.x - 2 * end, s.y}, TexCorner{mid, a.v}, TexCorner{mid, b.v}};
  out[n++] = {Vec2{p.x + s.x - end, p.y}, Vec2{end, s.y}, TexCorner{mid, a.v}, b};
  return n;
}

void DrawCapped(int n, const Vec2& position, const Vec2& size, float cap) {
  if (n < 0 || n >= kCount) return;
  CapPiece pieces[3];
  const int count = CapPieces(First(n), Second(n), position, size, cap, pieces);
  for (int i = 0; i < count; ++i) Draw2D::IconQuad(pieces[i].position, pieces[i].size, pieces[i].first, pieces[i].second);
}

void DrawNative(int n, const Vec2& position) { Draw(n, position, Size(n)); }

void AddQuad(int n, const Vec2& position, const Vec2& size) {
  if (n < 0 || n >= kCount) return;
  Draw2D::TexturedQuad(position, size, First(n), Second(n));
}

void DrawGradient(int n, const Vec2& p, const Vec2& s, uint32_t bottom) {
  if (n < 0 || n >= kCount) return;
  Texturehandler* textures = Texturehandler::Get();
  if (!textures) return;
  // The corners overwrite the current colour, so it is kept here and put back after the quad.
  const uint32_t top = Gfx::GetColour();
  const TexCorner a = First(n), b = Second(n);
  const auto corner = [](float x, float y, float u, float v, uint32_t colour) {
    Vec2 out;
    PixelToScreen(out, Vec2{x, y});
    Gfx::SetColour(colour);
    Gfx::SetTexCoord(u, v);
    Gfx::Vertex2(out.x, out.y);
  };
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  textures->Bind(textures->gettextureid(TEX_ICONS), 0);
  Gfx::Begin(Gfx::GFX_QUADS);
  corner(p.x, p.y, a.u, a.v, top);
  corner(p.x + s.x, p.y, b.u, a.v, top);
  corner(p.x + s.x, p.y + s.y, b.u, b.v, bottom);
  corner(p.x, p.y + s.y, a.u, b.v, bottom);
  Gfx::End();
  textures->Bind(-1, 0);
  Gfx::SetColour(top);
}

}  // namespace HudAtlas
