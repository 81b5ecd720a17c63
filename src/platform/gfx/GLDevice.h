#pragma once
// The OpenGL 3.3 core implementation of the device, through libepoxy.

#include "platform/gfx/Device.h"

namespace gfx {

class GLDevice : public Device {
 public:
  GLDevice(int width, int height);

  bool IsNull() const override { return false; }
  void SetBackBufferSize(int width, int height) override;
  int BackBufferWidth() const override { return mWidth; }
  int BackBufferHeight() const override { return mHeight; }
  bool BeginScene() override;
  void EndScene() override;
  void Clear(unsigned flags, uint32_t colour, float z, unsigned stencil) override;
  void SetViewport(const Viewport& vp) override;
  Viewport GetViewport() const override { return mViewport; }
  bool ReadBack(ReadbackImage& out) override;

 private:
  int mWidth, mHeight;
  Viewport mViewport;
  bool mInScene = false;
};

}  // namespace gfx
