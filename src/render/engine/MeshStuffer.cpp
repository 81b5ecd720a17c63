/*
 * Turns models and immediate batches into flat triangle lists in world space, so many small pieces
 * can go out in one draw. A model is first unrolled from its index list into a copy cached on the
 * model; each append then transforms that copy into the builder's store. Upload moves the store to
 * the device buffer and empties it, and Draw or DrawRaw draws what the last Upload took. Appends
 * made after an Upload are therefore not drawn until the next one. World matrix and colour are
 * read at append time, so they must be set before the append.
 */
#include "render/engine/MeshStuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "models/StaticModel.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"

CMetaData::~CMetaData() = default;
CMeshStuffer::~CMeshStuffer() = default;

namespace {

// These three settings are shared by all SIMP builders and stay in force until set again, so a
// drawer that changes one has to put it back. The CTN appends do not read them.
StuffVertexCallback gVertexCallback = nullptr;
bool gGroundSnap = false;
bool gFlip = false;

// World matrices are affine: the fourth column is not read.
inline xm::Vector3 Point(const xm::Vector3& p, const xm::Matrix& m) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Leaves out the translation row, since a direction has no position; s brings the length back
// after a scaled matrix.
inline xm::Vector3 Direction(const xm::Vector3& d, const xm::Matrix& m, float s) {
  return {(d.x * m.m[0][0] + d.y * m.m[1][0] + d.z * m.m[2][0]) * s,
          (d.x * m.m[0][1] + d.y * m.m[1][1] + d.z * m.m[2][1]) * s,
          (d.x * m.m[0][2] + d.y * m.m[1][2] + d.z * m.m[2][2]) * s};
}

// Undoes the matrix's uniform scale for directions.
float DirectionScale(const xm::Matrix& m) {
  // Measures the first row only, which is enough when all axes share one scale. With a scale of 2
  // the row length is 2 and the result 0.5; a zero row gives 1 to avoid dividing by zero.
  float len = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1] + m.m[0][2] * m.m[0][2]);
  return len > 0 ? 1.0f / len : 1.0f;
}

// Walks the model's index list over its vertices, one call per index; false
// when the model has no readable buffers.
template <class Fn>
bool ForEachIndexedVertex(CSModel& model, Fn&& fn) {
  MeshBuffer* mesh = model.mMesh.get();
  // The buffer is read as D3D_SIMP_VERT below, so any other stride is refused.
  if (!mesh || !mesh->mVertexBuffer || mesh->mVertexCount <= 0 || mesh->mVertexStride != int(sizeof(D3D_SIMP_VERT)))
    return false;
  // The stated count is held to what the buffer really contains, so the walk cannot read past its
  // end.
  const size_t vertexCount = std::min(size_t(mesh->mVertexCount), mesh->mVertexBuffer->Size() / sizeof(D3D_SIMP_VERT));
  const auto* verts = static_cast<const D3D_SIMP_VERT*>(mesh->mVertexBuffer->Lock(0, 0, gfx::LOCK_READONLY));
  if (!verts) return false;
  const D3D_SIMP_VERT blank{};
  if (mesh->mIndexBuffer && mesh->mIndexCount > 0) {
    const size_t indexCount = std::min(size_t(mesh->mIndexCount), mesh->mIndexBuffer->Size() / 4);
    const auto* idx = static_cast<const uint32_t*>(mesh->mIndexBuffer->Lock(0, 0, gfx::LOCK_READONLY));
    if (idx) {
      // Whole triangles only; an index past the vertices reads as a blank vertex.
      for (size_t i = 0; i < indexCount - indexCount % 3; ++i) fn(idx[i] < vertexCount ? verts[idx[i]] : blank);
      mesh->mIndexBuffer->Unlock();
    }
  } else {
    for (size_t i = 0; i < vertexCount - vertexCount % 3; ++i) fn(verts[i]);
  }
  mesh->mVertexBuffer->Unlock();
  return true;
}

// Upper bound for the walk above, used to size the cached copy. 100 indices give 99, whole
// triangles only. The walk may make fewer calls when a buffer is shorter than its count says, but
// not more, so writing through out[n++] stays inside the store.
int ConvertedCount(CSModel& model) {
  MeshBuffer* mesh = model.mMesh.get();
  if (!mesh) return 0;
  if (mesh->mIndexBuffer && mesh->mIndexCount > 0) return mesh->mIndexCount - mesh->mIndexCount % 3;
  return mesh->mVertexCount - mesh->mVertexCount % 3;
}

