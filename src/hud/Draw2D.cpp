#include "hud/Draw2D.h"

#include "core/math/ScreenCoords.h"
#include "gui/tree/UIRect.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "strategy/insights/Insight.h"

void DrawFlatBackground(uint32_t colour) {
  TechniqueScope technique("UIFlat");
  if (Texturehandler* textures = Texturehandler::Get()) textures->Bind(-1, 0);
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::SetColour(colour);
  FillRect(Vec2{0, 0}, Vec2{float(UIScreenSize.w), float(UIScreenSize.h)});
}

bool IsMouseInRect(const Vec2& p, const Vec2& s) {
  const Vec2 m = GetUIMousePosition();
  return p.x <= m.x && m.x < p.x + s.x && p.y <= m.y && m.y < p.y + s.y;
}

bool HoverClaimsTooltip(float x, float y, float width, float height) {
  if (width < 0) x += width, width = -width;
  if (!IsMouseInRect(Vec2{x, y}, Vec2{width, height})) return false;
  if (HUD* hud = HUD::Get()) hud->SetTooltip(-1, -1);
  return true;
}

float PunchCurve(float x) {
  const float a = 1 - x, b = 1 - a * a;
  return b * (0.5f + 0.5f * a * a * a * a) + (1 - b) * (1 - a * a * a) * 2.5f;
}

int InsightIcon(int i) {
  const Insight* row = InsightAt(9 + i);
  return row ? row->mIcon : -1;
}
