#include "platform/framework/SdlFramework.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/framework/DeviceFallbacks.h"
#include "platform/framework/Display.h"
#include "platform/os/OsTime.h"

namespace fw {

namespace {

void SleepTicks(int64_t ticks) {
  const int64_t frequency = os::HighResFrequency();
  if (ticks <= 0 || frequency <= 0) return;
  const double seconds = static_cast<double>(ticks) / static_cast<double>(frequency);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

SdlFramework::SdlFramework()
    : mInput([this](uint32_t msg, WParam w, LParam l) { SendMessage(msg, w, l); }),
      mClock(os::HighResCounter, os::HighResFrequency()),
      mPacer(os::HighResCounter, os::HighResFrequency(), SleepTicks) {}

SdlFramework::~SdlFramework() {
  EndDevice();
  CloseWindow();
  for (SDL_Cursor*& cursor : mCursors)
    if (cursor) SDL_FreeCursor(cursor), cursor = nullptr;
  if (mSdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlFramework::CreateAppWindow(const std::string& title, bool borderless) {
  mTitle = title;
  mBorderless = borderless;
  if (!mSdlStarted) {
    // Closing the window is the message procedure's to decide.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      ReportError(std::string("Cannot open the display: ") + SDL_GetError());
      Quit(1);
      return false;
    }
    mSdlStarted = true;
    // Play keeps the screen saver as the video started it (SDL holds it
    // off for a game unless its hint allows it); letting go returns there.
    mScreenSaverAtStart = SDL_IsScreenSaverEnabled() == SDL_TRUE;
  }
  return true;
}

DeviceSettings SdlFramework::FittedToDisplay(DeviceSettings settings) const {
  const int displays = SDL_GetNumVideoDisplays();
  const int display = settings.adapter >= 0 && settings.adapter < displays ? settings.adapter : 0;
  SDL_DisplayMode mode;
  if (displays > 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    settings.width = std::min(settings.width, mode.w);
    settings.height = std::min(settings.height, mode.h);
  }
  return settings;
}

int SdlFramework::OpenDeviceFallingBack(DeviceSettings settings) {
  const std::vector<DeviceSettings> tries =
      DeviceFallbackTries(settings, [this](DeviceSettings s) { return FittedToDisplay(s); });
  for (size_t i = 0; i < tries.size(); ++i) {
    mSettings = tries[i];
    if (OpenDevice(tries[i], i + 1 == tries.size())) return int(i) + 1;
  }
  return 0;
}

bool SdlFramework::CreateDevice(int width, int height, const ModifyDeviceSettingsFn& modify) {
  if (!mSdlStarted || mWindow) return false;
  DeviceSettings settings;
  if (!ChooseDeviceSettings(width, height, modify, settings)) return false;
  // A size or a multisample count the display refuses (from a settings file,
  // say) falls back as a new device does, so that the game still starts.
  return OpenDeviceFallingBack(settings) > 0;
}

bool SdlFramework::RecreateDevice(const DeviceSettings& wanted) {
  if (!mSdlStarted) return false;
  DeviceSettings settings = wanted;
  if (settings.width < 1 || settings.height < 1) settings.width = mSettings.width, settings.height = mSettings.height;
  // Only the wait for the vertical blank changes: the running context takes
  // it. The window stays, so the screen does not go black for the seconds a
  // new device takes, and the clicks of those seconds are not lost.
  if (mWindow && mContext && settings.adapter == mSettings.adapter && settings.width == mSettings.width &&
      settings.height == mSettings.height && settings.multisampleSamples == mSettings.multisampleSamples) {
    mVsync = SDL_GL_SetSwapInterval(settings.presentImmediate ? 0 : 1) == 0 && !settings.presentImmediate;
    mSettings.presentImmediate = settings.presentImmediate;
    return true;
  }
  // The pixel format of a GL context is fixed when it is made, so a new
  // multisample count needs a new window as well as a new context.
  EndDevice();
  CloseWindow();
  // True only when the settings as asked for opened.
  return OpenDeviceFallingBack(settings) == 1;
}

bool SdlFramework::OpenDevice(const DeviceSettings& settings, bool lastTry) {
  // Failures are reported and end the loop only when nothing else will be tried.
  auto fail = [&](const std::string& text) {
    if (lastTry) {
      ReportError(text);
      Quit(1);
    }
    return false;
  };
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  if (settings.multisampleSamples > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, settings.multisampleSamples);
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  flags |= mBorderless ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
  const int display = std::max(0, settings.adapter < SDL_GetNumVideoDisplays() ? settings.adapter : 0);
  mWindow = SDL_CreateWindow(mTitle.c_str(), SDL_WINDOWPOS_UNDEFINED_DISPLAY(display),
                             SDL_WINDOWPOS_UNDEFINED_DISPLAY(display), settings.width, settings.height, flags);
  if (!mWindow) return fail(std::string("Cannot create the window: ") + SDL_GetError());
  mContext = SDL_GL_CreateContext(mWindow);
  if (!mContext) {
    const std::string error = SDL_GetError();
    CloseWindow();
    return fail("OpenGL 3.3 is not available: " + error);
  }
  SDL_GL_MakeCurrent(mWindow, mContext);
  // A driver that refuses the swap interval shows frames as they come.
  mVsync = SDL_GL_SetSwapInterval(settings.presentImmediate ? 0 : 1) == 0 && !settings.presentImmediate;

  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(mWindow, &w, &h);
  std::unique_ptr<gfx::Device> device = gfx::CreateGLDevice(w, h);
  if (!device) {
    CloseWindow();
    return fail("The OpenGL context cannot run the game (OpenGL 3.3 core is needed).");
  }

  SDL_ShowWindow(mWindow);
  SDL_StartTextInput();
  int x = 0, y = 0;
  SDL_GetWindowPosition(mWindow, &x, &y);
  mInput.SetWindowOrigin(x, y);
  mSizeState = SIZE_RESTORED;
  mSizeWidth = w;
  mSizeHeight = h;
  if (!StartDevice(std::move(device))) {
    CloseWindow();
    return false;
  }
  ApplyCursorSettings();
  return true;
}

std::vector<AdapterInfo> SdlFramework::Adapters() const {
  std::vector<AdapterInfo> adapters;
  if (!mSdlStarted) return adapters;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    AdapterInfo info;
    info.ordinal = i;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(i, &mode) == 0) info.desktop = {mode.w, mode.h, mode.refresh_rate};
    // The driver's name alone can be a bare output name ("screen"): the
    // number and the size say which display it is.
    info.description = DescribeDisplay(i, SDL_GetDisplayName(i), info.desktop.width, info.desktop.height);
    adapters.push_back(std::move(info));
  }
  return adapters;
}

std::vector<DisplayMode> SdlFramework::DisplayModes(int adapter) const {
  std::vector<DisplayMode> modes;
  if (!mSdlStarted || adapter < 0 || adapter >= SDL_GetNumVideoDisplays()) return modes;
  for (int i = 0, n = SDL_GetNumDisplayModes(adapter); i < n; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(adapter, i, &mode) == 0) modes.push_back({mode.w, mode.h, mode.refresh_rate});
  }
  return modes;
}

std::vector<int> SdlFramework::MultisampleCounts() const {
  // The counts OpenGL 3.3 requires of every implementation (GL_MAX_SAMPLES
  // is at least 4); a count the display then refuses falls back to none.
  return {0, 2, 4};
}

void SdlFramework::CloseWindow() {
  if (mWindow) SDL_SetWindowMouseGrab(mWindow, SDL_FALSE);
  if (mContext) SDL_GL_DeleteContext(mContext);
  mContext = nullptr;
  if (mWindow) SDL_DestroyWindow(mWindow);
  mWindow = nullptr;
  mHaveMode = false;
}

void SdlFramework::PumpMessages() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    mLastEventMs = SDL_GetTicks64();
    if (e.type == SDL_QUIT) {
      // Asked from outside the window (a signal): the game hears of it, but
      // the process ends whatever it answers.
      SendMessage(WM_CLOSE, 0, 0);
      Quit(ExitCode());
    } else if (e.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(e.window);
    } else if (e.type == SDL_DISPLAYEVENT) {
      RequestDeviceReset();  // a monitor came, went or turned
    } else {
      mInput.Translate(e);
    }
  }
  WatchDisplayMode();
}

