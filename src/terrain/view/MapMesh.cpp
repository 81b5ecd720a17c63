/*
 * Stores the finished terrain mesh, moves it to and from an archive and keeps a device model made
 * from it on demand. The CPU arrays are the source: the model is uploaded from them when first
 * asked for and can be dropped at any time. Clearing the mesh drops the model too, so a stale copy
 * is not drawn after a reload.
 */
#include "terrain/view/MapMesh.h"

#include <cmath>

#include "core/files/SArc.h"
#include "models/StaticModel.h"
#include "terrain/view/MeshUpload.h"

MapMesh::MapMesh() = default;
MapMesh::~MapMesh() = default;

// The bounds and the tip keep their old values; BuildNormals or a load sets them again.
void MapMesh::Clear() {
  mRock.clear();
  mWater.clear();
  mVoid.clear();
  mVertices.clear();
  mIndices.clear();
  mModel.reset();
}

namespace {
bool Finite(const xm::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void MapMesh::Serialise(SArc& ar) {
  if (ar.IsLoading()) Clear();
  ar.SerialiseVec3(mBoundsMin);
  ar.SerialiseVec3(mBoundsMax);
  ar.SerialiseVec3(mTip);
  int32_t vertices = int32_t(mVertices.size());
  int32_t indices = int32_t(mIndices.size());
  int32_t primitives = indices / 3;
  ar.SerialiseInt(vertices);
  ar.SerialiseInt(primitives);
  ar.SerialiseInt(indices);
  ar.WriteInt(CSModel::kStride);
  if (ar.Failed()) return;
  if (ar.IsLoading()) {
    if (vertices < 0 || vertices > kMaxVertices || indices < 0 || indices > kMaxIndices || indices % 3 != 0 ||
        primitives != indices / 3 ||
        ar.Remaining() < uint64_t(vertices) * sizeof(D3D_SIMP_VERT) + uint64_t(indices) * 4u) {
      ar.Reject();
      return;
    }
    mVertices.resize(size_t(vertices));
    mIndices.resize(size_t(indices));
  }
  ar.Bytes(mVertices.data(), sizeof(D3D_SIMP_VERT), mVertices.size());
  ar.Bytes(mIndices.data(), 4, mIndices.size());
  if (!ar.IsLoading()) return;
  bool sound = !ar.Failed() && Finite(mBoundsMin) && Finite(mBoundsMax) && Finite(mTip);
  for (uint32_t i : mIndices) sound = sound && i < uint32_t(vertices);
  for (const D3D_SIMP_VERT& v : mVertices)
    sound = sound && Finite(v.pos) && Finite(v.normal) && std::isfinite(v.u) && std::isfinite(v.v);
  if (!sound) {
    ar.Reject();
    Clear();
  }
}

CSModel* MapMesh::Model() {
  // A failed upload leaves the pointer empty, so the next call tries again.
  if (!mModel) mModel = UploadMesh(mVertices, mIndices, "Map2Mesh");
  return mModel.get();
}

void MapMesh::ReleaseModel() { mModel.reset(); }

void MapMesh::DrawModel() {
  if (CSModel* m = Model()) m->Draw();
}