template <class Meta>
const Meta* CachedConversion(CSModel& model) {
  if (model.mMetaData) return dynamic_cast<const Meta*>(model.mMetaData.get());
  return nullptr;
}

const gfx::VertexDecl* DeclFor(int format) { return format == 0 ? GetSimpVertexDecl() : GetCtnVertexDecl(); }

}  // namespace

const CMetaDataBump* GetSimpConversion(CSModel& model) {
  if (model.mMetaData) return CachedConversion<CMetaDataBump>(model);
  auto store = std::make_unique<CMetaDataBump>(ConvertedCount(model));
  D3D_SIMP_VERT* out = store->Vertices();
  int n = 0;
  // The store is handed to the model only after the walk succeeds. On failure the model's cache
  // stays empty and the next call tries again.
  if (!ForEachIndexedVertex(model, [&](const D3D_SIMP_VERT& v) { out[n++] = v; })) return nullptr;
  store->mCount = n;
  model.mMetaData = std::move(store);
  return static_cast<const CMetaDataBump*>(model.mMetaData.get());
}

const CMetaDataCTN* GetCtnConversion(CSModel& model) {
  if (model.mMetaData) return CachedConversion<CMetaDataCTN>(model);
  auto store = std::make_unique<CMetaDataCTN>(ConvertedCount(model));
  D3D_CTN_VERT* out = store->Vertices();
  const uint32_t colour = Gfx::GetColour();
  int n = 0;
  if (!ForEachIndexedVertex(model, [&](const D3D_SIMP_VERT& v) { out[n++] = {v.pos, v.normal, colour, v.u, v.v}; }))
    return nullptr;
  store->mCount = n;
  model.mMetaData = std::move(store);
  return static_cast<const CMetaDataCTN*>(model.mMetaData.get());
}

void SetStuffVertexCallback(StuffVertexCallback callback) { gVertexCallback = callback; }
StuffVertexCallback GetStuffVertexCallback() { return gVertexCallback; }
void SetStuffGroundSnap(bool on) { gGroundSnap = on; }
bool GetStuffGroundSnap() { return gGroundSnap; }
void SetStuffFlip(bool on) { gFlip = on; }
bool GetStuffFlip() { return gFlip; }

// ---- the parts both formats share

// Vertices a builder has room for (in memory and on the device) when made.
constexpr int kFirstRoom = 4096;

// The store starts with 4096 vertices or the capacity, whichever is less. Without a device no
// buffer is made here; Upload makes it once there is one.
template <class V, int Format, class Meta>
CMeshStufferT<V, Format, Meta>::CMeshStufferT(int capacity) : mStore(capacity, kFirstRoom) {
  mMesh.mVertexCount = mStore.mRoom;
  mMesh.mVertexStride = int32_t(sizeof(V));
  mMesh.mIndexCount = 0;
  if (D3DDevice && mStore.mRoom > 0) mMesh.Create("CMeshStufferT");
}

template <class V, int Format, class Meta>
CMeshStufferT<V, Format, Meta>::~CMeshStufferT() {
  mMesh.Release();
}

template <class V, int Format, class Meta>
void CMeshStufferT<V, Format, Meta>::Upload() {
  const int count = mStore.mCount;
  // The device buffer follows the store's room.
  if (count > 0 && D3DDevice && (!mMesh.mVertexBuffer || mMesh.mVertexBuffer->Size() < size_t(count) * sizeof(V))) {
    mMesh.Release();
    mMesh.mVertexCount = mStore.mRoom;
    mMesh.Create("CMeshStufferT");
  }
  if (count > 0 && mMesh.mVertexBuffer) {
    void* dst = mMesh.mVertexBuffer->Lock(0, size_t(count) * sizeof(V), gfx::LOCK_DISCARD);
    if (dst) {
      std::memcpy(dst, mStore.Vertices(), size_t(count) * sizeof(V));
      mMesh.mVertexBuffer->Unlock();
    }
  }
  // With nothing appended this becomes 0, and the next draw returns at once. Only the count is
  // reset: the store keeps its room for the next round.
  mDrawnCount = count;
  mStore.mCount = 0;
}

