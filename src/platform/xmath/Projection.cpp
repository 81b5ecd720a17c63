/*
 * Builds left-handed view and projection matrices for row vectors, with depth running from 0 at
 * the near plane to 1 at the far plane. The perspective forms leave view z in w for the later
 * divide; the orthographic ones keep w at 1.
 */
#include <cmath>

#include "platform/xmath/XMath.h"

namespace xm {

// The camera axes form the columns and the last row brings the eye to the origin. up must not be
// parallel to the view direction, or xAxis collapses to zero.
Matrix LookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
  const Vector3 zAxis = Normalise(Subtract(at, eye));
  const Vector3 xAxis = Normalise(Cross(up, zAxis));
  const Vector3 yAxis = Cross(zAxis, xAxis);
  return {{{xAxis.x, yAxis.x, zAxis.x, 0},
           {xAxis.y, yAxis.y, zAxis.y, 0},
           {xAxis.z, yAxis.z, zAxis.z, 0},
           {-Dot(xAxis, eye), -Dot(yAxis, eye), -Dot(zAxis, eye), 1}}};
}

Matrix PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
  const float yScale = 1.0f / std::tan(fovY * 0.5f);
  const float xScale = yScale / aspect;
  // With near 1 and far 5, q is 1.25: z = 1 gives 0 / 1 = 0 and z = 5 gives 5 / 5 = 1.
  const float q = zFar / (zFar - zNear);
  return {{{xScale, 0, 0, 0}, {0, yScale, 0, 0}, {0, 0, q, 1}, {0, 0, -zNear * q, 0}}};
}

Matrix PerspectiveOffCenterLH(float left, float right, float bottom, float top, float zNear,
                              float zFar) {
  const float q = zFar / (zFar - zNear);
  return {{{2 * zNear / (right - left), 0, 0, 0},
           {0, 2 * zNear / (top - bottom), 0, 0},
           {(left + right) / (left - right), (top + bottom) / (bottom - top), q, 1},
           {0, 0, -zNear * q, 0}}};
}

Matrix OrthoLH(float width, float height, float zNear, float zFar) {
  return {{{2 / width, 0, 0, 0},
           {0, 2 / height, 0, 0},
           {0, 0, 1 / (zFar - zNear), 0},
           {0, 0, zNear / (zNear - zFar), 1}}};
}

Matrix OrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar) {
  return {{{2 / (right - left), 0, 0, 0},
           {0, 2 / (top - bottom), 0, 0},
           {0, 0, 1 / (zFar - zNear), 0},
           {(left + right) / (left - right), (top + bottom) / (bottom - top),
            zNear / (zNear - zFar), 1}}};
}

}  // namespace xm
