#include "platform/gfx/GLDevice.h"

#include <epoxy/gl.h>

namespace gfx {

std::unique_ptr<Device> CreateGLDevice(int width, int height) {
  if (epoxy_gl_version() < 33) return nullptr;
  return std::make_unique<GLDevice>(width, height);
}

GLDevice::GLDevice(int width, int height) : DeviceCommon(width, height) {}

GLDevice::~GLDevice() { DetachAll(); }

}  // namespace gfx
