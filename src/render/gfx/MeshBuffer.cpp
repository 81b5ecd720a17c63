#include "render/gfx/MeshBuffer.h"

#include "render/gfx/D3DDevice.h"

MeshBuffer::~MeshBuffer() { Release(); }

void MeshBuffer::Create(const char* /*name*/) {
  mVertexBuffer = D3DDevice->CreateVertexBuffer(size_t(mVertexCount) * size_t(mVertexStride),
                                                gfx::BufferUsage::Static);
  if (mIndexCount != 0)
    mIndexBuffer = D3DDevice->CreateIndexBuffer(size_t(mIndexCount) * 4, gfx::IndexFormat::U32,
                                                gfx::BufferUsage::Static);
}

void* MeshBuffer::LockVertices(unsigned lockFlags) { return mVertexBuffer->Lock(0, 0, lockFlags); }

void* MeshBuffer::LockVerticesDiscard(int byteOffset) {
  return mVertexBuffer->Lock(size_t(byteOffset), 0, gfx::LOCK_DISCARD);
}

void MeshBuffer::UnlockVertices() { mVertexBuffer->Unlock(); }

void* MeshBuffer::LockIndices(unsigned lockFlags) { return mIndexBuffer->Lock(0, 0, lockFlags); }

void MeshBuffer::UnlockIndices() { mIndexBuffer->Unlock(); }

void MeshBuffer::Release() {
  mVertexBuffer.reset();
  mIndexBuffer.reset();
}
