/*
 * Reduces a triangle mesh to a short list of axis-aligned boxes and keeps them per model entry.
 * Build locks the mesh buffers and hands them to BuildFrom, which feeds the triangles through
 * AddTriangle and AddPoint into eight height slices, then splits the slices and drops the empty
 * ones. The points serve only the splitting and are freed at the end. One StructureClusters takes
 * one build, because AddPoint indexes the constructor's eight slices and the final list no longer
 * has that layout.
 */
#include "battle/view/ClusterCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "models/rig/Rig.h"
#include "render/gfx/MeshBuffer.h"
#include "platform/gfx/Device.h"

namespace {

Vec3 Mid(const Vec3& a, const Vec3& b) { return Vec3(0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)); }

float Dist(const Vec3& a, const Vec3& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return std::sqrt(x * x + y * y + z * z);
}

float Axis(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

}  // namespace

void ClusterBox::Grow(const Vec3& p) {
  mMin = Vec3(std::min(mMin.x, p.x), std::min(mMin.y, p.y), std::min(mMin.z, p.z));
  mMax = Vec3(std::max(mMax.x, p.x), std::max(mMax.y, p.y), std::max(mMax.z, p.z));
}

// An inverted box would multiply out to a huge bogus number, so it counts as 0; a flat box also
// gives 0.
float ClusterBox::Volume() const {
  if (Empty()) return 0.0f;
  return (mMax.x - mMin.x) * (mMax.y - mMin.y) * (mMax.z - mMin.z);
}

StructureClusters::StructureClusters() {
  for (int i = 0; i < 8; ++i) mClusters.push_back(std::make_unique<ClusterBox>());
}

void StructureClusters::AddPoint(const Vec3& p) {
  // A NaN would pass through the clamp and make the conversion to int undefined, and an infinity
  // would ruin the bounds.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
  mBounds.Grow(p);
  // Slices are 5/9 high from z = -4: z = -2 gives floor(3.6) = 3. Anything below joins slice 0,
  // and anything from about -0.11 up joins slice 7.
  const float s = std::floor((p.z + 4.0f) / 5.0f * 9.0f);
  const int slice = int(std::clamp(s, 0.0f, 7.0f));
  ClusterBox& c = *mClusters[size_t(slice)];
  c.mPoints.push_back(p);
  c.Grow(p);
}

void StructureClusters::AddTriangle(const Vec3& p0, const Vec3& p1, const Vec3& p2, int depth) {
  AddPoint(p0);
  AddPoint(p1);
  AddPoint(p2);
  // Depth bounds the recursion at 4 to the power of depth pieces. From depth 3 an edge of 1.6
  // halves to 0.2; a longer one stays coarser.
  if (depth < 1) return;
  if (!(Dist(p0, p1) > 0.2f || Dist(p1, p2) > 0.2f || Dist(p2, p0) > 0.2f)) return;
  const Vec3 m01 = Mid(p0, p1), m12 = Mid(p1, p2), m20 = Mid(p2, p0);
  AddTriangle(p0, m01, m20, depth - 1);
  AddTriangle(p1, m12, m01, depth - 1);
  AddTriangle(p2, m20, m12, depth - 1);
  AddTriangle(m01, m12, m20, depth - 1);
}

// Replaces a cluster by its two halves when their refitted boxes are clearly tighter. The
// reference survives the push_back calls because the list holds pointers, not boxes.
void StructureClusters::SplitCluster(ClusterBox& cluster, int axis) {
  if (cluster.mPoints.empty() || cluster.Empty()) return;
  if (axis == 2 && cluster.mMax.z - cluster.mMin.z < 1.0f) return;
  const float volume = cluster.Volume();
  const float mid = 0.5f * (Axis(cluster.mMin, axis) + Axis(cluster.mMax, axis));
  auto a = std::make_unique<ClusterBox>();
  auto b = std::make_unique<ClusterBox>();
  for (const Vec3& p : cluster.mPoints) {
    const float v = Axis(p, axis);
    // Points within 0.01 of the middle go to both halves.
    if (v < mid + 0.01f) a->mPoints.push_back(p), a->Grow(p);
    if (v > mid - 0.01f) b->mPoints.push_back(p), b->Grow(p);
  }
  // Points filling a 10 x 1 x 1 box evenly leave halves totalling about 10, so it stays whole;
  // points only in its two end units leave 2, under 8, so it splits. A flat box has volume 0 and
  // never splits.
  if (a->Volume() + b->Volume() < 0.8f * volume) {
    // Having no points marks the cluster as replaced: later passes skip it and BuildFrom drops it.
    cluster.mPoints.clear();
    mClusters.push_back(std::move(a));
    mClusters.push_back(std::move(b));
  }
}