// Uses the device unchecked; Draw and DrawRaw test it before they call this.
template <class V, int Format, class Meta>
void CMeshStufferT<V, Format, Meta>::BindStream() {
  if (const gfx::VertexDecl* decl = DeclFor(Format)) D3DDevice->SetVertexDecl(decl);
  D3DDevice->SetStreamSource(mMesh.mVertexBuffer.get(), 0, int(sizeof(V)));
}

template <class V, int Format, class Meta>
void CMeshStufferT<V, Format, Meta>::Draw() {
  if (mDrawnCount <= 0 || !D3DDevice) return;
  BindStream();
  const int triangles = mDrawnCount / 3;
  if (Gfx::IsShaderPath()) {
    gfx::Effect* fx = Gfx::GetEffect();
    // Must come before Begin, so that no effect is left begun on the way out.
    if (!fx) return;
    const int passes = fx->Begin();
    for (int j = 0; j < passes; ++j) {
      fx->BeginPass(j);
      Gfx::DrawPrimitive(gfx::Primitive::TriangleList, 0, triangles);
      fx->EndPass();
    }
    fx->End();
  } else {
    Gfx::UploadTransforms();
    Gfx::Disable(Gfx::GFX_LIGHTING);
    D3DDevice->UseFixedFunction();
    D3DDevice->SetTexture(0, Gfx::GetFixedFunctionTexture());
    Gfx::DrawPrimitive(gfx::Primitive::TriangleList, 0, triangles);
  }
}

template <class V, int Format, class Meta>
void CMeshStufferT<V, Format, Meta>::DrawRaw() {
  if (mDrawnCount <= 0 || !D3DDevice) return;
  BindStream();
  Gfx::DrawPrimitive(gfx::Primitive::TriangleList, 0, mDrawnCount / 3);
}

// ---- SIMP

template <>
void CSimpStuffer::StuffMesh(CSModel* model) {
  if (!model) return;
  const CMetaDataBump* src = GetSimpConversion(*model);
  if (!src) return;
  const int n = src->mCount;
  // Counted before the fit test, so the total shows the demand even when the model is dropped.
  mRequestedCount += n;
  if (!mStore.Fit(n)) {
    mDroppedCount += n;
    return;
  }
  const xm::Matrix& w = Gfx::GetWorldMatrix();
  const float s = DirectionScale(w);
  const D3D_SIMP_VERT* in = src->Vertices();
  // Taken after Fit, which may move the store to a new block; a pointer fetched earlier could be
  // left dangling.
  D3D_SIMP_VERT* out = mStore.Vertices() + mStore.mCount;
  for (int i = 0; i < n; ++i) {
    const D3D_SIMP_VERT& v = in[i];
    D3D_SIMP_VERT& o = out[i];
    o.pos = Point(v.pos, w);
    o.u = v.u;
    o.v = v.v;
    o.colour = v.colour;
    o.normal = Direction(v.normal, w, s);
    o.tangent = Direction(v.tangent, w, s);
    o.binormal = Direction(v.binormal, w, s);
    if (gVertexCallback) gVertexCallback(v, o);
  }
  // Works from the source vertices again and overwrites the positions written above, including any
  // change the callback made to them. A source z of 0.2 becomes 0, while 0.25 stays.
  if (gGroundSnap) {
    for (int i = 0; i < n; ++i) {
      xm::Vector3 p = in[i].pos;
      if (p.z < 0.25f) p.z = 0;
      out[i].pos = Point(p, w);
    }
  }
  // Has to follow the ground snap, which pairs out[i] with in[i]; after the swap that pairing no
  // longer holds. Swapping first and third turns the winding round.
  if (gFlip)
    for (int i = 0; i + 2 < n; i += 3) std::swap(out[i], out[i + 2]);
  mStore.mCount += n;
}

