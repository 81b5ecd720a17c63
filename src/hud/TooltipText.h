#pragma once
// The tooltip shown: the text of its (id, argument) pair, built on the
// frames the request asks for it, and its box placed beside the pointer or
// the element that asked, kept on the screen.

#include <string>

#include "core/math/Vec3.h"

struct TooltipRequest;

namespace TooltipText {

// Where an id places its box: at the pointer, at the pointer moved by
// (dx, dy) pixels, or beside the asking element.
struct Placement {
  enum Rule { POINTER, POINTER_OFFSET, ELEMENT } rule = ELEMENT;
  float dx = 0, dy = 0;
  float wrap = 1.0f;  // wrap width in screen units
};

// The text of a pair, and the placement its id asks for.
std::string Compose(int id, int argument, Placement& placement);

// Once per frame after the UI tree: builds the text when asked, then draws
// the box and the text while the tooltip is shown.
void Build(TooltipRequest& request);

// Beside the element's rectangle: its middle height; right of it on the
// left half of the screen, else left of it (flip).
void AnchorBeside(const TooltipRequest& request, Vec2& anchor, bool& flip);

// The box (screen units) around text bounds (x0, y0, x1, y1) measured at
// the text position, moved down by the style size or held on the screen's
// bottom edge; shift is what the text moves by vertically.
struct Box {
  float x0, y0, x1, y1;
  float shift;
};
Box PlaceBox(const float bounds[4], float pointerY, float styleScale, float screenH);
// Whether the box of this width goes to the left of its anchor.
bool FlipsLeft(bool flip, float anchorX, float boxWidth, float screenW, float screenH);

}  // namespace TooltipText
