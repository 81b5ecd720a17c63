/*
 * Uploads shader constants to the current effect and clears the device's depth, each upload or
 * clear doing nothing while its effect or device is absent; the eye comes from the view matrix at
 * the moment of the call, so the view has to be set first.
 */
#include "battle/view/UnitRenderOps.h"

#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"

void SetDesatTint(float x, float y, float z, float w) {
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect) return;
  const float v[4] = {x, y, z, w};
  effect->SetVector("bDesatTint", v);
}

void SetDesatTint(const DesatTint& t) { SetDesatTint(t.x, t.y, t.z, t.w); }

void ClearDepth() {
  if (D3DDevice) D3DDevice->Clear(gfx::CLEAR_ZBUFFER, 0, 1.0f, 0);
}

Vec3 CameraEye() {
  xm::Matrix inverse = xm::Identity();
  // A view that cannot be inverted gives the origin as the eye.
  if (!xm::Inverse(inverse, Gfx::GetViewMatrix())) return Vec3(0.0f, 0.0f, 0.0f);
  return Vec3(inverse(3, 0), inverse(3, 1), inverse(3, 2));
}

void SetEyeConstant() {
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect) return;
  const Vec3 eye = CameraEye();
  const float v[4] = {eye.x, eye.y, eye.z, 1.0f};
  effect->SetVector("g_vEye", v);
}
