/*
 * Keeps a mesh's vertices and indices in device buffers and draws them as one indexed triangle
 * list. The owner sets the counts and the stride before Create, which sizes the buffers from them,
 * and locks or draws only after that. Drawing binds both buffers once and then repeats the same
 * draw for each effect pass.
 */
#include "render/gfx/MeshBuffer.h"

#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"

MeshBuffer::~MeshBuffer() { Release(); }

// Each factor is widened before the multiplication, so a large mesh does not overflow 32-bit
// arithmetic.
void MeshBuffer::Create(const char* /*name*/) {
  mVertexBuffer = D3DDevice->CreateVertexBuffer(size_t(mVertexCount) * size_t(mVertexStride),
                                                gfx::BufferUsage::Static);
  // Without indices no index buffer is made here, so LockIndices needs a count other than 0.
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

// Resetting an empty pointer does nothing, so an owner may release early and the destructor can
// run this again.
void MeshBuffer::Release() {
  mVertexBuffer.reset();
  mIndexBuffer.reset();
}

void MeshBuffer::DrawPasses() const {
  if (!D3DDevice) return;
  D3DDevice->SetStreamSource(mVertexBuffer.get(), 0, mVertexStride);
  D3DDevice->SetIndices(mIndexBuffer.get());
  auto draw = [&] {
    Gfx::DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, mVertexCount, 0, mPrimitiveCount);
  };
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect || !Gfx::IsShaderPath()) {
    draw();
    return;
  }
  // The effect reports how many passes its technique has; with none, nothing is drawn.
  const int passes = effect->Begin();
  for (int pass = 0; pass < passes; ++pass) {
    effect->BeginPass(pass);
    draw();
    effect->EndPass();
  }
  effect->End();
}
