// The grid's geometry (plane positions, picking, neighbours, corners) and
// the passes that derive per-cell values from the flags.

#include <cmath>
#include <limits>

#include "worldmap/RWorldMap.h"
#include "worldmap/WorldLinks.h"

namespace {
// Lays out a grid of flat-topped hexagons in which odd columns sit half a row lower, and derives
// cell values from that layout. GridToPlane, PlaneToGrid and Neighbour carry this rule, and the
// corner tables, distances and fog passes build on them, so a change to one spacing has to be made
// in all of them. The passes overwrite or add to fields in mCells: sensor ranges must be marked
// before UpdateFogDensity, and reach must be settled before MarkExplored. The path helpers at the
// end work on plane positions.
constexpr float kHexRadius = 40.0f / 3.0f;
constexpr float kHalfRadius = 20.0f / 3.0f;
constexpr float kHalfRow = 11.5f;
constexpr int32_t S = kCornerStride;
// Corners run clockwise from the top left, and the edge towards direction d lies between entries d
// and d + 1. The seventh entry repeats the first so that d = 5 needs no special case.
constexpr int32_t kEvenOffsets[7] = {0, 2, 3, S + 2, S, 1, 0};
constexpr int32_t kOddOffsets[7] = {3, 5, S + 4, S + 5, S + 3, S + 2, 3};

float Distance(MapPoint a, MapPoint b) {
  const float du = a.u - b.u, dv = a.v - b.v;
  return std::sqrt(du * du + dv * dv);
}
}  // namespace

// Takes unchecked indices: the -1 of a site without a cell gives null here.
MapCell* RWorldMap::CellAt(int32_t index) {
  return index >= 0 && index < CellCount() ? &mCells[static_cast<size_t>(index)] : nullptr;
}

const MapCell* RWorldMap::CellAt(int32_t index) const {
  return index >= 0 && index < CellCount() ? &mCells[static_cast<size_t>(index)] : nullptr;
}

// Columns stand 20 apart and rows 23, so (3, y) lies 20 to the right of (2, y) and 11.5 below it.
MapPoint RWorldMap::GridToPlane(int32_t x, int32_t y) {
  MapPoint p;
  p.u = 24.0f + 20.0f * static_cast<float>(x - kBorderRows);
  p.v = 24.0f + 23.0f * static_cast<float>(y - kBorderColumns) + ((x & 1) ? kHalfRow : 0.0f);
  return p;
}

MapPoint RWorldMap::CellPlanePos(int32_t index) const {
  const GridPos c = CellCoords(index);
  return GridToPlane(c.x, c.y);
}

// Cuts the plane into boxes 20 wide and half a row high, each split by one slanted hexagon edge,
// and tests which side the point is on. For (24, 24), g is 1, h is 0 and m is 0, which is left of
// the edge at 13.33, so the cell is (2, 4). The result can lie off the grid.
GridPos RWorldMap::PlaneToGrid(float u, float v) {
  const float a = v - 24.0f + kHalfRow;
  const int32_t g = static_cast<int32_t>(std::floor(a / kHalfRow));
  const float o = a - kHalfRow * static_cast<float>(g);
  const float b = u - 24.0f;
  const int32_t h = static_cast<int32_t>(std::floor(b / 20.0f));
  const float m = b - 20.0f * static_cast<float>(h);
  // Rounds down for negative g too, where integer division would round towards zero.
  const int32_t k = static_cast<int32_t>(std::floor(static_cast<float>(g) / 2.0f));
  const int32_t r = (g % 2 == 0) ? k - 1 : k;
  // The parity tells which way the box's edge slants: here it runs from m = 13.33 at the top to
  // 6.67 at the bottom, in the other case the reverse.
  const bool sameParity = ((g ^ h) & 1) == 0;
  if (!sameParity) {
    if (m > (23.0f - o) * 20.0f / 34.5f) return {h + 3, k + 4};
    return {h + 2, r + 4};
  }
  if (m > (kHalfRow + o) * 20.0f / 34.5f) return {h + 3, r + 4};
  return {h + 2, k + 4};
}

