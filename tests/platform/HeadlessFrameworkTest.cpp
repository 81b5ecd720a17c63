/*
 * Runs the headless framework and compares what its callbacks receive with a written-out log.
 * CreateDevice reports created and then reset; MainLoop then runs idle, move and render for each
 * frame until the frame limit or Quit, and ends with lost and destroyed. A size change takes
 * effect between frames as lost and reset, and a failure turns up as exit code 1. The callbacks
 * write into the Recorder, so the device has to be gone before the Recorder is.
 */
#include "platform/framework/HeadlessFramework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "FrameworkRecorder.h"
#include "PngTestRead.h"

namespace {

using fwtest::Recorder;
using Log = std::vector<std::string>;

TEST(HeadlessFramework, StepsExactlyOneSixtiethPerFrame) {
  fw::HeadlessFramework f;
  Recorder r(f);
  ASSERT_TRUE(f.CreateAppWindow("test", false));
  ASSERT_TRUE(f.CreateDevice(64, 32));
  EXPECT_TRUE(f.GetDevice()->IsNull());
  f.SetFrameLimit(600);
  EXPECT_EQ(f.MainLoop(), 0);
  ASSERT_EQ(r.mMoves.size(), 600u);
  ASSERT_EQ(r.mRenders.size(), 600u);
  for (size_t i = 0; i < r.mMoves.size(); ++i) {
    // Counted rather than summed: no drift after many frames.
    ASSERT_EQ(r.mMoves[i].time, static_cast<double>(i + 1) / 60.0) << i;
    ASSERT_EQ(r.mMoves[i].elapsed, static_cast<float>(1.0 / 60.0)) << i;
    ASSERT_EQ(r.mRenders[i].time, r.mMoves[i].time);
    ASSERT_EQ(r.mRenders[i].elapsed, r.mMoves[i].elapsed);
  }
  EXPECT_DOUBLE_EQ(r.mMoves.back().time, 10.0);
}

TEST(HeadlessFramework, DeviceEventsOnStartResizeAndQuit) {
  fw::HeadlessFramework f;
  Recorder r(f);
  r.onMove = [&](int frame) {
    // Asked for in the move of frame 2, the new size waits until that frame has rendered: the log
    // shows render before lost. Quit in frame 4 likewise lets the frame render, and its argument
    // becomes the exit code.
    if (frame == 2) f.SetWindowSize(400, 300);
    if (frame == 4) f.Quit(3);
  };
  ASSERT_TRUE(f.CreateAppWindow("test", true));
  ASSERT_TRUE(f.CreateDevice(320, 200));
  EXPECT_EQ(f.MainLoop(), 3);
  EXPECT_EQ(r.mLog, (Log{"created 320x200", "reset 320x200", "move", "render", "move", "render", "lost",
                         "reset 400x300", "move", "render", "move", "render", "lost", "destroyed"}));
  EXPECT_EQ(f.GetDevice(), nullptr) << "the device is gone once the loop has ended";
  EXPECT_EQ(f.FrameCount(), 4);
}

TEST(HeadlessFramework, IdleRunsBeforeEachFrame) {
  fw::HeadlessFramework f;
  Recorder r(f);
  f.SetCallbackIdle([&] { r.mLog.push_back("idle"); });
  ASSERT_TRUE(f.CreateAppWindow("test", false));
  ASSERT_TRUE(f.CreateDevice(8, 8));
  f.SetFrameLimit(2);
  f.MainLoop();
  EXPECT_EQ(r.mLog, (Log{"created 8x8", "reset 8x8", "idle", "move", "render", "idle", "move", "render", "lost",
                         "destroyed"}));
}

// A window that rests: it reports waiting for the first few calls, then
// draws, as a window does once its interval is up.
class RestingFramework : public fw::HeadlessFramework {
 public:
  int mWaitsLeft = 0;
  std::vector<int> mAsked;

