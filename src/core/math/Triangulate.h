#pragma once
// Ear-clipping triangulation of a simple counter-clockwise polygon on integer
// coordinates (the points times 100, truncated). Used to fill room outlines.
// While it works it writes a PostScript trace of the outline and of every
// cut diagonal to the standard output, to debug a failing outline.

#include <cstdint>
#include <vector>

#include "core/math/Vec3.h"

// The working vertices come from one fixed pool of this many records.
constexpr int kTriangulateMaxPoints = 256;

struct TriPoint {
  int32_t x, y;
};

struct TriVertex {
  int32_t number;  // index of the input point
  TriPoint p;
  uint8_t ear;
  TriVertex* next;
  TriVertex* prev;
};

// Three point indices per triangle go to out (emptied first). False when the
// outline has fewer than 3 or more than kTriangulateMaxPoints points (no
// triangles), or when no ear is left (clockwise or self-intersecting
// outline; out then holds the triangles cut so far).
bool Triangulate(const std::vector<Vec2>& points, std::vector<int32_t>& out);

// Sign of twice the area of (a, b, c), with a dead band of 0.5.
int TriAreaSign(const TriPoint& a, const TriPoint& b, const TriPoint& c);
bool TriLeft(const TriPoint& a, const TriPoint& b, const TriPoint& c);
bool TriLeftOn(const TriPoint& a, const TriPoint& b, const TriPoint& c);
bool TriCollinear(const TriPoint& a, const TriPoint& b, const TriPoint& c);
// c on the closed segment a b.
bool TriBetween(const TriPoint& a, const TriPoint& b, const TriPoint& c);
bool TriProperCross(const TriPoint& a, const TriPoint& b, const TriPoint& c, const TriPoint& d);
bool TriSegmentsMeet(const TriPoint& a, const TriPoint& b, const TriPoint& c, const TriPoint& d);
// Over the polygon that a and b belong to.
bool TriClearOfEdges(const TriVertex* a, const TriVertex* b);
bool TriInCone(const TriVertex* a, const TriVertex* b);
bool TriIsDiagonal(const TriVertex* a, const TriVertex* b);
