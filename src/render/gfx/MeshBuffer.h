#pragma once
// The pair of device buffers in which a static mesh keeps its vertices and
// 32-bit indices. A plain record: the owner fills in the counts, creates,
// locks and fills the buffers, and releases them.

#include <cstdint>
#include <memory>

#include "platform/gfx/Device.h"

class MeshBuffer {
 public:
  MeshBuffer() = default;
  ~MeshBuffer();
  MeshBuffer(const MeshBuffer&) = delete;
  MeshBuffer& operator=(const MeshBuffer&) = delete;

  // Vertex count x stride bytes of vertices and, when the index count is not
  // 0, index count x 4 bytes of indices; both written once and kept across
  // device resets. The name is for the owner's reading only.
  void Create(const char* name);
  void* LockVertices(unsigned lockFlags);
  // Streamed vertex data: from the offset to the end, old contents dropped.
  void* LockVerticesDiscard(int byteOffset);
  void UnlockVertices();
  void* LockIndices(unsigned lockFlags);
  void UnlockIndices();
  void Release();
  // Binds both buffers and draws every triangle with each pass of the
  // effect's current technique, or once on the fixed-function path. The
  // caller has set the vertex declaration.
  void DrawPasses() const;

  int32_t mVertexCount = 0;
  int32_t mPrimitiveCount = 0;
  int32_t mIndexCount = 0;
  int32_t mVertexStride = 0;
  std::unique_ptr<gfx::VertexBuffer> mVertexBuffer;
  std::unique_ptr<gfx::IndexBuffer> mIndexBuffer;
};