// Directions run clockwise from straight up, and the way back from d is (d + 3) % 6. Direction 1
// leads from (2, 4) to (3, 3) but from (3, 4) to (4, 4). The result may be off the grid, so test
// it with InGrid before using it as an index.
GridPos RWorldMap::Neighbour(int32_t x, int32_t y, int32_t d) {
  const bool odd = (x & 1) != 0;
  switch (d) {
    case 0: return {x, y - 1};
    case 1: return odd ? GridPos{x + 1, y} : GridPos{x + 1, y - 1};
    case 2: return odd ? GridPos{x + 1, y + 1} : GridPos{x + 1, y};
    case 3: return {x, y + 1};
    case 4: return odd ? GridPos{x - 1, y + 1} : GridPos{x - 1, y};
    case 5: return odd ? GridPos{x - 1, y} : GridPos{x - 1, y - 1};
    default: return {0, 0};
  }
}

const int32_t* RWorldMap::CornerOffsetsEven() { return kEvenOffsets; }
const int32_t* RWorldMap::CornerOffsetsOdd() { return kOddOffsets; }

// From (2, 4) to (3, 4) the direction is 2, giving corners 4S + 7 and 5S + 6; asked from the other
// cell, the same two come back swapped. If n is no neighbour of c, d stays 0 and the top edge is
// returned.
void RWorldMap::EdgeCorners(GridPos c, GridPos n, int32_t& first, int32_t& second) {
  int32_t d = 0;
  for (int32_t k = 0; k < 6; ++k) {
    if (Neighbour(c.x, c.y, k) == n) {
      d = k;
      break;
    }
  }
  const bool odd = (c.x & 1) != 0;
  const int32_t base = c.y * S + 2 * c.x - (odd ? 2 : 0);
  const int32_t* offsets = odd ? kOddOffsets : kEvenOffsets;
  first = base + offsets[d];
  second = base + offsets[d + 1];
}

void RWorldMap::EnsureVertices() {
  // The corners come first, S to a row, followed by one centre vertex for each cell.
  const size_t needed = static_cast<size_t>(S) * static_cast<size_t>(mHeight) + static_cast<size_t>(CellCount());
  if (mVertices.size() != needed) mVertices.assign(needed, MapVertex{});
}

void RWorldMap::BuildCorners() {
  EnsureVertices();
  for (int32_t y = 0; y < mHeight; ++y) {
    for (int32_t x = 0; x < mWidth; ++x) {
      const bool odd = (x & 1) != 0;
      // Each cell stores two corners and borrows the rest from cells beside and below. An odd
      // cell's pair is measured from the even cell on its left: they are that cell's top right and
      // right corners.
      const MapPoint p = GridToPlane(odd ? x - 1 : x, y);
      MapVertex& first = mVertices[static_cast<size_t>(y * S + 2 * x)];
      MapVertex& second = mVertices[static_cast<size_t>(y * S + 2 * x + 1)];
      if (!odd) {
        first.u = p.u - kHalfRadius, first.v = p.v - kHalfRow;
        second.u = p.u - kHexRadius, second.v = p.v;
      } else {
        first.u = p.u + kHalfRadius, first.v = p.v - kHalfRow;
        second.u = p.u + kHexRadius, second.v = p.v;
      }
    }
  }
  const size_t centre = static_cast<size_t>(S) * static_cast<size_t>(mHeight);
  for (int32_t i = 0; i < CellCount(); ++i) {
    const MapPoint p = CellPlanePos(i);
    mVertices[centre + static_cast<size_t>(i)].u = p.u;
    mVertices[centre + static_cast<size_t>(i)].v = p.v;
  }
}

