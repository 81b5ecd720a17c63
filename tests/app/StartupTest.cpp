// The real start-up on the headless framework, in the game's run folder:
// the loading states make the library, the graphics core, the Game and the
// input receiver in the first six frames (the second device of the run makes
// the core's device objects again), and the end frees them all.

#include <filesystem>

#include "AppFixture.h"
#include "app/game/Game.h"
#include "app/input/InputTranslate.h"
#include "app/shell/Main.h"
#include "app/shell/Shell.h"
#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "core/math/ScreenCoords.h"
#include "platform/framework/HeadlessFramework.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/screen/GfxRoot.h"

namespace {

class Startup : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    const char* run = std::getenv("ORMHOLD_RUN_DIR");
    ASSERT_NE(run, nullptr);
    mOldDir = std::filesystem::current_path();
    std::filesystem::current_path(run);
    PakManager::Get().LoadDirectories();
    GetInputState() = InputState{};
  }
  void TearDown() override {
    std::filesystem::current_path(mOldDir);
    GetInputState() = InputState{};
    AppTest::TearDown();
  }
  std::filesystem::path mOldDir;
};

}  // namespace

TEST_F(Startup, SixUnattendedFramesReachTheRunningGame) {
  AppInit("-V640,360");
  gShell.mUnattended = true;
  ASSERT_NE(GfxRoot::Get(), nullptr);  // made before the window
  {
    fw::HeadlessFramework framework;
    framework.SetFrameLimit(4);
    ASSERT_EQ(CreateWindowAndDevice(framework), 0);
    // The requested 640 x 360 back buffer is half of 1280 x 720 UI units.
    EXPECT_EQ(framework.GetBackBufferDesc(), (fw::BackBufferDesc{640, 360}));
    EXPECT_EQ(UIScreenSize.w, 1280);
    EXPECT_EQ(UIScreenSize.h, 720);
    EXPECT_EQ(framework.MainLoop(), 0);
    // Frame 4 ran loading state 4: the library, the core and the receiver
    // exist, the game (state 5) does not yet.
    EXPECT_EQ(gShell.mStartupState, 5);
    EXPECT_NE(CSLibrary::Get(), nullptr);
    EXPECT_TRUE(NamePool::Exists());
    EXPECT_NE(gGraphics, nullptr);
    EXPECT_EQ(GetInputState().receiver, &InputEvent);
    EXPECT_EQ(Game::Get(), nullptr);
  }
  {
    fw::HeadlessFramework framework;
    framework.SetFrameLimit(2);
    ASSERT_EQ(CreateWindowAndDevice(framework), 0);
    EXPECT_EQ(framework.MainLoop(), 0);
    EXPECT_EQ(gShell.mStartupState, 7);
    EXPECT_NE(Main::Get(), nullptr);
    EXPECT_NE(Game::Get(), nullptr);
    EXPECT_EQ(gShell.mStartupTimer, nullptr);  // reported by the first running frame
  }
  EXPECT_EQ(D3DDevice, nullptr);
  testing::internal::CaptureStdout();
  Shutdown();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Exited normally\nAnd done\n");
  EXPECT_EQ(Main::Get(), nullptr);
  EXPECT_EQ(Game::Get(), nullptr);
  EXPECT_EQ(gGraphics, nullptr);
  EXPECT_EQ(CSLibrary::Get(), nullptr);
  EXPECT_FALSE(NamePool::Exists());
  EXPECT_EQ(GfxRoot::Get(), nullptr);
}
