#include "platform/framework/HeadlessFramework.h"

#include <algorithm>

#include "platform/sound/SoundBackend.h"

namespace fw {

HeadlessFramework::HeadlessFramework() { snd::DisableSound(); }

HeadlessFramework::~HeadlessFramework() { EndDevice(); }

bool HeadlessFramework::CreateAppWindow(const std::string& title, bool) {
  mTitle = title;
  return true;
}

bool HeadlessFramework::CreateDevice(int width, int height, const ModifyDeviceSettingsFn& modify) {
  if (GetDevice()) return false;
  DeviceSettings settings;
  if (!ChooseDeviceSettings(width, height, modify, settings)) return false;
  mWidth = mMonitorWidth = settings.width;
  mHeight = mMonitorHeight = settings.height;
  return StartDevice(gfx::CreateNullDevice(mWidth, mHeight));
}

void HeadlessFramework::SetWindowSize(int width, int height) {
  mWidth = std::max(1, width);
  mHeight = std::max(1, height);
}

// Counted, not summed, so the time after n frames is exactly n / 60 s.
FrameTime HeadlessFramework::NextFrameTime() {
  ++mSteps;
  return {static_cast<double>(mSteps) / 60.0, static_cast<float>(kStep)};
}

}  // namespace fw
