#pragma once
// The OpenGL 3.3 core implementation of the device, through libepoxy.

#include "platform/gfx/DeviceCommon.h"

namespace gfx {

class GLDevice : public DeviceCommon {
 public:
  GLDevice(int width, int height);
  ~GLDevice() override;

  bool IsNull() const override { return false; }
};

}  // namespace gfx
