#pragma once
// The waypoint path of a walking motor: up to 256 points, their count and
// the index of the next point to reach.

#include <cstdint>

#include "core/math/Vec3.h"

struct WayPoints {
  static constexpr int kMaxPoints = 256;

  Vec3 points[kMaxPoints];
  int32_t count = 0;
  int32_t cursor = 0;

  bool Empty() const { return count == 0; }
  void Clear() { count = cursor = 0; }
};
