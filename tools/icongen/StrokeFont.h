#pragma once
// Capital letters, digits and a few signs as strokes, for the lettered icons,
// the digit cells and the title lettering.

#include <string>

#include "icongen/Painter.h"

namespace icongen {

bool HasGlyph(char c);
// The width of a line of text whose capitals are `height` pixels high.
float TextWidth(const std::string& text, float height);
// Strokes of `width` pixels for the text, centred on (cx, cy).
void AppendText(Drawing& to, const std::string& text, float cx, float cy, float height, float width,
                const texgen::Colour& colour);

}  // namespace icongen
