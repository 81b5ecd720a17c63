#pragma once
// The map generator's byte grid: one code per cell, row-major (cell (x, y)
// at index x + y * width). The grid router digs and marks its routes in it.

#include <cstdint>
#include <vector>

struct MapGrid {
  int32_t width = 128;
  int32_t height = 128;
  std::vector<uint8_t> codes = std::vector<uint8_t>(128 * 128, 0);
};
