/*
 * Drives the shared main loop with a null device and a counted clock in place of a window and real
 * time. The window is just mWidth and mHeight: changing them alters WantedBackBuffer, and the base
 * class then sends the loss and reset on its next pass. The monitor size is kept apart, so
 * resizing does not change the desktop reported.
 */
#include "platform/framework/HeadlessFramework.h"

#include <algorithm>

#include "platform/framework/Display.h"
#include "platform/sound/SoundBackend.h"

namespace fw {

HeadlessFramework::HeadlessFramework() { snd::DisableSound(); }

// Done here rather than in the base, so the callbacks can still use this class's overrides. After
// a finished MainLoop it does nothing.
HeadlessFramework::~HeadlessFramework() { EndDevice(); }

bool HeadlessFramework::CreateAppWindow(const std::string& title, bool) {
  mTitle = title;
  return true;
}

bool HeadlessFramework::CreateDevice(int width, int height, const ModifyDeviceSettingsFn& modify) {
  // A running device is replaced through RecreateDevice, not by a second call here.
  if (GetDevice()) return false;
  DeviceSettings settings;
  if (!ChooseDeviceSettings(width, height, modify, settings)) return false;
  mWidth = mMonitorWidth = settings.width;
  mHeight = mMonitorHeight = settings.height;
  return StartDevice(gfx::CreateNullDevice(mWidth, mHeight));
}

bool HeadlessFramework::RecreateDevice(const DeviceSettings& settings) {
  EndDevice();
  mSettings = settings;
  // Both sides must be usable, or both old ones stay: 0 x 600 keeps the previous width and height.
  if (settings.width >= 1 && settings.height >= 1) mWidth = settings.width, mHeight = settings.height;
  return StartDevice(gfx::CreateNullDevice(mWidth, mHeight));
}

std::vector<AdapterInfo> HeadlessFramework::Adapters() const {
  return {AdapterInfo{0, DescribeDisplay(0, "Headless", mMonitorWidth, mMonitorHeight),
                      DisplayMode{mMonitorWidth, mMonitorHeight, 60}}};
}

std::vector<DisplayMode> HeadlessFramework::DisplayModes(int adapter) const {
  if (adapter != 0) return {};
  std::vector<DisplayMode> modes = {{1920, 1080, 60}, {1680, 1050, 60}, {1600, 900, 60}, {1280, 1024, 60},
                                    {1280, 800, 60},  {1280, 720, 60},  {1024, 768, 60}, {800, 600, 60},
                                    {640, 480, 60},   {320, 240, 60}};
  const DisplayMode desktop{mMonitorWidth, mMonitorHeight, 60};
  // A 1366 x 768 desktop goes in front and makes eleven modes; 1280 x 720 is listed already and
  // leaves ten.
  if (std::find(modes.begin(), modes.end(), desktop) == modes.end()) modes.insert(modes.begin(), desktop);
  return modes;
}

void HeadlessFramework::SetWindowSize(int width, int height) {
  // Held to at least 1, since the base class reads a zero side as no back buffer and would skip
  // the resize.
  mWidth = std::max(1, width);
  mHeight = std::max(1, height);
}

// Counted, not summed, so the time after n frames is exactly n / 60 s.
FrameTime HeadlessFramework::NextFrameTime() {
  ++mSteps;
  return {static_cast<double>(mSteps) / 60.0, static_cast<float>(kStep)};
}

}  // namespace fw
