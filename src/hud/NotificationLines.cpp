/*
 * Draws the notification queue from its back, each pass of the loop placing one boxed line above
 * the one before. NotificationLineCount settles the number of lines first, and the draw loop
 * relies on that count instead of testing for the end of the list, so both must walk the same
 * queue in the same order.
 */
#include "hud/NotificationLines.h"

#include "core/math/ScreenCoords.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "gui/text/TextStyle.h"
#include "gui/tree/Notifications.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HudTexts.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

namespace {

constexpr int kMaxLines = 12;

}  // namespace

std::string NotificationLineText(const NotificationEntry& entry) {
  std::string text;
  // A delay of practically zero goes straight to the text and never reaches the division below.
  if (entry.mTypingDelay > 1e-9f && entry.mTypingDelay > entry.mAge) {
    text = " \t";
    // With a delay of 3 and an age of 1.5, r runs 0.5, then about 0.17, and gives two dots; at age
    // 0 there are none.
    for (float r = entry.mAge / entry.mTypingDelay; r > 0; r -= 1.0f / 3.0f) text += ".  ";
  } else {
    text = entry.mText;
  }
  return text + "\n";
}

int NotificationLineCount(const std::list<NotificationEntry>& shown, bool newestOnly) {
  int count = 0;
  float first = 0;
  for (auto it = shown.rbegin(); it != shown.rend() && count < kMaxLines; ++it) {
    if (count == 0) first = it->mAge;
    else if (newestOnly && it->mAge > first) break;
    ++count;
  }
  return count;
}

void DrawNotificationLines(const Vec2& position, bool fade, bool newestOnly) {
  const Notifications* queue = Notifications::Get();
  if (!queue || queue->Shown().empty()) return;
  TextStyle style(3, -1.0f);
  style.UpdateScale();
  TextSwitches& switches = GetTextSwitches();
  switches.mLineSpacing = 1.0f;
  const float sample = style.GetSize();  // the height of "My" in this style
  // The text engine measures in screen units: two per screen height.
  const float pixelsPerUnit = float(UIScreenSize.h) / 2;
  const float x = position.x + 16;
  float y = float(UIScreenSize.h) - 12;
  const int count = NotificationLineCount(queue->Shown(), newestOnly);
  int n = 0;
  Gfx::Enable(Gfx::GFX_BLEND);
  for (auto it = queue->Shown().rbegin(); n < count; ++it, ++n) {
    const std::string text = NotificationLineText(*it);
    const float f = fade ? Notifications::GetFade(*it) : 1.0f;
    // The closing line break is no part of the line's width.
    const float w = MeasureTextWidth(text.substr(0, text.size() - 1), style) * pixelsPerUnit;
    const uint32_t box = GetUIColour(2);
    // The mask touches only the alpha byte, taking FF to B0 for the lower edge.
    const uint32_t top = ArgbWithAlpha(box, f), bottom = ArgbWithAlpha(box & 0xB0FFFFFFu, f);
    DrawColourQuad(x - 22, y - sample, x + w + 8, y, top, top, bottom, bottom);
    Gfx::SetColour(ArgbWithAlpha(GetUIColour(5), f));
    DrawTextWrapped(text, Vec2{x, y - sample * 0.2f}, style, UIScreenSize.w);
    y -= sample + 3;
  }
  // The switches are shared, so the spacing of 1 must not outlast this list.
  switches.mLineSpacing = 0.75f;
}
