#include "platform/gfx/NullDevice.h"

namespace gfx {

NullDevice::NullDevice(int width, int height) : mWidth(width), mHeight(height) {
  mViewport.width = width;
  mViewport.height = height;
}

std::unique_ptr<Device> CreateNullDevice(int width, int height) {
  return std::make_unique<NullDevice>(width, height);
}

void NullDevice::SetBackBufferSize(int width, int height) {
  mWidth = width;
  mHeight = height;
  mViewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
}

bool NullDevice::BeginScene() {
  ++mCounters.beginScene;
  if (mInScene) return false;
  mInScene = true;
  return true;
}

void NullDevice::EndScene() {
  ++mCounters.endScene;
  mInScene = false;
}

void NullDevice::Clear(unsigned flags, uint32_t colour, float, unsigned) {
  ++mCounters.clear;
  if (flags & CLEAR_TARGET) mClearColour = colour;
}

void NullDevice::SetViewport(const Viewport& vp) {
  ++mCounters.setViewport;
  mViewport = vp;
}

// The null device has no pixels: read-back gives the last clear colour over
// the whole back buffer, which is what a frame that only clears would show.
bool NullDevice::ReadBack(ReadbackImage& out) {
  ++mCounters.readBack;
  out.width = mWidth;
  out.height = mHeight;
  out.rgba.resize(static_cast<size_t>(mWidth) * mHeight * 4);
  const uint8_t r = (mClearColour >> 16) & 0xff, g = (mClearColour >> 8) & 0xff,
                b = mClearColour & 0xff, a = (mClearColour >> 24) & 0xff;
  for (size_t i = 0; i < out.rgba.size(); i += 4) {
    out.rgba[i] = r;
    out.rgba[i + 1] = g;
    out.rgba[i + 2] = b;
    out.rgba[i + 3] = a;
  }
  return true;
}

}  // namespace gfx
