#pragma once
// The settings a new device tries, in order, when the ones asked for may not
// open (a size or multisample count from a settings file the display refuses).

#include <functional>
#include <vector>

#include "platform/framework/Framework.h"

namespace fw {

// The game's own client size, the last size a device tries.
constexpr int kDefaultDeviceWidth = 1280, kDefaultDeviceHeight = 720;

// The settings held to the display's size (fit), then the same without
// multisampling when they asked for it, then the default size without it
// when that differs from the try before. Never empty; the first entry is the
// settings as asked for, fitted.
std::vector<DeviceSettings> DeviceFallbackTries(DeviceSettings wanted,
                                                const std::function<DeviceSettings(DeviceSettings)>& fit);

}  // namespace fw
