#pragma once
// Grids drawn as text for the terrain tests: one string per row, row 0
// first; '.' open ground, '~' water, 'o' ground obstacle, '_' void, '#' rock
// wall.

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "terrain/CCubeMap.h"

namespace terraintest {

inline uint8_t CellTypeOf(char c) {
  switch (c) {
    case '~': return kCellWater;
    case 'o': return kCellObstacle;
    case '_': return kCellVoid;
    case '#': return kCellRockWall;
    default: return kCellOpen;
  }
}

inline void DrawGrid(CCubeMap& grid, std::initializer_list<const char*> rows) {
  const std::vector<const char*> lines(rows);
  const int32_t height = static_cast<int32_t>(lines.size());
  const int32_t width = static_cast<int32_t>(std::strlen(lines[0]));
  grid.Resize({width, height});
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) grid.CellAt(x, y).Type = CellTypeOf(lines[y][x]);
  }
}

}  // namespace terraintest
