/*
 * Draws two text lines in one colour, placed from the bottom of the UI's virtual height.
 */
#include "app/shell/LocationTitle.h"

#include "app/shell/UIScale.h"
#include "core/math/Colour.h"
#include "gui/text/TextDraw.h"
#include "render/gfx/Gfx.h"

void DrawLocationTitle(uint32_t colour, float alpha, const std::string& title, const std::string& subtitle) {
  const Vec3 rgb = ColourFromRGB(colour);
  Gfx::SetColourVec4(Vec4{rgb.x, rgb.y, rgb.z, alpha});
  // At a UI height of 720 the title goes to y 592 and the subtitle to y 640.
  DrawTextAt(title, Vec2{64.0f, static_cast<float>(gUI.height - 128)}, TextStyle(12, 64.0f));
  DrawTextAt(subtitle, Vec2{64.0f, static_cast<float>(gUI.height - 80)}, TextStyle(11, 32.0f));
}
