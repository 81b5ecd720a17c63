#include "screens/IntelHeading.h"

#include "battle/FactionTable.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"

void DrawIntelHeading(const Vec2& p, int faction, const std::string& label) {
  const FactionRow* row = FactionTable::Row(faction);
  if (row) {
    // Three quarters of the emblem's own size, centred on its own-size box
    // whose corner lies 12 pixels up and left of the heading.
    const Vec2 size = HudAtlas::Size(row->mIcon);
    const Vec2 shown{size.x * 0.75f, size.y * 0.75f};
    const Vec2 at{p.x - 12 + (size.x - shown.x) / 2, p.y - 12 + (size.y - shown.y) / 2};
    SetEffectColour("g_IcoBody", GetUIColour(5));
    SetEffectColour("g_IcoLine", GetUIColour(2));
    Gfx::SetColour(GetUIColour(4));
    TechniqueScope technique("OutlineGUI");
    HudAtlas::Draw(row->mIcon, at, shown);
  }
  Gfx::SetColour(GetUIColour(4));
  DrawTextAt(ToUpper(row ? row->mName : ""), Vec2{p.x + 52, p.y + 14}, TextStyle(12, 25.0f));
  Gfx::SetColour(GetUIColour(5));
  DrawTextAt(label, Vec2{p.x + 52, p.y + 40}, TextStyle(4, -1.0f));
}
