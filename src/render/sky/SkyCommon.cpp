/*
 * Gives the sky drawers their shared steps: texture and mesh lookup, effect parameters, matrix
 * pushes and blending. Each push needs its matching pop, and the matrix helpers leave the matrix
 * mode at GFX_WORLD, so a drawer can scale or rotate the world straight after them.
 */
#include "render/sky/SkyCommon.h"

#include "core/math/Colour.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/sky/SkyInputs.h"
#include "render/textures/Texturehandler.h"

namespace Sky::detail {

int SlotTexture(int slot) {
  const Texturehandler* handler = Texturehandler::Get();
  return handler ? handler->gettextureid(slot) : -1;
}

void SetFader(float fade) {
  if (gfx::Effect* fx = Gfx::GetEffect()) fx->SetFloat("gUIFader", fade);
}

// Hands over the matrix as it stands now, so it has to run again after the world changes, as
// RenderMoons does after its turn by the day.
void SetWorldViewProj() {
  if (gfx::Effect* fx = Gfx::GetEffect()) fx->SetMatrix("g_mWVP", &Gfx::GetWorldViewProj().m[0][0]);
}

// Gives null unless both buffers exist, which DrawMeshPositionTex relies on.
const MeshBuffer* BuiltinMesh(int slot) {
  const SkyInputs& in = GetSkyInputs();
  const MeshBuffer* mesh = in.builtinMesh ? in.builtinMesh(slot) : nullptr;
  if (!mesh || !mesh->mVertexBuffer || !mesh->mIndexBuffer) return nullptr;
  return mesh;
}

void DrawMeshPositionTex(const MeshBuffer& mesh) {
  D3DDevice->SetFvf(gfx::VF_POSITION | gfx::VF_TEX1);
  D3DDevice->SetStreamSource(mesh.mVertexBuffer.get(), 0, mesh.mVertexStride);
  D3DDevice->SetIndices(mesh.mIndexBuffer.get());
  Gfx::DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, mesh.mVertexCount, 0, mesh.mPrimitiveCount);
}

void PushCentredView() {
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::PushMatrix();
  xm::Matrix view = Gfx::GetViewMatrix();
  // The translation sits in the fourth row. Zeroing it keeps the view's rotation but puts the eye
  // at the origin, so the sky stays centred as the camera moves.
  view.m[3][0] = view.m[3][1] = view.m[3][2] = 0.0f;
  Gfx::LoadMatrix(view);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
}

void PopView() {
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::PopMatrix();
  Gfx::MatrixMode(Gfx::GFX_WORLD);
}

void PushIdentityWorld() {
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::LoadIdentity();
}

void PopWorld() {
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PopMatrix();
}

void StandardBlend() {
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
}

uint32_t PackRGB(float r, float g, float b, float alpha) { return ColourToARGBAlpha(Vec3(r, g, b), alpha); }

}  // namespace Sky::detail
