// The real framework on SDL's offscreen driver: a GL context, no window on
// any screen.

#include "platform/framework/SdlFramework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "../FrameworkRecorder.h"
#include "../PngTestRead.h"
#include "platform/framework/VirtualKeys.h"

namespace {

using fwtest::Recorder;
using Log = std::vector<std::string>;

// Only queues the event; the framework sees it when it next takes events from SDL. The window must
// still exist, because its ID addresses the event. SDL_PushEvent returns 1 when the event was
// queued.
void PushWindowEvent(fw::Framework& f, Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(f.GetWindow()));
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// The modifier field stays zero and a pushed event does not change SDL's own keyboard state, so a
// combination such as Alt+Enter has to be pushed as separate key presses in order.
void PushKey(bool down, SDL_Keycode key, SDL_Scancode sc) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = sc;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// Device events and messages in the order the game sees them.
std::vector<std::string> Filter(const Log& log) {
  Log out;
  for (const std::string& s : log)
    if (s != "move" && s != "render") out.push_back(s);
  return out;
}

// The resize in frame 1 must arrive as WM_SIZE first, then as a lost and reset pair at the new
// size. The close is pushed during frame 3, which still completes, so the count is 3 and no fourth
// frame starts.
TEST(SdlFramework, DeviceEventsOnStartResizeAndClose) {
  fw::SdlFramework f;
  // Declared after the framework, so it is destroyed first. MainLoop has sent the lost and
  // destroyed events by the time it returns, while the recorder is still there.
  Recorder r(f);
  r.onMove = [&](int frame) {
    if (frame == 1) f.SetWindowSize(400, 300);
    if (frame == 3) PushWindowEvent(f, SDL_WINDOWEVENT_CLOSE);
  };
  ASSERT_TRUE(f.CreateAppWindow("framework test", false));
  ASSERT_TRUE(f.CreateDevice(320, 200));
  ASSERT_NE(f.GetWindow(), nullptr);
  EXPECT_FALSE(f.GetDevice()->IsNull());
  f.SetFrameLimit(20);  // only a safety net: the close must end the loop
  EXPECT_EQ(f.MainLoop(), 0);
  EXPECT_EQ(Filter(r.mLog), (Log{"created 320x200", "reset 320x200", "WM_SIZE 400x300", "lost", "reset 400x300",
                                 "WM_CLOSE", "lost", "destroyed"}));
  EXPECT_EQ(f.FrameCount(), 3);
  for (fw::WindowHandle w : r.mWindows) EXPECT_NE(w, nullptr);
  EXPECT_EQ(f.GetWindow(), nullptr) << "the window closes with the loop";
}

// Tries two triggers, a display event in frame 1 and a window event in frame 2. The unfiltered log
// shows that each reset falls between one frame's render and the next frame's move, not in the
// middle of a frame.
TEST(SdlFramework, AChangeOfMonitorsResetsTheDeviceAtTheSameSize) {
  fw::SdlFramework f;
  Recorder r(f);
  r.onMove = [&](int frame) {
    if (frame == 1) {
      SDL_Event e{};
      e.type = SDL_DISPLAYEVENT;
      e.display.event = SDL_DISPLAYEVENT_ORIENTATION;
      ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    if (frame == 2) PushWindowEvent(f, SDL_WINDOWEVENT_DISPLAY_CHANGED);
  };
  ASSERT_TRUE(f.CreateAppWindow("framework test", false));
  ASSERT_TRUE(f.CreateDevice(96, 64));
  f.SetFrameLimit(3);
  f.MainLoop();
  EXPECT_EQ(r.mLog, (Log{"created 96x64", "reset 96x64", "move", "render", "lost", "reset 96x64", "move", "render",
                         "lost", "reset 96x64", "move", "render", "lost", "destroyed"}));
}

// The monitor's size depends on the machine, so frame 1 asks for it and the expected log is built
// from it. The window is measured in frame 2, because it is gone once the loop ends.
TEST(SdlFramework, ABorderlessWindowFittedToItsMonitorCoversIt) {
  fw::SdlFramework f;
  Recorder r(f);
  fw::Rect monitor, window;
  r.onMove = [&](int frame) {
    if (frame == 1) {
      monitor = f.GetMonitorRect();
      f.SetWindowSize(monitor.width, monitor.height);
    }
    if (frame == 2) window = f.GetWindowRect();
  };
  ASSERT_TRUE(f.CreateAppWindow("framework test", true));
  ASSERT_TRUE(f.CreateDevice(200, 100));
  f.SetFrameLimit(2);
  f.MainLoop();
  ASSERT_GT(monitor.width, 0);
  EXPECT_EQ(window.width, monitor.width);
  EXPECT_EQ(window.height, monitor.height);
  const std::string reset = "reset " + std::to_string(monitor.width) + "x" + std::to_string(monitor.height);
  EXPECT_EQ(Filter(r.mLog), (Log{"created 200x100", "reset 200x100",
                                 "WM_SIZE " + std::to_string(monitor.width) + "x" + std::to_string(monitor.height),
                                 "lost", reset, "lost", "destroyed"}));
}

// Returning true from the message callback marks WM_CLOSE as handled, so the loop runs on to its
// limit of four frames. The count of 1 shows that the message did arrive and was not simply
// dropped.
TEST(SdlFramework, TheMessageProcedureCanKeepTheWindowOpen) {
  fw::SdlFramework f;
  Recorder r(f);
  r.onMessage = [](uint32_t msg, fw::WParam, fw::LParam) { return msg == fw::WM_CLOSE; };
  r.onMove = [&](int frame) {
    if (frame == 1) PushWindowEvent(f, SDL_WINDOWEVENT_CLOSE);
  };
  ASSERT_TRUE(f.CreateAppWindow("framework test", false));
  ASSERT_TRUE(f.CreateDevice(64, 64));
  f.SetFrameLimit(4);
  EXPECT_EQ(f.MainLoop(), 0);
  EXPECT_EQ(f.FrameCount(), 4);
  EXPECT_EQ(std::count(r.mLog.begin(), r.mLog.end(), "WM_CLOSE"), 1);
}

// Frame 1 sends Alt+Enter, which must toggle once by frame 2. Frame 3 sends it again while the
// callback claims the key, and frame 5 sends Enter alone, so the total must stay at 1.
TEST(SdlFramework, AltEnterCallsTheToggleUnlessTheGameTakesTheKey) {
  fw::SdlFramework f;
  Recorder r(f);
  int toggles = 0;
  bool swallow = false;
  r.onMessage = [&](uint32_t msg, fw::WParam w, fw::LParam) {
    return swallow && msg == fw::WM_SYSKEYDOWN && w == fw::VK_RETURN;
  };
  f.SetCallbackToggleFullScreen([&] { ++toggles; });
  r.onMove = [&](int frame) {
    if (frame == 1 || frame == 3) {
      swallow = frame == 3;
      PushKey(true, SDLK_LALT, SDL_SCANCODE_LALT);
      PushKey(true, SDLK_RETURN, SDL_SCANCODE_RETURN);
      PushKey(false, SDLK_RETURN, SDL_SCANCODE_RETURN);
      PushKey(false, SDLK_LALT, SDL_SCANCODE_LALT);
    }
    if (frame == 2) {
      EXPECT_EQ(toggles, 1);
    }
    if (frame == 5) {
      PushKey(true, SDLK_RETURN, SDL_SCANCODE_RETURN);  // Enter alone is no toggle
      PushKey(false, SDLK_RETURN, SDL_SCANCODE_RETURN);
    }
  };
  ASSERT_TRUE(f.CreateAppWindow("framework test", false));
  ASSERT_TRUE(f.CreateDevice(64, 64));
  // The last keys are pushed in frame 5; the limit of 7 leaves frames after it in which they are
  // handled.
  f.SetFrameLimit(7);
  f.MainLoop();
  EXPECT_EQ(toggles, 1);
}

// The key state is sampled at the start of each move, before that frame pushes anything. A press
// queued in frame 1 therefore shows in frame 2, and the release queued in frame 2 shows in frame
// 3.
TEST(SdlFramework, InputReachesTheMessageProcedureAndTheKeyState) {
  fw::SdlFramework f;
  Recorder r(f);
  std::vector<bool> shiftDown;
  r.onMove = [&](int frame) {
    shiftDown.push_back(fw::IsKeyDown(fw::VK_SHIFT));
    if (frame == 1) PushKey(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
    if (frame == 2) {
      PushKey(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      // These two UTF-8 bytes encode one character, U+00E9, so a single WM_CHAR with 0xE9 is
      // expected and not one message per byte.
      std::strcpy(e.text.text, "\xC3\xA9");
      SDL_PushEvent(&e);
    }
  };
  ASSERT_TRUE(f.CreateAppWindow("framework test", false));
  ASSERT_TRUE(f.CreateDevice(64, 64));
  EXPECT_EQ(fw::Current(), &f);
  f.SetFrameLimit(3);
  f.MainLoop();
  EXPECT_EQ(shiftDown, (std::vector<bool>{false, true, false}));
  std::vector<std::pair<uint32_t, fw::WParam>> input;
  for (const auto& m : r.mMessages)
    if (m.msg == fw::WM_KEYDOWN || m.msg == fw::WM_KEYUP || m.msg == fw::WM_CHAR) input.push_back({m.msg, m.w});
  EXPECT_EQ(input, (std::vector<std::pair<uint32_t, fw::WParam>>{
                       {fw::WM_KEYDOWN, fw::VK_SHIFT}, {fw::WM_KEYUP, fw::VK_SHIFT}, {fw::WM_CHAR, 0xE9}}));
}

// No key release is pushed for W. The focus loss alone has to clear it, or the key would seem held
// for good.
TEST(SdlFramework, LosingTheFocusReleasesHeldKeys) {
  fw::SdlFramework f;
  Recorder r(f);
  // Starts as true so that the test fails if frame 3 is not reached and the value is never read.
  bool heldAfterFocusLoss = true;
  r.onMove = [&](int frame) {
    if (frame == 1) PushKey(true, SDLK_w, SDL_SCANCODE_W);
    if (frame == 2) {
      EXPECT_TRUE(f.IsKeyDown('W'));
      PushWindowEvent(f, SDL_WINDOWEVENT_FOCUS_LOST);
    }
    if (frame == 3) heldAfterFocusLoss = f.IsKeyDown('W');
  };
  ASSERT_TRUE(f.CreateAppWindow("framework test", false));
  ASSERT_TRUE(f.CreateDevice(64, 64));
  f.SetFrameLimit(3);
  f.MainLoop();
  EXPECT_FALSE(heldAfterFocusLoss);
  bool inactive = false;
  for (const auto& m : r.mMessages)
    if (m.msg == fw::WM_ACTIVATE && fw::LoWord(m.w) == fw::WA_INACTIVE) inactive = true;
  EXPECT_TRUE(inactive);
}

TEST(SdlFramework, WritesTheClearedFrameOnExit) {
  const std::string path = pngtest::ProcessOutputPath("platform_sdl_exit");
  // Removes a picture left by an earlier run, which could otherwise pass the checks below when
  // nothing was written.
  std::filesystem::remove(path);
  fw::SdlFramework f;
  Recorder r(f);
  r.onRender = [](gfx::Device* d) {
    ASSERT_TRUE(d->BeginScene());
    // The colour is packed as 0xAARRGGBB, so the picture must hold red 0x20, green 0x80 and blue
    // 0xC0.
    d->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF2080C0u, 1.0f, 0);
    d->EndScene();
  };
  ASSERT_TRUE(f.CreateAppWindow("framework test", false));
  ASSERT_TRUE(f.CreateDevice(160, 90));
  f.SetFrameLimit(3);
  f.SetExitScreenshot(path);
  EXPECT_EQ(f.MainLoop(), 0);
  pngtest::Image img;
  ASSERT_TRUE(pngtest::ReadPng(path, img));
  EXPECT_EQ(img.width, 160);
  EXPECT_EQ(img.height, 90);
  EXPECT_TRUE(pngtest::AllPixels(img, 0x20, 0x80, 0xC0));
  std::filesystem::remove(path);
}

// After the failed CreateDevice, MainLoop must return the stored exit code without running a
// frame. The empty log also shows that no created event, and so no destroyed event, was sent.
TEST(SdlFramework, AnUnusableSizeFailsWithExitCodeOne) {
  fw::SdlFramework f;
  Recorder r(f);
  ASSERT_TRUE(f.CreateAppWindow("framework test", false));
  EXPECT_FALSE(f.CreateDevice(-5, 100));
  EXPECT_EQ(f.ExitCode(), 1);
  EXPECT_EQ(f.MainLoop(), 1);
  EXPECT_TRUE(r.mLog.empty());
}

// Keeping awake is SDL's screen-saver switch. SDL holds the screen saver
// off while a game's video runs: letting go after auto-play returns it to
// that, not to a screen saver that blanks a watched battle. Where the video
// started with the screen saver allowed (its hint), letting go allows it
// again.
TEST(SdlFramework, KeepingAwakeHoldsOffTheScreenSaverAndLettingGoReturnsToHowTheVideoStarted) {
  {
    fw::SdlFramework f;
    ASSERT_TRUE(f.CreateAppWindow("framework test", false));
    ASSERT_TRUE(f.CreateDevice(320, 200));
    ASSERT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    f.KeepAwake(true);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    f.KeepAwake(false);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
  }
  // SDL reads this hint when its video starts, so it is set after the first framework is gone and
  // before the second one is made. The inner blocks end each framework's life in time.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  {
    fw::SdlFramework f;
    ASSERT_TRUE(f.CreateAppWindow("framework test", false));
    ASSERT_TRUE(f.CreateDevice(320, 200));
    ASSERT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
    f.KeepAwake(true);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    f.KeepAwake(false);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
  }
  // Hints belong to the whole process; clearing this one gives later tests the default again.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, nullptr);
}

}  // namespace

// Asks for other multisampling and presentation on a running device. Starting from CurrentSettings
// keeps the fields that the test does not change, such as the size.
TEST(SdlFramework, RecreatingTheDeviceMakesANewWindowWithTheSettings) {
  fw::SdlFramework f;
  Recorder r(f);
  ASSERT_TRUE(f.CreateAppWindow("framework test", false));
  ASSERT_TRUE(f.CreateDevice(160, 120));
  // The displays and their modes come from SDL itself.
  const std::vector<fw::AdapterInfo> adapters = f.Adapters();
  ASSERT_FALSE(adapters.empty());
  EXPECT_EQ(adapters[0].ordinal, 0);
  EXPECT_FALSE(adapters[0].description.empty());
  // Ordinals start at 0, so the number of adapters is one past the last and must give an empty
  // list.
  EXPECT_EQ(f.DisplayModes(int(adapters.size())).size(), 0u);
  EXPECT_EQ(f.MultisampleCounts().front(), 0);

  fw::DeviceSettings wanted = f.CurrentSettings();
  EXPECT_EQ(wanted.width, 160);
  wanted.multisampleSamples = 2;
  wanted.presentImmediate = true;
  const bool met = f.RecreateDevice(wanted);
  // A display that cannot multisample falls back to none; either way a device runs.
  ASSERT_NE(f.GetDevice(), nullptr);
  EXPECT_NE(f.GetWindow(), nullptr);
  EXPECT_EQ(f.CurrentSettings().multisampleSamples, met ? 2 : 0);
  EXPECT_TRUE(f.CurrentSettings().presentImmediate);
  EXPECT_EQ(f.GetBackBufferDesc(), (fw::BackBufferDesc{160, 120}));
  // The new device runs a frame and ends with the loop, before the recorder goes.
  f.SetFrameLimit(1);
  EXPECT_EQ(f.MainLoop(), 0);
  // The old device must be lost and destroyed before the new one is created, so the two do not
  // overlap.
  EXPECT_EQ(Filter(r.mLog), (Log{"created 160x120", "reset 160x120", "lost", "destroyed", "created 160x120",
                                 "reset 160x120", "lost", "destroyed"}));
}

TEST(SdlFramework, AChangeOfTheVerticalBlankWaitAloneKeepsTheWindowAndItsDevice) {
  // The options' OK asks for the running settings with no wait for the
  // vertical blank: the screen must not go black while a device is made.
  fw::SdlFramework f;
  Recorder r(f);
  ASSERT_TRUE(f.CreateAppWindow("framework test", false));
  ASSERT_TRUE(f.CreateDevice(160, 120));
  // Both are noted before the changes, so the loop can tell a kept window and device from new
  // ones.
  const fw::WindowHandle window = f.GetWindow();
  const gfx::Device* device = f.GetDevice();
  // Both values are worked out before the first pass of the loop. Starting from false, the list is
  // true, false: the first round flips the setting and the second puts it back, so both directions
  // are tried.
  for (const bool immediate : {!f.CurrentSettings().presentImmediate, f.CurrentSettings().presentImmediate}) {
    fw::DeviceSettings wanted = f.CurrentSettings();
    wanted.presentImmediate = immediate;
    EXPECT_TRUE(f.RecreateDevice(wanted));
    EXPECT_EQ(f.GetWindow(), window);
    EXPECT_EQ(f.GetDevice(), device);
    EXPECT_EQ(f.CurrentSettings().presentImmediate, immediate);
    EXPECT_EQ(f.CurrentSettings().width, 160);
  }
  f.SetFrameLimit(1);
  EXPECT_EQ(f.MainLoop(), 0);
  EXPECT_EQ(Filter(r.mLog), (Log{"created 160x120", "reset 160x120", "lost", "destroyed"}));
}
