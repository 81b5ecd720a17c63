/*
 * Small helpers for drawing and pointer tests in pixel rectangles. The drawing ones build on the
 * shared quad and fill routines and on the current Gfx colour, and the hover test can also clear
 * the HUD's tooltip request.
 */
#include "hud/Draw2D.h"

#include <algorithm>

#include "core/math/ScreenCoords.h"
#include "gui/tree/UIRect.h"
#include "gui/widgets/WidgetDraw.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "strategy/insights/Insight.h"


void DrawGradientBox(const Vec2& p, const Vec2& s, uint32_t top, uint32_t bottom) {
  DrawColourQuad(p.x, p.y, p.x + s.x, p.y + s.y, top, top, bottom, bottom);
}

void DrawDarkBox(const Vec2& p, const Vec2& s) {
  // (0.15, 0.15, 0.15, 0.9) over (0.1, 0.1, 0.1, 0.9).
  DrawGradientBox(p, s, 0xE6262626u, 0xE61A1A1Au);
}

void DrawTexRectQuad(TexCorner t0, TexCorner t1, const Vec2& p0, const Vec2& p1) {
  Draw2D::TexturedQuad(p0, Vec2{p1.x - p0.x, p1.y - p0.y}, t0, t1);
}

// The mask drops the bit that each channel shifts into its neighbour: 0xFF804020 becomes
// 0xFF402010.
uint32_t HalfBright(uint32_t argb) { return (argb & 0xFF000000u) | ((argb >> 1) & 0x007F7F7Fu); }

// Starts from the current colour, so a second call darkens it again.
void SetColourDimmed(float alpha) {
  const uint32_t a = uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
  Gfx::SetColour((a << 24) | (HalfBright(Gfx::GetColour()) & 0x00FFFFFFu));
}

void DrawFlatBackground(uint32_t colour) {
  TechniqueScope technique("UIFlat");
  if (Texturehandler* textures = Texturehandler::Get()) textures->Bind(-1, 0);
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::SetColour(colour);
  FillRect(Vec2{0, 0}, Vec2{float(UIScreenSize.w), float(UIScreenSize.h)});
}

bool IsMouseInRect(const Vec2& p, const Vec2& s) {
  const Vec2 m = GetUIMousePosition();
  // The right and bottom edges are excluded, so touching rectangles never both claim the pointer.
  return p.x <= m.x && m.x < p.x + s.x && p.y <= m.y && m.y < p.y + s.y;
}

bool HoverClaimsTooltip(float x, float y, float width, float height) {
  // With x 100 and width -10 the tested span is 90 to 100.
  if (width < 0) x += width, width = -width;
  if (!IsMouseInRect(Vec2{x, y}, Vec2{width, height})) return false;
  if (HUD* hud = HUD::Get()) hud->SetTooltip(-1, -1);
  return true;
}

float PunchCurve(float x) {
  // b rises from 0 to 1 and blends from the fast 2.5-fold rise to the settling term.
  const float a = 1 - x, b = 1 - a * a;
  return b * (0.5f + 0.5f * a * a * a * a) + (1 - b) * (1 - a * a * a) * 2.5f;
}

int InsightIcon(int i) {
  const Insight* row = InsightAt(9 + i);
  return row ? row->mIcon : -1;
}
