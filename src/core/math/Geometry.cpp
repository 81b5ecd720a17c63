#include "core/math/Geometry.h"

#include <cmath>

float Vec3Dot(const Vec3& a, const Vec3& b) {
  const double d = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                   static_cast<double>(a.z) * b.z;
  return static_cast<float>(d);
}

Vec3& Vec3Cross(Vec3& out, const Vec3& a, const Vec3& b) {
  out = Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  return out;
}

namespace {

Vec3 Along(const Vec3& origin, float t, const Vec3& dir) {
  return Vec3(origin.x + t * dir.x, origin.y + t * dir.y, origin.z + t * dir.z);
}

}  // namespace

float Ray::PointDistance(const Vec3& p) const {
  Vec3 rel;
  p.Sub(rel, origin);
  const float m = Vec3Dot(direction, rel);
  return Along(origin, m, direction).Distance(p);
}

Vec3 Ray::PlaneHit(const Ray& ray) const {
  const float g = -Vec3Dot(ray.direction, direction);
  if (g == 0.0f) return Vec3(0, 0, 0);
  Vec3 rel;
  ray.origin.Sub(rel, origin);
  const float t = Vec3Dot(direction, rel) / g;
  return Along(ray.origin, t, ray.direction);
}

bool Ray::HitSphere(const Sphere& sphere, float* distance) const {
  Vec3 v;
  sphere.centre.Sub(v, origin);
  const float dist = v.Length();
  const float a = Vec3Dot(direction, v);
  if (a < 0.0f) return false;
  const float disc = sphere.radius * sphere.radius - (dist * dist - a * a);
  if (disc < 0.0f) return false;
  if (distance) *distance = a - std::sqrt(disc);
  return true;
}

bool Ray::HitTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec3* point,
                      float tolerance) const {
  Vec3 edge1, edge2, p, s, q;
  b.Sub(edge1, a);
  c.Sub(edge2, a);
  Vec3Cross(p, direction, edge2);
  const float det = Vec3Dot(edge1, p);
  if (std::fabs(det) < 1e-9f) return false;
  const float inv = 1.0f / det;
  origin.Sub(s, a);
  const float u = Vec3Dot(s, p) * inv;
  if (u < -tolerance || u > 1.0f + tolerance) return false;
  Vec3Cross(q, s, edge1);
  const float v = Vec3Dot(direction, q) * inv;
  if (v < -tolerance || u + v > 1.0f + tolerance) return false;
  const float t = Vec3Dot(edge2, q) * inv;
  if (t < 0.0f) return false;
  if (point)
    *point = Vec3(a.x + u * edge1.x + v * edge2.x, a.y + u * edge1.y + v * edge2.y,
                  a.z + u * edge1.z + v * edge2.z);
  return true;
}

bool IsNaN(float x) { return x != x; }

bool IsFiniteFloat(float x) { return x >= -3.4028235e38f && x <= 3.4028235e38f; }

bool IsInvalidVec3(float x, float y, float z) {
  return !(IsFiniteFloat(x) && IsFiniteFloat(y) && IsFiniteFloat(z)) || IsNaN(x) || IsNaN(y) ||
         IsNaN(z);
}

Vec2& Vec2FromInts(Vec2& out, const Vec2i& p) {
  out = Vec2{static_cast<float>(p.x), static_cast<float>(p.y)};
  return out;
}

float SegmentDistanceAndFoot(const Vec2& a, const Vec2& b, const Vec2& p, Vec2& foot) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float lengthSq = dx * dx + dy * dy;
  const float t = lengthSq > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq : 0.0f;
  if (t <= 0) foot = a;
  else if (t >= 1) foot = b;
  else foot = Vec2{a.x + t * dx, a.y + t * dy};
  return std::hypot(p.x - foot.x, p.y - foot.y);
}

float SegmentDistance(const Vec2& a, const Vec2& b, const Vec2& p) {
  Vec2 foot;
  return SegmentDistanceAndFoot(a, b, p, foot);
}
