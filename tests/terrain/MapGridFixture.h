#pragma once
// Generator grids drawn as digits for the terrain tests, one string per row
// (row 0 first); a letter stands for 10 + its place after 'a' (so 'b' is 11).

#include <cstring>
#include <initializer_list>

#include "terrain/MapGrid.h"

namespace terraintest {

inline MapGrid DrawCodes(std::initializer_list<const char*> rows) {
  MapGrid grid;
  grid.height = static_cast<int32_t>(rows.size());
  grid.width = static_cast<int32_t>(std::strlen(*rows.begin()));
  grid.codes.clear();
  for (const char* row : rows) {
    for (const char* c = row; *c; ++c) grid.codes.push_back(static_cast<uint8_t>(*c >= 'a' ? *c - 'a' + 10 : *c - '0'));
  }
  return grid;
}

}  // namespace terraintest
