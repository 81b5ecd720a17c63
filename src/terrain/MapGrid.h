#pragma once
// The map generator's byte grid: one code per cell, row-major (cell (x, y)
// at index x + y * width). The grid router digs and marks its routes in it.

#include <cstdint>
#include <vector>

// The generator's cell codes; the palette row of the same number gives each
// its terrain type and colour.
enum MapCode : uint8_t {
  kMapOpen = 0,
  kMapFloor = 1,     // dug links and corridors
  kMapLoneRock = 2,  // a rock with no solid edge neighbour
  kMapRock = 3,
  kMapOutside = 5,   // the three-cell frame
  kMapWater = 6,     // also ground no entrance can reach
  kMapVoid = 7,      // island maps only
  kMapMainA = 15,
  kMapMainB = 16,
  kMapFurtherA = 17,
  kMapFurtherB = 18,
  kMapExpandMark = 19,  // turned into floor at once
};

struct MapGrid {
  int32_t width = 128;
  int32_t height = 128;
  std::vector<uint8_t> codes = std::vector<uint8_t>(128 * 128, 0);

  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t& At(int32_t x, int32_t y) { return codes[static_cast<size_t>(x + y * width)]; }
  uint8_t At(int32_t x, int32_t y) const { return codes[static_cast<size_t>(x + y * width)]; }
  // Every cell holding `from` now holds `to`.
  void Replace(uint8_t from, uint8_t to) {
    for (uint8_t& c : codes)
      if (c == from) c = to;
  }
};
