/*
 * Copies vertex and index arrays into newly created device buffers and wraps them in a model that
 * the caller owns. The bounds are widened from the same vertices, so the model carries its own
 * extent.
 */
#include "terrain/view/MeshUpload.h"

#include <cstring>

#include "models/StaticModel.h"
#include "render/gfx/D3DDevice.h"

std::unique_ptr<CSModel> UploadMesh(const std::vector<D3D_SIMP_VERT>& vertices, const std::vector<uint32_t>& indices,
                                    const char* label) {
  if (!D3DDevice || vertices.empty() || indices.size() < 3) return nullptr;
  auto model = std::make_unique<CSModel>(-1, "");
  model->mMesh = std::make_unique<MeshBuffer>();
  MeshBuffer& mb = *model->mMesh;
  // The counts and the stride are filled in before Create is called, which takes only the label.
  mb.mVertexCount = int32_t(vertices.size());
  mb.mIndexCount = int32_t(indices.size());
  mb.mPrimitiveCount = mb.mIndexCount / 3;
  mb.mVertexStride = CSModel::kStride;
  mb.Create(label);
  // Returning here destroys the half-made model together with whichever buffer was created.
  if (!mb.mVertexBuffer || !mb.mIndexBuffer) return nullptr;
  if (void* v = mb.LockVertices(0)) {
    std::memcpy(v, vertices.data(), vertices.size() * sizeof(D3D_SIMP_VERT));
    mb.UnlockVertices();
  }
  if (void* i = mb.LockIndices(0)) {
    std::memcpy(i, indices.data(), indices.size() * sizeof(uint32_t));
    mb.UnlockIndices();
  }
  // Widens the bounds the model was constructed with.
  for (const D3D_SIMP_VERT& v : vertices) {
    model->mBoundsMin = {std::min(model->mBoundsMin.x, v.pos.x), std::min(model->mBoundsMin.y, v.pos.y),
                         std::min(model->mBoundsMin.z, v.pos.z)};
    model->mBoundsMax = {std::max(model->mBoundsMax.x, v.pos.x), std::max(model->mBoundsMax.y, v.pos.y),
                         std::max(model->mBoundsMax.z, v.pos.z)};
  }
  return model;
}
