/*
 * Turns a grid's water cells into one mesh in plain memory and uploads it to the device when it is
 * first drawn. GenMesh widens the water by a cell, numbers the corners it touches, floods them
 * into bodies to level each at its lowest corner, then counts steps from the shore before writing
 * vertices and indices. HasMesh goes by the indices, so a grid without water draws nothing.
 * Releasing the model alone lets the next draw upload it again from the kept arrays.
 */
#include "terrain/view/Water.h"

#include <algorithm>
#include <deque>

#include "models/StaticModel.h"
#include "terrain/CCubeMap.h"
#include "terrain/view/MapMesh.h"
#include "terrain/view/MeshUpload.h"

namespace {

// One entry stands both for the cell (x, y), through wet, and for the corner at that cell's low
// side, through the rest. A -1 means no vertex, no body yet or no distance yet.
struct WaterCorner {
  uint8_t wet = 0;
  uint8_t wetNeighbours = 0;
  int32_t vertex = -1;
  Vec3 position{0, 0, 0};
  int32_t body = -1;
  int32_t shore = -1;
};

constexpr int N = CWater::kSide;
bool Water(const CCubeMap& g, int x, int y) { return g.CellAt(x, y).Type == kCellWater; }
bool OuterRing(int x, int y) { return x <= 0 || y <= 0 || x >= N - 1 || y >= N - 1; }
// Left, up, down, right.
constexpr int kNeighbours[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};

}  // namespace

CWater& CWater::Get() {
  static CWater water;
  return water;
}

void CWater::ReleaseModel() { mModel.reset(); }

void CWater::ReleaseMesh() {
  mModel.reset();
  mVertices.clear();
  mIndices.clear();
  mBodies = 0;
}

void CWater::GenMesh(const CCubeMap& g, const MeshRelief& relief) {
  ReleaseMesh();
  if (g.mWidth != N || g.mHeight != N) return;
  std::vector<WaterCorner> lat(size_t(N) * N);
  auto at = [&](int x, int y) -> WaterCorner& { return lat[size_t(x) + size_t(y) * N]; };
  for (int y = 1; y <= N - 2; ++y)
    for (int x = 1; x <= N - 2; ++x) {
      // A cell counts as wet if it or one of its eight neighbours is water, so the mesh reaches a
      // cell past the real shore.
      bool wet = false;
      for (int j = -1; j <= 1 && !wet; ++j)
        for (int i = -1; i <= 1 && !wet; ++i) wet = Water(g, x + i, y + j);
      at(x, y).wet = wet ? 1 : 0;
    }
  int32_t vertexCount = 0;
  for (int y = 1; y <= N - 1; ++y)
    for (int x = 1; x <= N - 1; ++x) {
      WaterCorner& c = at(x, y);
      c.wetNeighbours = uint8_t(at(x - 1, y - 1).wet + at(x, y - 1).wet + at(x - 1, y).wet + at(x, y).wet);
      // Shore corners are judged by the real water cells, not the widened ones.
      if (!Water(g, x - 1, y - 1) || !Water(g, x, y - 1) || !Water(g, x - 1, y) || !Water(g, x, y)) c.shore = 0;
      if (c.wetNeighbours > 0) {
        c.vertex = vertexCount++;
        c.position = Vec3(float(x), float(y), -0.3f + relief.Height(Vec3(float(x), float(y), 0.0f)));
      }
    }
  std::vector<std::pair<int, int>> quads;
  for (int y = 0; y <= N - 2; ++y)
    for (int x = 0; x <= N - 2; ++x)
      if (at(x, y).wet && at(x, y).vertex >= 0 && at(x + 1, y).vertex >= 0 && at(x, y + 1).vertex >= 0 &&
          at(x + 1, y + 1).vertex >= 0)
        quads.emplace_back(x, y);
  // Bodies: 4-connected floods that never enter the outer ring.
  std::vector<float> lowest;
  std::deque<int> queue;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Floods do not enter the outer ring, so a corner there gets a body and a height of its own
      // from this scan. Every vertex thus has a body, which the indexing of lowest relies on.
      if (at(x, y).vertex < 0 || at(x, y).body >= 0) continue;
      const int body = int(lowest.size());
      lowest.push_back(1e9f);
      at(x, y).body = body;
      queue.push_back(x + y * N);
      while (!queue.empty()) {
        const int p = queue.front();
        queue.pop_front();
        for (const auto& d : kNeighbours) {
          const int nx = p % N + d[0], ny = p / N + d[1];
          if (OuterRing(nx, ny)) continue;
          WaterCorner& c = at(nx, ny);
          if (c.vertex < 0 || c.body >= 0) continue;
          c.body = body;
          queue.push_back(nx + ny * N);
        }
      }
    }
  for (const WaterCorner& c : lat)
    if (c.vertex >= 0) lowest[size_t(c.body)] = std::min(lowest[size_t(c.body)], c.position.z);
  for (WaterCorner& c : lat)
    if (c.vertex >= 0) c.position.z = lowest[size_t(c.body)];
  mBodies = int32_t(lowest.size());
  // Shore distances: breadth first from every shore vertex.
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x)
      if (at(x, y).vertex >= 0 && at(x, y).shore == 0) queue.push_back(x + y * N);
  while (!queue.empty()) {
    const int p = queue.front();
    queue.pop_front();
    for (const auto& d : kNeighbours) {
      const int nx = p % N + d[0], ny = p / N + d[1];
      if (OuterRing(nx, ny)) continue;
      WaterCorner& c = at(nx, ny);
      if (c.vertex < 0 || c.shore != -1) continue;
      // The queue hands corners out in order of distance, so the first visit gives the fewest
      // steps.
      c.shore = lat[size_t(p)].shore + 1;
      queue.push_back(nx + ny * N);
    }
  }
  if (quads.empty()) return;
  mVertices.resize(size_t(vertexCount));
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const WaterCorner& c = at(x, y);
      if (c.vertex < 0) continue;
      D3D_SIMP_VERT v{};
      v.pos = c.position;
      v.u = float(x);
      v.v = float(y);
      v.colour = 0xFFFFFFFFu;
      // Distances 0 and 1 give 0.2, 3 gives 0.2 + 0.7 * 0.4 = 0.48, and 6 or more gives 0.9. A
      // corner that no shore reached still has -1 and clamps to 0.2.
      const float d = 0.2f + 0.7f * std::clamp((float(c.shore) - 1.0f) / 5.0f, 0.0f, 1.0f);
      v.normal = {0, 0, d};
      v.tangent = {1, 0, 0};
      v.binormal = {0, 1, 0};
      mVertices[size_t(c.vertex)] = v;
    }
  for (const auto& [x, y] : quads) {
    const uint32_t a = uint32_t(at(x, y).vertex), b = uint32_t(at(x, y + 1).vertex);
    const uint32_t c = uint32_t(at(x + 1, y + 1).vertex), d = uint32_t(at(x + 1, y).vertex);
    mIndices.insert(mIndices.end(), {a, b, c, c, d, a});
  }
}

void CWater::DrawModel() {
  if (!HasMesh()) return;
  // An empty result is tried again at the next draw.
  if (!mModel) mModel = UploadMesh(mVertices, mIndices, "CWater::GenMesh");
  if (mModel) mModel->Draw();
}
