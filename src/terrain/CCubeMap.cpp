#include "terrain/CCubeMap.h"

#include <cstdint>
#include <cstring>
#include <new>

CCubeMap::~CCubeMap() = default;

void CCubeMap::InitCell(GridCell& cell) {
  // Every byte zero, padding and reserved bytes included: cells are stored raw.
  std::memset(static_cast<void*>(&cell), 0, sizeof cell);
  cell.Feature = -1;
  cell.Occupants = -1;
}

void CCubeMap::Resize(GridSize size) {
  const int32_t width = size.width > 0 ? size.width : 0;
  const int32_t height = size.height > 0 ? size.height : 0;
  if (width != mWidth || height != mHeight) {
    const int64_t count = int64_t{width} * height;
    if (count > INT32_MAX) throw std::bad_alloc();
    // Allocated before anything is released, so a failed allocation leaves
    // the grid as it was.
    std::unique_ptr<GridCell[]> cells(count > 0 ? new GridCell[count] : nullptr);
    std::unique_ptr<uint8_t[]> spare(count > 0 ? new uint8_t[count] : nullptr);
    std::unique_ptr<uint8_t[]> scratch(count > 0 ? new uint8_t[count] : nullptr);
    // The search nodes start clean: a search resets only the ones it opened.
    std::unique_ptr<PathNode[]> nodes(count > 0 ? new PathNode[count]() : nullptr);
    mCells = std::move(cells);
    mSpare = std::move(spare);
    mScratch = std::move(scratch);
    mNodes = std::move(nodes);
    mWidth = width;
    mHeight = height;
    mCount = static_cast<int32_t>(count);
  }
  for (int32_t i = 0; i < mCount; ++i) InitCell(mCells[i]);
  if (mCount > 0) std::memset(mSpare.get(), 0, static_cast<size_t>(mCount));
  // (the map mesh builder's shared list of edge records is emptied here once the mesh builder exists)
  ClearOccupancy();
}

int32_t CCubeMap::CellIndexAt(const Vec3& point) const {
  // Written so that NaN fails too: nothing reaches the casts unless it fits.
  if (!(point.x > -1.0f) || !(point.y > -1.0f)) return -1;
  if (!(point.x < static_cast<float>(mWidth)) || !(point.y < static_cast<float>(mHeight))) return -1;
  const int32_t x = static_cast<int32_t>(point.x);
  const int32_t y = static_cast<int32_t>(point.y);
  if (x >= mWidth || y >= mHeight) return -1;
  return x + y * mWidth;
}

namespace {

// The truncated coordinate clamped into 0..size - 1 (NaN gives 0).
int32_t ClampedCell(float v, int32_t size) {
  if (!(v >= 1.0f)) return 0;
  if (!(v < static_cast<float>(size))) return size - 1;
  const int32_t i = static_cast<int32_t>(v);
  return i < size ? i : size - 1;
}

}  // namespace

float CCubeMap::HeightAt(const Vec3& point) const {
  if (mCount == 0) return 0.0f;
  return CellAt(ClampedCell(point.x, mWidth), ClampedCell(point.y, mHeight)).Elevation;
}

Vec3 CCubeMap::CellCentre(int32_t i) const {
  if (i < 0 || i >= mCount) return Vec3(0.0f, 0.0f, 0.0f);
  return Vec3(static_cast<float>(i % mWidth) + 0.5f, static_cast<float>(i / mWidth) + 0.5f, 0.0f);
}

uint8_t CCubeMap::NeighbourMask(int32_t x, int32_t y) const {
  static constexpr int kRing[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
  uint8_t mask = 0;
  for (int k = 0; k < 8; ++k) {
    if (CellAt(x + kRing[k][0], y + kRing[k][1]).Type != kCellOpen) mask |= static_cast<uint8_t>(1u << k);
  }
  return mask;
}

void CCubeMap::ClearOccupancy() {
  for (int32_t i = 0; i < mCount; ++i) {
    mCells[i].Occupied = 0;
    mCells[i].Occupants = 0;
  }
}
