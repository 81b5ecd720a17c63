/*
 * Draws the map into six square faces and copies them into the cube texture that the inputs
 * supply. MarkEnvMapDirty raises a flag, and Render redraws on the shader path when it finds the
 * flag up. The faces share one off-screen target, so each is copied out before the next is drawn.
 * OnResetDevice has to make that target first; without it RenderFace and CopyFace return at once.
 */
#include "render/sky/EnvMap.h"

#include <cstring>
#include <vector>

#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"

using namespace Gfx;

namespace {

bool gDirty = false;
bool gRendering = false;
// Set by the constructor, so HasTarget can look without calling Get, which would build the object.
EnvMap* gEnvMap = nullptr;

struct FaceAxes {
  Vec3 direction, up;
};
// The two faces along y take z as their up vector, because an up vector parallel to the view
// direction gives no usable view matrix.
const FaceAxes kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, -1}},
    {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
};

}  // namespace

EnvMapInputs& GetEnvMapInputs() {
  static EnvMapInputs inputs;
  return inputs;
}

void MarkEnvMapDirty() { gDirty = true; }
bool IsEnvMapDirty() { return gDirty; }
bool IsEnvMapRendering() { return gRendering; }

EnvMap::EnvMap() : mProjection(xm::Identity()), mView(xm::Identity()) { gEnvMap = this; }

EnvMap::~EnvMap() {
  if (gEnvMap == this) {
    gEnvMap = nullptr;
  }
}

EnvMap& EnvMap::Get() {
  static EnvMap envMap;
  return envMap;
}

bool EnvMap::HasTarget() { return gEnvMap && gEnvMap->mTarget; }

Vec3 EnvMap::FaceDirection(int face) { return kFaces[face].direction; }
Vec3 EnvMap::FaceUp(int face) { return kFaces[face].up; }

int EnvMap::OnResetDevice() {
  MarkEnvMapDirty();
  if (!D3DDevice) {
    return kCreateFailed;
  }
  mTarget = D3DDevice->CreateRenderTarget(kFaceSize, kFaceSize);
  if (!mTarget) {
    return kCreateFailed;
  }
  mDepth = D3DDevice->CreateDepthSurface(kFaceSize, kFaceSize);
  return mDepth ? 0 : kCreateFailed;
}

void EnvMap::OnLostDevice() {
  MarkEnvMapDirty();
  mDepth.reset();
  mTarget.reset();
}

void EnvMap::Render() {
  if (!IsShaderPath() || !gDirty) {
    return;
  }
  // Cleared before drawing, so a mark raised while the faces are drawn survives to the next call.
  gDirty = false;
  mProjection = xm::PerspectiveFovLH(kFieldOfView, 1.0f, kNear, kFar);
  for (int face = 0; face < 6; ++face) {
    RenderFace(face);
    CopyFace(face);
  }
}

void EnvMap::RenderFace(int face) {
  if (!D3DDevice || !mTarget) {
    return;
  }
  gRendering = true;
  const EnvMapInputs& in = GetEnvMapInputs();
  const Vec3 eye = in.weatherCentre;
  mView = xm::LookAtLH(eye, xm::Add(eye, kFaces[face].direction), kFaces[face].up);

  // The target and depth surface in use are kept here and put back after the face, as the view and
  // projection are by their pops.
  gfx::Texture* savedTarget = D3DDevice->GetRenderTarget();
  D3DDevice->SetRenderTarget(mTarget.get());
  gfx::DepthSurface* savedDepth = D3DDevice->GetDepthSurface();
  D3DDevice->SetDepthSurface(mDepth.get());

  MatrixMode(GFX_VIEW);
  PushMatrix();
  LoadMatrix(mView);
  MatrixMode(GFX_PROJECTION);
  PushMatrix();
  LoadMatrix(mProjection);
  MatrixMode(GFX_WORLD_2);

  D3DDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER | gfx::CLEAR_STENCIL, kClearColour, 1.0f, 0);
  if (in.drawMap) {
    in.drawMap();
  }

  MatrixMode(GFX_PROJECTION);
  PopMatrix();
  MatrixMode(GFX_VIEW);
  PopMatrix();
  MatrixMode(GFX_WORLD_2);
  D3DDevice->SetDepthSurface(savedDepth);
  D3DDevice->SetRenderTarget(savedTarget);
  gRendering = false;
}

void EnvMap::CopyFace(int face) {
  gfx::CubeTexture* cube = GetEnvMapInputs().cloudCube ? GetEnvMapInputs().cloudCube() : nullptr;
  if (!D3DDevice || !cube || !mTarget) {
    return;
  }
  // A face that cannot be locked or read back keeps its old picture.
  gfx::LockedRect locked = cube->Lock(face, 0, gfx::LOCK_DISCARD);
  if (!locked.bits) {
    return;
  }
  std::vector<uint8_t> bgra;
  // The copy is a fixed 128 * 128 * 4 = 65536 bytes, so the pixels read must reach that size and
  // the cube's width must match.
  if (D3DDevice->ReadTargetPixels(mTarget.get(), bgra) && bgra.size() >= size_t(kFaceBytes) &&
      cube->Width() == kFaceSize) {
    std::memcpy(locked.bits, bgra.data(), size_t(kFaceBytes));
  }
  cube->Unlock(face, 0);
}
