#pragma once
// The face-part pieces of one layer set, drawn procedurally as 512 x 512
// RGBA pictures: skin-layer pieces are grey (the composer tints them through
// the skin and hair palettes by their green channel), machine pieces are
// grey for the machine palette, outfits, eyes, backgrounds and devices carry
// their own colours.

#include <functional>
#include <string>

#include "facegen/Brush.h"

namespace facegen {

struct FaceFrame {
  bool female = false;
  float cx = 256, cy = 258;   // head centre
  float rx = 122, ry = 158;   // head radii
  float jaw = 0.28f;          // narrowing of the lower half
  float eyeY = 238, eyeDx = 50;
  float noseY = 300, mouthY = 350;
  float neck = 52, shoulders = 240;
};
FaceFrame MakeFrame(bool female);

// Receives each piece: its name, layer group name, tint text, variant text.
using PieceSink = std::function<void(const std::string& name, const char* group, const std::string& tint,
                                     const std::string& variant, const Canvas& canvas)>;

void DrawSet(const FaceFrame& f, const PieceSink& sink);

}  // namespace facegen
