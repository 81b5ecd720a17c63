/*
 * Links the scaled points into a ring inside a static pool, flags the vertices whose two
 * neighbours can be joined by a diagonal, then keeps cutting off a flagged vertex and emitting its
 * triangle until three vertices remain. The predicates build on one another, from the sign of an
 * area through sidedness and crossing to the full diagonal test. The pool is shared by every call,
 * so calls must not overlap.
 */
#include "core/math/Triangulate.h"

#include <cstdio>

namespace {

TriVertex gPool[kTriangulateMaxPoints];

}  // namespace

int TriAreaSign(const TriPoint& a, const TriPoint& b, const TriPoint& c) {
  // Taken in double because products of 32-bit differences can overflow an int. (0,0), (100,0),
  // (0,100) gives 10000, so a counter-clockwise turn returns 1.
  const double area2 = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                       (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y);
  if (area2 > 0.5) return 1;
  if (area2 < -0.5) return -1;
  return 0;
}

bool TriLeft(const TriPoint& a, const TriPoint& b, const TriPoint& c) {
  return TriAreaSign(a, b, c) > 0;
}

bool TriLeftOn(const TriPoint& a, const TriPoint& b, const TriPoint& c) {
  return TriAreaSign(a, b, c) >= 0;
}

bool TriCollinear(const TriPoint& a, const TriPoint& b, const TriPoint& c) {
  return TriAreaSign(a, b, c) == 0;
}

bool TriBetween(const TriPoint& a, const TriPoint& b, const TriPoint& c) {
  if (!TriCollinear(a, b, c)) return false;
  // Collinear points are ordered by x alone, unless the segment is vertical and x cannot tell them
  // apart.
  if (a.x != b.x)
    return (a.x <= c.x && c.x <= b.x) || (a.x >= c.x && c.x >= b.x);
  return (a.y <= c.y && c.y <= b.y) || (a.y >= c.y && c.y >= b.y);
}

bool TriProperCross(const TriPoint& a, const TriPoint& b, const TriPoint& c, const TriPoint& d) {
  // A touching or collinear endpoint is no proper crossing; TriSegmentsMeet picks those cases up
  // through TriBetween.
  if (TriCollinear(a, b, c) || TriCollinear(a, b, d) || TriCollinear(c, d, a) ||
      TriCollinear(c, d, b))
    return false;
  return TriLeft(a, b, c) != TriLeft(a, b, d) && TriLeft(c, d, a) != TriLeft(c, d, b);
}

bool TriSegmentsMeet(const TriPoint& a, const TriPoint& b, const TriPoint& c, const TriPoint& d) {
  return TriProperCross(a, b, c, d) || TriBetween(a, b, c) || TriBetween(a, b, d) ||
         TriBetween(c, d, a) || TriBetween(c, d, b);
}

bool TriClearOfEdges(const TriVertex* a, const TriVertex* b) {
  const TriVertex* c = a;
  do {
    const TriVertex* c1 = c->next;
    // Edges that end at a or b share a point with the diagonal and would always count as meeting
    // it.
    if (c != a && c1 != a && c != b && c1 != b && TriSegmentsMeet(a->p, b->p, c->p, c1->p))
      return false;
    c = c1;
  } while (c != a);
  return true;
}

bool TriInCone(const TriVertex* a, const TriVertex* b) {
  const TriVertex* a0 = a->prev;
  const TriVertex* a1 = a->next;
  // At a convex corner b must lie strictly between the two edges; at a reflex corner it must
  // merely stay out of the exterior wedge.
  if (TriLeftOn(a->p, a1->p, a0->p)) return TriLeft(a->p, b->p, a0->p) && TriLeft(b->p, a->p, a1->p);
  return !(TriLeftOn(a->p, b->p, a1->p) && TriLeftOn(b->p, a->p, a0->p));
}

bool TriIsDiagonal(const TriVertex* a, const TriVertex* b) {
  // The cone tests reject diagonals that run outside the polygon, which the edge test alone would
  // accept. They also come first because they are cheap, while the edge test walks the whole ring.
  return TriInCone(a, b) && TriInCone(b, a) && TriClearOfEdges(a, b);
}

bool Triangulate(const std::vector<Vec2>& points, std::vector<int32_t>& out) {
  out.clear();
  const int n = static_cast<int>(points.size());
  if (n < 3) {
    std::printf("%%Error in ReadVertices: nvertices=%d<3\n", n);
    return false;
  }
  if (n > kTriangulateMaxPoints) {
    std::printf("%%Error in ReadVertices: nvertices=%d>%d\n", n, kTriangulateMaxPoints);
    return false;
  }
  for (int i = 0; i < n; ++i) {
    TriVertex& v = gPool[i];
    v.number = i;
    // The cast truncates towards zero: 1.239 becomes 123.
    v.p = {static_cast<int32_t>(100.0f * points[i].x), static_cast<int32_t>(100.0f * points[i].y)};
    v.ear = 0;
    v.next = &gPool[(i + 1) % n];
    // Adding n keeps the index from going negative at i = 0.
    v.prev = &gPool[(i + n - 1) % n];
  }
  TriVertex* head = &gPool[0];

  std::printf("newpath\n");
  TriVertex* v = head;
  do {
    v->ear = TriIsDiagonal(v->prev, v->next);
    v = v->next;
  } while (v != head);
  std::printf("closepath stroke\n\n");
  std::printf("\nnewpath\n");

  // Cuts n - 3 ears; the last three vertices form the final triangle. Five points give two cuts
  // and three triangles.
  for (int left = n; left > 3; --left) {
    TriVertex* e = head;
    while (!e->ear) {
      e = e->next;
      if (e == head) {
        std::printf("%%Error in Triangulate:  No ear found.\n");
        std::printf("%%Polygon circular list:\n");
        TriVertex* w = head;
        do {
          std::printf("%% vnum=%5d:\tear=%d\n", w->number, w->ear);
          w = w->next;
        } while (w != head);
        std::printf("showpage\n%%%%EOF\n");
        return false;
      }
    }
    TriVertex* b = e->prev;
    TriVertex* c = e->next;
    TriVertex* a = b->prev;
    TriVertex* d = c->next;
    std::printf("%%Diagonal: (%d,%d)\n", b->number, c->number);
    std::printf("%d\t%d\tmoveto\n", b->p.x, b->p.y);
    std::printf("%d\t%d\tlineto\n", c->p.x, c->p.y);
    out.push_back(b->number);
    out.push_back(e->number);
    out.push_back(c->number);
    // Only b and c gain a new neighbour, so only their flags are tested again. The ear is still
    // linked at this point.
    b->ear = TriIsDiagonal(a, c);
    c->ear = TriIsDiagonal(b, d);
    b->next = c;
    c->prev = b;
    // The old head may be the vertex just cut, so the next search starts from one still in the
    // ring.
    head = c;
  }
  std::printf("closepath stroke\n\n");
  out.push_back(head->number);
  out.push_back(head->next->number);
  out.push_back(head->next->next->number);
  return true;
}
