#include "hud/CombatButton.h"

#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"

CombatButton::CombatButton(int icon, int code, int argument, float size)
    : UIPanel(nullptr, UIInsets{}), mIcon(icon) {
  mEvent = {code, argument};
  width = height = size;
  mColour1 = mColour2 = GetUIColour(2);
  hitTestable = true;
}

std::string CombatButton::LabelText() const {
  // Battle: the Mega-Bomb and EMP buttons (action slots 4 and 5) add ": x" and the slot's charges;
  return mLabel;
}

void CombatButton::Draw(const Vec2& p) {
  // Battle: the Mega-Bomb, EMP and Evac buttons hide until researched or allowed, and a code
  // is in force when its battlefield action slot holds it;
  if (!mLabel.empty()) {
    // Combat buttons: the group panel strips from the "UI.n_QZ_..." tweaks frame the group;
    Gfx::SetColour(GetUIColour(3));
    DrawTextAt(LabelText(), Vec2{p.x - 4.7414f, p.y - 8.1897f}, TextStyle(4, 16.0f));
  }
  const Vec2 q{p.x, hover ? p.y : p.y + 0.15f * height};
  UIPanel::Draw(p);
  float k = Code() > 1 ? 0.333f : 0.0f;
  if (hover) k = (k + 1) * 1.05f - 1;
  const float lift = 0.13f * height;
  if (hover) {
    Gfx::SetColour(GetUIColour(5));
    const float glow = 2.25f * width;
    HudAtlas::Draw(1, Vec2{q.x - 0.625f * width, q.y - 0.625f * height - lift}, Vec2{glow, glow});
  }
  TechniqueScope technique("IconGUI");
  SetEffectColour("g_IcoBody", GetUIColour(3));
  SetEffectColour("g_IcoLine", GetUIColour(2));
  Gfx::SetColour(GetUIColour(5));
  const float size = (1 + k) * width;
  HudAtlas::Draw(mIcon, Vec2{q.x - k * width / 2, q.y - k * height / 2 - lift}, Vec2{size, size});
  if (hover) RequestTooltip(42, Code());
}
