/*
 * Builds a short list of device settings to try in turn, each passed through the caller's fit
 * first.
 */
#include "platform/framework/DeviceFallbacks.h"

namespace fw {

std::vector<DeviceSettings> DeviceFallbackTries(DeviceSettings wanted,
                                                const std::function<DeviceSettings(DeviceSettings)>& fit) {
  std::vector<DeviceSettings> tries;
  tries.push_back(fit(wanted));
  if (wanted.multisampleSamples != 0) {
    wanted.multisampleSamples = 0;
    tries.push_back(fit(wanted));
  }
  wanted.width = kDefaultDeviceWidth;
  wanted.height = kDefaultDeviceHeight;
  wanted = fit(wanted);
  // Only sizes are compared: 1280 x 720 without multisampling gives one entry if fit leaves it
  // alone.
  if (wanted.width != tries.back().width || wanted.height != tries.back().height) tries.push_back(wanted);
  return tries;
}

}  // namespace fw
