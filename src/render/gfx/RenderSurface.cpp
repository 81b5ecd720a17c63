/*
 * Draws into an off-screen target, copies its pixels to memory, and moves texture levels to and
 * from files. The target must exist before BeginScene, which saves the device's target, depth
 * buffer and viewport for EndScene to put back. The saved pointers are not owned, so those objects
 * must stay alive until the pass ends.
 */
#include "render/gfx/RenderSurface.h"

#include <cstring>
#include <vector>

#include "core/files/PakFile.h"
#include "render/gfx/D3DDevice.h"

RenderSurfaceHelper& RenderSurfaceHelper::Get() {
  static RenderSurfaceHelper helper;
  return helper;
}

int RenderSurfaceHelper::Create() {
  gfx::Device* dev = D3DDevice;
  if (!dev) return -1;
  // A create without a release in between must not leave a pass open on a
  // target about to be replaced.
  if (mInScene) EndScene();
  mTarget = dev->CreateRenderTarget(kTargetSize, kTargetSize);
  mTargetSurface = mTarget.get();
  // The depth buffer takes the target's actual size so that the two match, or the requested size
  // when there is no target.
  int w = mTargetSurface ? mTargetSurface->Width() : kTargetSize;
  int h = mTargetSurface ? mTargetSurface->Height() : kTargetSize;
  mDepth = dev->CreateDepthSurface(w, h);
  mReadBack = dev->CreateTexture(kTargetSize, kTargetSize, 1);
  // Whatever was made before this point is kept after a failure, until Release or another Create.
  if (!mReadBack) return -1;
  mLarge1 = dev->CreateTexture(kLargeSize, kLargeSize, 0);
  mLarge2 = dev->CreateTexture(kLargeSize, kLargeSize, 0);
  return 0;
}

void RenderSurfaceHelper::Release() {
  // Closing the pass first returns the device to its saved target before this one is destroyed.
  if (mInScene) EndScene();
  mTarget.reset();
  mTargetSurface = nullptr;
  mDepth.reset();
  mReadBack.reset();
  mLarge1.reset();
  mLarge2.reset();
}

bool RenderSurfaceHelper::BeginScene() {
  gfx::Device* dev = D3DDevice;
  // A second begin is refused because it would save the helper's own target over the one to be
  // restored.
  if (!dev || !mTargetSurface || mInScene) return false;
  mSavedTarget = dev->GetRenderTarget();
  mSavedDepth = dev->GetDepthSurface();
  mSavedViewport = dev->GetViewport();
  dev->SetRenderTarget(mTargetSurface);
  dev->SetDepthSurface(mDepth.get());
  gfx::Viewport vp;
  vp.width = mTargetSurface->Width();
  vp.height = mTargetSurface->Height();
  dev->SetViewport(vp);
  mInScene = true;
  return true;
}

void RenderSurfaceHelper::EndScene() {
  if (!mInScene) return;
  // Cleared before the device check, so the pass counts as closed even when the device is gone.
  mInScene = false;
  gfx::Device* dev = D3DDevice;
  if (!dev) return;
  dev->SetRenderTarget(mSavedTarget);
  dev->SetDepthSurface(mSavedDepth);
  dev->SetViewport(mSavedViewport);
}

int RenderSurfaceHelper::ReadBack(void* out) {
  gfx::Device* dev = D3DDevice;
  if (!dev || !mTargetSurface || !mReadBack || !out) return -1;
  std::vector<uint8_t> bgra;
  if (!dev->ReadTargetPixels(mTargetSurface, bgra)) return -1;
  gfx::LockedRect copy = mReadBack->Lock(0, gfx::LOCK_NONE);
  if (!copy.bits) return -1;
  // The pitch may be wider than a row of pixels, and the caller's buffer must hold the full pitch
  // x height: a pitch of 1024 needs 262144 bytes.
  size_t bytes = size_t(copy.pitch) * size_t(mReadBack->Height());
  std::memcpy(copy.bits, bgra.data(), std::min(bytes, bgra.size()));
  mReadBack->Unlock(0);
  gfx::LockedRect read = mReadBack->Lock(0, gfx::LOCK_READONLY);
  if (!read.bits) return -1;
  std::memcpy(out, read.bits, bytes);
  mReadBack->Unlock(0);
  return 0;
}

bool WriteTextureLevels(gfx::Texture& texture, FILE* file) {
  if (!file) return false;
  for (int level = 0; level < texture.Levels(); ++level) {
    gfx::LockedRect r = texture.Lock(level, gfx::LOCK_READONLY);
    if (!r.bits) return false;
    // Row padding is written too, so the file suits a texture whose levels have the same pitch and
    // height.
    size_t bytes = size_t(r.pitch) * size_t(texture.LevelHeight(level));
    size_t wrote = std::fwrite(r.bits, 1, bytes, file);
    texture.Unlock(level);
    if (wrote != bytes) return false;
  }
  return true;
}

bool ReadTextureLevels(gfx::Texture& texture, FILE* file) {
  if (!file) return false;
  for (int level = 0; level < texture.Levels(); ++level) {
    gfx::LockedRect r = texture.Lock(level, gfx::LOCK_NONE);
    if (!r.bits) return false;
    size_t bytes = size_t(r.pitch) * size_t(texture.LevelHeight(level));
    size_t got = PakFRead(r.bits, 1, bytes, file);
    // Unlocks before judging the length, so a short read leaves no level locked. Levels read
    // before a failure keep their new contents.
    texture.Unlock(level);
    if (got != bytes) return false;
  }
  return true;
}
