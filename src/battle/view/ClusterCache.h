#pragma once
// A structure's rough shape as a few axis-aligned boxes, for the
// construction scaffold: the model's triangles (subdivided to edges of 0.2
// or less) are sorted into eight height slices, which are then split along
// y, x and z wherever the two halves save a fifth of the volume. Built once
// per model entry on the frame its first scaffold is drawn and kept for the
// run. Coordinates are the mesh's own (before the structure's scaling).

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/math/Vec3.h"

struct RiggedMesh;

struct ClusterBox {
  std::vector<Vec3> mPoints;  // only while building
  Vec3 mMin{1e30f, 1e30f, 1e30f};
  Vec3 mMax{-1e30f, -1e30f, -1e30f};

  void Grow(const Vec3& p);
  bool Empty() const { return mMin.x > mMax.x; }
  float Volume() const;
};

class StructureClusters {
 public:
  StructureClusters();

  // From the mesh's 88-byte vertices (position first) and 32-bit indices.
  void Build(const RiggedMesh& mesh);
  // From positions `stride` bytes apart and an index list: whole triangles
  // only (a ragged tail or an empty list reads nothing that is not there),
  // and indices past the vertices are passed over.
  void BuildFrom(const uint8_t* vertices, int vertexCount, int stride, const uint32_t* indices, int indexCount);
  void AddTriangle(const Vec3& p0, const Vec3& p1, const Vec3& p2, int depth);
  void AddPoint(const Vec3& p);
  // Axis 0 x, 1 y, 2 z.
  void SplitCluster(ClusterBox& cluster, int axis);
  // The frames and panels at build progress d (0 < d < 2), in the current
  // world matrix.
  void DrawScaffold(float progress) const;

  const std::vector<std::unique_ptr<ClusterBox>>& Clusters() const { return mClusters; }
  const ClusterBox& Bounds() const { return mBounds; }

 private:
  std::vector<std::unique_ptr<ClusterBox>> mClusters;
  ClusterBox mBounds;
};

class StructureClusterCache {
 public:
  static StructureClusterCache& Instance();
  // The entry's clusters, built on first use.
  StructureClusters& Get(const RiggedMesh* entry);
  size_t Size() const { return mEntries.size(); }
  void Clear() { mEntries.clear(); }

 private:
  std::map<const RiggedMesh*, std::unique_ptr<StructureClusters>> mEntries;
};

// The cached clusters of the entry drawn as a scaffold at the progress.
void DrawStructureScaffold(const RiggedMesh* entry, float progress);
