/*
 * Eases numbers and vectors and blends camera matrices, keeping no state. The blends read only the
 * look and eye rows of their inputs and let CameraKey rebuild right and up, so a blended frame
 * stays square. CameraCurve3 stacks three such blends.
 */
#include "app/cameras/Easing.h"

#include <algorithm>
#include <cmath>

float SmoothStep(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return 3.0f * x * x - 2.0f * x * x * x;
}

// Two steps of w / 2 close the gap to a fixed goal as far as one step of w, so the easing does not
// depend on the frame rate.
void ExpSmooth(float w, xm::Vector3& value, const xm::Vector3& goal) {
  const float a = std::pow(0.95f, 60.0f * w);
  value = xm::Add(xm::Scale(value, a), xm::Scale(goal, 1.0f - a));
}

namespace {
xm::Vector3 Row(const xm::Matrix& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }
xm::Vector3 Mix(const xm::Vector3& a, const xm::Vector3& b, float f) { return xm::Add(a, xm::Scale(xm::Subtract(b, a), f)); }
}  // namespace

xm::Matrix CameraKey(const xm::Vector3& look, const xm::Vector3& eye) {
  const xm::Vector3 right = xm::Normalise(xm::Cross(look, xm::Vector3{0, 0, 1}));
  const xm::Vector3 up = xm::Normalise(xm::Cross(right, look));
  xm::Matrix m = xm::Identity();
  const xm::Vector3 rows[4] = {right, up, look, eye};
  for (int r = 0; r < 4; ++r) {
    m.m[r][0] = rows[r].x;
    m.m[r][1] = rows[r].y;
    m.m[r][2] = rows[r].z;
    m.m[r][3] = r == 3 ? 1.0f : 0.0f;
  }
  return m;
}

xm::Matrix BlendCameraMatrix(const xm::Matrix& a, const xm::Matrix& b, float t, float u) {
  return CameraKey(xm::Normalise(Mix(Row(a, 2), Row(b, 2), t)), Mix(Row(a, 3), Row(b, 3), u));
}

xm::Matrix CameraCurve3(float t, const xm::Matrix (&keys)[3]) {
  // At t = 0.5 this gives f = 0.75 and g = 0.25, and s = 0.5 weighs both blends equally.
  const float f = 1.0f - (1.0f - t) * (1.0f - t), g = t * t;
  const xm::Matrix first = BlendCameraMatrix(keys[0], keys[1], f, f);
  const xm::Matrix second = BlendCameraMatrix(keys[1], keys[2], g, g);
  const float s = SmoothStep(t);
  return BlendCameraMatrix(first, second, s, s);
}
