#pragma once
// Batch mesh builders: scenery of many small pieces is appended into one
// builder, each piece under the drawing layer's current world matrix, then
// uploaded once and drawn as one unindexed triangle list. A builder's store
// and device buffer start small and grow with what is appended, up to its
// capacity.
//
// Two formats: the SIMP builders (60-byte vertices with tangent frame) and
// the CTN builders (36-byte vertices with colour). A builder never writes
// past its capacity: what does not fit is dropped whole (a model, or the
// triangles of an immediate batch beyond the end) and counted.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "render/engine/VertexTypes.h"
#include "render/gfx/MeshBuffer.h"

class CSModel;

// ---- vertex stores

class CMetaData {
 public:
  virtual ~CMetaData();
};

template <class V>
class CMetaDataT : public CMetaData {
 public:
  // Room for `reserve` vertices (all of the capacity when not given) is made
  // at once; Fit makes more, up to the capacity, as appends need it. The
  // vertices start as zeros: they come from calloc (the vertex types are
  // plain floats and words, all zero bits being zero), and room added later
  // is zeroed as it is added.
  static_assert(std::is_trivially_copyable_v<V> && std::is_trivially_default_constructible_v<V>);
  explicit CMetaDataT(int capacity, int reserve = -1)
      : mCapacity(capacity > 0 ? capacity : 0) {
    mRoom = reserve < 0 ? mCapacity : std::min(reserve, mCapacity);
    mVerts.reset(static_cast<V*>(std::calloc(size_t(mRoom), sizeof(V))));
    if (!mVerts && mRoom > 0) throw std::bad_alloc();
  }
  V* Vertices() { return mVerts.get(); }
  const V* Vertices() const { return mVerts.get(); }
  // Makes room for `n` more vertices after the count; false when they pass
  // the capacity (or memory runs out).
  bool Fit(int n) {
    if (n < 0 || mCount + int64_t(n) > mCapacity) return false;
    if (mCount + n <= mRoom) return true;
    const int room = int(std::min<int64_t>(mCapacity, std::max<int64_t>({int64_t(mCount) + n, int64_t(mRoom) * 2, 4096})));
    V* grown = static_cast<V*>(std::realloc(mVerts.get(), size_t(room) * sizeof(V)));
    if (!grown) return false;
    mVerts.release();
    mVerts.reset(grown);
    std::memset(static_cast<void*>(grown + mRoom), 0, size_t(room - mRoom) * sizeof(V));
    mRoom = room;
    return true;
  }

  struct FreeVerts {
    void operator()(V* p) const { std::free(p); }
  };
  std::unique_ptr<V, FreeVerts> mVerts;
  int32_t mCapacity = 0;  // vertices
  int32_t mRoom = 0;      // vertices allocated
  int32_t mCount = 0;     // vertices
};

class CMetaDataCTN : public CMetaDataT<D3D_CTN_VERT> {
 public:
  using CMetaDataT::CMetaDataT;
};

class CMetaDataBump : public CMetaDataT<D3D_SIMP_VERT> {
 public:
  using CMetaDataT::CMetaDataT;
};

// The model's cached unindexed copy for each format, made on first use (the
// CTN copy takes the drawing layer's current colour at that moment) and kept
// in the model until it is deleted. A model whose cache already holds the
// other format, or that has no buffers, gives null.
const CMetaDataBump* GetSimpConversion(CSModel& model);
const CMetaDataCTN* GetCtnConversion(CSModel& model);

// ---- settings the scenery drawers put around their SIMP appends

// Called after each vertex of an appended model is written.
using StuffVertexCallback = void (*)(const D3D_SIMP_VERT& source, D3D_SIMP_VERT& written);
void SetStuffVertexCallback(StuffVertexCallback callback);
StuffVertexCallback GetStuffVertexCallback();
// Source vertices below z 0.25 are placed at z 0 before the transform.
void SetStuffGroundSnap(bool on);
bool GetStuffGroundSnap();
// Appended triangles (a, b, c) are stored as (c, b, a).
void SetStuffFlip(bool on);
bool GetStuffFlip();

// ---- builders

class CMeshStuffer {
 public:
  virtual ~CMeshStuffer();
  // Appends the model's triangles under the current world matrix.
  virtual void StuffMesh(CSModel* model) = 0;
  // Appends the drawing layer's current batch (vertices 0 to count - 1) as
  // triangles, read by the immediate mode code.
  virtual void StuffImmediate(int mode, int count) = 0;
  // Copies the appended vertices to the device buffer; the builder then
  // draws them and starts empty for the next appends.
  virtual void Upload() = 0;
  // Every pass of the current technique (fixed-function path: one draw).
  virtual void Draw() = 0;
  // Inside a technique pass the caller has begun.
  virtual void DrawRaw() = 0;

  int32_t mDrawnCount = 0;      // vertices, set by Upload
  int32_t mRequestedCount = 0;  // SIMP only: vertices asked for, fitted or not
  int32_t mDroppedCount = 0;    // vertices that did not fit, since creation
};

template <class V, int Format, class Meta>
class CMeshStufferT : public CMeshStuffer {
 public:
  explicit CMeshStufferT(int capacity);
  ~CMeshStufferT() override;

  void StuffMesh(CSModel* model) override;
  void StuffImmediate(int mode, int count) override;
  void Upload() override;
  void Draw() override;
  void DrawRaw() override;

  int Capacity() const { return mStore.mCapacity; }
  // Vertices the builder's store has room for now.
  int Room() const { return mStore.mRoom; }
  int Count() const { return mStore.mCount; }
  // The appended vertices not yet uploaded.
  const V* Vertices() const { return mStore.Vertices(); }

  Meta mStore;
  MeshBuffer mMesh;

 private:
  // The declaration and stream source of this builder's buffer.
  void BindStream();
};

using CSimpStuffer = CMeshStufferT<D3D_SIMP_VERT, 0, CMetaDataBump>;
using CCtnStuffer = CMeshStufferT<D3D_CTN_VERT, 1, CMetaDataCTN>;

template <> void CSimpStuffer::StuffMesh(CSModel* model);
template <> void CSimpStuffer::StuffImmediate(int mode, int count);
template <> void CCtnStuffer::StuffMesh(CSModel* model);
template <> void CCtnStuffer::StuffImmediate(int mode, int count);
extern template class CMeshStufferT<D3D_SIMP_VERT, 0, CMetaDataBump>;
extern template class CMeshStufferT<D3D_CTN_VERT, 1, CMetaDataCTN>;

// Capacities of the core's builder slots.
inline constexpr int kSimpStufferLarge = 500000;  // slots 13 and 14
inline constexpr int kSimpStufferSmall = 100000;  // slot 15
inline constexpr int kCtnStufferSize = 42840;     // slots 16, 17, 18
