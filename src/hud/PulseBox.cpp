/*
 * Draws a box as one atlas sprite and, when highlighted, adds a second sprite whose size follows a
 * sine of real time.
 */
#include "hud/PulseBox.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"

namespace {
constexpr int kStar = 40, kGlow = 1;
}

void DrawPulseBox(const Vec2& centre, float width, float height, bool highlighted) {
  Gfx::SetColour(highlighted ? 0xffaa8822u : 0xffaa6622u);
  HudAtlas::Draw(kStar, Vec2{centre.x - width / 2, centre.y - height / 2}, Vec2{width, height});
  if (!highlighted) return;
  GameClock::NoteAnimation();
  // k swings between 0.9 and 1.1 about the fixed centre: a 100 wide box glows 90 to 110 wide.
  const float k = 1.0f + 0.1f * std::sin(5.0f * float(GameClock::RealTime()));
  Gfx::SetColour(0xffffff00u);
  HudAtlas::Draw(kGlow, Vec2{centre.x - k * width / 2, centre.y - k * height / 2}, Vec2{k * width, k * height});
}
