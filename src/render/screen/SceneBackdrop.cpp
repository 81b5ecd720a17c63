#include "render/screen/SceneBackdrop.h"

#include "render/gfx/D3DDevice.h"

SceneBackdrop& SceneBackdrop::Get() {
  static SceneBackdrop backdrop;
  return backdrop;
}

bool SceneBackdrop::Draw(bool mayKeep, uint64_t key, const std::function<void()>& drawScene) {
  gfx::Device* device = D3DDevice;
  // Only the back buffer is kept and restored; a frame drawn into a target
  // of its own draws its scene live, as does the null device, which shows
  // nothing and whose counted calls are the scene's.
  const bool onBackBuffer = device && !device->IsNull() && !device->GetRenderTarget();
  if (!mayKeep || !onBackBuffer) mValid = false;
  if (mValid && mTarget && mKey == key && mTarget->Width() == device->BackBufferWidth() &&
      mTarget->Height() == device->BackBufferHeight() && device->CopyRenderTarget(mTarget.get(), nullptr, false))
    return true;
  mValid = false;
  drawScene();
  ++mSceneDraws;
  if (mayKeep && onBackBuffer) Keep(key);
  return false;
}

void SceneBackdrop::Keep(uint64_t key) {
  gfx::Device* device = D3DDevice;
  const int width = device->BackBufferWidth(), height = device->BackBufferHeight();
  if (width <= 0 || height <= 0) return;
  if (!mTarget || mTarget->Width() != width || mTarget->Height() != height) {
    mTarget.reset();
    mTarget = device->CreateRenderTarget(width, height);
  }
  mValid = mTarget && device->CopyRenderTarget(nullptr, mTarget.get(), false);
  mKey = key;
}

void SceneBackdrop::Release() {
  mTarget.reset();
  mValid = false;
}
