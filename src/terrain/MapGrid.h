#pragma once
// The map generator's byte grid: one code per cell, row-major (cell (x, y)
// at index x + y * width). The grid router digs and marks its routes in it.

#include <cstddef>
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
  // The longest side a grid may have.
  static constexpr int32_t kMaxSide = 4096;

  int32_t width = 128;
  int32_t height = 128;
  std::vector<uint8_t> codes = std::vector<uint8_t>(128 * 128, 0);

  // The sides are 0..kMaxSide and the codes hold exactly width x height
  // cells. The generator's passes leave any other grid as it is.
  bool Sound() const {
    return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide &&
           codes.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
  }
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // A cell outside the grid or beyond the codes reads as outside; a write
  // to it lands in a spare byte.
  uint8_t& At(int32_t x, int32_t y) {
    const size_t i = Index(x, y);
    if (i < codes.size()) return codes[i];
    thread_local uint8_t spare;
    spare = kMapOutside;
    return spare;
  }
  uint8_t At(int32_t x, int32_t y) const {
    const size_t i = Index(x, y);
    return i < codes.size() ? codes[i] : uint8_t{kMapOutside};
  }
  size_t Index(int32_t x, int32_t y) const {
    return Inside(x, y) ? static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width) : SIZE_MAX;
  }
  // Every cell holding `from` now holds `to`.
  void Replace(uint8_t from, uint8_t to) {
    for (uint8_t& c : codes)
      if (c == from) c = to;
  }
};