void RWorldMap::UpdateStormLevels() {
  for (int32_t i = 0; i < CellCount(); ++i) {
    MapCell& cell = mCells[static_cast<size_t>(i)];
    // Starting again from the base keeps repeated calls from adding up.
    cell.mStormLevel = cell.mStormBase;
    const MapPoint p = CellPlanePos(i);
    for (int32_t s : mSpires) {
      if (s < 0 || s >= CellCount() || !Cell(s).Has(CELL_STORM_SOURCE)) continue;
      // A file's storm base may stand at the top of the range: it stays there.
      if (Distance(p, CellPlanePos(s)) < 138.0f && cell.mStormLevel < std::numeric_limits<int32_t>::max())
        ++cell.mStormLevel;
    }
  }
}

// Clears the flag as well as setting it, so it follows mReachReason both ways.
void RWorldMap::MarkExplored() {
  for (MapCell& cell : mCells) {
    if (cell.mReachReason >= 0) cell.mFlags |= CELL_EXPLORED;
    else cell.mFlags &= ~CELL_EXPLORED;
  }
}

void RWorldMap::MarkSensorRange(int32_t cell, int32_t radius) {
  if (!CellAt(cell)) return;
  const MapPoint centre = CellPlanePos(cell);
  // Radius 1 reaches 23, which takes in the cells straight above and below but not the slanted
  // neighbours at about 23.07. The flag is only added here, so several calls combine their ranges.
  const float reach = static_cast<float>(radius) * 23.0f;
  for (int32_t i = 0; i < CellCount(); ++i) {
    if (Distance(centre, CellPlanePos(i)) <= reach) mCells[static_cast<size_t>(i)].mFlags |= CELL_IN_SENSOR_RANGE;
  }
}

void RWorldMap::UpdateFogDensity() {
  for (int32_t y = 0; y < mHeight; ++y) {
    for (int32_t x = 0; x < mWidth; ++x) {
      MapCell& cell = Cell(CellIndex(x, y));
      if (cell.Has(CELL_IN_SENSOR_RANGE)) {
        cell.mFogCount = 6;
        continue;
      }
      int32_t count = 0;
      for (int32_t d = 0; d < 6; ++d) {
        const GridPos n = Neighbour(x, y, d);
        if (InGrid(n.x, n.y) && Cell(CellIndex(n.x, n.y)).Has(CELL_IN_SENSOR_RANGE)) ++count;
      }
      cell.mFogCount = count;
    }
  }
  // Needs the finished counts of the pass above, because it averages over neighbours. A lone cell
  // in sensor range counts 6 and its six neighbours 1 each, which gives 12 / 42, about 0.29.
  for (int32_t y = 0; y < mHeight; ++y) {
    for (int32_t x = 0; x < mWidth; ++x) {
      MapCell& cell = Cell(CellIndex(x, y));
      int32_t n = 1, sum = cell.mFogCount;
      for (int32_t d = 0; d < 6; ++d) {
        const GridPos g = Neighbour(x, y, d);
        if (!InGrid(g.x, g.y)) continue;
        ++n;
        sum += Cell(CellIndex(g.x, g.y)).mFogCount;
      }
      const float density = static_cast<float>(sum) / static_cast<float>(6 * n);
      const float ex = static_cast<float>(std::min(x, mWidth - 1 - x)) / static_cast<float>(kBorderColumns);
      const float ey = static_cast<float>(std::min(y, mHeight - 1 - y)) / static_cast<float>(kBorderRows);
      // The outermost cells get 0, and the limit rises with distance from the rim, so density
      // fades out towards the map's edge.
      cell.mFogDensity = std::min(density, std::min(ex, ey));
    }
  }
}

GridPos RWorldMap::HomeCell() const { return WorldPlayerFlag(12) ? mSecondHome : mHome; }

MapCell* RWorldMap::GetHoveredCell() {
  const WorldMapView& view = WorldMapView::Get();
  if (!InGrid(view.mHoverX, view.mHoverY)) return nullptr;
  return &Cell(CellIndex(view.mHoverX, view.mHoverY));
}

