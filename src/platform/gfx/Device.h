#pragma once
// The graphics device: the one object every drawer of the game reaches the
// GPU through. Two implementations share this interface: OpenGL 3.3 core
// (GLDevice) and a null device that keeps every state, counts every call and
// draws nothing (NullDevice), for tests and the headless modes.

#include <cstdint>
#include <memory>
#include <vector>

namespace gfx {

enum ClearFlags : unsigned {
  CLEAR_TARGET = 1,
  CLEAR_ZBUFFER = 2,
  CLEAR_STENCIL = 4,
};

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
};

// An image read back from the device: top-down rows of RGBA bytes.
struct ReadbackImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

class Device {
 public:
  virtual ~Device() = default;

  virtual bool IsNull() const = 0;

  // The framework tells the device the size of the back buffer on creation
  // and after every reset.
  virtual void SetBackBufferSize(int width, int height) = 0;
  virtual int BackBufferWidth() const = 0;
  virtual int BackBufferHeight() const = 0;

  virtual bool BeginScene() = 0;
  virtual void EndScene() = 0;

  // colour is packed 0xAARRGGBB.
  virtual void Clear(unsigned flags, uint32_t colour, float z, unsigned stencil) = 0;
  virtual void SetViewport(const Viewport& vp) = 0;
  virtual Viewport GetViewport() const = 0;

  // Reads the back buffer (or the current render target) as it would be shown.
  virtual bool ReadBack(ReadbackImage& out) = 0;
};

// Needs a current OpenGL 3.3 core context; null when the context is unusable.
std::unique_ptr<Device> CreateGLDevice(int width, int height);
std::unique_ptr<Device> CreateNullDevice(int width, int height);

}  // namespace gfx
