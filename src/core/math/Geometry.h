#pragma once
// Intersection and validity tests shared by picking, the world map, the
// battle and the developer tools. Single precision, no allocation.

#include <cstdint>

#include "core/math/Vec3.h"

struct Sphere {
  Vec3 centre;
  float radius;
};

struct Vec2i {
  int32_t x, y;
};

float Vec3Dot(const Vec3& a, const Vec3& b);
Vec3& Vec3Cross(Vec3& out, const Vec3& a, const Vec3& b);

// A ray (origin, unit direction); the same record is a plane given by a point
// (origin) and a unit normal (direction). Directions are not normalised here.
struct Ray {
  Vec3 origin;
  Vec3 direction;

  // Distance from p to the ray's whole line (behind the origin too).
  float PointDistance(const Vec3& p) const;
  // This is the plane: where the line of the given ray meets it, (0, 0, 0)
  // when the ray runs parallel.
  Vec3 PlaneHit(const Ray& ray) const;
  // A hit in front of the origin; the distance to the first hit goes to
  // distance when that is not null.
  bool HitSphere(const Sphere& sphere, float* distance) const;
  // The triangle widened by tolerance times its edges, so that hits on an
  // edge shared by two triangles are not lost between them.
  bool HitTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec3* point,
                   float tolerance) const;
};

bool IsNaN(float x);
// False for infinities and NaN.
bool IsFiniteFloat(float x);
bool IsInvalidVec3(float x, float y, float z);
Vec2& Vec2FromInts(Vec2& out, const Vec2i& p);

// The distance from p to the segment a..b (to the nearer end when the foot of
// the perpendicular falls outside it; to a when the segment has no length).
float SegmentDistance(const Vec2& a, const Vec2& b, const Vec2& p);
// The same, with the segment's nearest point in foot.
float SegmentDistanceAndFoot(const Vec2& a, const Vec2& b, const Vec2& p, Vec2& foot);
