/*
 * Gives widgets thin drawing helpers over the text services, the current effect and the
 * immediate-mode renderer. Sprites and tooltips go through function pointers that are tested on
 * each call, and effect parameters are dropped while no effect is current. The fill and quad
 * helpers change the renderer's colour and texture binding without restoring them, so callers set
 * their own state afterwards.
 */
#include "gui/widgets/WidgetDraw.h"

#include <algorithm>

#include "core/math/ScreenCoords.h"
#include "gui/text/TextServices.h"
#include "gui/tree/UIRect.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

void DrawHudSprite(int sprite, const Vec2& position, const Vec2& size) {
  if (auto draw = GetTextServices().mDrawAtlasSprite) draw(sprite, position.x, position.y, size.x, size.y);
}

void DrawIconClip(int icon, float inset) {
  float uv[4];
  const auto rect = GetTextServices().mAtlasSpriteUV;
  if (!rect || !rect(icon, uv)) return;
  // The inset is in 1024ths of the texture, so 8 trims 0.0078 from each side. Taking the minimum
  // and maximum first keeps the trim pointing inward even when a sprite's coordinates run
  // backwards.
  const float d = inset / 1024.0f;
  SetEffectVector("g_IcoClip", std::min(uv[0], uv[2]) + d, std::min(uv[1], uv[3]) + d, std::max(uv[0], uv[2]) - d,
                  std::max(uv[1], uv[3]) - d);
}

void RequestTooltip(int id, int argument) {
  if (auto set = GetTextServices().mSetTooltip) set(id, argument, nullptr);
}

void RequestTooltipBeside(int id, int argument, const Vec2& position, float width, float height) {
  const float rect[4] = {position.x, position.y, width, height};
  if (auto set = GetTextServices().mSetTooltip) set(id, argument, rect);
}

void SetEffectVector(const char* name, float x, float y, float z, float w) {
  if (gfx::Effect* effect = Gfx::GetEffect()) {
    const float v[4] = {x, y, z, w};
    effect->SetVector(name, v);
  }
}

void SetEffectColour(const char* name, uint32_t argb) {
  // The packed order is ARGB but the vector is RGBA: 0x80FF0000 becomes (1, 0, 0, 0.502).
  SetEffectVector(name, float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                  float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
}

void FillSolid(const Vec2& position, const Vec2& size, uint32_t argb) {
  // A solid white texel of the icon sheet, so that textured techniques (the
  // soft mask of lists) fill in the colour too.
  Texturehandler* th = Texturehandler::Get();
  if (th) {
    Gfx::Enable(Gfx::GFX_TEXTURE_2D);
    th->Bind(th->gettextureid(TEX_ICONS), 0);
  } else {
    Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  }
  Gfx::SetTexCoord(0.109375f, 0.0234375f);
  Gfx::SetColour(argb);
  FillRect(position, size);
  // Only the binding is undone; texturing itself stays enabled after a textured fill.
  if (th) th->Bind(-1, 0);
}

void DrawColourQuad(float x0, float y0, float x1, float y1, uint32_t tl, uint32_t tr, uint32_t br, uint32_t bl) {
  if (Texturehandler* th = Texturehandler::Get()) th->Bind(-1, 0);
  const auto corner = [](float x, float y, uint32_t colour) {
    Vec2 s;
    PixelToScreen(s, Vec2{x, y});
    // The colour must precede the vertex, which takes whatever colour is current.
    Gfx::SetColour(colour);
    Gfx::Vertex2(s.x, s.y);
  };
  Gfx::Begin(Gfx::GFX_QUADS);
  corner(x0, y0, tl);
  corner(x1, y0, tr);
  corner(x1, y1, br);
  corner(x0, y1, bl);
  Gfx::End();
}