 protected:
  // True means the window is still waiting and the loop asks again; false lets the frame be drawn.
  // Each request is written down, so mAsked shows the number of questions as well as their
  // lengths.
  bool RestUntilMessage(int milliseconds) override {
    mAsked.push_back(milliseconds);
    if (mWaitsLeft == 0) return false;
    --mWaitsLeft;
    return true;
  }
};

TEST(HeadlessFramework, AGameAtRestWaitsBeforeItsFrameAndAGameAtWorkDoesNot) {
  RestingFramework f;
  Recorder r(f);
  int interval = 0;
  f.SetCallbackRestInterval([&] { return interval; });
  r.onMove = [&](int frame) {
    // Two waits and the false that ends them make three requests before frame 2, and frame 3 adds
    // one: four entries of 250. While the interval is 0, as before frame 1, nothing is asked.
    if (frame == 1) interval = 250, f.mWaitsLeft = 2;  // the game comes to rest
  };
  ASSERT_TRUE(f.CreateAppWindow("test", false));
  ASSERT_TRUE(f.CreateDevice(8, 8));
  f.SetFrameLimit(3);
  EXPECT_EQ(f.MainLoop(), 0);
  // Frame 1 at work asks nothing of the window; before frame 2 it waits
  // twice, then draws; before frame 3 it is asked and draws at once.
  EXPECT_EQ(f.mAsked, (std::vector<int>{250, 250, 250, 250}));
  EXPECT_EQ(r.mRenders.size(), 3u);
}

TEST(HeadlessFramework, FittingTheWindowToItsMonitorChangesNothing) {
  // The game keeps its window fitted every pass; headless, the monitor is the
  // first back buffer, so that never resets the device.
  fw::HeadlessFramework f;
  Recorder r(f);
  f.SetCallbackIdle([&] {
    const fw::Rect m = f.GetMonitorRect();
    if (!(f.GetWindowRect() == fw::Rect{0, 0, m.width, m.height})) r.mLog.push_back("not fitted");
    // Asks for the size the window already has, which must not bring about a reset; the log may
    // hold only the one from CreateDevice.
    f.SetWindowSize(m.width, m.height);
  });
  ASSERT_TRUE(f.CreateAppWindow("test", true));
  ASSERT_TRUE(f.CreateDevice(50, 40));
  f.SetFrameLimit(3);
  f.MainLoop();
  EXPECT_EQ(std::count(r.mLog.begin(), r.mLog.end(), "reset 50x40"), 1);
  EXPECT_EQ(std::count(r.mLog.begin(), r.mLog.end(), "not fitted"), 0);
}

TEST(HeadlessFramework, RefusedDevicesEndWithExitCodeOne) {
  {
    fw::HeadlessFramework f;
    Recorder r(f);
    EXPECT_FALSE(f.CreateDevice(64, 64, [](fw::DeviceSettings&) { return false; }));
    EXPECT_EQ(f.ExitCode(), 1);
    EXPECT_EQ(f.MainLoop(), 1);
    EXPECT_TRUE(r.mLog.empty());
  }
  {
    // A device the created callback refused was never created: no reset,
    // loss or destruction follows.
    fw::HeadlessFramework f;
    Recorder r(f);
    r.mCreatedResult = false;
    EXPECT_FALSE(f.CreateDevice(64, 64));
    EXPECT_EQ(f.MainLoop(), 1);
    EXPECT_EQ(r.mLog, (Log{"created 64x64"}));
  }
  {
    // Created but never reset: destroyed without a loss.
    fw::HeadlessFramework f;
    Recorder r(f);
    r.mResetResult = false;
    EXPECT_FALSE(f.CreateDevice(64, 64));
    EXPECT_EQ(f.MainLoop(), 1);
    EXPECT_EQ(r.mLog, (Log{"created 64x64", "reset 64x64", "destroyed"}));
  }
  {
    fw::HeadlessFramework f;
    Recorder r(f);
    EXPECT_FALSE(f.CreateDevice(0, 720));
    EXPECT_EQ(f.ExitCode(), 1);
    EXPECT_TRUE(r.mLog.empty());
  }
}

TEST(HeadlessFramework, AFailedResetAfterAResizeEndsTheLoop) {
  fw::HeadlessFramework f;
  Recorder r(f);
  r.onMove = [&](int frame) {
    if (frame == 1) {
      f.SetWindowSize(10, 10);
      // Changed only now, so the reset in CreateDevice has succeeded and the one for the new size
      // fails. The loss was already reported before that reset, so the log ends with destroyed
      // alone.
      r.mResetResult = false;
    }
  };
  ASSERT_TRUE(f.CreateDevice(20, 20));
  f.SetFrameLimit(5);
  EXPECT_EQ(f.MainLoop(), 1);
  EXPECT_EQ(r.mLog, (Log{"created 20x20", "reset 20x20", "move", "render", "lost", "reset 10x10", "destroyed"}));
}

TEST(HeadlessFramework, DeviceSettingsMayChangeTheSize) {
  fw::HeadlessFramework f;
  Recorder r(f);
  // The callback may edit the size before the device is made, so 1280x720 never reaches the log.
  ASSERT_TRUE(f.CreateDevice(1280, 720, [](fw::DeviceSettings& s) {
    s.width = 640;
    s.height = 360;
    return true;
  }));
  EXPECT_EQ(r.mLog, (Log{"created 640x360", "reset 640x360"}));
  EXPECT_EQ(f.GetBackBufferDesc(), (fw::BackBufferDesc{640, 360}));
  // One frame is run so that the device is destroyed while r still lives. r goes before f, and f's
  // destructor would otherwise call the recorder's callbacks after it is gone.
  f.SetFrameLimit(1);
  f.MainLoop();
}

TEST(HeadlessFramework, DestroyingItWithALiveDeviceLosesAndDestroysTheDevice) {
  auto f = std::make_unique<fw::HeadlessFramework>();
  Recorder r(*f);
  ASSERT_TRUE(f->CreateDevice(16, 16));
  // The destructor itself sends lost and destroyed; r outlives the framework here and can record
  // them.
  f.reset();
  EXPECT_EQ(r.mLog, (Log{"created 16x16", "reset 16x16", "lost", "destroyed"}));
}

TEST(HeadlessFramework, WritesTheLastFrameOnExit) {
  const std::string path = pngtest::ProcessOutputPath("platform_headless_exit");
  // Clears a file left by an earlier run, which could otherwise pass for this one's.
  std::filesystem::remove(path);
  fw::HeadlessFramework f;
  Recorder r(f);
  int frame = 0;
  r.onRender = [&](gfx::Device* d) {
    ++frame;
    // Only frame 3 has its own colour; the others are white, so a picture of the wrong frame would
    // show.
    d->Clear(gfx::CLEAR_TARGET, frame == 3 ? 0xFF102030u : 0xFFFFFFFFu, 1.0f, 0);
  };
  ASSERT_TRUE(f.CreateDevice(24, 16));
  f.SetFrameLimit(3);
  f.SetExitScreenshot(path);
  EXPECT_EQ(f.MainLoop(), 0);
  pngtest::Image img;
  ASSERT_TRUE(pngtest::ReadPng(path, img));
  EXPECT_EQ(img.width, 24);
  EXPECT_EQ(img.height, 16);
  EXPECT_TRUE(pngtest::AllPixels(img, 0x10, 0x20, 0x30, 0)) << "the last frame, not an earlier one";
  std::filesystem::remove(path);
}

TEST(HeadlessFramework, AScreenshotThatCannotBeWrittenFailsTheRun) {
  fw::HeadlessFramework f;
  ASSERT_TRUE(f.CreateDevice(8, 8));
  f.SetFrameLimit(1);
  f.SetExitScreenshot(pngtest::OutputDir() + "/no-such-folder/shot.png");
  EXPECT_EQ(f.MainLoop(), 1);
}

TEST(HeadlessFramework, IsTheCurrentFrameworkWhileItLives) {
  // Holds only if the frameworks of earlier tests have unregistered themselves.
  EXPECT_EQ(fw::Current(), nullptr);
  {
    fw::HeadlessFramework f;
    EXPECT_EQ(fw::Current(), &f);
    EXPECT_FALSE(fw::IsKeyDown('A'));
  }
  EXPECT_EQ(fw::Current(), nullptr);
  // Asking for a key with no framework is allowed and answers false.
  EXPECT_FALSE(fw::IsKeyDown('A'));
}

}  // namespace
