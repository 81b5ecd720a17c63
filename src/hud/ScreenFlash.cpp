/*
 * Blends a full-screen colour over elapsed real time: Start sets the two ends, and Draw fills with
 * the current blend before advancing the clock, so the first frame is drawn at zero elapsed time.
 */
#include "hud/ScreenFlash.h"

#include <algorithm>
#include <cmath>

#include "app/cameras/Easing.h"
#include "app/clock/GameClock.h"
#include "core/math/Colour.h"
#include "hud/Draw2D.h"

ScreenFlash& ScreenFlash::Under() {
  static ScreenFlash under;
  return under;
}

ScreenFlash& ScreenFlash::Over() {
  static ScreenFlash over;
  return over;
}

void ScreenFlash::Start(uint32_t from, uint32_t to, float duration) {
  mElapsed = 0;
  mFrom = from;
  mTo = to;
  mDuration = duration;
}

uint32_t ScreenFlash::Colour() const {
  // A zero duration counts as finished, which also avoids dividing by it.
  const float t = SmoothStep(mDuration > 0 ? mElapsed / mDuration : 1.0f);
  // Halfway gives weight 128; the end would give 256 and is held at 255.
  const int w = std::clamp(int(std::trunc(256.0f * t)), 0, 255);
  return LerpARGB(mFrom, mTo, w);
}

void ScreenFlash::Draw() {
  if (!Running()) return;
  DrawFlatBackground(Colour());
  GameClock::NoteAnimation();
  // Real time, paused or not: a fade begun before a pause (a new game's
  // fade-in under the first card) still finishes.
  mElapsed += GameClock::RealFrameDelta();
}

void ScreenFlash::FlashOver(uint32_t colour, float strength) {
  const uint32_t alpha = uint32_t(std::clamp(strength * 255.0f, 0.0f, 255.0f));
  const uint32_t from = (alpha << 24) | (colour & 0x00FFFFFFu);
  // Colour 0x80FF0000 at strength 0.5 fades from 0x7FFF0000 to 0x80FFFFFF.
  const uint32_t to = (colour & 0xFF000000u) | 0x00FFFFFFu;
  Over().Start(from, to, 0.1f);
}
