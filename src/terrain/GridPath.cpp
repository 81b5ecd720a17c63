// Best-first (A*) search over the four edge neighbours of the grid, with
// step costs that rise near obstacles and on occupied cells. The open set,
// the goal and the walk-back buffer are shared by the whole program, so one
// search runs at a time and callers copy mPath before the next.

#include <cmath>
#include <map>
#include <vector>

#include "terrain/CCubeMap.h"

namespace {

constexpr int kMaxExpansions = 10000;

struct SearchState {
  // Ordered by f; a new entry goes after every entry of equal f.
  std::multimap<float, int32_t> open;
  int32_t goal = -1;
  int32_t lastClosed = -1;
  int32_t walkBack[CCubeMap::kMaxPath];
  // The cells the last search opened, and whose nodes they were: the next
  // search over the same nodes resets only those.
  const PathNode* touchedNodes = nullptr;
  int32_t touchedCount = 0;
  std::vector<int32_t> touched;
};

SearchState& Search() {
  static SearchState state;
  return state;
}

}  // namespace

void CCubeMap::ResetSearch() {
  SearchState& s = Search();
  s.open.clear();
  s.lastClosed = -1;
  // Only a search since the last reset of these very nodes leaves marks,
  // and only on the cells it opened; other nodes are reset whole.
  if (s.touchedNodes == mNodes.get() && s.touchedCount == mCount) {
    for (int32_t i : s.touched) mNodes[i] = PathNode{};
  } else {
    for (int32_t i = 0; i < mCount; ++i) mNodes[i] = PathNode{};
  }
  s.touched.clear();
  s.touchedNodes = mNodes.get();
  s.touchedCount = mCount;
}

void CCubeMap::OpenNode(int32_t cell, int32_t parent, float g) {
  SearchState& s = Search();
  PathNode& node = mNodes[cell];
  if (node.state == kNodeUnvisited) s.touched.push_back(cell);
  node.Open(parent, g, CellCentre(cell).Distance(CellCentre(s.goal)));
  s.open.emplace(node.f, cell);
}

void CCubeMap::ReopenNode(int32_t cell, int32_t parent, float g) {
  if (!(mNodes[cell].g > g)) return;
  // An open cell has one entry in the open set, under its own f.
  auto& open = Search().open;
  const auto [from, to] = open.equal_range(mNodes[cell].f);
  for (auto it = from; it != to; ++it) {
    if (it->second == cell) {
      open.erase(it);
      break;
    }
  }
  OpenNode(cell, parent, g);
}

bool CCubeMap::FindPath(int32_t start, int32_t goal) {
  mPathLength = 0;
  if (start < 0 || goal < 0) return false;
  if (start >= mCount || goal >= mCount) return true;  // not a cell of this grid: no route
  SearchState& s = Search();
  ResetSearch();
  s.goal = goal;
  OpenNode(start, start, 0.0f);

  int expansions = 0;
  bool reached = false;
  while (!s.open.empty()) {
    const int32_t n = s.open.begin()->second;
    s.open.erase(s.open.begin());
    mNodes[n].state = kNodeClosed;
    s.lastClosed = n;
    if (++expansions > kMaxExpansions) return true;
    if (n == goal) {
      reached = true;
      break;
    }
    const int32_t x = n % mWidth;
    const int32_t y = n / mWidth;
    // West, north (y - 1), south (y + 1), east.
    const int32_t next[4][2] = {{x - 1, y}, {x, y - 1}, {x, y + 1}, {x + 1, y}};
    for (const auto& p : next) {
      if (!InBounds(p[0], p[1])) continue;
      const int32_t m = p[0] + p[1] * mWidth;
      const GridCell& cell = mCells[m];
      if (cell.Type != kCellOpen || mNodes[m].state == kNodeClosed) continue;
      // 2 beside an obstacle, 1 a cell or two away, nothing from three on;
      // an occupied cell stays passable at a price.
      float cost = static_cast<float>((4 - static_cast<int>(cell.Clearance)) / 2);
      if (cost < 0.0f) cost = 0.0f;
      if (cell.Occupied != 0) cost += 6.0f;
      const float g = CellCentre(n).Distance(CellCentre(m)) + mNodes[n].g + cost;
      if (mNodes[m].state == kNodeOpen) {
        ReopenNode(m, n, g);
      } else {
        OpenNode(m, n, g);
      }
    }
  }
  if (!reached) return true;

  // Goal first, back through the parents; a route of more than kMaxPath
  // cells is given up.
  int count = 0;
  int32_t at = s.lastClosed;
  s.walkBack[count++] = at;
  while (at != start) {
    if (count == kMaxPath) return true;
    at = mNodes[at].parent;
    s.walkBack[count++] = at;
  }
  for (int k = 0; k < count; ++k) mPath[k] = s.walkBack[count - 1 - k];
  mPathLength = static_cast<uint32_t>(count);
  return true;
}
