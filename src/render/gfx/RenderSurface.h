#pragma once
// A small off-screen drawing target (256 x 256 with a 16-bit depth buffer),
// a memory copy its picture is read back into, and two large managed
// textures. The renderer core creates it at every device reset and releases
// it at every loss (the target lives in device memory that a reset drops).
// Nothing draws into it yet: it is ready for an off-screen pass whose
// picture comes back to memory.

#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/gfx/Device.h"

class RenderSurfaceHelper {
 public:
  static constexpr int kTargetSize = 256;
  static constexpr int kLargeSize = 1024;

  // The one helper, empty until created, kept to process exit.
  static RenderSurfaceHelper& Get();

  // Target, depth buffer, read-back copy, then the two large textures. 0 on
  // success; a read-back copy that cannot be made stops creation there and
  // gives -1 (as does a missing device).
  int Create();
  // Everything that exists goes and is nulled.
  void Release();

  // Draws into the target: the current target, depth buffer and viewport are
  // kept and the target's taken, with the whole target as the viewport.
  // False without a target or while a pass is already open.
  bool BeginScene();
  // Returns to what BeginScene kept.
  void EndScene();
  bool InScene() const { return mInScene; }

  // Copies the target's picture into the read-back copy and from there to
  // `out` (row pitch x height bytes: BGRA, top row first). 0 on success, -1
  // when there is no target or the read fails.
  int ReadBack(void* out);

  gfx::Texture* Target() const { return mTarget.get(); }
  gfx::Texture* TargetSurface() const { return mTargetSurface; }
  gfx::DepthSurface* Depth() const { return mDepth.get(); }
  gfx::Texture* ReadBackTexture() const { return mReadBack.get(); }
  gfx::Texture* LargeTexture(int i) const { return (i == 0 ? mLarge1 : mLarge2).get(); }

 private:
  RenderSurfaceHelper() = default;

  std::unique_ptr<gfx::Texture> mTarget;
  gfx::Texture* mTargetSurface = nullptr;  // level 0 of the target
  std::unique_ptr<gfx::DepthSurface> mDepth;  // the drawing object's own depth buffer
  std::unique_ptr<gfx::Texture> mReadBack;
  std::unique_ptr<gfx::Texture> mLarge1, mLarge2;

  bool mInScene = false;
  gfx::Texture* mSavedTarget = nullptr;
  gfx::DepthSurface* mSavedDepth = nullptr;
  gfx::Viewport mSavedViewport;
};

// Every level of a texture to or from a file opened through the package file
// functions: per level, row pitch x height bytes. False when a level cannot
// be locked or the file gives or takes fewer bytes.
bool WriteTextureLevels(gfx::Texture& texture, FILE* file);
bool ReadTextureLevels(gfx::Texture& texture, FILE* file);
