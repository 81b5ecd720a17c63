#pragma once
// The waypoint path of a walking motor: up to 256 points, their count and
// the index of the next point to reach.

#include <cstdint>

#include "core/math/Vec3.h"

class CCubeMap;

struct WayPoints {
  static constexpr int kMaxPoints = 256;

  Vec3 points[kMaxPoints];
  int32_t count = 0;
  int32_t cursor = 0;

  bool Empty() const { return count == 0; }
  void Clear() { count = cursor = 0; }
  // The centres of the cells in order (at most 256), cursor at the first.
  void FromCells(const CCubeMap& map, const int32_t* cells, int32_t n);
  // Drops the points whose neighbours see each other past them, then pulls
  // the inner points toward their neighbours' middle while it stays clear.
  void Smooth(const CCubeMap& map);
};
