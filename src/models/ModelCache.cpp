#include "models/ModelCache.h"

#include <cstring>
#include <limits>

#include "core/files/FileServices.h"
#include "core/files/SArc.h"
#include "models/StaticModel.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"

namespace {

constexpr char kTag[5] = {'M', 'O', 'D', 'L', 0};
constexpr size_t kTagBytes = sizeof kTag;
constexpr size_t kVertexBytes = sizeof(D3D_SIMP_VERT);
constexpr size_t kBoundsBytes = 24;
// The largest vertex count whose block still fits a 32-bit byte count.
constexpr int32_t kMaxVertices = std::numeric_limits<int32_t>::max() / int32_t(kVertexBytes);
constexpr int32_t kMaxIndices = std::numeric_limits<int32_t>::max() / 4;

bool TagMatches(SArc& arc) {
  char tag[kTagBytes] = {};
  arc.Bytes(tag, 1, kTagBytes);
  return !arc.Failed() && std::memcmp(tag, kTag, kTagBytes) == 0;
}

}  // namespace

std::string ModelCachePath(const std::string& name) { return "Cache/mdl/" + name + ".mdl"; }

bool SaveModelCache(SArc& arc, CSModel& model) {
  if (!model.HasMesh() || !model.mMesh->mIndexBuffer) return false;
  MeshBuffer& mesh = *model.mMesh;
  char tag[kTagBytes];
  std::memcpy(tag, kTag, kTagBytes);
  arc.Bytes(tag, 1, kTagBytes);
  arc.SerialiseInt(mesh.mVertexCount);
  arc.SerialiseInt(mesh.mPrimitiveCount);
  arc.SerialiseInt(mesh.mIndexCount);
  arc.SerialiseInt(mesh.mVertexStride);
  arc.SerialiseVec3(model.mTip);
  void* verts = mesh.LockVertices(gfx::LOCK_READONLY);
  if (!verts) return false;
  arc.Bytes(verts, 1, kVertexBytes * size_t(mesh.mVertexCount));
  mesh.UnlockVertices();
  void* indices = mesh.LockIndices(gfx::LOCK_READONLY);
  if (!indices) return false;
  arc.Bytes(indices, 1, 4 * size_t(mesh.mIndexCount));
  mesh.UnlockIndices();
  arc.SerialiseVec3(model.mBoundsMin);
  arc.SerialiseVec3(model.mBoundsMax);
  arc.Bytes(tag, 1, kTagBytes);
  return !arc.Failed();
}

bool LoadModelCache(SArc& arc, CSModel& model) {
  if (!TagMatches(arc)) return false;
  int32_t vertexCount = 0, primitiveCount = 0, indexCount = 0, stride = 0;
  arc.SerialiseInt(vertexCount);
  arc.SerialiseInt(primitiveCount);
  arc.SerialiseInt(indexCount);
  arc.SerialiseInt(stride);
  xm::Vector3 tip{0, 0, 0};
  arc.SerialiseVec3(tip);
  if (arc.Failed()) return false;
  // Everything the counts promise must be in the file before any buffer is
  // made: a damaged count can neither allocate a huge buffer nor leave the
  // device reading past the vertices. Three per triangle is checked in 64
  // bits, so the triangle count is bounded by the index count's cap.
  if (stride != CSModel::kStride || vertexCount <= 0 || vertexCount > kMaxVertices || indexCount <= 0 ||
      indexCount > kMaxIndices || int64_t(indexCount) != 3 * int64_t(primitiveCount))
    return false;
  const size_t body = kVertexBytes * size_t(vertexCount) + 4 * size_t(indexCount) + kBoundsBytes + kTagBytes;
  if (arc.Remaining() < body || !D3DDevice) return false;

  auto mesh = std::make_unique<MeshBuffer>();
  mesh->mVertexCount = vertexCount;
  mesh->mPrimitiveCount = primitiveCount;
  mesh->mIndexCount = indexCount;
  mesh->mVertexStride = stride;
  mesh->Create("QuickLoad");
  if (!mesh->mVertexBuffer || !mesh->mIndexBuffer) return false;
  void* verts = mesh->LockVertices(gfx::LOCK_NONE);
  if (!verts) return false;
  arc.Bytes(verts, 1, kVertexBytes * size_t(vertexCount));
  mesh->UnlockVertices();
  auto* indices = static_cast<uint32_t*>(mesh->LockIndices(gfx::LOCK_NONE));
  if (!indices) return false;
  arc.Bytes(indices, 1, 4 * size_t(indexCount));
  bool indicesInRange = true;
  for (int32_t i = 0; i < indexCount; ++i)
    if (indices[i] >= uint32_t(vertexCount)) indicesInRange = false;
  mesh->UnlockIndices();
  xm::Vector3 lo{0, 0, 0}, hi{0, 0, 0};
  arc.SerialiseVec3(lo);
  arc.SerialiseVec3(hi);
  if (!indicesInRange || !TagMatches(arc)) return false;

  model.ReleaseMesh();
  model.mMesh = std::move(mesh);
  model.mTip = tip;
  model.mBoundsMin = lo;
  model.mBoundsMax = hi;
  return true;
}

bool WriteModelCache(const std::string& name, CSModel& model) {
  if (!model.HasMesh()) return false;
  const std::string path = ModelCachePath(name);
  CreatePathFolders(path);
  SArc arc(false, path.c_str(), kArcPakFile);
  if (arc.Failed()) return false;
  const bool written = SaveModelCache(arc, model);
  return arc.Close() && written;
}

CSModel* QuickLoadModel(const std::string& name) {
  if (!gGraphics) return nullptr;
  const std::string path = ModelCachePath(name);
  SArc arc(true, path.c_str(), kArcPakFile);
  if (arc.Failed()) return nullptr;
  // Read into a model of our own first: a file that turns out bad must not
  // leave an empty entry in the registry, or the build from the source
  // would find that entry and stop there.
  CSModel loaded(-1, name);
  if (!LoadModelCache(arc, loaded)) return nullptr;
  const int32_t id = gGraphics->GetModelId(name.c_str(), true);
  CSModel* model = gGraphics->GetModel(id);
  if (!model) return nullptr;
  model->ReleaseMesh();
  model->mMesh = std::move(loaded.mMesh);
  model->mTip = loaded.mTip;
  model->mBoundsMin = loaded.mBoundsMin;
  model->mBoundsMax = loaded.mBoundsMax;
  return model;
}
