#pragma once
// The application framework: owns the window, the graphics device and the
// main loop, and calls the game back for device events, window messages and
// each frame. Two kinds exist: SdlFramework (a real window with OpenGL) and
// HeadlessFramework (no window, the null device, a fixed time step).
//
// Device events pair up: every successful reset is followed by a loss before
// the next reset or the destruction, and a created device is destroyed at the
// end of the main loop, before MainLoop returns.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/FrameClock.h"
#include "platform/framework/WindowMessages.h"
#include "platform/gfx/Device.h"

namespace fw {

struct BackBufferDesc {
  int width = 0, height = 0;
  bool operator==(const BackBufferDesc&) const = default;
};

// What the game may adjust before the device is made.
struct DeviceSettings {
  int width = 0, height = 0;   // back buffer, the window's client area
  int multisampleSamples = 0;  // 0: no multisampling
  int adapter = 0;             // the display the window opens on
  bool presentImmediate = false;  // no wait for the vertical blank
};

// One video mode of a display.
struct DisplayMode {
  int width = 0, height = 0;
  int refreshRate = 0;  // Hz, 0 when the display does not say
  bool operator==(const DisplayMode&) const = default;
};

// A display the window can open on, with the mode its desktop runs in.
struct AdapterInfo {
  int ordinal = 0;
  std::string description;
  DisplayMode desktop;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

class Framework {
 public:
  using DeviceCreatedFn = std::function<bool(gfx::Device*, const BackBufferDesc&)>;
  using DeviceResetFn = std::function<bool(gfx::Device*, const BackBufferDesc&)>;
  using DeviceLostFn = std::function<void()>;
  using DeviceDestroyedFn = std::function<void()>;
  // Returns the message's result; setting *noFurtherProcessing skips the
  // framework's own handling (closing on WM_CLOSE, Alt+Enter).
  using MsgProcFn = std::function<LParam(WindowHandle, uint32_t msg, WParam, LParam, bool* noFurtherProcessing)>;
  using FrameMoveFn = std::function<void(gfx::Device*, double time, float elapsed)>;
  using FrameRenderFn = std::function<void(gfx::Device*, double time, float elapsed)>;
  using IdleFn = std::function<void()>;
  using ToggleFn = std::function<void()>;
  using ModifyDeviceSettingsFn = std::function<bool(DeviceSettings&)>;
  // The frames per second the game wants now; 0 holds nothing back.
  using FrameRateFn = std::function<int()>;

  virtual ~Framework();
  Framework(const Framework&) = delete;
  Framework& operator=(const Framework&) = delete;

  void SetCallbackDeviceCreated(DeviceCreatedFn f) { mDeviceCreated = std::move(f); }
  void SetCallbackDeviceReset(DeviceResetFn f) { mDeviceReset = std::move(f); }
  void SetCallbackDeviceLost(DeviceLostFn f) { mDeviceLost = std::move(f); }
  void SetCallbackDeviceDestroyed(DeviceDestroyedFn f) { mDeviceDestroyed = std::move(f); }
  void SetCallbackMsgProc(MsgProcFn f) { mMsgProc = std::move(f); }
  void SetCallbackFrameRender(FrameRenderFn f) { mFrameRender = std::move(f); }
  void SetCallbackFrameMove(FrameMoveFn f) { mFrameMove = std::move(f); }
  // Runs in every pass of the main loop, before the frame is moved and drawn.
  void SetCallbackIdle(IdleFn f) { mIdle = std::move(f); }
  // Alt+Enter calls this, with the clock paused around the call, in place of
  // a switch of the framework's own; while it is unset Alt+Enter does nothing.
  void SetCallbackToggleFullScreen(ToggleFn f) { mToggle = std::move(f); }
  // Asked after each frame is shown; a window then sleeps until the next
  // frame may start at that rate (the headless framework never waits).
  void SetCallbackFrameRate(FrameRateFn f) { mFrameRate = std::move(f); }
  // Asked before each frame: 0 draws it; a game at rest gives the
  // milliseconds it may go without a new frame, and a window then waits for
  // a message that long before it draws again, once a moment has passed
  // since the last message (the headless framework never waits).
  void SetCallbackRestInterval(FrameRateFn f) { mRestInterval = std::move(f); }

  // Failures to make the window or the device are always printed; with this
  // on they are also shown in a message box.
  void SetShowErrorMessages(bool show) { mShowErrors = show; }
  // "Full screen" is a window that covers its monitor.
  void SetCursorSettings(bool showCursor, bool clipCursorWhenFullScreen);
  // The pointer's shape: 10 the refusing sign, anything else the arrow. The
  // window changes it only when the shape differs from the one shown.
  void SetCursorShape(int shape);

  // Whether the device CreateDevice makes draws pixels (false: the null
  // device, whose textures need only their sizes). Known before it is made.
  virtual bool MakesDrawingDevice() const { return true; }
  // The window is made by CreateDevice, once its size is known.
  virtual bool CreateAppWindow(const std::string& title, bool borderless) = 0;
  // Makes the window and the device, then sends device created and reset.
  // False (and exit code 1) when either fails or a callback refuses.
  virtual bool CreateDevice(int width, int height, const ModifyDeviceSettingsFn& modify = {}) = 0;
  // Loses and destroys the device, makes the window and its device again
  // from the settings and sends created and reset (the windowed framework
  // applies a change of the vertical blank wait alone to the running device). A multisample count the
  // display refuses falls back to none and returns false; false too when no
  // device could be made at all (exit code 1, the loop ends).
  virtual bool RecreateDevice(const DeviceSettings& settings) = 0;
  // The settings the running device was made with.
  const DeviceSettings& CurrentSettings() const { return mSettings; }

