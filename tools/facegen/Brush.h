#pragma once
// Soft-edged shapes for the face pieces: every shape is a signed distance
// (negative inside, in pixels) painted over a canvas with a feathered edge,
// in a flat colour or a colour that varies over the picture.

#include <functional>
#include <vector>

#include "texgen/TexGen.h"

namespace facegen {

using texgen::Canvas;
using texgen::Colour;

struct P {
  float x = 0, y = 0;
};

using Sdf = std::function<float(float x, float y)>;
using Shade = std::function<Colour(float x, float y)>;

// Over-paints the shape; feather is the width of the soft edge in pixels.
// Only pixels of the box (x0, y0)-(x1, y1) are visited.
void Paint(Canvas& c, const Sdf& shape, const Shade& colour, float feather, float x0, float y0, float x1, float y1);
void Paint(Canvas& c, const Sdf& shape, Colour colour, float feather, float x0, float y0, float x1, float y1);
// Clears alpha inside the shape (with a soft edge).
void Erase(Canvas& c, const Sdf& shape, float feather, float x0, float y0, float x1, float y1);

Sdf Ellipse(float cx, float cy, float rx, float ry);
// A polygon, filled.
Sdf Polygon(std::vector<P> points);
// A stroke along a polyline, width tapering from w0 to w1.
Sdf Stroke(std::vector<P> points, float w0, float w1);
// Quadratic curve through a, control b, to c, as a polyline of n points.
std::vector<P> Curve(P a, P b, P c, int n = 24);
// The head outline: an ellipse whose lower half narrows toward the chin.
Sdf Head(float cx, float cy, float rx, float ry, float jaw);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);

Colour Grey(float v, float a = 1.0f);
Colour Rgb(int r, int g, int b, float a = 1.0f);

// A deterministic draw 0..1 from the game's own generator.
float Rand01();
float RandIn(float a, float b);

}  // namespace facegen
