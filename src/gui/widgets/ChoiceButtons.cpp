/*
 * Draws a large choice button in layers: the base button, the description plate below it, the icon
 * on its disc to the left, then whatever the subclass adds. The event argument doubles as the
 * index that picks the icon and decides which button carries the header. Difficulty texts come
 * through installed functions and are read while a button is constructed, so they must be
 * installed before that.
 */
#include "gui/widgets/ChoiceButtons.h"

#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/WidgetDraw.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"

UIChoiceButton::UIChoiceButton(const std::string& label, int code, int index, const std::string& description)
    : UIButton(label, code, index), mDescription(description) {}

void UIChoiceButton::Draw(const Vec2& p) {
  UIButton::Draw(p);
  if (!visible) return;
  const float w = width, h = height;
  // Set on each visible draw so that the disc and description also react to the mouse: a 200 by 40
  // button covers x -140 to 400 and y -16 to 78.
  hitBox[0] = -140, hitBox[1] = -16, hitBox[2] = w + 200, hitBox[3] = h + 38;
  const TextStyle f4(4, -1.0f);
  const float l = f4.GetSize();
  DrawButtonPlate(Vec2{p.x + 14, p.y + h - 4}, Vec2{1.5f * w, l + 14}, hover, mGlow);
  Gfx::SetColour(GetUIColour(hover ? 4 : 3));
  DrawTextAt(mDescription, Vec2{p.x + 16, p.y + h + l}, f4);
  // One button draws the header for the whole column. Its height is fixed in UI pixels; just x
  // follows the button.
  if (mEvent.argument == 0) {
    DrawButtonPlate(Vec2{p.x - 18, 48 - 2 * l}, Vec2{1.65f * w, 2.5f * l + 14}, true, 1.0f);
    Gfx::SetColour(GetUIColour(5));
    DrawTextAt(Header(), Vec2{p.x - 16, 52}, TextStyle(12, 48.0f));
  }
  // With h = 40 the disc's centre lies 58 pixels left of the button, and the disc is 80 across, or
  // 84 when hovered.
  const Vec2 c{p.x - 8 - 1.25f * h, p.y + h / 2};
  const float disc = 2 * h * (hover ? 1.05f : 1.0f);
  Gfx::SetColour(hover ? 0xCC000000u : 0x88000000u);
  DrawHudSprite(194, Vec2{c.x - disc / 2, c.y - disc / 2}, Vec2{disc, disc});
  SetEffectColour("g_IcoBody", GetUIColour(hover ? 4 : 3));
  SetEffectColour("g_IcoLine", GetUIColour(2));
  Gfx::SetColour(GetUIColour(5));
  DrawIconClip(IconFor(mEvent.argument), 0);
  {
    TechniqueScope technique(hover ? "OutlineGUI" : "IconGUI");
    const float icon = h * (hover ? 1.1f : 1.0f);
    DrawHudSprite(IconFor(mEvent.argument), Vec2{c.x - icon / 2, c.y - icon / 2}, Vec2{icon, icon});
  }
  DrawExtra(p);
}

namespace {
DifficultyTexts gDifficultyTexts;

const char* TextOr(const char* (*text)(int), int index) { return text ? text(index) : ""; }
}  // namespace

void SetDifficultyTexts(const DifficultyTexts& texts) { gDifficultyTexts = texts; }

UIDifficultyButton::UIDifficultyButton(int index)
    : UIChoiceButton(TextOr(gDifficultyTexts.name, index), 15, index,
                     TextOr(gDifficultyTexts.description, index)) {}

int UIDifficultyButton::IconFor(int index) const {
  static const int icons[4] = {73, 992, 514, 995};
  return index >= 0 && index < 4 ? icons[index] : -1;
}

void UIDifficultyButton::DrawExtra(const Vec2& p) {
  if (mEvent.argument != 1) return;
  Gfx::SetColour(0xFFFFCC00u);
  DrawTextAt("Recommended " + MakeSmallIconTag(9), Vec2{p.x - 225, p.y + 25}, TextStyle(4, -1.0f));
}
