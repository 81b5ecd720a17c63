#pragma once
// Four off-screen textures that live from a device reset to the next loss: a
// copy of the finished frame, two quarter-size textures the blur runs
// through, and a 256 x 256 target for small pictures read back to memory.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/gfx/Device.h"

class RenderTargets {
 public:
  enum Slot : int { BLUR_A = 0, BLUR_B = 1, FRAME_COPY = 2, CAPTURE = 3, SLOT_COUNT = 4 };
  static constexpr int kCaptureSize = 256;
  static constexpr uint32_t kCaptureClearColour = 0xFF666666u;
  // What Create returns when the device would not make a target.
  static constexpr int kCreateFailed = -1;

  static RenderTargets& Get();

  // Slot 2, then 0, 1 and 3; stops at the first that fails (those made
  // before it stay) and returns its result, else 0.
  int Create();
  void Release();
  gfx::Texture* Target(int slot) const { return mTargets[size_t(slot)].get(); }

  // A picture drawn into slot 3 with its own projection, read back as two
  // bytes a pixel (red, then green), rows as the target holds them.
  void BeginCapture();
  // The buffer holds 2 x 256 x 256 bytes; it is left untouched when the
  // read-back fails.
  void EndCapture(uint8_t* buffer);

 private:
  RenderTargets() = default;
  std::array<std::unique_ptr<gfx::Texture>, SLOT_COUNT> mTargets;
  gfx::Texture* mSavedTarget = nullptr;
  gfx::DepthSurface* mSavedDepth = nullptr;
};
