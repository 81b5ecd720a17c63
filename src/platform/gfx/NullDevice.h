#pragma once
// The device that draws nothing: it keeps every state and counts every call,
// so tests can check what a drawer did. Read-back gives each target the last
// colour it was cleared to. Effects build without compiling any shader.

#include "platform/gfx/DeviceCommon.h"

namespace gfx {

class NullDevice : public DeviceCommon {
 public:
  NullDevice(int width, int height) : DeviceCommon(width, height) {}

  bool IsNull() const override { return true; }

  // Tests may shrink the limits to see how callers cope.
  void SetCaps(const DeviceCaps& caps) { mCaps = caps; }
  uint32_t LastClearColour() const;
  // The effect and pass program the next draw would use (null: fixed function).
  const Effect* ActiveEffect() const { return mActiveEffect; }
  int LiveResources() const { return int(mResources.size()); }
};

}  // namespace gfx
