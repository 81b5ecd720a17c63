#pragma once
// The best-first router over the cells of a map generator grid, guided by
// the straight-line distance to the goal. Step costs and forbidden cells come
// from the policy: RRouteDig itself digs links through rock along diagonal
// lanes, RRouteClear keeps to open ground, RRouteBunker digs the scavenging
// bunker's passages. One search runs at a time: the open and closed lists
// and the path being built are shared by every router.

#include <cstdint>
#include <memory>
#include <vector>

#include "terrain/GridCell.h"
#include "terrain/MapGrid.h"

// Search state of one cell: state, f = g + h, g, h, parent.
using RouteNode = PathNode;

class RRouteDig {
 public:
  RRouteDig() = default;
  virtual ~RRouteDig();
  RRouteDig(const RRouteDig&) = delete;
  RRouteDig& operator=(const RRouteDig&) = delete;

  // The cost of entering cell i, and whether it may not be entered at all.
  virtual float StepCost(int32_t i) const;
  virtual bool Blocked(int32_t i) const;

  // Works on this grid from now on; the node array is kept when the size is
  // the same and reallocated otherwise.
  void Bind(const MapGrid* grid);
  // The route from start to goal, both included, into path; false (and an
  // empty path) when either index is negative or lies outside the grid, or
  // the goal cannot be reached.
  bool FindPath(int32_t start, int32_t goal, std::vector<int32_t>& path);

  const MapGrid* mGrid = nullptr;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mCellCount = 0;
  std::unique_ptr<RouteNode[]> mNodes;
  int32_t mPathLength = 0;

 protected:
  uint8_t CodeAt(int32_t i) const { return mGrid->codes[static_cast<size_t>(i)]; }

 private:
  void Open(int32_t cell, int32_t parent, float cost);
  void Improve(int32_t cell, int32_t parent, float cost);
  int32_t CloseHead();
};

// The generator's corridor policy: open ground and worn floor only, at cost 1.
class RRouteClear : public RRouteDig {
 public:
  float StepCost(int32_t i) const override;
  bool Blocked(int32_t i) const override;
};

// The scavenging bunker's policy: passages along every fourth and eighth row
// and column, never in the outermost ring.
class RRouteBunker : public RRouteDig {
 public:
  float StepCost(int32_t i) const override;
  bool Blocked(int32_t i) const override;
};