void RWorldMap::AllocateGrid(int32_t width, int32_t height) {
  // A grid of unchanged size keeps its cells and their contents; either way mReady makes the next
  // TickFrontier rebuild the field.
  if (width != mWidth || height != mHeight || mCells.empty()) {
    FreeGrid();
    mWidth = width;
    mHeight = height;
    mCells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), MapCell{});
  }
  mTravelBits |= TRAVEL_RANGE0;
  mReady = true;
}

void RWorldMap::FreeGrid() {
  mCells.clear();
  mLayers.clear();
  mLayersUsed = 0;
  mWidth = mHeight = 0;
}

void RWorldMap::ClearGrid() {
  for (int32_t y = 0; y < mHeight; ++y) {
    for (int32_t x = 0; x < mWidth; ++x) {
      MapCell& cell = Cell(CellIndex(x, y));
      const bool border = x < kBorderColumns || x >= mWidth - kBorderColumns || y < kBorderRows || y >= mHeight - kBorderRows;
      // Border cells count as reached from here on, since reach tests ask for a value of 0 or
      // more. Inner cells keep their reach.
      if (border) cell.mReachReason = 0;
      cell.mStormBase = 0;
      cell.mStormLevel = 0;
    }
  }
}

void SmoothPath(TravelPath& path, bool pinTowers, const RWorldMap& map) {
  if (path.size() < 2) return;
  const size_t n = path.size();
  path.front().mSmoothX = path.front().mX, path.front().mSmoothY = path.front().mY;
  path.back().mSmoothX = path.back().mX, path.back().mSmoothY = path.back().mY;
  for (size_t i = 1; i + 1 < n; ++i) {
    PathPoint& p = path[i];
    const MapCell* cell = map.CellAt(p.mCell);
    if (pinTowers && cell && cell->Has(CELL_REFUEL_TOWER)) {
      p.mSmoothX = p.mX, p.mSmoothY = p.mY;
    } else {
      // A point moves to the middle of its neighbours, whatever its own position: x values 0, 4,
      // 20 become 0, 10, 20. Results wait in mSmoothX and mSmoothY until the loop ends, so that no
      // point is averaged from one already moved.
      p.mSmoothX = 0.5f * (path[i - 1].mX + path[i + 1].mX);
      p.mSmoothY = 0.5f * (path[i - 1].mY + path[i + 1].mY);
    }
  }
  for (PathPoint& p : path) p.mX = p.mSmoothX, p.mY = p.mSmoothY;
}

float PathLength(const TravelPath& path) {
  float total = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) {
    total += Distance({path[i - 1].mX, path[i - 1].mY}, {path[i].mX, path[i].mY});
  }
  return total;
}

// Returns a stored point, not one in between: for points at 0, 10 and 20, a distance of 5 gives
// 10. Past the end it gives the last point.
MapPoint PathPointAt(const TravelPath& path, float d) {
  if (path.empty()) return {};
  float sum = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) {
    sum += Distance({path[i - 1].mX, path[i - 1].mY}, {path[i].mX, path[i].mY});
    if (sum > d) return {path[i].mX, path[i].mY};
  }
  return {path.back().mX, path.back().mY};
}

MapPoint PointAlongPath(const TravelPath& path, float d, MapPoint start) {
  if (path.empty()) return start;
  // Written this way round so that NaN becomes 0 as well.
  if (!(d > 0.0f)) d = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) {
    const MapPoint a{path[i - 1].mX, path[i - 1].mY}, b{path[i].mX, path[i].mY};
    const float s = Distance(a, b);
    // As d is not negative, s is above zero here and the division holds; segments of no length are
    // passed over. With points at 0, 10 and 20, a distance of 15 leaves 5 for the second segment
    // and gives 15.
    if (s > d) {
      const float t = d / s;
      return {(1.0f - t) * a.u + t * b.u, (1.0f - t) * a.v + t * b.v};
    }
    d -= s;
  }
  return {path.back().mX, path.back().mY};
}
