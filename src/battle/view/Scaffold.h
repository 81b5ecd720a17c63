#pragma once
// The construction scaffold's geometry: shaded quads whose colour carries
// the face normal (rgb = n / 2 + 0.5) and a shading alpha per edge, beams of
// square section, truss panels, box frames and solid boxes. Each appends
// quads to the open immediate batch. And the scaffold's reach rule: how far
// a cluster box has grown out of the ground at a pass's progress.

#include <cstdint>

#include "core/math/Vec3.h"

namespace Scaffold {

void DrawShadedQuad(int alpha1, int alpha2, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3);
void DrawBeam(const Vec3& a, const Vec3& b, float width, float extension);
void DrawTrussPanel(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, bool braced);
void DrawBoxFrame(const Vec3& centre, const Vec3& size);
void DrawSolidBox(const Vec3& centre, const Vec3& size);

// t² (3 - 2t) of t clamped to 0..1.
float Smooth(float t);
// The pass progress of frames (pass 0) and panels (pass 1) at build
// progress d.
float PassProgress(int pass, float d);
// A cluster box grown out of the ground (z = -0.5) at a pass progress e:
// false when it has not begun; else its centre and size as drawn (before
// the 0.1 margin).
bool GrownBox(const Vec3& boxMin, const Vec3& boxMax, float e, Vec3& centre, Vec3& size);

}  // namespace Scaffold
