#pragma once
// The 3-float vector every subsystem shares, the 2-float point of the UI and
// a few scalar helpers. Vec3 has the layout of the platform's vector, so it is
// handed to the matrix helpers as it is.

#include <cstdint>

#include "platform/xmath/XMath.h"

using Vec2 = xm::Vector2;
using Vec4 = xm::Vector4;

struct Vec3 : xm::Vector3 {
  // Left uninitialised: vectors are made by the thousand and filled at once.
  Vec3() {}
  Vec3(float vx, float vy, float vz) : xm::Vector3{vx, vy, vz} {}
  Vec3(const xm::Vector3& v) : xm::Vector3(v) {}

  Vec3& AddAssign(const Vec3& v);
  Vec3& Add(Vec3& out, const Vec3& v) const;
  Vec3& Sub(Vec3& out, const Vec3& v) const;
  float Length() const;
  float Distance(const Vec3& v) const;
  // Scales to unit length; the zero vector is left as it is.
  void Normalise();
};

// out = v x s (the scalar comes first).
Vec3& Vec3Scale(Vec3& out, float s, const Vec3& v);
void SwapFloats(float& a, float& b);
// The sine taken in double precision and rounded to float.
float SinF(float x);
Vec2& Vec2DivAssign(Vec2& v, float s);
// One immediate-mode vertex at v; defined with the drawing layer it
// forwards to, so the core itself links no renderer.
void VertexVec3(const Vec3& v);
