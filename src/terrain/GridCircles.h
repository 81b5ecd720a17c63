#pragma once
// Circle tests against the cells of the battle-map grid: a full cell square,
// the triangle half of a shaped cell, and the triangle and segment tests
// they are made of. Touching counts as a hit unless said otherwise.

#include <cstdint>

#include "core/math/Vec3.h"

// The unit square from corner to corner + (1, 1).
bool CircleTouchesCell(const Vec2& centre, float radius, const Vec2& corner);
// The solid triangle of cell (x, y) with shape 1..4 (1 towards +x +y, 2
// towards +x -y, 3 towards -x -y, 4 towards -x +y); other shapes give false.
bool CircleTouchesCellShape(const Vec2& centre, float radius, int32_t x, int32_t y, int shape);
// The triangle a, b, c, its vertices clockwise with x to the right and y up;
// a vertex counts only when strictly closer than the radius.
bool CircleTouchesTriangle(const Vec2& centre, float radius, const Vec2& a, const Vec2& b, const Vec2& c);
// Inside or on the edge of the clockwise triangle a, b, c.
bool PointInTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c);
// The foot of the perpendicular lies on the segment and the line is
// strictly closer than the radius.
bool CircleTouchesSegment(const Vec2& centre, float radius, const Vec2& a, const Vec2& b);
