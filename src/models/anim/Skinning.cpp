#include "models/anim/Skinning.h"

#include <algorithm>
#include <cmath>

#include "models/rig/Rig.h"
#include "platform/gfx/Effect.h"
#include "render/engine/EffectContract.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/MeshBuffer.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"

BoneLeanState BoneLean;
const char* SkinTechniqueOverride = nullptr;

namespace {

BoneCallback gCallbacks[kMaxBoneCallbacks] = {};
int gCallbackCount = 0;
int gRefusedPushes = 0;
int32_t gLargestBoneCount = 0;

// T(-p) R T(p): the rotation about the point p.
xm::Matrix About(const xm::Vector3& p, const xm::Matrix& r) {
  return xm::Translation(-p.x, -p.y, -p.z) * r * xm::Translation(p.x, p.y, p.z);
}

}  // namespace

bool PushBoneCallback(BoneCallback callback) {
  if (gCallbackCount >= kMaxBoneCallbacks) {
    ++gRefusedPushes;
    return false;
  }
  gCallbacks[gCallbackCount++] = callback;
  return true;
}

void PopBoneCallback() {
  if (gRefusedPushes > 0) {
    --gRefusedPushes;
    return;
  }
  if (gCallbackCount > 0) gCallbacks[--gCallbackCount] = nullptr;
}

int BoneCallbackCount() { return gCallbackCount; }
int32_t LargestBoneCount() { return gLargestBoneCount; }
void ResetLargestBoneCount() { gLargestBoneCount = 0; }

void TransformPoint(xm::Vector3& out, const xm::Matrix& m, const xm::Vector3& p) {
  const xm::Vector4 r = xm::Transform(p, m);
  out = {r.x, r.y, r.z};
}

void Rig::UpdatePalette() {
  const int32_t n = int32_t(bones.size());
  gLargestBoneCount = std::max(gLargestBoneCount, n);
  // A palette shorter than the bones (a damaged cache) is grown, so every
  // bone has its matrix.
  if (palette.size() < bones.size()) palette.resize(bones.size(), xm::Identity());
  for (size_t i = 0; i < bones.size(); ++i) {
    Bone& b = bones[i];
    b.global = b.parent ? b.local * b.parent->global : b.local;
    palette[i] = b.skinOffset * b.global;
  }
  for (int i = 0; i < gCallbackCount; ++i)
    if (gCallbacks[i]) gCallbacks[i](*this);

  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect || !Gfx::IsShaderPath()) return;
  effect->SetInt("CurNumBones", 3);
  const xm::Matrix& world = Gfx::GetWorldMatrix();
  const xm::Matrix wvp = world * Gfx::GetViewMatrix() * Gfx::GetProjectionMatrix();
  effect->SetMatrix("g_mViewProj", &wvp.m[0][0]);
  if (gGraphics && D3DDevice)
    if (const gfx::VertexDecl* decl = gGraphics->GetVertexDecl(VertexKind::Skin)) D3DDevice->SetVertexDecl(decl);
  const char* technique = n <= 1 ? "NoSkin" : SkinTechniqueOverride ? SkinTechniqueOverride : "Skinning20";
  effect->SetTechnique(technique);
  // The effect's array holds kPaletteBones matrices; a larger rig keeps
  // its first ones.
  const int count = std::min({int(palette.size()), int(gLargestBoneCount), fxcontract::kPaletteBones});
  if (count > 0) effect->SetMatrixArray("amPalette", &palette[0].m[0][0], count);
  effect->SetMatrix("g_mWorld", &world.m[0][0]);
  const float yellow[4] = {1, 1, 0, 1};
  effect->SetVector("gModelCol", yellow);
}

void RiggedMesh::Draw() const {
  if (!HasMesh() || !D3DDevice) return;
  mesh->DrawPasses();
}

void LeanBoneCallback(Rig& rig) {
  if (std::fabs(BoneLean.x) < 1e-9f && std::fabs(BoneLean.y) < 1e-9f) return;
  constexpr float kDegToRad = 0.017453293f;
  for (size_t i = 0; i < rig.bones.size() && i < rig.palette.size(); ++i) {
    const float w = rig.bones[i].leanWeight;
    if (w <= 0) continue;
    const xm::Matrix m =
        xm::RotationX(-BoneLean.y * w * kDegToRad) * xm::RotationY(-BoneLean.x * w * kDegToRad);
    rig.palette[i] = rig.palette[i] * m;
  }
}

void BendChainCallback(Rig& rig) {
  static const int kPivots[4] = {10, 10, 19, 24};
  static const int kTargets[4] = {2, 10, 19, 24};
  static const float kFactors[4] = {0.05f, 0.25f, 0.3f, 0.4f};
  if (rig.bones.size() < 25 || rig.palette.size() < 25) return;
  const float a = BoneLean.x * 1.5707964f, b = BoneLean.y * 1.5707964f;
  xm::Matrix chain = xm::Identity();
  for (int k = 0; k < 4; ++k) {
    const xm::Matrix& offset = rig.bones[size_t(kPivots[k])].skinOffset;
    const xm::Vector3 p{-offset(3, 0), -offset(3, 1), -offset(3, 2)};
    const xm::Matrix m = About(p, xm::RotationZ(-a * kFactors[k]) * xm::RotationX(-b * kFactors[k]));
    chain = k == 0 ? m : chain * m;
    rig.palette[size_t(kTargets[k])] = chain * rig.palette[size_t(kTargets[k])];
  }
}