template <>
void CSimpStuffer::StuffImmediate(int mode, int count) {
  if (mode != Gfx::GFX_TRIANGLES) return;
  const Gfx::Vertex* batch = Gfx::GetBatch();
  const int m = std::min(count, Gfx::kBatchSize);
  const xm::Matrix& w = Gfx::GetWorldMatrix();
  for (int k = 0; k + 2 < m; k += 3) {
    // Room is tested per triangle, so the part of a batch that fits is kept and each triangle
    // beyond it is counted as dropped.
    if (!mStore.Fit(3)) {
      mDroppedCount += 3;
      continue;
    }
    // Stored with the last two corners exchanged: vertices 0, 1, 2 go in as 0, 2, 1.
    const int order[3] = {k, k + 2, k + 1};
    for (int c : order) {
      const Gfx::Vertex& iv = batch[c];
      D3D_SIMP_VERT& o = mStore.Vertices()[mStore.mCount++];
      o.pos = Point({iv.x, iv.y, iv.z}, w);
      o.u = iv.u * 0.25f;
      o.v = iv.v * 0.25f;
      o.tangent = {1, 0, 0};
      o.binormal = {0, 1, 0};
    }
  }
}

// ---- CTN

template <>
void CCtnStuffer::StuffMesh(CSModel* model) {
  if (!model) return;
  const CMetaDataCTN* src = GetCtnConversion(*model);
  if (!src) return;
  const int n = src->mCount;
  if (!mStore.Fit(n)) {
    mDroppedCount += n;
    return;
  }
  const xm::Matrix& w = Gfx::GetWorldMatrix();
  const float s = DirectionScale(w);
  // The colour at this append replaces the one held in the cached copy, so one model can be
  // appended in different colours without a new conversion.
  const uint32_t colour = Gfx::GetColour();
  const D3D_CTN_VERT* in = src->Vertices();
  D3D_CTN_VERT* out = mStore.Vertices() + mStore.mCount;
  for (int i = 0; i < n; ++i) out[i] = {Point(in[i].pos, w), Direction(in[i].normal, w, s), colour, in[i].u, in[i].v};
  mStore.mCount += n;
}

template <>
void CCtnStuffer::StuffImmediate(int mode, int count) {
  const Gfx::Vertex* batch = Gfx::GetBatch();
  const int m = std::min(count, Gfx::kBatchSize);
  const xm::Matrix& w = Gfx::GetWorldMatrix();
  // Takes indices into the batch and appends the three corners in the order given. The store
  // pointer is fetched again for each corner because Fit may have moved it.
  auto triangle = [&](int a, int b, int c) {
    if (!mStore.Fit(3)) {
      mDroppedCount += 3;
      return;
    }
    for (int i : {a, b, c}) {
      const Gfx::Vertex& iv = batch[i];
      D3D_CTN_VERT& o = mStore.Vertices()[mStore.mCount++];
      o.pos = Point({iv.x, iv.y, iv.z}, w);
      o.colour = iv.colour;
      o.u = iv.u;
      o.v = iv.v;
    }
  };
  switch (mode) {
    case Gfx::GFX_QUAD_STRIP:
      // Every vertex from the third on closes a triangle with the two before it. Odd steps
      // exchange those two to keep the winding the same along the strip: four vertices give 0, 1,
      // 2 and 2, 1, 3.
      for (int i = 2; i < m; ++i) {
        if (i % 2 == 0)
          triangle(i - 2, i - 1, i);
        else
          triangle(i - 1, i - 2, i);
      }
      break;
    case Gfx::GFX_TRIANGLES:
      for (int k = 0; k + 2 < m; k += 3) triangle(k, k + 1, k + 2);
      break;
    case Gfx::GFX_TRIANGLE_FAN:
    case Gfx::GFX_TRIANGLE_FAN_2:
      // Each fan triangle is stored in reverse, so four vertices give 0, 2, 1 and 0, 3, 2.
      for (int i = 2; i < m; ++i) triangle(0, i, i - 1);
      // Joins the last rim vertex to the first to close the ring: with five vertices this adds 0,
      // 1, 4, in the same winding as the others.
      if (mode == Gfx::GFX_TRIANGLE_FAN_2 && m >= 3) triangle(0, 1, m - 1);
      break;
    default:
      break;
  }
}

// The header declares both instantiations extern, so the template bodies in this .cpp are
// generated here. A further format needs its own line, and its own StuffMesh and StuffImmediate,
// which have no general version.
template class CMeshStufferT<D3D_SIMP_VERT, 0, CMetaDataBump>;
template class CMeshStufferT<D3D_CTN_VERT, 1, CMetaDataCTN>;
