#pragma once
// The device that draws nothing: it keeps every state and counts every call,
// so tests can check what a drawer did.

#include "platform/gfx/Device.h"

namespace gfx {

struct NullCounters {
  int beginScene = 0, endScene = 0, clear = 0, setViewport = 0, readBack = 0;
};

class NullDevice : public Device {
 public:
  NullDevice(int width, int height);

  bool IsNull() const override { return true; }
  void SetBackBufferSize(int width, int height) override;
  int BackBufferWidth() const override { return mWidth; }
  int BackBufferHeight() const override { return mHeight; }
  bool BeginScene() override;
  void EndScene() override;
  void Clear(unsigned flags, uint32_t colour, float z, unsigned stencil) override;
  void SetViewport(const Viewport& vp) override;
  Viewport GetViewport() const override { return mViewport; }
  bool ReadBack(ReadbackImage& out) override;

  const NullCounters& Counters() const { return mCounters; }
  uint32_t LastClearColour() const { return mClearColour; }
  bool InScene() const { return mInScene; }

 private:
  int mWidth, mHeight;
  Viewport mViewport;
  NullCounters mCounters;
  uint32_t mClearColour = 0;
  bool mInScene = false;
};

}  // namespace gfx
