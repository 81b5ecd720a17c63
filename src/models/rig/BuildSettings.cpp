/*
 * Gives skinned vertices their normals, tangents and binormals, and copies finished vertex and
 * index lists into device buffers. FinishSkinFrames picks one of two ways by sFixedFrame: frames
 * summed from the texture directions of the triangles, or constant ones with only a sign taken
 * from each triangle. Both first clear the tangents and binormals, then walk the index list in
 * threes and pass over triangles that name a vertex beyond the list. UploadSkinMesh is a separate
 * step that takes the lists as they stand.
 */
#include "models/rig/BuildSettings.h"

#include <cmath>
#include <cstring>

#include "render/gfx/D3DDevice.h"
#include "render/gfx/MeshBuffer.h"

namespace RigBuildSettings {
bool sFixedFrame = false;
bool sCentreSeam = true;
PostBuildFunction sPostBuild = nullptr;
}  // namespace RigBuildSettings

namespace {

using xm::Vector3;

void NormaliseIfNotZero(Vector3& v) {
  const float lengthSq = v.x * v.x + v.y * v.y + v.z * v.z;
  if (lengthSq != 0.0f) v = xm::Scale(v, 1.0f / std::sqrt(lengthSq));
}

// The uv determinant of a triangle, and its two edges.
struct TriangleFrame {
  float du1, dv1, du2, dv2;
  Vector3 e1, e2;
  // Its sign tells the uv winding: edges (1, 0) and (0, 1) give 1, and with u mirrored, (-1, 0)
  // and (0, 1), they give -1.
  float Det() const { return dv2 * du1 - dv1 * du2; }
};

TriangleFrame FrameOf(const SkinVertex& a, const SkinVertex& b, const SkinVertex& c) {
  return {b.u - a.u, b.v - a.v, c.u - a.u, c.v - a.v, xm::Subtract(b.pos, a.pos), xm::Subtract(c.pos, a.pos)};
}

// The caller's loop must keep t + 2 inside the index list; only the vertex numbers are checked
// here.
bool TriangleInRange(const std::vector<uint32_t>& indices, size_t t, size_t n) {
  return indices[t] < n && indices[t + 1] < n && indices[t + 2] < n;
}

}  // namespace

void ComputeTangentFrames(std::vector<SkinVertex>& vertices, const std::vector<uint32_t>& indices) {
  for (SkinVertex& v : vertices) v.tangent = v.binormal = {0, 0, 0};
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    if (!TriangleInRange(indices, t, vertices.size())) continue;
    SkinVertex* corner[3] = {&vertices[indices[t]], &vertices[indices[t + 1]], &vertices[indices[t + 2]]};
    const TriangleFrame f = FrameOf(*corner[0], *corner[1], *corner[2]);
    // A triangle without texture area has no direction to add.
    if (f.Det() == 0.0f) continue;
    const float r = 1.0f / f.Det();
    // The change of position per unit of u: with e1 = (1, 0, 0), du1 = dv2 = 2 and du2 = dv1 = 0,
    // the determinant is 4 and the tangent e1 * 2 / 4 = (0.5, 0, 0).
    const Vector3 tangent = xm::Scale(xm::Subtract(xm::Scale(f.e1, f.dv2), xm::Scale(f.e2, f.dv1)), r);
    const Vector3 binormal = xm::Scale(xm::Subtract(xm::Scale(f.e2, f.du1), xm::Scale(f.e1, f.du2)), r);
    for (SkinVertex* v : corner) {
      v->tangent = xm::Add(v->tangent, tangent);
      v->binormal = xm::Add(v->binormal, binormal);
    }
  }
  // Scaled only after all triangles are summed, so a shared vertex gets the blended direction. One
  // that no usable triangle touched keeps zero vectors instead of being divided by zero.
  for (SkinVertex& v : vertices) {
    NormaliseIfNotZero(v.normal);
    NormaliseIfNotZero(v.tangent);
    NormaliseIfNotZero(v.binormal);
  }
}

void SetFixedFrames(std::vector<SkinVertex>& vertices, const std::vector<uint32_t>& indices) {
  for (SkinVertex& v : vertices) v.tangent = v.binormal = {0, 0, 0};
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    if (!TriangleInRange(indices, t, vertices.size())) continue;
    const TriangleFrame f = FrameOf(vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]);
    // A triangle without texture area counts as positive here, where ComputeTangentFrames skips
    // it.
    const float b = f.Det() < 0 ? -1.0f : 1.0f;
    for (size_t k = 0; k < 3; ++k) {
      // Nothing is summed: a vertex shared by triangles of opposite winding keeps the sign of the
      // last one in the list.
      SkinVertex& v = vertices[indices[t + k]];
      v.normal = {0, 0, 1};
      v.tangent = {0, -1, 0};
      v.binormal = {b, 0, 0};
    }
  }
  // Must follow the triangle loop, which would otherwise write the binormals again.
  if (RigBuildSettings::sCentreSeam)
    for (SkinVertex& v : vertices)
      if (std::fabs(v.pos.x) < 0.001f) v.binormal = {0, 0, 0};
}

void FinishSkinFrames(std::vector<SkinVertex>& vertices, const std::vector<uint32_t>& indices) {
  if (RigBuildSettings::sFixedFrame)
    SetFixedFrames(vertices, indices);
  else
    ComputeTangentFrames(vertices, indices);
}

bool UploadSkinMesh(RiggedMesh& slot, const std::vector<SkinVertex>& vertices, const std::vector<uint32_t>& indices,
                    const char* label) {
  // The old mesh is given up before any check, so a false return does not bring it back.
  slot.Release();
  if (vertices.empty() || indices.size() < 3 || !D3DDevice) return false;
  auto mesh = std::make_unique<MeshBuffer>();
  mesh->mVertexCount = int32_t(vertices.size());
  mesh->mIndexCount = int32_t(indices.size());
  mesh->mVertexStride = int32_t(sizeof(SkinVertex));
  mesh->mPrimitiveCount = mesh->mIndexCount / 3;
  mesh->Create(label);
  if (!mesh->mVertexBuffer || !mesh->mIndexBuffer) return false;
  void* v = mesh->LockVertices(gfx::LOCK_DISCARD);
  void* i = mesh->LockIndices(gfx::LOCK_DISCARD);
  if (v) std::memcpy(v, vertices.data(), vertices.size() * sizeof(SkinVertex));
  if (i) std::memcpy(i, indices.data(), indices.size() * sizeof(uint32_t));
  // Each buffer that did lock is unlocked, even when the other one failed.
  if (v) mesh->UnlockVertices();
  if (i) mesh->UnlockIndices();
  if (!v || !i) return false;
  // The slot takes ownership only of a fully written mesh; on the earlier returns the local
  // pointer frees it.
  slot.mesh = std::move(mesh);
  return true;
}
