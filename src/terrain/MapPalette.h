#pragma once
// The fixed colours of the generated battle map: one row per cell code,
// giving the terrain type the cell becomes in the battle grid, the colour
// the map image stores it as, and whether routes may dig through it. The
// colours are unique, so an image written from a grid reads back to exactly
// the codes that were written.

#include <cstdint>

struct MapPaletteRow {
  uint8_t type;  // GridCellType
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  bool overwritable;
};

struct MapPalette {
  static constexpr int kRows = 22;
  static const MapPaletteRow kTable[kRows];

  // The row of a code; codes past the table have none (null).
  static const MapPaletteRow* Row(int code) { return code >= 0 && code < kRows ? &kTable[code] : nullptr; }
  static bool Overwritable(int code) { return code >= 0 && code < kRows && kTable[code].overwritable; }
  // The code whose colour is nearest to the pixel (red, green, blue) by the
  // sum of absolute differences; the lowest code wins a tie.
  static int Match(const uint8_t* rgb);
};
