/*
 * Turns each line's timer into a share from 0 to 1 that sets both its opacity and how far left of
 * its place it stands.
 */
#include "hud/MessageList.h"

#include <algorithm>
#include <cmath>

#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "render/gfx/Gfx.h"

namespace {
constexpr float kEaseSeconds = 0.5f;
constexpr float kLineStep = 20.0f;
constexpr float kSlide = 24.0f;
}  // namespace

float MessageLineShown(float timer) {
  // NaN would pass through the clamp into the alpha cast, so NaN and minus infinity count as
  // hidden, plus infinity as fully shown.
  if (!std::isfinite(timer)) return timer > 0.0f ? 1.0f : 0.0f;
  return std::clamp(timer / kEaseSeconds, 0.0f, 1.0f);
}

void DrawMessageList(const std::vector<MessageListLine>& lines, const Vec2& position) {
  const uint32_t colour = GetUIColour(5);
  float y = position.y;
  for (const MessageListLine& line : lines) {
    const float shown = MessageLineShown(line.timer);
    const float hidden = 1.0f - shown;
    const uint32_t alpha = static_cast<uint32_t>(shown * static_cast<float>(colour >> 24));
    Gfx::SetColour((colour & 0x00FFFFFFu) | (alpha << 24));
    // At timer 0.25 half is hidden, so the line stands 24 * 0.25 = 6 pixels left.
    DrawTextAt(line.text, {position.x - kSlide * hidden * hidden, y}, TextStyle(3, 0.0f));
    y += kLineStep;
  }
  Gfx::SetColour(0xFFFFFFFFu);
}
