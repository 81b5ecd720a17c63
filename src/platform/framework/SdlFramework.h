#pragma once
// The framework with a real window: SDL2 for the window and its events,
// an OpenGL 3.3 core context for the device.

#include <SDL.h>

#include "platform/framework/FramePacer.h"
#include "platform/framework/Framework.h"
#include "platform/framework/InputTranslator.h"

namespace fw {

class SdlFramework : public Framework {
 public:
  SdlFramework();
  ~SdlFramework() override;

  bool CreateAppWindow(const std::string& title, bool borderless) override;
  bool CreateDevice(int width, int height, const ModifyDeviceSettingsFn& modify = {}) override;
  bool RecreateDevice(const DeviceSettings& settings) override;
  std::vector<AdapterInfo> Adapters() const override;
  std::vector<DisplayMode> DisplayModes(int adapter) const override;
  std::vector<int> MultisampleCounts() const override;

  bool IsKeyDown(int vk) const override { return mInput.IsKeyDown(vk); }
  bool VsyncActive() const override { return mVsync; }

  WindowHandle GetWindow() const override { return mWindow; }
  void SetBorderless(bool borderless) override;
  void ShowMaximised() override;
  Rect GetWindowRect() const override;
  Rect GetMonitorRect() const override;
  void SetWindowSize(int width, int height) override;
  // SDL's screen-saver switch, which also holds off the desktop's idle
  // sleep while it is disabled: on holds it off, off returns it to how the
  // video started it.
  void KeepAwake(bool on) override;

 protected:
  void PumpMessages() override;
  BackBufferDesc WantedBackBuffer() const override;
  bool WaitWhileHidden() override;
  void StartClock() override { mClock.Start(); }
  FrameTime NextFrameTime() override { return mClock.Tick(); }
  void PauseClock() override { mClock.Pause(); }
  void ResumeClock() override { mClock.Resume(); }
  void Present() override;
  void PaceFrame(int framesPerSecond) override { mPacer.Wait(framesPerSecond); }
  bool RestUntilMessage(int milliseconds) override;
  void ApplyCursorSettings() override;
  void ApplyCursorShape(int shape) override;
  void CloseWindow() override;

 private:
  // The window, its context and the device from settings; only the last
  // try reports a failure and ends the loop.
  bool OpenDevice(const DeviceSettings& settings, bool lastTry);
  // The device from settings held to the display's size, else without
  // multisampling, else at the default size without it; only the last try
  // reports a failure. The number of the try that opened (1 the settings as
  // given), 0 when none did.
  int OpenDeviceFallingBack(DeviceSettings settings);
  // The settings' size held to the size of the display they open on.
  DeviceSettings FittedToDisplay(DeviceSettings settings) const;
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void SendSizeIfChanged();
  void WatchDisplayMode();
  void FrameSize(int& top, int& left, int& bottom, int& right) const;
  bool CoversMonitor() const;

  bool mSdlStarted = false;
  bool mScreenSaverAtStart = false;
  bool mBorderless = false;
  bool mHasFocus = false;
  bool mHiddenPaused = false;
  // The arrow and the refusing sign, made when first shown.
  SDL_Cursor* mCursors[2] = {nullptr, nullptr};
  uint64_t mLastPresentMs = 0;
  uint64_t mLastEventMs = 0;
  SDL_Window* mWindow = nullptr;
  SDL_GLContext mContext = nullptr;
  InputTranslator mInput;
  FrameClock mClock;
  FramePacer mPacer;
  bool mVsync = false;
  // The last WM_SIZE sent, so repeated SDL size events make one message.
  WParam mSizeState = SIZE_RESTORED;
  int mSizeWidth = 0, mSizeHeight = 0;
  SDL_DisplayMode mMode{};
  bool mHaveMode = false;
};

}  // namespace fw