// SDL sends no event when the desktop's video mode changes, so the mode of
// the window's monitor is compared in every pass.
void SdlFramework::WatchDisplayMode() {
  if (!mWindow) return;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(mWindow);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return;
  if (mHaveMode && (mode.w != mMode.w || mode.h != mMode.h || mode.refresh_rate != mMode.refresh_rate ||
                    mode.format != mMode.format))
    RequestDeviceReset();
  mMode = mode;
  mHaveMode = true;
}

void SdlFramework::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      SendSizeIfChanged();
      break;
    case SDL_WINDOWEVENT_MOVED:
      mInput.SetWindowOrigin(e.data1, e.data2);
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      RequestDeviceReset();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      mHasFocus = true;
      SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
      SendMessage(WM_SETFOCUS, 0, 0);
      ApplyCursorSettings();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      mHasFocus = false;
      mInput.ReleaseAll();
      ApplyCursorSettings();
      SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
      SendMessage(WM_KILLFOCUS, 0, 0);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      SendMessage(WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

void SdlFramework::SendSizeIfChanged() {
  if (!mWindow) return;
  const Uint32 flags = SDL_GetWindowFlags(mWindow);
  WParam state = SIZE_RESTORED;
  int w = 0, h = 0;
  if (flags & SDL_WINDOW_MINIMIZED) {
    state = SIZE_MINIMIZED;
  } else {
    if (flags & SDL_WINDOW_MAXIMIZED) state = SIZE_MAXIMIZED;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
  }
  if (state == mSizeState && w == mSizeWidth && h == mSizeHeight) return;
  mSizeState = state;
  mSizeWidth = w;
  mSizeHeight = h;
  SendMessage(WM_SIZE, state, MakeLParam(w, h));
}

BackBufferDesc SdlFramework::WantedBackBuffer() const {
  BackBufferDesc d;
  if (mWindow && !(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED))
    SDL_GL_GetDrawableSize(mWindow, &d.width, &d.height);
  return d;
}

// A minimised or hidden window draws nothing and its time stands still; it
// wakes ten times a second, or at once for an event.
bool SdlFramework::WaitWhileHidden() {
  const bool hidden = mWindow && (SDL_GetWindowFlags(mWindow) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
  if (hidden) {
    if (!mHiddenPaused) mClock.Pause();
    mHiddenPaused = true;
    SDL_WaitEventTimeout(nullptr, 100);
    return true;
  }
  if (mHiddenPaused) mClock.Resume();
  mHiddenPaused = false;
  return false;
}

void SdlFramework::Present() {
  SDL_GL_SwapWindow(mWindow);
  mLastPresentMs = SDL_GetTicks64();
}

bool SdlFramework::RestUntilMessage(int milliseconds) {
  const uint64_t now = SDL_GetTicks64();
  constexpr uint64_t kSettleMs = 750;
  if (now < mLastEventMs + kSettleMs) return false;
  const uint64_t due = mLastPresentMs + uint64_t(std::max(milliseconds, 0));
  if (now >= due) return false;
  SDL_WaitEventTimeout(nullptr, int(std::min<uint64_t>(due - now, 1000)));
  return true;
}

void SdlFramework::ApplyCursorSettings() {
  SDL_ShowCursor(mShowCursor ? SDL_ENABLE : SDL_DISABLE);
  if (mWindow) SDL_SetWindowMouseGrab(mWindow, (mClipCursor && mHasFocus && CoversMonitor()) ? SDL_TRUE : SDL_FALSE);
}

void SdlFramework::ApplyCursorShape(int shape) {
  if (!mSdlStarted) return;
  const int which = shape == 10 ? 1 : 0;
  if (!mCursors[which])
    mCursors[which] = SDL_CreateSystemCursor(which == 1 ? SDL_SYSTEM_CURSOR_NO : SDL_SYSTEM_CURSOR_ARROW);
  if (mCursors[which]) SDL_SetCursor(mCursors[which]);
}

void SdlFramework::SetBorderless(bool borderless) {
  mBorderless = borderless;
  if (!mWindow) return;
  SDL_SetWindowBordered(mWindow, borderless ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(mWindow, borderless ? SDL_FALSE : SDL_TRUE);
}

void SdlFramework::ShowMaximised() {
  if (!mWindow) return;
  SDL_ShowWindow(mWindow);
  SDL_MaximizeWindow(mWindow);
}

void SdlFramework::FrameSize(int& top, int& left, int& bottom, int& right) const {
  top = left = bottom = right = 0;
  // Without a window manager (or with a borderless window) there is no frame.
  if (SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
}

Rect SdlFramework::GetWindowRect() const {
  if (!mWindow) return {};
  int x = 0, y = 0, w = 0, h = 0, top, left, bottom, right;
  SDL_GetWindowPosition(mWindow, &x, &y);
  SDL_GetWindowSize(mWindow, &w, &h);
  FrameSize(top, left, bottom, right);
  return {x - left, y - top, w + left + right, h + top + bottom};
}

Rect SdlFramework::GetMonitorRect() const {
  if (!mWindow) return {};
  SDL_Rect r;
  const int display = SDL_GetWindowDisplayIndex(mWindow);
  if (display < 0 || SDL_GetDisplayBounds(display, &r) != 0) return GetWindowRect();
  return {r.x, r.y, r.w, r.h};
}

void SdlFramework::SetWindowSize(int width, int height) {
  if (!mWindow) return;
  int top, left, bottom, right;
  FrameSize(top, left, bottom, right);
  SDL_SetWindowSize(mWindow, std::max(1, width - left - right), std::max(1, height - top - bottom));
}

void SdlFramework::KeepAwake(bool on) {
  if (on || !mScreenSaverAtStart) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

bool SdlFramework::CoversMonitor() const {
  return mWindow && GetWindowRect() == GetMonitorRect();
}

}  // namespace fw
