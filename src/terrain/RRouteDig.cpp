/*
 * Finds a route between two cells by repeatedly closing the open cell with the lowest estimate and
 * opening or improving its four neighbours. Bind must come first, since it sizes the node array
 * that FindPath resets and fills. The virtual StepCost and Blocked are asked only about cells
 * being entered, so the start cell costs nothing and may itself be a blocked one. The lists live
 * in one static object, so a search overwrites what the previous one left, whichever router ran
 * it.
 */
#include "terrain/RRouteDig.h"

#include <cmath>
#include <list>

namespace {

// Shared by every router: the open list sorted by f (among equal estimates
// the most recently opened first), the closed cells in closing order, the
// goal, and the path while it is built goal first.
struct RouteSearch {
  std::list<int32_t> open;
  std::vector<int32_t> closed;
  int32_t goal = -1;
  std::vector<int32_t> building;
};

RouteSearch& Search() {
  static RouteSearch state;
  return state;
}

}  // namespace

RRouteDig::~RRouteDig() = default;

float RRouteDig::StepCost(int32_t i) const {
  switch (CodeAt(i)) {
    case 0:
    case 11:
    case 12: return 0.2f;
    case 1: return 0.6f;
    case 3: {
      // Rock is cheap along two diagonal lattices, so links tunnel in lanes.
      const int32_t x = i % mWidth % 4;
      // Of each 4 x 4 tile both diagonals cost 5: cells (1, 1) and (1, 2) are cheap, (0, 1) costs
      // 20.
      const int32_t y = i / mWidth % 4;
      return x == y || x == 3 - y ? 5.0f : 20.0f;
    }
    case 4: return 200.0f;
    case 6: return 8.0f;
    default: return 2.0f;
  }
}

bool RRouteDig::Blocked(int32_t i) const { return CodeAt(i) == 5; }

float RRouteClear::StepCost(int32_t) const { return 1.0f; }

// Every code above 1 is refused, entrance codes 15 to 18 included, so such a cell can be a start
// but not a goal reached from elsewhere.
bool RRouteClear::Blocked(int32_t i) const { return CodeAt(i) > 1; }

float RRouteBunker::StepCost(int32_t i) const {
  switch (CodeAt(i)) {
    case 0:
    case 11:
    case 12: return 0.2f;
    case 1: return 1.0f;
    case 3: {
      const int32_t x = i % mWidth;
      const int32_t y = i / mWidth;
      // The eighths are tested first because they also pass the test for fourths: column 10 costs
      // 5, column 6 costs 6, and column 4 costs 15 unless its row qualifies.
      if (x % 8 == 2 || y % 8 == 2) return 5.0f;
      if (x % 4 == 2 || y % 4 == 2) return 6.0f;
      return 15.0f;
    }
    case 4: return 30.0f;
    default: return 2.0f;
  }
}

bool RRouteBunker::Blocked(int32_t i) const {
  const int32_t x = i % mWidth;
  const int32_t y = i / mWidth;
  // The ring is barred by position, not by code.
  return x == 0 || y == 0 || x == mWidth - 1 || y == mHeight - 1;
}

void RRouteDig::Bind(const MapGrid* grid) {
  mGrid = grid;
  // A null grid becomes 0 x 0, and the size test below then stops before it reads the codes. The
  // grid is held by pointer, so it must outlive the searches, and they see later changes to its
  // codes.
  int32_t width = grid ? grid->width : 0;
  int32_t height = grid ? grid->height : 0;
  // A grid whose codes do not cover its size is treated as having no cells.
  if (width <= 0 || height <= 0 || grid->codes.size() < static_cast<uint64_t>(width) * static_cast<uint64_t>(height)) {
    width = 0;
    height = 0;
  }
  // Old search results may remain in a kept array; FindPath clears them.
  if (width == mWidth && height == mHeight) return;
  const int64_t count = int64_t{width} * height;
  mNodes.reset(count > 0 ? new RouteNode[count] : nullptr);
  mWidth = width;
  mHeight = height;
  mCellCount = static_cast<int32_t>(count);
}

void RRouteDig::Open(int32_t cell, int32_t parent, float cost) {
  RouteSearch& s = Search();
  RouteNode& node = mNodes[cell];
  // The goal must already be set, as the estimate is the distance to it in cells. Where steps cost
  // 0.2 this can exceed the real remaining cost, so the route found need not be the cheapest.
  const float dx = static_cast<float>(cell % mWidth - s.goal % mWidth);
  const float dy = static_cast<float>(cell / mWidth - s.goal / mWidth);
  node.Open(parent, cost, std::sqrt(dx * dx + dy * dy));
  auto it = s.open.begin();
  while (it != s.open.end() && mNodes[*it].f < node.f) ++it;
  s.open.insert(it, cell);
}

void RRouteDig::Improve(int32_t cell, int32_t parent, float cost) {
  // Taken out first so that the cell is listed once and goes back in at the place its new f
  // demands.
  Search().open.remove(cell);
  Open(cell, parent, cost);
}

int32_t RRouteDig::CloseHead() {
  RouteSearch& s = Search();
  // The list must not be empty here.
  const int32_t cell = s.open.front();
  s.open.pop_front();
  mNodes[cell].state = kNodeClosed;
  s.closed.push_back(cell);
  return cell;
}

bool RRouteDig::FindPath(int32_t start, int32_t goal, std::vector<int32_t>& path) {
  path.clear();
  mPathLength = 0;
  if (start < 0 || goal < 0 || start >= mCellCount || goal >= mCellCount) return false;
  RouteSearch& s = Search();
  s.open.clear();
  s.closed.clear();
  for (int32_t i = 0; i < mCellCount; ++i) mNodes[i] = RouteNode{};
  s.goal = goal;
  // The start is its own parent; the walk back from the goal stops on reaching it.
  Open(start, start, 0.0f);

  while (!s.open.empty()) {
    const int32_t c = CloseHead();
    if (c == goal) {
      s.building.clear();
      s.building.push_back(goal);
      while (s.building.back() != start) s.building.push_back(mNodes[s.building.back()].parent);
      path.assign(s.building.rbegin(), s.building.rend());
      mPathLength = static_cast<int32_t>(path.size());
      return true;
    }
    const int32_t x = c % mWidth;
    const int32_t y = c / mWidth;
    // West, north (y - 1), south (y + 1), east.
    const int32_t next[4][2] = {{x - 1, y}, {x, y - 1}, {x, y + 1}, {x + 1, y}};
    for (const auto& p : next) {
      if (p[0] < 0 || p[0] >= mWidth || p[1] < 0 || p[1] >= mHeight) continue;
      const int32_t n = p[0] + p[1] * mWidth;
      if (Blocked(n) || mNodes[n].state == kNodeClosed) continue;
      const float cost = mNodes[c].g + StepCost(n);
      if (mNodes[n].state == kNodeOpen) {
        // Only a strictly lower cost replaces the parent; on a tie the earlier one stays.
        if (mNodes[n].g > cost) Improve(n, c, cost);
      } else {
        Open(n, c, cost);
      }
    }
  }
  return false;
}