void StructureClusters::BuildFrom(const uint8_t* vertices, int vertexCount, int stride, const uint32_t* indices,
                                  int indexCount) {
  // Unreadable input runs no triangles, so the list ends up empty.
  const bool readable = vertices && indices && vertexCount > 0 && indexCount > 0 && stride >= int(3 * sizeof(float));
  auto at = [&](uint32_t i) {
    float xyz[3];
    std::memcpy(xyz, vertices + size_t(i) * size_t(stride), sizeof xyz);
    return Vec3(xyz[0], xyz[1], xyz[2]);
  };
  // Whole triangles only: a ragged tail has no third corner to read.
  const int triangles = readable ? indexCount / 3 : 0;
  for (int t = 0; t < triangles; ++t) {
    const uint32_t i0 = indices[3 * t], i1 = indices[3 * t + 1], i2 = indices[3 * t + 2];
    if (i0 >= uint32_t(vertexCount) || i1 >= uint32_t(vertexCount) || i2 >= uint32_t(vertexCount)) continue;
    AddTriangle(at(i0), at(i1), at(i2), 3);
  }
  // Split passes along y, x and z; clusters a pass appends wait for the next.
  for (int axis : {1, 0, 2}) {
    const size_t n = mClusters.size();
    for (size_t i = 0; i < n; ++i) SplitCluster(*mClusters[i], axis);
  }
  std::vector<std::unique_ptr<ClusterBox>> kept;
  for (auto& c : mClusters)
    if (!c->mPoints.empty() && !c->Empty()) {
      c->mPoints.clear();
      c->mPoints.shrink_to_fit();
      kept.push_back(std::move(c));
    }
  mClusters.swap(kept);
}

void StructureClusters::Build(const RiggedMesh& entry) {
  MeshBuffer* mesh = entry.mesh.get();
  if (!mesh || !mesh->mVertexBuffer || !mesh->mIndexBuffer || mesh->mIndexBuffer->Format() != gfx::IndexFormat::U32) {
    BuildFrom(nullptr, 0, 0, nullptr, 0);
    return;
  }
  const auto* v = static_cast<const uint8_t*>(mesh->LockVertices(gfx::LOCK_READONLY));
  const auto* i = static_cast<const uint32_t*>(mesh->LockIndices(gfx::LOCK_READONLY));
  // The counts are bounded by what the buffers hold.
  const int stride = mesh->mVertexStride > 0 ? mesh->mVertexStride : 88;
  // Dividing the buffer size by the stride rounds down, so a partial last vertex is not counted.
  const int vertexCount = std::min<int64_t>(mesh->mVertexCount, int64_t(mesh->mVertexBuffer->Size() / size_t(stride)));
  const int indexCount = std::min<int64_t>(mesh->mIndexCount, int64_t(mesh->mIndexBuffer->Size() / sizeof(uint32_t)));
  if (v && i) BuildFrom(v, vertexCount, stride, i, indexCount);
  if (v) mesh->UnlockVertices();
  if (i) mesh->UnlockIndices();
}

StructureClusterCache& StructureClusterCache::Instance() {
  static StructureClusterCache cache;
  return cache;
}

// Keyed by the entry's address, so later changes to a mesh do not reach its boxes until Clear. A
// null entry is cached too, with its eight boxes left empty. The returned reference stays good
// while other entries are added.
StructureClusters& StructureClusterCache::Get(const RiggedMesh* entry) {
  auto it = mEntries.find(entry);
  if (it != mEntries.end()) return *it->second;
  auto clusters = std::make_unique<StructureClusters>();
  if (entry) clusters->Build(*entry);
  StructureClusters& out = *clusters;
  mEntries.emplace(entry, std::move(clusters));
  return out;
}

void DrawStructureScaffold(const RiggedMesh* entry, float progress) {
  StructureClusterCache::Instance().Get(entry).DrawScaffold(progress);
}
