#pragma once
// The framework without a window: the null device, no sound, no messages, a fixed
// step of 1/60 s per frame, so a headless run does the same work on every
// machine however fast it is. Resizing the "window" resizes the back buffer,
// with the same loss and reset as a real window.

#include "platform/framework/Framework.h"

namespace fw {

class HeadlessFramework : public Framework {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  // A headless run is silent too: no sound device ever opens.
  HeadlessFramework();
  ~HeadlessFramework() override;

  bool MakesDrawingDevice() const override { return false; }
  bool CreateAppWindow(const std::string& title, bool borderless) override;
  bool CreateDevice(int width, int height, const ModifyDeviceSettingsFn& modify = {}) override;
  // A new null device of the settings' size; every multisample count is met.
  bool RecreateDevice(const DeviceSettings& settings) override;
  // One display, its desktop the first back buffer's size.
  std::vector<AdapterInfo> Adapters() const override;
  // A fixed list of common modes at 60 Hz, the desktop's own among them.
  std::vector<DisplayMode> DisplayModes(int adapter) const override;
  std::vector<int> MultisampleCounts() const override { return {0, 2, 4, 8}; }

  bool IsKeyDown(int) const override { return false; }

  WindowHandle GetWindow() const override { return nullptr; }
  void SetBorderless(bool) override {}
  void ShowMaximised() override {}
  Rect GetWindowRect() const override { return {0, 0, mWidth, mHeight}; }
  // The monitor is as large as the first back buffer.
  Rect GetMonitorRect() const override { return {0, 0, mMonitorWidth, mMonitorHeight}; }
  void SetWindowSize(int width, int height) override;
  // Without a display there is nothing to keep awake: the request is only
  // recorded.
  void KeepAwake(bool on) override { mKeepingAwake = on; }
  bool KeepingAwake() const { return mKeepingAwake; }

 protected:
  void PumpMessages() override {}
  BackBufferDesc WantedBackBuffer() const override { return {mWidth, mHeight}; }
  void StartClock() override { mSteps = 0; }
  FrameTime NextFrameTime() override;
  void Present() override {}

 private:
  int mWidth = 0, mHeight = 0;
  int mMonitorWidth = 0, mMonitorHeight = 0;
  long long mSteps = 0;
  bool mKeepingAwake = false;
};

}  // namespace fw
