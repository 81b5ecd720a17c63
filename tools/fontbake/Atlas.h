#pragma once
// The one glyph texture of every font: an 8-bit colour plane and an 8-bit
// alpha plane, rows from the top, filled by cells placed on shelves.

#include <cstdint>
#include <vector>

namespace fontbake {

struct Cell {
  int mWidth = 0;
  int mHeight = 0;
  std::vector<uint8_t> mColour;  // width x height, rows from the top
  std::vector<uint8_t> mAlpha;
  // Filled in by Pack: top-left corner in the atlas.
  int mX = 0;
  int mY = 0;
};

// A cell of width x height: white, fully transparent.
Cell BlankCell(int width, int height);

struct Atlas {
  int mWidth = 0;
  int mHeight = 0;
  std::vector<uint8_t> mColour;
  std::vector<uint8_t> mAlpha;
};

// Places the cells (tallest first, a gap of `gap` texels around each) on
// shelves of the given width, copies them in, and makes the atlas the
// smallest power of two high that holds them. Cell order decides ties, so
// the same cells give the same atlas.
Atlas Pack(std::vector<Cell*>& cells, int width, int gap);

}  // namespace fontbake
