// Best-first (A*) search over the four edge neighbours of the grid, with
// step costs that rise near obstacles and on occupied cells. The open set,
// the goal and the walk-back buffer are shared by the whole program, so one
// search runs at a time and callers copy mPath before the next.

#include <algorithm>
#include <cmath>
#include <vector>

#include "terrain/CCubeMap.h"

namespace {

constexpr int kMaxExpansions = 10000;

// An entry of the open set: a cell under the f it was opened with, and the
// order it was opened in.
struct OpenEntry {
  float f;
  uint32_t order;
  int32_t cell;
};

// The heap's "greater": its top is the least f, of equal f the first opened.
bool After(const OpenEntry& a, const OpenEntry& b) { return a.f > b.f || (a.f == b.f && a.order > b.order); }

struct SearchState {
  // Least f first, and of equal f the first opened. A cell opened again
  // under a better f leaves its old entry behind, passed over when it
  // comes up: only the entry of the cell's latest opening counts.
  std::vector<OpenEntry> open;
  std::vector<uint32_t> latestOrder;  // by cell
  uint32_t opened = 0;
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
  s.opened = 0;
  if (s.latestOrder.size() < size_t(mCount)) s.latestOrder.resize(size_t(mCount));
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
  s.latestOrder[size_t(cell)] = s.opened;
  s.open.push_back(OpenEntry{node.f, s.opened++, cell});
  std::push_heap(s.open.begin(), s.open.end(), After);
}

void CCubeMap::ReopenNode(int32_t cell, int32_t parent, float g) {
  if (!(mNodes[cell].g > g)) return;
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
    std::pop_heap(s.open.begin(), s.open.end(), After);
    const OpenEntry top = s.open.back();
    s.open.pop_back();
    const int32_t n = top.cell;
    if (mNodes[n].state != kNodeOpen || s.latestOrder[size_t(n)] != top.order) continue;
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
