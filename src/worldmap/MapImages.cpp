// Developer images of the world map: one pixel per cell ("Out/MapGrid.BMP"),
// the hexagon picking at 32 pixels a cell ("Out/MapHex.BMP"), and the site
// layout by terrain and by island kind ("Out/LocMapName.BMP",
// "Out/LocMapSurr.BMP").

#include <vector>

#include "core/data/DebugOpts.h"
#include "core/files/FileServices.h"
#include "imaging/BmpFile.h"
#include "worldmap/MapImages.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"

namespace {
// Buffer row 0 is the picture's bottom row; bytes blue, green, red.
struct Picture {
  int32_t width, height;
  std::vector<uint8_t> bytes;
  Picture(int32_t w, int32_t h) : width(w), height(h), bytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
  uint8_t* At(int32_t x, int32_t topRow) {
    // Flips the row: in a picture 37 high, top row 0 lands in buffer row 36. Nothing is
    // bounds-checked, so callers keep x and topRow inside the picture.
    return &bytes[(static_cast<size_t>(height - topRow - 1) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
  void Set(int32_t x, int32_t topRow, uint32_t rgb) {
    uint8_t* p = At(x, topRow);
    // Lowest byte first gives blue, green, red: 0xffff00 is stored as 00 ff ff. The fourth byte
    // stays 0.
    p[0] = static_cast<uint8_t>(rgb), p[1] = static_cast<uint8_t>(rgb >> 8), p[2] = static_cast<uint8_t>(rgb >> 16);
  }
  bool Write(const char* path) {
    CreatePathFolders(path);
    return WriteBmpFromRgba(path, bytes.data(), width * 4, width, height);
  }
};

bool Black(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

// Three passes: every coloured pixel of the copy paints its black
// 8-neighbours with its colour at half strength.
void Spread(Picture& picture) {
  for (int pass = 0; pass < 3; ++pass) {
    // Reading from a copy keeps colour painted in this pass from spreading again until the next,
    // so a site grows one pixel a pass: 255 becomes 127, then 63, then 31.
    Picture copy = picture;
    for (int32_t y = 0; y < picture.height; ++y) {
      for (int32_t x = 0; x < picture.width; ++x) {
        const uint8_t* c = copy.At(x, y);
        if (Black(c)) continue;
        for (int32_t dy = -1; dy <= 1; ++dy) {
          for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
            // The copy is tested, not the picture, so where two colours reach the same pixel the
            // one scanned later wins.
            if (!Black(copy.At(nx, ny))) continue;
            uint8_t* n = picture.At(nx, ny);
            for (int k = 0; k < 3; ++k) n[k] = static_cast<uint8_t>(c[k] / 2);
          }
        }
      }
    }
  }
}

uint32_t TerrainColour(const GenCtx& g) {
  // No kind maps to black, because Spread takes black for unpainted background.
  switch (TerrainKind(g)) {
    case 0: return 0x00ff00;
    case 3: return 0xffff00;
    case 1: return 0x00ffff;
    case 2: return 0xff0000;
    default: return 0x888888;
  }
}

uint32_t IslandColour(const GenCtx& g) {
  switch (IslandKind(g)) {
    case 1: return 0x00ff00;
    case 0: return 0x0000ff;
    default: return 0x88ffff;
  }
}
}  // namespace

bool ExportSiteMaps() {
  if (IsDebugOpt(DBG_VERBOSE)) return false;
  const RWorldMap& map = RWorldMap::Get();
  if (map.Width() <= 0 || map.Height() <= 0) return false;
  bool written = true;
  for (int kind = 0; kind < 2; ++kind) {
    Picture picture(map.Width(), map.Height());
    for (const Site& site : SiteList()) {
      // CellCoords does no range check, so a site off the grid is dropped before its pixel is
      // computed.
      if (!map.CellAt(site.mCell)) continue;
      const GridPos c = map.CellCoords(site.mCell);
      // The site's own row: pixel (x, y) counted from the top.
      picture.Set(c.x, c.y, kind == 0 ? TerrainColour(site.mLocation) : IslandColour(site.mLocation));
    }
    Spread(picture);
    // Write stands first in the condition so that the second image is still attempted when the
    // first one failed.
    written = picture.Write(kind == 0 ? "Out/LocMapName.BMP" : "Out/LocMapSurr.BMP") && written;
  }
  return written;
}

bool ExportGridImage() {
  const RWorldMap& map = RWorldMap::Get();
  if (map.Width() <= 0) return false;
  Picture picture(map.Width(), map.Height());
  for (int32_t y = 0; y < map.Height(); ++y) {
    for (int32_t x = 0; x < map.Width(); ++x) {
      const MapCell& cell = map.Cell(map.CellIndex(x, y));
      // A site is white whether reached or not; other cells are dark blue without a reach reason,
      // else green.
      picture.Set(x, y, cell.IsSiteCell() ? 0xffffff : cell.mReachReason < 0 ? 0x202060 : 0x40c040);
    }
  }
  return picture.Write("Out/MapGrid.BMP");
}

bool ExportHexImage() {
  const RWorldMap& map = RWorldMap::Get();
  if (map.Width() <= 0) return false;
  Picture picture(32 * map.Width(), 32 * map.Height());
  for (int32_t q = 0; q < picture.height; ++q) {
    for (int32_t p = 0; p < picture.width; ++p) {
      const GridPos c = RWorldMap::PlaneToGrid(static_cast<float>(p), static_cast<float>(q));
      // This test must precede CellIndex: on a grid 73 wide, column 73 of row 0 would give index
      // 73, which is column 0 of row 1.
      if (!map.InGrid(c.x, c.y)) {
        picture.Set(p, q, 0x400000);
        continue;
      }
      const uint32_t i = static_cast<uint32_t>(map.CellIndex(c.x, c.y));
      // The unsigned product wraps and its low 24 bits become the colour, so neighbouring indices
      // look different: cell 0 is black, cell 1 is 0x3779b1.
      picture.Set(p, q, (i * 2654435761u) & 0xffffff);
    }
  }
  return picture.Write("Out/MapHex.BMP");
}

// The results are dropped, so a failed grid image does not stop the hexagon image.
void RWorldMap::DumpImages() {
  ExportGridImage();
  ExportHexImage();
}
