/*
 * Creates the drawless device and looks up the clear colour recorded for the current target,
 * giving 0 if there is none.
 */
#include "platform/gfx/NullDevice.h"

namespace gfx {

std::unique_ptr<Device> CreateNullDevice(int width, int height) {
  return std::make_unique<NullDevice>(width, height);
}

uint32_t NullDevice::LastClearColour() const {
  auto it = mClearColours.find(mTarget ? static_cast<const BaseTexture*>(mTarget) : nullptr);
  return it == mClearColours.end() ? 0 : it->second;
}

}  // namespace gfx
