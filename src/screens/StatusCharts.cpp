/*
 * Draws through Gfx from pixel coordinates, which PixelToScreen converts first. The morale chart
 * is layered: axes and month marks, then the tinted band, then the curve on top.
 */
#include "screens/StatusCharts.h"

#include "core/math/ScreenCoords.h"
#include "gui/tree/UIColours.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"

namespace {

void Vertex(float x, float y) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  Gfx::Vertex2(s.x, s.y);
}

uint32_t WithAlpha(uint32_t argb, uint32_t alpha) { return (argb & 0x00FFFFFFu) | (alpha << 24); }

}  // namespace

void DrawMoraleChart(const Vec2& p, const Vec2& size) {
  const RMorale& morale = CPlayer::Get().mMorale;
  const int n = static_cast<int>(morale.mHistory.size());
  // Two samples are the minimum, since px divides by n - 1.
  if (n < 2) return;
  const float w = size.x, h = size.y, mid = p.y + h / 2;
  const auto px = [&](int i) { return p.x + static_cast<float>(i) / static_cast<float>(n - 1) * w; };
  // A value of 1 lies on the top edge and 0 on the bottom, so 0.5 falls exactly on mid.
  const auto py = [&](float v) { return p.y + (1.0f - v) * h; };
  const uint32_t lines = GetUIColour(6);
  TechniqueScope technique("UITexMaskedFlat");
  if (Texturehandler* th = Texturehandler::Get()) th->Bind(-1, 0);
  Gfx::Begin(Gfx::GFX_LINES);
  Gfx::SetColour(lines);
  Vertex(p.x, p.y);
  Vertex(p.x, p.y + h);
  Vertex(p.x, mid);
  Vertex(p.x + w, mid);
  // A mark at the start of each 30-day month, counted back from today.
  const int d = GameCalendar::Get().GetDay() % 30;
  // The last sample counts as today. With 100 samples on day 130, d is 10 and the marks fall at
  // samples 89, 59 and 29.
  for (int k = n - d - 1; k >= 0; k -= 30) {
    Gfx::SetColour(WithAlpha(lines, 0));
    Vertex(px(k), p.y);
    Gfx::SetColour(WithAlpha(lines, 0x88));
    Vertex(px(k), p.y + h);
  }
  Gfx::End();
  Gfx::Begin(Gfx::GFX_QUAD_STRIP);
  for (int i = 0; i < n; ++i) {
    const float v = morale.HistoryAt(i);
    // The colour is chosen per sample, and a value of exactly 0.5 counts as red.
    const uint32_t c = v > 0.5f ? 0x2400FF00u : 0x24FF0000u;
    Gfx::SetColour(c);
    Vertex(px(i), py(v));
    Gfx::SetColour(WithAlpha(c, 0));
    // The matching point on the middle line has alpha 0, so the tint fades out towards it.
    Vertex(px(i), mid);
  }
  Gfx::End();
  Gfx::Begin(Gfx::GFX_LINE_STRIP);
  for (int i = 0; i < n; ++i) {
    const float v = morale.HistoryAt(i);
    Gfx::SetColour(v > 0.5f ? 0xFF88FF44u : 0xFFFF8844u);
    Vertex(px(i), py(v));
  }
  Gfx::End();
}

void DrawSpriteTopFraction(int sprite, const Vec2& p, const Vec2& size, float f) {
  Texturehandler* textures = Texturehandler::Get();
  if (!textures || sprite < 0 || sprite >= HudAtlas::kCount) return;
  const AtlasRect& r = HudAtlas::Rect(sprite);
  Vec2 a, b;
  PixelToScreen(a, p);
  PixelToScreen(b, Vec2{p.x + size.x, p.y + size.y * f});
  // The texture is cut by the same fraction as the rectangle: at f = 0.25 both stop a quarter of
  // the way down, which keeps the sprite's scale.
  const float v1 = r.texV0 + (r.texV1 - r.texV0) * f;
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  textures->Bind(textures->gettextureid(TEX_ICONS), 0);
  Gfx::Begin(Gfx::GFX_QUADS);
  Gfx::SetTexCoord(r.texU0, r.texV0);
  Gfx::Vertex2(a.x, a.y);
  Gfx::SetTexCoord(r.texU1, r.texV0);
  Gfx::Vertex2(b.x, a.y);
  Gfx::SetTexCoord(r.texU1, v1);
  Gfx::Vertex2(b.x, b.y);
  Gfx::SetTexCoord(r.texU0, v1);
  Gfx::Vertex2(a.x, b.y);
  Gfx::End();
}
