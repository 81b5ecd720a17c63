#include "platform/gfx/GLDevice.h"

#include <epoxy/gl.h>

#include <cstring>

namespace gfx {

std::unique_ptr<Device> CreateGLDevice(int width, int height) {
  if (epoxy_gl_version() < 33) return nullptr;
  return std::make_unique<GLDevice>(width, height);
}

GLDevice::GLDevice(int width, int height) : mWidth(width), mHeight(height) {
  // Direct3D's clip depth runs 0 to 1.
  if (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"))
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  SetViewport(Viewport{0, 0, width, height, 0.0f, 1.0f});
}

void GLDevice::SetBackBufferSize(int width, int height) {
  mWidth = width;
  mHeight = height;
  SetViewport(Viewport{0, 0, width, height, 0.0f, 1.0f});
}

bool GLDevice::BeginScene() {
  if (mInScene) return false;
  mInScene = true;
  return true;
}

void GLDevice::EndScene() {
  mInScene = false;
  glFlush();
}

void GLDevice::Clear(unsigned flags, uint32_t colour, float z, unsigned stencil) {
  GLbitfield mask = 0;
  if (flags & CLEAR_TARGET) {
    glClearColor(((colour >> 16) & 0xff) / 255.0f, ((colour >> 8) & 0xff) / 255.0f,
                 (colour & 0xff) / 255.0f, ((colour >> 24) & 0xff) / 255.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & CLEAR_ZBUFFER) {
    glClearDepth(z);
    glDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & CLEAR_STENCIL) {
    glClearStencil(static_cast<GLint>(stencil));
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  if (mask) glClear(mask);
}

// Viewports are given with y down from the top, as Direct3D does.
void GLDevice::SetViewport(const Viewport& vp) {
  mViewport = vp;
  glViewport(vp.x, mHeight - (vp.y + vp.height), vp.width, vp.height);
  glDepthRangef(vp.minZ, vp.maxZ);
}

bool GLDevice::ReadBack(ReadbackImage& out) {
  out.width = mWidth;
  out.height = mHeight;
  const size_t row = static_cast<size_t>(mWidth) * 4;
  out.rgba.resize(row * mHeight);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // OpenGL reads bottom-up; the image is top-down as it is shown.
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < mHeight / 2; ++y) {
    uint8_t* a = out.rgba.data() + y * row;
    uint8_t* b = out.rgba.data() + (mHeight - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return true;
}

}  // namespace gfx
