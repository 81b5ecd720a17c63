/*
 * Checks the icon definitions against the table of named cells and then paints the sheet.
 * PaintIconSheet first claims each icon's cells in an owner table and stops with a message at the
 * first conflict, so rgba is untouched unless the checks pass. Painting then goes in a fixed
 * order: the icons in parallel, the HUD frames, and last the solid white texel. CellUnderHeads
 * keeps icons out of the squares where the portrait heads lie.
 */
#include "icongen/IconSheet.h"

#include <algorithm>
#include <cmath>

#include "icongen/Parallel.h"
#include "render/textures/DecodeRules.h"
#include "render/textures/IconNames.h"

namespace icongen {

namespace {

constexpr int kHeadCount = 56;

uint8_t ToByte(float x) { return uint8_t(std::lround(texgen::Clamp01(x) * 255.0f)); }

}  // namespace

bool CellUnderHeads(int cell) {
  const int x0 = (cell % kIconColumns) * kCellPixels, y0 = (cell / kIconColumns) * kCellPixels;
  for (int i = 0; i < kHeadCount; ++i) {
    int left, top;
    HeadPosition(kSheetPixels, i, left, top);
    // Both squares are half-open, so a cell that only touches a head's edge does not count as
    // covered.
    if (x0 < left + kHeadPixels && left < x0 + kCellPixels && y0 < top + kHeadPixels && top < y0 + kCellPixels) {
      return true;
    }
  }
  return false;
}

bool PaintIconSheet(const std::vector<IconDef>& icons, std::vector<unsigned char>& rgba, std::string& error) {
  std::vector<int> owner(kIconCellCount, -1);
  for (size_t k = 0; k < icons.size(); ++k) {
    const IconDef& icon = icons[k];
    const int cell = FindIconCell(icon.name.c_str());
    if (cell < 0) {
      error = "line " + std::to_string(icon.line) + ": no cell is named \"" + icon.name + "\"";
      return false;
    }
    // Without this check a wide icon in the last column would spill into the first cell of the
    // next row, since c is a plain index.
    if (cell % kIconColumns + icon.spanX > kIconColumns || cell / kIconColumns + icon.spanY > kIconColumns) {
      error = icon.name + " reaches past the sheet";
      return false;
    }
    for (int dy = 0; dy < icon.spanY; ++dy) {
      for (int dx = 0; dx < icon.spanX; ++dx) {
        const int c = cell + dx + dy * kIconColumns;
        if (owner[c] >= 0) {
          error = icon.name + " covers cell " + std::to_string(c) + " of " + icons[owner[c]].name;
          return false;
        }
        if (CellUnderHeads(c)) {
          error = icon.name + " lies under the portrait heads";
          return false;
        }
        owner[c] = int(k);
      }
    }
  }
  // A named cell also counts as served when a neighbour's span covers it.
  for (int c = 0; c < kIconCellCount; ++c) {
    if (GetIconName(c)[0] && owner[c] < 0) {
      error = std::string("no icon for ") + GetIconName(c) + " (cell " + std::to_string(c) + ")";
      return false;
    }
  }

  rgba.assign(size_t(kSheetPixels) * kSheetPixels * 4, 0);
  // Icons own disjoint cells, so they are painted side by side.
  ParallelFor(int(icons.size()), [&](int k) {
    const IconDef& icon = icons[size_t(k)];
    const int cell = FindIconCell(icon.name.c_str());
    texgen::Canvas canvas(icon.spanX * kCellPixels, icon.spanY * kCellPixels, {0, 0, 0, 0});
    Finish finish;
    finish.outline = finish.shadow = !icon.soft;
    Paint(icon.drawing, finish, canvas);
    const int x0 = (cell % kIconColumns) * kCellPixels, y0 = (cell / kIconColumns) * kCellPixels;
    for (int y = 0; y < canvas.Height(); ++y) {
      for (int x = 0; x < canvas.Width(); ++x) {
        const texgen::Colour& p = canvas.At(x, y);
        unsigned char* q = &rgba[(size_t(y0 + y) * kSheetPixels + x0 + x) * 4];
        const uint8_t a = ToByte(p.a);
        // Where alpha rounds to 0 the colour is zeroed too, so invisible pixels hold one fixed
        // value.
        q[0] = a ? ToByte(p.r) : 0;
        q[1] = a ? ToByte(p.g) : 0;
        q[2] = a ? ToByte(p.b) : 0;
        q[3] = a;
      }
    }
  });
  PaintHudFrames(rgba);
  // The solid texel, with a margin so that filtering keeps it white.
  for (int y = kSolidTexelY - 6; y <= kSolidTexelY + 6; ++y) {
    for (int x = kSolidTexelX - 6; x <= kSolidTexelX + 6; ++x) {
      std::fill_n(&rgba[(size_t(y) * kSheetPixels + x) * 4], 4, 255);
    }
  }
  return true;
}

}  // namespace icongen
