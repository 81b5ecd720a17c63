#pragma once
// Two full-screen colour fades: one under the UI (drawn right after the 3D
// scene) and one over it (after the tooltip and the cutscene layer). Each
// runs once from a colour to another over a duration of real time, which
// runs on while the game is paused, and then stops drawing. A new game fades in
// through them, cutscenes fade to black or white, and special weapons flash.

#include <cstdint>

class ScreenFlash {
 public:
  static ScreenFlash& Under();
  static ScreenFlash& Over();
  // Restarts the fade at once from the new colour.
  void Start(uint32_t from, uint32_t to, float duration);
  // Once per frame while the fade runs: the blended colour over the whole
  // screen, then the fade moves on by the frame's real time step.
  void Draw();
  // Over for 0.1 s from the colour's red, green and blue under the alpha
  // strength x 255, to its alpha byte under white.
  static void FlashOver(uint32_t colour, float strength);

  bool Running() const { return mDuration > mElapsed; }
  // The colour the next Draw fills with.
  uint32_t Colour() const;

  float mElapsed = 0;
  float mDuration = 0;
  uint32_t mFrom = 0, mTo = 0;
};
