#pragma once
// What the screen drawing, the post-processing and the root's frame step
// read of the application shell: the clock's frame step and effect time, the
// mouse in UI pixels, the location camera, the game camera's eye and the
// text front end. The shell (and the renderer core) write these as they
// change; a null function is a service that is not there, and its step is
// left out.

#include "core/math/Vec3.h"

struct ScreenInputs {
  float frameDelta = 0.0f;  // this frame's real time step, at most 0.1 s
  float effectTime = 0.0f;  // the accumulated effect time, s
  int mouseX = 0, mouseY = 0;  // UI pixels
  // Sets the view stack from the location camera.
  void (*applyLocationCamera)() = nullptr;
  // The game camera's eye position; false when there is no camera.
  bool (*cameraEye)(Vec3& eye) = nullptr;
  // Draws one block of text centred on (0, 0) of the current world matrix in
  // a font at a size in UI pixels, with pixel snapping off: the text
  // engine's DrawTextCentredAtOrigin, installed by the renderer core while
  // it exists.
  void (*drawTextCentred)(const char* text, int font, float sizePixels) = nullptr;
};

ScreenInputs& GetScreenInputs();
