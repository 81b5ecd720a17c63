#include "terrain/MapPalette.h"

#include <cstdlib>

#include "terrain/GridCell.h"

const MapPaletteRow MapPalette::kTable[MapPalette::kRows] = {
    {kCellOpen, 0, 0, 0, false},            // 0 open ground
    {kCellOpen, 101, 67, 33, false},        // 1 worn floor
    {kCellObstacle, 68, 68, 68, true},      // 2 lone rock
    {kCellRockWall, 136, 136, 136, true},   // 3 rock
    {kCellRockWall, 170, 255, 119, true},   // 4 rock of a second colour
    {kCellRockWall, 255, 255, 255, false},  // 5 outside frame
    {kCellWater, 0, 255, 255, true},        // 6 water
    {kCellVoid, 0, 0, 68, false},           // 7 void
    {kCellOpen, 136, 0, 136, false},        // 8
    {kCellObstacle, 255, 18, 0, false},     // 9
    {kCellObstacle, 255, 255, 136, false},  // 10
    {kCellOpen, 136, 136, 255, false},      // 11
    {kCellOpen, 136, 255, 255, false},      // 12
    {kCellObstacle, 255, 136, 0, false},    // 13
    {kCellOpen, 0, 136, 0, false},          // 14
    {kCellOpen, 255, 0, 0, false},          // 15 main entrance of side A
    {kCellOpen, 0, 0, 255, false},          // 16 main entrance of side B
    {kCellOpen, 255, 68, 0, false},         // 17 further entrance of side A
    {kCellOpen, 0, 68, 255, false},         // 18 further entrance of side B
    {kCellOpen, 255, 0, 255, false},        // 19 the expand pass's mark
    {kCellOpen, 0, 255, 0, false},          // 20 structure point
    {kCellOpen, 255, 255, 0, false},        // 21 structure point
};

int MapPalette::Match(const uint8_t* rgb) {
  int best = 0;
  int bestSum = 1000000000;
  for (int code = 0; code < kRows; ++code) {
    const MapPaletteRow& row = kTable[code];
    const int sum = std::abs(rgb[0] - row.red) + std::abs(rgb[1] - row.green) + std::abs(rgb[2] - row.blue);
    if (sum < bestSum) {
      bestSum = sum;
      best = code;
    }
  }
  return best;
}
