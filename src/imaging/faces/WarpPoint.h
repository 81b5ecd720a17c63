#pragma once
// A 2D point in portrait pixels (x right, y down, 0..512 on both axes).

#include <vector>

struct WarpPoint {
  float x = 0, y = 0;
};
using PointList = std::vector<WarpPoint>;
