#pragma once
// Rotation quaternions against rotation matrices, and the blend of two rigid
// transforms that the animation code runs per bone.

#include "platform/xmath/XMath.h"

using Quat = xm::Quaternion;

// The rotation of m's upper 3x3, assumed a pure rotation.
void QuatFromMatrix(const xm::Matrix& m, Quat& out);
// Fourth row and column (0, 0, 0, 1).
void QuatToMatrix(const Quat& q, xm::Matrix& out);
// Shortest arc from q1 (t = 0) to q2 (t = 1), normalised.
void QuatSlerp(const Quat& q1, const Quat& q2, float t, Quat& out);
// As QuatSlerp; out may be one of the inputs.
void QuatSlerpCopy(const Quat& q1, const Quat& q2, float t, Quat& out);
// Rotation slerped by a, translation blended linearly by b.
void MatrixBlend(xm::Matrix& out, const xm::Matrix& m1, const xm::Matrix& m2, float a, float b);
