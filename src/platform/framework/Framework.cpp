/*
 * Runs the game's callbacks and frame loop on top of the window, clock and presentation that a
 * derived class supplies. StartDevice takes over a finished device and sends created, then reset;
 * mCreated and mReset record how far that got, so EndDevice sends only the calls that pair with
 * them. MainLoop then pumps messages, brings the back buffer to the wanted size, moves, renders
 * and presents. Quitting only sets a flag, which the loop tests between steps, so teardown happens
 * in one place after the loop.
 */
#include "platform/framework/Framework.h"

#include <cstdio>

#include "platform/framework/Screenshot.h"
#include "platform/framework/VirtualKeys.h"
#include "platform/os/MessageBox.h"

namespace fw {

namespace {
Framework* sCurrent = nullptr;
}

Framework* Current() { return sCurrent; }

bool IsKeyDown(int vk) { return sCurrent && sCurrent->IsKeyDown(vk); }

Framework::Framework() { sCurrent = this; }

Framework::~Framework() {
  // A newer framework may have taken the place since, and destroying the older one must not clear
  // it.
  if (sCurrent == this) sCurrent = nullptr;
}

void Framework::SetCursorSettings(bool showCursor, bool clipCursorWhenFullScreen) {
  mShowCursor = showCursor;
  mClipCursor = clipCursorWhenFullScreen;
  ApplyCursorSettings();
}

void Framework::Quit(int exitCode) {
  mQuit = true;
  mExitCode = exitCode;
}

void Framework::ReportError(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
  if (mShowErrors) os::ShowMessageBox(mTitle.c_str(), text.c_str());
}

bool Framework::ChooseDeviceSettings(int width, int height, const ModifyDeviceSettingsFn& modify,
                                     DeviceSettings& settings) {
  settings = DeviceSettings{};
  settings.width = width;
  settings.height = height;
  if (modify && !modify(settings)) {
    ReportError("No graphics device the game accepts was found.");
    Quit(1);
    return false;
  }
  if (settings.width < 1 || settings.height < 1) {
    ReportError("The window size " + std::to_string(settings.width) + " x " + std::to_string(settings.height) +
                " is not usable.");
    Quit(1);
    return false;
  }
  // Stored only once both checks pass, so refused settings leave the previous ones in mSettings.
  mSettings = settings;
  return true;
}

bool Framework::StartDevice(std::unique_ptr<gfx::Device> device) {
  mDevice = std::move(device);
  // The size is read back from the device, so mSettings and the callbacks carry what it really
  // has, even where that differs from the request.
  mBackBuffer = {mDevice->BackBufferWidth(), mDevice->BackBufferHeight()};
  mSettings.width = mBackBuffer.width;
  mSettings.height = mBackBuffer.height;
  if (mDeviceCreated && !mDeviceCreated(mDevice.get(), mBackBuffer)) {
    ReportError("The game could not set up the graphics device.");
    // mCreated is still false here, so the device is freed without a destroyed call. When reset
    // fails below, EndDevice sends destroyed but no loss.
    mDevice.reset();
    mExitCode = 1;
    return false;
  }
  mCreated = true;
  if (mDeviceReset && !mDeviceReset(mDevice.get(), mBackBuffer)) {
    ReportError("The game could not set up the graphics device.");
    EndDevice();
    mExitCode = 1;
    return false;
  }
  mReset = true;
  return true;
}

void Framework::EndDevice() {
  // Loss comes before destruction, and both run while the device still exists. Clearing the flags
  // makes a second call send nothing.
  if (mReset && mDeviceLost) mDeviceLost();
  mReset = false;
  if (mCreated && mDeviceDestroyed) mDeviceDestroyed();
  mCreated = false;
  mDevice.reset();
}

void Framework::SendMessage(uint32_t msg, WParam w, LParam l) {
  bool noFurtherProcessing = false;
  if (mMsgProc) mMsgProc(GetWindow(), msg, w, l, &noFurtherProcessing);
  if (noFurtherProcessing) return;
  if (msg == WM_CLOSE) {
    // Passes the current code on, because Quit's default of 0 would wipe out an earlier failure.
    Quit(mExitCode);
  } else if (msg == WM_SYSKEYDOWN && w == static_cast<WParam>(VK_RETURN) && (l & KF_ALTDOWN) &&
             !(l & KF_REPEAT)) {
    // Repeats are filtered out above, so holding Alt+Enter switches once.
    if (mToggle) {
      PauseClock();
      mToggle();
      ResumeClock();
    }
  }
}

// A resize or a change of video mode: the device is lost, takes the new size
// and is reset.
void Framework::ResizeDeviceIfNeeded() {
  const BackBufferDesc wanted = WantedBackBuffer();
  // Returns before mResetWanted is cleared, so a reset requested while there is no back buffer
  // waits until there is one.
  if (wanted.width <= 0 || wanted.height <= 0) return;
  if (wanted == mBackBuffer && !mResetWanted) return;
  mResetWanted = false;
  if (mReset && mDeviceLost) mDeviceLost();
  // Stays false if the reset below fails, so EndDevice does not report the same loss twice.
  mReset = false;
  mDevice->SetBackBufferSize(wanted.width, wanted.height);
  mBackBuffer = wanted;
  mSettings.width = wanted.width;
  mSettings.height = wanted.height;
  if (mDeviceReset && !mDeviceReset(mDevice.get(), mBackBuffer)) {
    ReportError("The game could not reset the graphics device.");
    Quit(1);
    return;
  }
  mReset = true;
  ApplyCursorSettings();
}

void Framework::CaptureFrame() {
  gfx::ReadbackImage image;
  // A failed read keeps the frame captured before it, which can then still be written at exit.
  if (mDevice->ReadBack(image)) {
    mLastFrame = std::move(image);
    mHaveLastFrame = true;
  }
}

void Framework::WriteScreenshot() {
  std::string error;
  if (!mHaveLastFrame) {
    error = "no frame was drawn";
  } else if (SaveScreenshot(mScreenshotPath, mLastFrame, &error)) {
    return;
  }
  std::printf("Could not write the screenshot %s: %s\n", mScreenshotPath.c_str(), error.c_str());
  std::fflush(stdout);
  // An exit code that already tells of another failure is kept.
  if (mExitCode == 0) mExitCode = 1;
}

void Framework::SetCursorShape(int shape) {
  if (shape == mCursorShape) return;
  mCursorShape = shape;
  ApplyCursorShape(shape);
}

int Framework::MainLoop() {
  if (!mDevice) {
    if (mExitCode == 0) mExitCode = 1;
    return mExitCode;
  }
  mFrames = 0;
  StartClock();
  while (!mQuit) {
    PumpMessages();
    // A message may have asked to quit, and a failed reset below may too; neither should be
    // followed by another frame.
    if (mQuit) break;
    ResizeDeviceIfNeeded();
    if (mQuit) break;
    if (WaitWhileHidden()) continue;
    if (mIdle) mIdle();
    // At rest the frame waits for a message or the game's interval.
    if (mRestInterval) {
      const int interval = mRestInterval();
      // After a wait the pass starts over, so the message that ended it is handled before anything
      // is drawn. Such passes do not count towards the frame limit.
      if (interval > 0 && RestUntilMessage(interval)) continue;
    }
    const FrameTime t = NextFrameTime();
    if (mFrameMove) mFrameMove(mDevice.get(), t.time, t.elapsed);
    if (mFrameRender) mFrameRender(mDevice.get(), t.time, t.elapsed);
    ++mFrames;
    // The back buffer is gone after the swap, so the frame is kept now.
    if (!mScreenshotPath.empty()) CaptureFrame();
    Present();
    // Tested after presenting: a limit of 1 shows one frame and ends, without the pacing sleep
    // below.
    if (mFrameLimit > 0 && mFrames >= mFrameLimit) mQuit = true;
    if (mFrameRate && !mQuit) PaceFrame(mFrameRate());
  }
  if (!mScreenshotPath.empty()) WriteScreenshot();
  EndDevice();
  CloseWindow();
  return mExitCode;
}

}  // namespace fw
