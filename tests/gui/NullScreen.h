#pragma once
// An 800 x 600 null device as the drawing layer's device and UI screen, for
// the tests of this suite; Close puts back the screen size it found.

#include <memory>

#include "core/math/ScreenCoords.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"

class NullScreen {
 public:
  void Open() {
    mDevice = std::make_unique<gfx::NullDevice>(800, 600);
    D3DDevice = mDevice.get();
    mOldSize = UIScreenSize;
    UIScreenSize = {800, 600};
    Gfx::Reset();
  }
  void Close() {
    UIScreenSize = mOldSize;
    D3DDevice = nullptr;
    mDevice.reset();
  }
  gfx::NullDevice& Device() { return *mDevice; }

 private:
  std::unique_ptr<gfx::NullDevice> mDevice;
  UIScreenSizeRecord mOldSize{};
};
