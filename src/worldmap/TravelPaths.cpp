// Travel paths traced through the reach layers, and the signed frontier
// field that the map blends in after every rebuild.

#include <deque>

#include "platform/os/CRand.h"
#include "worldmap/RWorldMap.h"

namespace {
// Traces the way from a target cell back to the home cell and rounds it into a smooth line, and
// keeps a signed field that grows with distance from the border between reached and unreached
// cells. BuildPath drives the path half: TracePath follows parent links, then smoothing and
// subdividing alternate. TickFrontier drives the field half: mReady asks for one rebuild, and
// later frames move the blend towards the new field.
PathPoint PointOf(const RWorldMap& map, int32_t cell) {
  const MapPoint p = map.CellPlanePos(cell);
  PathPoint point;
  point.mCell = cell;
  point.mX = p.u, point.mY = p.v;
  return point;
}

float FrontierStep(int divisor) { return 1.0f + static_cast<float>(os::CRand()) / static_cast<float>(divisor); }
}  // namespace

void RWorldMap::TracePath(int32_t target, TravelPath& path) const {
  if (!CellAt(target)) return;
  path.push_back(PointOf(*this, target));
  if (target == HomeCellIndex()) return;
  // Takes the lowest layer that reaches the target. If none does, the path keeps just the target
  // point and BuildPath stops there.
  int32_t first = -1;
  for (int32_t i = 0; i < mLayersUsed && i < static_cast<int32_t>(mLayers.size()); ++i) {
    if (mLayers[static_cast<size_t>(i)][static_cast<size_t>(target)].mHops >= 0) {
      first = i;
      break;
    }
  }
  if (first < 0) return;
  int32_t current = target;
  // Every step moves to a parent one hop nearer home, so a trace is bounded
  // by the cells of the grid.
  int32_t budget = CellCount() * (first + 1);
  // Where a layer has no further parent, the trace goes on from that same cell in the layer below.
  for (int32_t i = first; i >= 0; --i) {
    const std::vector<ReachRecord>& layer = mLayers[static_cast<size_t>(i)];
    while (budget-- > 0) {
      const int32_t parent = layer[static_cast<size_t>(current)].mParent;
      if (parent < 0) break;
      current = parent;
      path.push_back(PointOf(*this, current));
    }
  }
}

void RWorldMap::SubdividePath(TravelPath& path) {
  // An empty path must leave here, as size x 2 - 1 would wrap round. Five points become nine.
  if (path.empty()) return;
  TravelPath out;
  out.reserve(path.size() * 2 - 1);
  for (size_t k = 0; k < path.size(); ++k) {
    out.push_back(path[k]);
    if (k + 1 == path.size()) break;
    PathPoint mid;
    // Index 0 is a filler for a point between cells, so mCell does not tell where a midpoint lies.
    mid.mCell = 0;
    mid.mX = 0.5f * (path[k].mX + path[k + 1].mX);
    mid.mY = 0.5f * (path[k].mY + path[k + 1].mY);
    out.push_back(mid);
  }
  path.swap(out);
}

void RWorldMap::BuildPath(int32_t target, TravelPath& path) const {
  path.clear();
  TracePath(target, path);
  if (path.size() < 2) return;
  // Five traced points grow to 9 and then 17. Refuel towers hold their place in the first two
  // passes, while the last may pull the line off them; both ends stay fixed throughout.
  SmoothPath(path, true, *this);
  SubdividePath(path);
  SmoothPath(path, true, *this);
  SubdividePath(path);
  SmoothPath(path, false, *this);
}

void RWorldMap::BuildFrontierField() {
  mReady = false;
  for (MapCell& cell : mCells) {
    // The present value is kept before the new field and the blend are cleared.
    cell.mOldFrontier = Frontier(cell);
    cell.mNewFrontier = 0.0f;
  }
  mFrontierBlend = 0.0f;
  std::deque<int32_t> queue;
  for (int32_t y = 0; y < mHeight; ++y) {
    for (int32_t x = 0; x < mWidth; ++x) {
      MapCell& cell = Cell(CellIndex(x, y));
      const bool reached = cell.mReachReason >= 0;
      for (int32_t d = 0; d < 6; ++d) {
        const GridPos n = Neighbour(x, y, d);
        // Cells on both sides of the border become seeds, positive where reached and negative
        // where not. Grid edges do not count as border.
        if (!InGrid(n.x, n.y) || (Cell(CellIndex(n.x, n.y)).mReachReason >= 0) == reached) continue;
        const float step = FrontierStep(32767);
        cell.mNewFrontier = reached ? step : -step;
        queue.push_back(CellIndex(x, y));
        break;
      }
    }
  }
  while (!queue.empty()) {
    const int32_t c = queue.front();
    queue.pop_front();
    const MapCell& here = Cell(c);
    const bool reached = here.mReachReason >= 0;
    const GridPos p = CellCoords(c);
    for (int32_t d = 0; d < 6; ++d) {
      const GridPos n = Neighbour(p.x, p.y, d);
      if (!InGrid(n.x, n.y)) continue;
      MapCell& next = Cell(CellIndex(n.x, n.y));
      // Zero means not yet visited. The spread stays on its own side, so a reached seed of 1.5
      // followed by a step of 1.25 gives 2.75.
      if (next.mNewFrontier != 0.0f || (next.mReachReason >= 0) != reached) continue;
      const float step = FrontierStep(65534);
      next.mNewFrontier = here.mNewFrontier + (reached ? step : -step);
      queue.push_back(CellIndex(n.x, n.y));
    }
  }
}

void RWorldMap::TickFrontier(float frameSeconds, bool& justLoaded) {
  if (mReady) {
    BuildFrontierField();
    mFrontierBlend = 0.0f;
    // Just after a load the new field shows at once instead of fading in.
    if (justLoaded) {
      mFrontierBlend = 1.0f;
      justLoaded = false;
    }
    return;
  }
  // A full blend takes four seconds; a frame of 0.5 seconds adds 0.125.
  if (frameSeconds > 0.0f) mFrontierBlend = std::min(1.0f, mFrontierBlend + frameSeconds * 0.25f);
}
