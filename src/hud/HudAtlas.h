#pragma once
// The HUD sprite atlas: the 2048 x 2048 icon sheet cut into 1024 numbered
// 64-pixel cells, a few of them wider or taller. Every icon number of the
// HUD and of the icon markup tags is a sprite of this sheet.

#include <cstdint>

#include "core/math/Vec3.h"
#include "hud/Quads.h"

struct AtlasRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixel corners, y down
  float texU0 = 0, texV0 = 0, texU1 = 0, texV1 = 0;
  float w = 0, h = 0;  // native size in pixels
  void Set(int ax0, int ay0, int ax1, int ay1);
};

namespace HudAtlas {
inline constexpr int kCount = 1024;
inline constexpr float kSheet = 2048.0f;
// Lays out every sprite and installs the text engine's sprite drawer.
void Build();
const AtlasRect& Rect(int n);
Vec2 Size(int n);
// Sprite n over a rectangle of UI pixels in the current colour; numbers
// outside the sheet draw nothing.
void Draw(int n, const Vec2& position, const Vec2& size);
// The same at the sprite's native size.
void DrawNative(int n, const Vec2& position);
// Sprite n as four vertices of quads the caller has begun on the sheet.
void AddQuad(int n, const Vec2& position, const Vec2& size);
// Sprite n with its top in the current colour and its bottom in `bottom`.
void DrawGradient(int n, const Vec2& position, const Vec2& size, uint32_t bottom);
// A bar of sprite n over a rectangle: a left end cap `cap` pixels wide cut
// from the sprite's left half, a middle stretched from its centre column and
// a right end cap from its right half. A bar narrower than two caps is two
// halves without a middle.
struct CapPiece {
  Vec2 position, size;
  TexCorner first, second;
};
int CapPieces(TexCorner first, TexCorner second, const Vec2& position, const Vec2& size, float cap,
              CapPiece out[3]);
void DrawCapped(int n, const Vec2& position, const Vec2& size, float cap);
// The sprite's first and second texture corners.
TexCorner First(int n);
TexCorner Second(int n);
}  // namespace HudAtlas
