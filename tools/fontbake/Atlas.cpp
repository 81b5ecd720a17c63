/*
 * Lays glyph cells out in one texture in two passes: corners are assigned shelf by shelf, and only
 * once the total height is known are the planes allocated and the rows copied.
 */
#include "fontbake/Atlas.h"

#include <algorithm>
#include <stdexcept>

namespace fontbake {

Cell BlankCell(int width, int height) {
  Cell cell;
  cell.mWidth = width;
  cell.mHeight = height;
  cell.mColour.assign(static_cast<size_t>(width) * height, 255);
  cell.mAlpha.assign(static_cast<size_t>(width) * height, 0);
  return cell;
}

Atlas Pack(std::vector<Cell*>& cells, int width, int gap) {
  std::vector<Cell*> order = cells;
  // Sorting a copy of the pointers leaves the caller's order alone, while the corners still land
  // in the caller's cells.
  std::stable_sort(order.begin(), order.end(), [](const Cell* a, const Cell* b) { return a->mHeight > b->mHeight; });
  int x = gap, y = gap, shelf = 0;
  for (Cell* cell : order) {
    // Ensures a cell fits on a fresh shelf, so no copied row runs past the right edge.
    if (cell->mWidth + 2 * gap > width) throw std::runtime_error("glyph cell wider than the atlas");
    if (x + cell->mWidth + gap > width) {
      x = gap;
      y += shelf + gap;
      shelf = 0;
    }
    cell->mX = x;
    cell->mY = y;
    x += cell->mWidth + gap;
    shelf = std::max(shelf, cell->mHeight);
  }
  // Includes the gap below the last shelf; with no cells and a gap of 1 it is 1 + 0 + 1 = 2.
  const int used = y + shelf + gap;
  Atlas atlas;
  atlas.mWidth = width;
  atlas.mHeight = 1;
  while (atlas.mHeight < used) atlas.mHeight *= 2;
  const size_t texels = static_cast<size_t>(atlas.mWidth) * atlas.mHeight;
  // Transparent white, so that filtering at a cell's edge never pulls in a
  // dark fringe.
  atlas.mColour.assign(texels, 255);
  atlas.mAlpha.assign(texels, 0);
  for (const Cell* cell : order)
    for (int row = 0; row < cell->mHeight; ++row) {
      const size_t from = static_cast<size_t>(row) * cell->mWidth;
      const size_t to = static_cast<size_t>(cell->mY + row) * atlas.mWidth + cell->mX;
      std::copy_n(cell->mColour.begin() + from, cell->mWidth, atlas.mColour.begin() + to);
      std::copy_n(cell->mAlpha.begin() + from, cell->mWidth, atlas.mAlpha.begin() + to);
    }
  return atlas;
}

}  // namespace fontbake
