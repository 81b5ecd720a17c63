// A plain battle-map grid from arbitrary bytes: a load either fails and
// leaves the grid empty, or gives a grid within the load limits whose cells
// hold known kinds and finite heights, which saves back to the same bytes
// and takes the derived fields, a path search and the movement tests.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "core/files/SArc.h"
#include "terrain/CCubeMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  CCubeMap grid;
  grid.Resize({2, 2});
  SArc in(true, bytes.data(), bytes.size());
  grid.Serialise(in);
  if (in.Failed()) {
    FUZZ_CHECK(grid.mCount == 0 && !grid.mCells && !grid.mNodes);
    return 0;
  }
  FUZZ_CHECK(grid.mWidth >= 0 && grid.mWidth <= CCubeMap::kMaxLoadSide);
  FUZZ_CHECK(grid.mHeight >= 0 && grid.mHeight <= CCubeMap::kMaxLoadSide);
  FUZZ_CHECK(grid.mCount == grid.mWidth * grid.mHeight);
  for (int32_t i = 0; i < grid.mCount; ++i) {
    FUZZ_CHECK(grid.mCells[i].Type <= kCellRockWall && std::isfinite(grid.mCells[i].Elevation));
  }

  const size_t used = in.Cursor();
  std::vector<uint8_t> out(used);
  SArc saved(false, out.data(), out.size());
  grid.Serialise(saved);
  FUZZ_CHECK(!saved.Failed() && saved.Cursor() == used && std::memcmp(out.data(), bytes.data(), used) == 0);

  if (grid.mCount == 0) return 0;
  grid.ComputeClearance();
  grid.ComputeGradients();
  for (int32_t i = 0; i < grid.mCount; ++i) {
    const Vec2 g = grid.mCells[i].Gradient;
    FUZZ_CHECK(std::fabs(g.x) <= 1.0f && std::fabs(g.y) <= 1.0f);
  }
  FUZZ_CHECK(grid.FindPath(0, grid.mCount - 1));
  FUZZ_CHECK(grid.mPathLength <= static_cast<uint32_t>(CCubeMap::kMaxPath));
  if (grid.mPathLength > 0) {
    FUZZ_CHECK(grid.mPath[0] == 0 && grid.mPath[grid.mPathLength - 1] == grid.mCount - 1);
    for (uint32_t k = 1; k < grid.mPathLength; ++k) {
      const int32_t a = grid.mPath[k - 1];
      const int32_t b = grid.mPath[k];
      const int32_t step = std::abs(a - b);
      FUZZ_CHECK(step == 1 || step == grid.mWidth);
      FUZZ_CHECK(grid.mCells[b].Type == kCellOpen);
    }
  }
  const Vec3 far(static_cast<float>(grid.mWidth) - 0.5f, static_cast<float>(grid.mHeight) - 0.5f, 0.0f);
  grid.WalkClear(Vec3(0.5f, 0.5f, 0.0f), far, nullptr, nullptr);
  grid.CircleHitsCells(Vec2{far.x, far.y}, 0.4f);
  FUZZ_CHECK(std::isfinite(grid.HeightAt(far)));
  return 0;
}
