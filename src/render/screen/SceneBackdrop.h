#pragma once
// The scene behind the interface while it stands still (a page covers the
// view, or the game is paused): drawn once, kept in a render target of the
// back buffer's size, and copied back under the interface in the frames that
// follow instead of drawing the scene again. The kept picture is dropped, and
// the scene drawn live, when the caller says the scene may not be kept, when
// the back buffer's size changes, when the device is lost, or when the
// caller's key (what the scene depends on) differs from the one it was kept
// with.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gfx/Device.h"

class SceneBackdrop {
 public:
  static SceneBackdrop& Get();

  // The frame's scene on the back buffer: when it may be kept, the kept
  // picture when it is still good, else drawScene() and the picture kept;
  // otherwise drawScene() alone. On the null device, or with a render target
  // bound, drawScene() alone. True when the kept picture was shown.
  bool Draw(bool mayKeep, uint64_t key, const std::function<void()>& drawScene);
  // Drops the kept picture: the next frame draws the scene live.
  void Invalidate() { mValid = false; }
  // Device lost or destroyed: the target goes, and the picture with it.
  void Release();

  // Whether the next frame that may keep the scene, with the same key, shows
  // the kept picture.
  bool Kept() const { return mValid && mTarget; }
  const gfx::Texture* Target() const { return mTarget.get(); }
  // Times the scene has been drawn live through Draw, since the start.
  int64_t SceneDraws() const { return mSceneDraws; }

 private:
  SceneBackdrop() = default;
  // Copies the back buffer into the target, made (again) at its size.
  void Keep(uint64_t key);

  std::unique_ptr<gfx::Texture> mTarget;
  bool mValid = false;
  uint64_t mKey = 0;
  int64_t mSceneDraws = 0;
};
