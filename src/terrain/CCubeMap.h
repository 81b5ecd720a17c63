#pragma once
// The battle-map cell grid. Cell (x, y) covers the ground square from (x, y)
// to (x + 1, y + 1), world z is up, and its index is x + y * width. Besides
// the cells the grid keeps two per-cell byte maps, the path search's nodes
// and the last path found.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vec3.h"
#include "terrain/GridCell.h"

class SArc;

struct GridSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The cell test LineClear asks for each cell of its line; installed by the
// caller before the call (it may record what it sees).
using GridCellTest = bool (*)(int32_t x, int32_t y);

class CCubeMap {
 public:
  static constexpr int kMaxPath = 256;
  // The longest side a loaded grid may have.
  static constexpr int32_t kMaxLoadSide = 1024;

  CCubeMap() = default;
  virtual ~CCubeMap();
  CCubeMap(const CCubeMap&) = delete;
  CCubeMap& operator=(const CCubeMap&) = delete;

  // A new size reallocates the four arrays (a negative side counts as 0);
  // then, whatever the size, every cell is reset, the spare byte map zeroed
  // and every cell's Occupied and Occupants set to 0. The scratch byte map
  // and the search nodes keep their contents.
  void Resize(GridSize size);
  static void InitCell(GridCell& cell);

  bool InBounds(int32_t x, int32_t y) const { return x >= 0 && x < mWidth && y >= 0 && y < mHeight; }
  // x and y truncated towards zero; -1 outside the grid. A point between -1
  // and 0 truncates into row or column 0.
  int32_t CellIndexAt(const Vec3& point) const;
  // The cell's Type; a rock wall outside the grid.
  uint8_t TypeAt(int32_t x, int32_t y) const {
    return InBounds(x, y) ? mCells[x + y * mWidth].Type : uint8_t{kCellRockWall};
  }
  // No bounds test: callers keep inside the grid.
  GridCell& CellAt(int32_t x, int32_t y) { return mCells[x + y * mWidth]; }
  const GridCell& CellAt(int32_t x, int32_t y) const { return mCells[x + y * mWidth]; }
  // The Elevation under the point, its cell clamped into the grid; 0 when
  // there are no cells.
  float HeightAt(const Vec3& point) const;
  // The centre of cell i at z 0; the origin for an index outside the grid.
  Vec3 CellCentre(int32_t i) const;
  // Bit k set when ring neighbour k has a non-zero Type, ring order
  // (x-1,y-1), (x-1,y), (x-1,y+1), (x,y+1), (x+1,y+1), (x+1,y), (x+1,y-1),
  // (x,y-1); 0xaa selects the four edge neighbours. Interior cells only.
  uint8_t NeighbourMask(int32_t x, int32_t y) const;
  void ClearOccupancy();

  // Clearance and HighClearance from the cell types (then the edge codes);
  // the gradients of Clearance over the interior cells; the edge codes and
  // directions from HighClearance.
  void ComputeClearance();
  void ComputeGradients();
  void ComputeEdges();

  // Size, cell records and spare byte map in both directions. A load whose
  // sizes are out of range, whose cell count is not width * height, whose
  // values do not fit a grid, or that runs short fails the archive and leaves
  // the grid empty.
  virtual void Serialise(SArc& ar);

  // Grid line and circle tests.
  static GridCellTest sCellTest;
  // The longest line LineClear walks, in steps along its major axis.
  static constexpr int64_t kMaxLineSpan = 2 * kMaxLoadSide;
  // Every cell of the Bresenham line from (x0, y0) to (x1, y1), both ends
  // included, passes sCellTest. A line and its reverse visit the same cells.
  // A line of more than kMaxLineSpan steps is blocked without a test.
  bool LineClear(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
  // A straight move from `from` towards `to` (three samples per cell length,
  // the end point not sampled) meets no blocked cell and no third occupied
  // sample. At the first blocked sample its point goes to hit and the
  // distance along the move to distance. Moves of more than 50 samples are
  // blocked without a hit.
  bool WalkClear(const Vec3& from, const Vec3& to, Vec3* hit, float* distance) const;
  // The circle touches a blocked cell of the 2 x 2 block nearest its centre;
  // cells outside the grid count as blocked squares.
  bool CircleHitsCells(const Vec2& centre, float radius) const;

  // Grid path search from one cell index to another: false only when either
  // is negative; otherwise the route (start first) is in mPath, and a path
  // length of 0 means no route within the search's limits.
  bool FindPath(int32_t start, int32_t goal);
  void OpenNode(int32_t cell, int32_t parent, float g);
  void ReopenNode(int32_t cell, int32_t parent, float g);
  void ResetSearch();

  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mCount = 0;
  std::unique_ptr<GridCell[]> mCells;
  std::unique_ptr<uint8_t[]> mSpare;    // moved by Serialise only
  std::unique_ptr<uint8_t[]> mScratch;  // the mesh builder's outline marks
  std::unique_ptr<PathNode[]> mNodes;
  // Cell indices under the map's plants and rocks, which ComputeClearance
  // counts as blocked; filled by whoever places them.
  std::vector<int32_t> mFoliageCells;
  int32_t mPath[kMaxPath] = {};
  uint32_t mPathLength = 0;
};
