#pragma once
// One hexagonal cell of the world-map grid, its flags, and the points of a
// travel path.

#include <cstdint>
#include <vector>

enum : uint32_t {
  CELL_SITE = 0x1,
  CELL_REFUEL_TOWER = 0x2,
  CELL_STORM_TUNNEL = 0x4,
  CELL_STORM_SPIRE = 0x8,
  CELL_STORM_SOURCE = 0x10,
  CELL_EXPLORED = 0x20,
  CELL_ACTIVATED = 0x40,
  CELL_SHOWN = 0x80,
  CELL_IN_SENSOR_RANGE = 0x100,
};
// Any of these marks a site cell of some kind.
constexpr uint32_t kSiteCellMask = CELL_SITE | CELL_REFUEL_TOWER | CELL_STORM_SPIRE;

// A cell's column and row on the grid.
struct GridPos {
  int32_t x = 0, y = 0;
  bool operator==(const GridPos&) const = default;
};

// The grid's fixed shape: the file holds 65 x 33 inner cells, loading adds a
// border of 4 columns left and right and 2 rows top and bottom.
constexpr int32_t kBorderColumns = 4;
constexpr int32_t kBorderRows = 2;
constexpr int32_t kInnerWidth = 65;
constexpr int32_t kInnerHeight = 33;
constexpr int32_t kGridWidth = kInnerWidth + 2 * kBorderColumns;   // 73
constexpr int32_t kGridHeight = kInnerHeight + 2 * kBorderRows;    // 37
constexpr int32_t kGridCells = kGridWidth * kGridHeight;           // 2701
// Corner-vertex row stride and the start of the centre block.
constexpr int32_t kCornerStride = 4 * kBorderColumns + 2 * kInnerWidth;  // 146
constexpr int32_t kCentreBlockStart = kCornerStride * kGridHeight;       // 5402

struct MapCell {
  int32_t mSite = -1;
  uint32_t mFlags = 0;
  int32_t mReachReason = -1;
  int32_t mStormBase = 2;
  int32_t mStormLevel = 0;
  int32_t mFloodSerial = -1;
  int32_t mFogCount = 0;
  float mFogDensity = 0.0f;
  float mOldFrontier = -1.0f;
  float mNewFrontier = -1.0f;

  bool Has(uint32_t flag) const { return (mFlags & flag) != 0; }
  bool IsSiteCell() const { return (mFlags & kSiteCellMask) != 0; }
};

struct MapPoint {
  float u = 0.0f, v = 0.0f;
};

struct PathPoint {
  int32_t mCell = 0;
  float mX = 0.0f, mY = 0.0f;
  float mSmoothX = 0.0f, mSmoothY = 0.0f;
};
using TravelPath = std::vector<PathPoint>;

// One smoothing pass in place; with pin set, refuel-tower points keep their place.
class RWorldMap;
void SmoothPath(TravelPath& path, bool pinTowers, const RWorldMap& map);
float PathLength(const TravelPath& path);
// The first point whose running distance exceeds d, else the last point.
MapPoint PathPointAt(const TravelPath& path, float d);
// The point at distance d along the path, interpolated inside its segment;
// d below 0 counts as 0. An empty path gives start (the trip's home point).
MapPoint PointAlongPath(const TravelPath& path, float d, MapPoint start);
