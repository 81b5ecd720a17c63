/*
 * Paints lists of shapes onto a canvas by measuring each pixel's signed distance to them. Shapes
 * are built by the Make functions or filled in by a caller, and need Finish to set their bounds
 * before Paint uses them. Paint works in two passes: the first blends the shapes into a body
 * colour and merges their distances into one field, the second lays shadow, outline and body over
 * the canvas. Because outline and shadow come from the merged field, they follow the whole figure
 * and not the single shapes.
 */
#include "icongen/Painter.h"

#include <algorithm>
#include <cmath>

namespace icongen {

namespace {

using texgen::Clamp01;
using texgen::Colour;

// Distances beyond this reach neither the outline nor the shadow.
constexpr float kFar = 24.0f;

float Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
Point Sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
float Length(Point a) { return std::sqrt(Dot(a, a)); }

// Projects p onto the segment and clamps to its ends. From (0,0) to (10,0), the point (13,4)
// projects to 1.3, is clamped to 1 and lies 5 away. A segment of no length counts as its first
// point.
float SegmentDistance(Point p, Point a, Point b) {
  const Point pa = Sub(p, a), ba = Sub(b, a);
  const float len2 = Dot(ba, ba);
  const float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return Length({pa.x - ba.x * h, pa.y - ba.y * h});
}

// Finds the nearest edge by squared distance and takes one root at the end. The sign starts
// positive and flips at each edge that a level ray from p crosses, so an odd count means inside,
// whichever way the corners run. Needs at least one point.
float PolyDistance(Point p, const std::vector<Point>& v) {
  const size_t n = v.size();
  float d = Dot(Sub(p, v[0]), Sub(p, v[0]));
  float s = 1.0f;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const Point e = Sub(v[j], v[i]), w = Sub(p, v[i]);
    const float len2 = Dot(e, e);
    const float h = len2 > 0 ? std::clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
    const Point b{w.x - e.x * h, w.y - e.y * h};
    d = std::min(d, Dot(b, b));
    // One end is tested with >= and the other with <, so a corner shared by two edges is not
    // counted twice.
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Degrees from 0 to 360, clockwise on screen because y points down: straight up is 270.
float AngleOf(Point d) {
  float a = std::atan2(d.y, d.x) * 57.29578f;
  return a < 0 ? a + 360.0f : a;
}

// Straight alpha "over".
void Over(Colour& dst, const Colour& src, float a) {
  // Leaving here also keeps outA above zero for the divisions. With a = 0.5 over dst.a = 0.5, outA
  // is 0.75 and the colours mix two to one in favour of src.
  if (a <= 0) return;
  const float outA = a + dst.a * (1 - a);
  const float k = dst.a * (1 - a);
  dst.r = (src.r * a + dst.r * k) / outA;
  dst.g = (src.g * a + dst.g * k) / outA;
  dst.b = (src.b * a + dst.b * k) / outA;
  dst.a = outA;
}

}  // namespace

// Must run again after any change to points or sizes. A ring of radius 20 and width 6 grows its
// centre by 23; a box does not grow, as its radius rounds the corners inward. Without points the
// bounds stay inverted and Paint skips the shape.
void Shape::Finish() {
  minX = minY = 1e9f;
  maxX = maxY = -1e9f;
  for (const Point& p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  float grow = 0;
  switch (kind) {
    case ShapeKind::Circle:
    case ShapeKind::Glow:
      grow = sizes[0];
      break;
    case ShapeKind::Ring:
    case ShapeKind::Arc:
      grow = sizes[0] + sizes[1] / 2;
      break;
    case ShapeKind::Ellipse:
      grow = std::max(sizes[0], sizes[1]);
      break;
    case ShapeKind::Line:
      grow = sizes[0] / 2;
      break;
    case ShapeKind::Box:
    case ShapeKind::Poly:
      break;
  }
  minX -= grow, minY -= grow, maxX += grow, maxY += grow;
}

float Shape::Distance(Point p) const {
  switch (kind) {
    case ShapeKind::Circle:
    case ShapeKind::Glow:
      return Length(Sub(p, points[0])) - sizes[0];
    case ShapeKind::Ring:
      return std::fabs(Length(Sub(p, points[0])) - sizes[0]) - sizes[1] / 2;
    case ShapeKind::Ellipse: {
      // An estimate of the distance, exact on the axes: with radii 20 and 10, a point 30 to the
      // right has k0 = 1.5 and k1 = 0.075, which gives 10. At the centre k1 is 0, so the smaller
      // radius is used.
      const Point q{(p.x - points[0].x) / sizes[0], (p.y - points[0].y) / sizes[1]};
      const float k0 = Length(q);
      const float k1 = Length({q.x / sizes[0], q.y / sizes[1]});
      return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(sizes[0], sizes[1]);
    }
    case ShapeKind::Box: {
      const float r = sizes.empty() ? 0.0f : sizes[0];
      const float cx = (points[0].x + points[1].x) / 2, cy = (points[0].y + points[1].y) / 2;
      // Shrinks the box by the radius, and the final "- r" grows it back with round corners. The
      // corners may be given in any order.
      const float hx = std::fabs(points[1].x - points[0].x) / 2 - r, hy = std::fabs(points[1].y - points[0].y) / 2 - r;
      const float qx = std::fabs(p.x - cx) - hx, qy = std::fabs(p.y - cy) - hy;
      return Length({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - r;
    }
    case ShapeKind::Poly:
      return PolyDistance(p, points);
    case ShapeKind::Line: {
      float d = 1e9f;
      for (size_t i = 0; i + 1 < points.size(); ++i) d = std::min(d, SegmentDistance(p, points[i], points[i + 1]));
      // One point makes no segment, so it is measured as a dot as wide as the line.
      if (points.size() == 1) d = Length(Sub(p, points[0]));
      return d - sizes[0] / 2;
    }
    case ShapeKind::Arc: {
      const Point d = Sub(p, points[0]);
      // Adding 720 keeps the value positive, so an arc may pass three o'clock: from 300 to 60
      // spans 120, and a point at 350 lies 50 into it. From 0 to 360 the span comes out as 0,
      // which means the full circle.
      const float span = std::fmod(angle1 - angle0 + 720.0f, 360.0f);
      const float at = std::fmod(AngleOf(d) - angle0 + 720.0f, 360.0f);
      if (at <= span || span == 0) return std::fabs(Length(d) - sizes[0]) - sizes[1] / 2;
      auto end = [&](float deg) {
        const float a = deg / 57.29578f;
        return Point{points[0].x + std::cos(a) * sizes[0], points[0].y + std::sin(a) * sizes[0]};
      };
      // Beyond the span the nearer end point counts, which gives the arc round ends.
      return std::min(Length(Sub(p, end(angle0))), Length(Sub(p, end(angle1)))) - sizes[1] / 2;
    }
  }
  return kFar;
}

namespace {
Shape Made(ShapeKind kind, std::vector<Point> points, std::vector<float> sizes, Colour c) {
  Shape s;
  s.kind = kind;
  s.points = std::move(points);
  s.sizes = std::move(sizes);
  s.colour = c;
  s.Finish();
  return s;
}
}  // namespace

Shape MakeCircle(float x, float y, float r, Colour c) { return Made(ShapeKind::Circle, {{x, y}}, {r}, c); }
Shape MakeEllipse(float x, float y, float rx, float ry, Colour c) {
  return Made(ShapeKind::Ellipse, {{x, y}}, {rx, ry}, c);
}
Shape MakeBox(float x0, float y0, float x1, float y1, float radius, Colour c) {
  return Made(ShapeKind::Box, {{x0, y0}, {x1, y1}}, {radius}, c);
}
Shape MakePoly(std::vector<Point> points, Colour c) { return Made(ShapeKind::Poly, std::move(points), {}, c); }
Shape MakeLine(float width, std::vector<Point> points, Colour c) {
  return Made(ShapeKind::Line, std::move(points), {width}, c);
}
Shape MakeArc(float x, float y, float r, float from, float to, float width, Colour c) {
  // The angles can be set after Finish because the bounds cover the full ring.
  Shape s = Made(ShapeKind::Arc, {{x, y}}, {r, width}, c);
  s.angle0 = from, s.angle1 = to;
  return s;
}
Shape Cut(Shape s) {
  s.cut = true;
  return s;
}

void AppendMoved(Drawing& to, const Drawing& from, float dx, float dy, float s) {
  for (Shape shape : from) {
    for (Point& p : shape.points) p = {p.x * s + dx, p.y * s + dy};
    for (float& v : shape.sizes) v *= s;
    shape.Finish();
    to.push_back(std::move(shape));
  }
}

void Paint(const Drawing& drawing, const Finish& finish, texgen::Canvas& canvas) {
  const int w = canvas.Width(), h = canvas.Height();
  std::vector<Colour> body(size_t(w) * h, Colour{0, 0, 0, 0});
  std::vector<float> field(size_t(w) * h, kFar);
  for (int y = 0; y < h; ++y) {
    // Runs from about 1.14 in the top row to 0.84 in the bottom row of the canvas, wherever the
    // shape lies on it.
    const float shade = finish.shade ? 1.14f - 0.30f * (y + 0.5f) / h : 1.0f;
    for (int x = 0; x < w; ++x) {
      const Point p{x + 0.5f, y + 0.5f};
      Colour acc{0, 0, 0, 0};
      float dist = kFar;
      for (const Shape& s : drawing) {
        if (p.x < s.minX - kFar || p.x > s.maxX + kFar || p.y < s.minY - kFar || p.y > s.maxY + kFar) continue;
        // A glow stays out of the distance field, so it gets no outline or shadow. Its strength
        // falls with the square: a quarter is left at half the radius.
        if (s.kind == ShapeKind::Glow) {
          const float t = Clamp01(1.0f - Length(Sub(p, s.points[0])) / s.sizes[0]);
          Over(acc, s.colour, t * t * s.colour.a);
          continue;
        }
        const float d = s.Distance(p);
        // Full from half a pixel inside the edge, half on it, none from half a pixel outside.
        const float cover = Clamp01(0.5f - d);
        if (s.cut) {
          acc.a *= 1 - cover;
          // The larger of the two distances takes the shape out of the figure, so the outline also
          // follows the rim of the hole. Shapes painted later can fill it again.
          dist = std::max(dist, -d);
        } else {
          const Colour c{Clamp01(s.colour.r * shade), Clamp01(s.colour.g * shade), Clamp01(s.colour.b * shade), 1};
          Over(acc, c, cover * s.colour.a);
          dist = std::min(dist, d);
        }
      }
      body[size_t(y) * w + x] = acc;
      field[size_t(y) * w + x] = dist;
    }
  }
  // Whole pixels, because the shadow reads the field at a shifted cell; cells off the canvas count
  // as far away.
  const int sdx = int(std::lround(finish.shadowDx)), sdy = int(std::lround(finish.shadowDy));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Colour out{0, 0, 0, 0};
      if (finish.shadow) {
        const int sx = x - sdx, sy = y - sdy;
        const float ds = sx >= 0 && sy >= 0 && sx < w && sy < h ? field[size_t(sy) * w + sx] : kFar;
        Over(out, {0, 0, 0, 1}, finish.shadowAlpha * (1.0f - texgen::SmoothStep(-2.0f, finish.shadowSoftness, ds)));
      }
      const float d = field[size_t(y) * w + x];
      // The outline also fills the inside of the figure, where the body then covers it; it shows
      // through where the body is not opaque.
      if (finish.outline)
        Over(out, finish.outlineColour, Clamp01(0.5f - (d - finish.outlineWidth)) * finish.outlineColour.a);
      const Colour& b = body[size_t(y) * w + x];
      Over(out, b, b.a);
      Colour& dst = canvas.At(x, y);
      // Blends with what the canvas holds, so several drawings can be painted on it in turn.
      Colour mixed = dst;
      Over(mixed, out, out.a);
      dst = mixed;
    }
  }
}

}  // namespace icongen
