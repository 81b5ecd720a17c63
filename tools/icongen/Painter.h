#pragma once
// A small vector painter for icons and portraits: shapes measured by their
// signed distance, filled with one pixel of anti-aliasing, shaded from top to
// bottom, and finished as one figure with a dark outline and a soft drop
// shadow. A drawing is a list of shapes painted in order; a shape in the
// colour "clear" cuts through everything painted before it.

#include <string>
#include <vector>

#include "texgen/TexGen.h"

namespace icongen {

struct Point {
  float x = 0, y = 0;
};

enum class ShapeKind { Circle, Ring, Ellipse, Box, Poly, Line, Arc, Glow };

struct Shape {
  ShapeKind kind = ShapeKind::Circle;
  std::vector<Point> points;     // centre, corners, vertices or the path
  std::vector<float> sizes;      // radii and widths (scaled with the drawing)
  float angle0 = 0, angle1 = 0;  // arcs, in degrees, clockwise from three o'clock
  texgen::Colour colour;
  bool cut = false;
  // Box of the points widened by the sizes; filled by Finish.
  float minX = 0, minY = 0, maxX = 0, maxY = 0;

  void Finish();
  // Negative inside, in pixels.
  float Distance(Point p) const;
};

using Drawing = std::vector<Shape>;

// Shapes built in code (sizes in pixels, angles as for Shape).
Shape MakeCircle(float x, float y, float r, texgen::Colour c);
Shape MakeEllipse(float x, float y, float rx, float ry, texgen::Colour c);
Shape MakeBox(float x0, float y0, float x1, float y1, float radius, texgen::Colour c);
Shape MakePoly(std::vector<Point> points, texgen::Colour c);
Shape MakeLine(float width, std::vector<Point> points, texgen::Colour c);
Shape MakeArc(float x, float y, float r, float from, float to, float width, texgen::Colour c);
// The same shape cutting instead of painting.
Shape Cut(Shape s);

// Copies of the shapes moved by (dx, dy) after scaling by s about the origin.
void AppendMoved(Drawing& to, const Drawing& from, float dx, float dy, float s);

struct Finish {
  bool outline = true;
  bool shadow = true;
  bool shade = true;
  float outlineWidth = 4.0f;
  float shadowDx = 3.0f, shadowDy = 4.0f, shadowSoftness = 7.0f, shadowAlpha = 0.55f;
  texgen::Colour outlineColour{0.06f, 0.05f, 0.05f, 0.92f};
};

// Paints the drawing over the canvas (coordinates in its pixels, y down).
void Paint(const Drawing& drawing, const Finish& finish, texgen::Canvas& canvas);

}  // namespace icongen