  // The displays, in the order their ordinals count.
  virtual std::vector<AdapterInfo> Adapters() const = 0;
  // Every video mode of a display, as the display lists them; empty for an
  // ordinal without a display.
  virtual std::vector<DisplayMode> DisplayModes(int adapter) const = 0;
  // The multisample counts a device can be made with, 0 (none) first.
  virtual std::vector<int> MultisampleCounts() const = 0;

  // Stop after this many frames (0: run until asked to quit).
  void SetFrameLimit(int frames) { mFrameLimit = frames; }
  // Write the last frame drawn to this PNG file when the loop ends. A file
  // that cannot be written turns exit code 0 into 1.
  void SetExitScreenshot(std::string path) { mScreenshotPath = std::move(path); }

  // Runs until Quit, a window close the message procedure lets through, or
  // the frame limit; then loses and destroys the device and closes the window.
  // Returns the exit code.
  int MainLoop();
  // The loop ends after the current frame.
  void Quit(int exitCode = 0);
  int ExitCode() const { return mExitCode; }
  int FrameCount() const { return mFrames; }

  gfx::Device* GetDevice() const { return mDevice.get(); }
  BackBufferDesc GetBackBufferDesc() const { return mBackBuffer; }
  virtual bool IsKeyDown(int vk) const = 0;
  // The display holds each shown frame to its refresh (vertical sync is on
  // and the driver took it).
  virtual bool VsyncActive() const { return false; }

  virtual WindowHandle GetWindow() const = 0;
  virtual void SetBorderless(bool borderless) = 0;
  virtual void ShowMaximised() = 0;
  // The outer rectangle of the window, frame included, in screen pixels.
  virtual Rect GetWindowRect() const = 0;
  // The monitor that holds (most of) the window.
  virtual Rect GetMonitorRect() const = 0;
  // Resizes the outer rectangle, keeping its position; the device is lost and
  // reset at the start of the next pass.
  virtual void SetWindowSize(int width, int height) = 0;
  // Keeps the display and the machine from going to sleep while on (an
  // unattended run, such as auto-play), and lets them sleep again when off.
  virtual void KeepAwake(bool on) = 0;

 protected:
  Framework();

  // One pass of the message pump: every waiting event becomes a message.
  virtual void PumpMessages() = 0;
  // The size the back buffer should have now; 0 x 0 while it has none.
  virtual BackBufferDesc WantedBackBuffer() const = 0;
  // True when nothing should be drawn in this pass (the window is
  // minimised); it may wait a little for events.
  virtual bool WaitWhileHidden() { return false; }
  virtual void StartClock() = 0;
  virtual FrameTime NextFrameTime() = 0;
  virtual void PauseClock() {}
  virtual void ResumeClock() {}
  virtual void Present() = 0;
  // Between frames: sleeps until the next frame may start at this rate.
  virtual void PaceFrame(int /*framesPerSecond*/) {}
  // Waits until a message arrives or the last frame was presented
  // milliseconds ago; false when it did not wait at all (a message came a
  // moment ago: what it started, a hover glow or a fade, plays out).
  virtual bool RestUntilMessage(int /*milliseconds*/) { return false; }
  virtual void ApplyCursorSettings() {}
  virtual void ApplyCursorShape(int /*shape*/) {}
  // After the device is gone: the window and its context go too.
  virtual void CloseWindow() {}

  // A change of video mode: the device is lost and reset at the next pass
  // even when the back buffer keeps its size.
  void RequestDeviceReset() { mResetWanted = true; }
  // The settings for a device of width x height once the game's callback
  // has seen them; false, with the error shown and exit code 1, when the
  // game refuses them or the size is not usable.
  bool ChooseDeviceSettings(int width, int height, const ModifyDeviceSettingsFn& modify, DeviceSettings& settings);
  // Takes the new device and sends created and reset.
  bool StartDevice(std::unique_ptr<gfx::Device> device);
  // Loses and destroys the device as far as it got, and frees it.
  void EndDevice();
  // Hands a message to the game, then handles it unless the game said not to.
  void SendMessage(uint32_t msg, WParam w, LParam l);
  void ReportError(const std::string& text);

  std::string mTitle = "Ormhold";
  DeviceSettings mSettings;
  bool mShowCursor = true;
  bool mClipCursor = false;
  int mCursorShape = -1;

 private:
  void ResizeDeviceIfNeeded();
  void CaptureFrame();
  void WriteScreenshot();

  DeviceCreatedFn mDeviceCreated;
  DeviceResetFn mDeviceReset;
  DeviceLostFn mDeviceLost;
  DeviceDestroyedFn mDeviceDestroyed;
  MsgProcFn mMsgProc;
  FrameRenderFn mFrameRender;
  FrameMoveFn mFrameMove;
  IdleFn mIdle;
  ToggleFn mToggle;
  FrameRateFn mFrameRate;
  FrameRateFn mRestInterval;

  std::unique_ptr<gfx::Device> mDevice;
  BackBufferDesc mBackBuffer;
  bool mCreated = false;  // created was sent and succeeded
  bool mReset = false;    // reset was sent and succeeded, no loss since
  bool mResetWanted = false;
  bool mShowErrors = false;
  bool mQuit = false;
  int mExitCode = 0;
  int mFrameLimit = 0;
  int mFrames = 0;
  std::string mScreenshotPath;
  gfx::ReadbackImage mLastFrame;
  bool mHaveLastFrame = false;
};

// The framework that exists now (the most recently made one), or null.
Framework* Current();
// The key state of the current framework; false when there is none. Takes
// virtual keys, both the shared and the sided codes of Shift, Ctrl and Alt,
// and VK_LBUTTON, VK_RBUTTON and VK_MBUTTON.
bool IsKeyDown(int vk);

}  // namespace fw
