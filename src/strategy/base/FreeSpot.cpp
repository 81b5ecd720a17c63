#include "strategy/base/FreeSpot.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "core/math/Random.h"

namespace {

bool CellFree(const BattleGridView& grid, int x, int y) {
  if (x < 0 || y < 0 || x >= grid.mWidth || y >= grid.mHeight) return false;
  return grid.mIsFree && grid.mIsFree(x + y * grid.mWidth);
}

// Every cell of the square of half-width margin around (x, y) is free;
// cells off the map are not.
bool SquareFree(const BattleGridView& grid, int x, int y, int margin) {
  for (int dy = -margin; dy <= margin; ++dy)
    for (int dx = -margin; dx <= margin; ++dx)
      if (!CellFree(grid, x + dx, y + dy)) return false;
  return true;
}

// The square of half-width e: each cell's index, -1 for cells closer than
// margin to the map's edge (or off it).
std::vector<int32_t> SquareCandidates(const BattleGridView& grid, int cx, int cy, int e, int margin) {
  std::vector<int32_t> out;
  out.reserve(static_cast<size_t>(2 * e + 1) * static_cast<size_t>(2 * e + 1));
  for (int y = cy - e; y <= cy + e; ++y)
    for (int x = cx - e; x <= cx + e; ++x) {
      const bool inside = x >= margin && y >= margin && x < grid.mWidth - margin && y < grid.mHeight - margin;
      out.push_back(inside ? x + y * grid.mWidth : -1);
    }
  return out;
}

// Breadth first from the centre's cell over the four neighbours, within
// the rows that keep margin from the top and bottom edges, until the list
// holds as many cells as the square of half-width e would.
std::vector<int32_t> FloodCandidates(const BattleGridView& grid, int cx, int cy, int e, int margin) {
  const size_t limit = static_cast<size_t>(2 * e + 1) * static_cast<size_t>(2 * e + 1);
  const auto inside = [&](int x, int y) {
    return x >= 0 && x < grid.mWidth && y >= margin && y < grid.mHeight - margin;
  };
  std::vector<int32_t> out;
  if (!inside(cx, cy)) return out;
  std::vector<uint8_t> seen(static_cast<size_t>(grid.mWidth) * static_cast<size_t>(grid.mHeight), 0);
  std::deque<std::pair<int, int>> todo = {{cx, cy}};
  seen[static_cast<size_t>(cx + cy * grid.mWidth)] = 1;
  while (!todo.empty() && out.size() < limit) {
    const auto [x, y] = todo.front();
    todo.pop_front();
    out.push_back(x + y * grid.mWidth);
    static const int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : kSteps) {
      const int nx = x + step[0], ny = y + step[1];
      if (!inside(nx, ny) || seen[static_cast<size_t>(nx + ny * grid.mWidth)]) continue;
      seen[static_cast<size_t>(nx + ny * grid.mWidth)] = 1;
      todo.emplace_back(nx, ny);
    }
  }
  return out;
}

// The candidates in random order, each step swapping the current one with a
// random later one; the first whose square is free, or -1.
int32_t FirstFreeCandidate(const BattleGridView& grid, std::vector<int32_t>& candidates, int margin) {
  const int n = static_cast<int>(candidates.size());
  for (int i = 0; i < n; ++i) {
    std::swap(candidates[static_cast<size_t>(i)], candidates[static_cast<size_t>(i + RandGameInt(n - i))]);
    const int32_t cell = candidates[static_cast<size_t>(i)];
    if (cell >= 0 && SquareFree(grid, cell % grid.mWidth, cell / grid.mWidth, margin)) return cell;
  }
  return -1;
}

}  // namespace

namespace {
BattleGridSource gGridSource = nullptr;
}  // namespace

void SetBattleGridSource(BattleGridSource source) { gGridSource = source; }

const BattleGridView* CurrentBattleGrid() { return gGridSource ? gGridSource() : nullptr; }

Vec3 FindFreeSpot(const Vec3& centre, float radius, int margin, bool flood, bool* found) {
  return FindFreeSpotOn(CurrentBattleGrid(), centre, radius, margin, flood, found);
}

Vec3 FindFreeSpotOn(const BattleGridView* grid, const Vec3& centre, float radius, int margin, bool flood,
                    bool* found) {
  if (found) *found = true;
  if (!std::isfinite(radius) || radius < 0.0f) radius = 0.0f;
  if (!grid || grid->mWidth <= 0 || grid->mHeight <= 0) {
    Vec3 spot = centre;
    spot.x += RandGameRange(-radius, radius);
    spot.y += RandGameRange(-radius, radius);
    return spot;
  }
  margin = std::max(margin, 0);
  const Vec3 start = ClampToGrid(grid, centre);
  const int cx = static_cast<int>(start.x), cy = static_cast<int>(start.y);
  // A half-width of the map's larger side covers it from any cell.
  const int whole = std::max(grid->mWidth, grid->mHeight);
  for (;;) {
    const int e = static_cast<int>(std::min(radius, static_cast<float>(whole)));
    std::vector<int32_t> candidates =
        flood ? FloodCandidates(*grid, cx, cy, e, margin) : SquareCandidates(*grid, cx, cy, e, margin);
    const int32_t cell = FirstFreeCandidate(*grid, candidates, margin);
    if (cell >= 0) {
      const Vec3 spot(static_cast<float>(cell % grid->mWidth) + 0.5f, static_cast<float>(cell / grid->mWidth) + 0.5f,
                      0.0f);
      return ClampToGrid(grid, spot);
    }
    const bool covered = !flood && cx - e <= 0 && cy - e <= 0 && cx + e >= grid->mWidth - 1 && cy + e >= grid->mHeight - 1;
    if (covered) break;
    radius = std::max(radius * 2.0f, 1.0f);  // a radius below one cell would never grow
    flood = false;
  }
  if (found) *found = false;
  return start;
}

Vec3 ClampToMap(const Vec3& position) { return ClampToGrid(CurrentBattleGrid(), position); }

Vec3 ClampToGrid(const BattleGridView* grid, const Vec3& position) {
  if (!grid || grid->mWidth <= 0 || grid->mHeight <= 0) return position;
  Vec3 out = position;
  // The largest float below the far edge still lies in the last cell.
  out.x = std::clamp(std::isfinite(out.x) ? out.x : 0.0f, 0.0f, std::nextafter(float(grid->mWidth), 0.0f));
  out.y = std::clamp(std::isfinite(out.y) ? out.y : 0.0f, 0.0f, std::nextafter(float(grid->mHeight), 0.0f));
  return out;
}
