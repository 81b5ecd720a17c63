// "Map/WorldMap.dat": the inner cells' flags and storm bases, little-endian,
// after the inner width and height. Only the fixed 65 x 33 map of exactly
// 8 + 8 x 65 x 33 = 17,168 bytes is taken, with no flag a cell cannot have,
// no negative storm level and at least one site; anything else is refused
// whole, and a refused file is named as data the game cannot go on without.

#include <cstring>

#include "core/files/FileServices.h"
#include "core/files/UnreadableFiles.h"
#include "worldmap/RWorldMap.h"

namespace {
constexpr size_t kGridFileBytes = 8 + 8 * static_cast<size_t>(kInnerWidth) * kInnerHeight;

// Every flag a cell has in the file or in play.
constexpr uint32_t kKnownCellFlags = 0x1FF;

int32_t ReadLE(const unsigned char* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void WriteLE(unsigned char* p, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<unsigned char>(v), p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16), p[3] = static_cast<unsigned char>(v >> 24);
}
}  // namespace

std::string RWorldMap::GridFault(const unsigned char* data, size_t size) {
  if (!data || size != kGridFileBytes)
    return std::to_string(size) + " bytes where the map has " + std::to_string(kGridFileBytes);
  if (ReadLE(data) != kInnerWidth || ReadLE(data + 4) != kInnerHeight)
    return "a map of " + std::to_string(ReadLE(data)) + " x " + std::to_string(ReadLE(data + 4)) + " cells where it has " +
           std::to_string(kInnerWidth) + " x " + std::to_string(kInnerHeight);
  bool anySite = false;
  const unsigned char* p = data + 8;
  for (int32_t i = 0; i < kInnerHeight; ++i) {
    for (int32_t j = 0; j < kInnerWidth; ++j, p += 8) {
      const uint32_t flags = static_cast<uint32_t>(ReadLE(p));
      const std::string at = "cell " + std::to_string(j) + ", " + std::to_string(i);
      if (flags & ~kKnownCellFlags) return at + " has flags that no cell has";
      if (ReadLE(p + 4) < 0) return at + " has a negative storm level";
      anySite = anySite || (flags & kSiteCellMask) != 0;
    }
  }
  if (!anySite) return "no site cell in it";
  return {};
}

bool RWorldMap::LoadGridBytes(const unsigned char* data, size_t size) {
  if (!GridFault(data, size).empty()) return false;
  AllocateGrid(kGridWidth, kGridHeight);
  const unsigned char* p = data + 8;
  for (int32_t i = 0; i < kInnerHeight; ++i) {
    for (int32_t j = 0; j < kInnerWidth; ++j, p += 8) {
      MapCell& cell = Cell(CellIndex(j + kBorderColumns, i + kBorderRows));
      cell.mFlags = static_cast<uint32_t>(ReadLE(p));
      cell.mStormBase = ReadLE(p + 4);
    }
  }
  return true;
}

bool RWorldMap::LoadGrid(const std::string& path) {
  size_t size = 0;
  std::unique_ptr<char[]> bytes = ReadFileWhole(path.c_str(), &size);
  if (!bytes) return false;  // a missing grid is the blank world, quietly
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.get());
  // Without its grid the world is blank: no site, no mission.
  if (const std::string why = GridFault(data, size); !why.empty()) {
    ReportGameDataFault(path, why);
    return false;
  }
  return LoadGridBytes(data, size);
}

bool RWorldMap::SaveGrid(const std::string& path) const {
  if (mWidth != kGridWidth || mHeight != kGridHeight) return false;
  std::vector<unsigned char> out(kGridFileBytes);
  WriteLE(out.data(), mWidth - 2 * kBorderColumns);
  WriteLE(out.data() + 4, mHeight - 2 * kBorderRows);
  unsigned char* p = out.data() + 8;
  for (int32_t y = kBorderRows; y < mHeight - kBorderRows; ++y) {
    for (int32_t x = kBorderColumns; x < mWidth - kBorderColumns; ++x, p += 8) {
      const MapCell& cell = Cell(CellIndex(x, y));
      WriteLE(p, static_cast<int32_t>(cell.mFlags));
      WriteLE(p + 4, cell.mStormBase);
    }
  }
  CreatePathFolders(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && written;
}
