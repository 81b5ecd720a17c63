#include "app/cameras/Easing.h"

#include <algorithm>
#include <cmath>

float SmoothStep(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return 3.0f * x * x - 2.0f * x * x * x;
}

void ExpSmooth(float w, xm::Vector3& value, const xm::Vector3& goal) {
  const float a = std::pow(0.95f, 60.0f * w);
  value = xm::Add(xm::Scale(value, a), xm::Scale(goal, 1.0f - a));
}
