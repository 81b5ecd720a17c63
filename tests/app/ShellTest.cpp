// The command line's "-V", the window style it decides, the UI scale of a
// back buffer, and the device checks.

#include "app/shell/Shell.h"

#include "AppFixture.h"
#include "models/table/RModels.h"
#include "render/engine/RenderItem.h"
#include "app/shell/DeviceEvents.h"
#include "app/shell/FatalStop.h"
#include "app/shell/UIScale.h"
#include "core/math/ScreenCoords.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/ShaderPath.h"
#include "render/textures/Texturehandler.h"

namespace {

class ShellTest : public AppTest {
 protected:
  void TearDown() override {
    Texturehandler::SetSizeLimit(kDefaultTextureSizeLimit);
    Gfx::SetShaderPath(true);
    AppTest::TearDown();
  }
};

}  // namespace

TEST_F(ShellTest, SizeOptionGivesTheRequestAndTheWindowStyle) {
  struct Case {
    const char* line;
    bool given;
    int width, height;
    bool borderlessUnder4x3;
  } cases[] = {
      {"", false, 1280, 720, false},
      {"-V1600,900", true, 1600, 900, true},
      {"--frames 3 -V 1600,900", true, 1600, 900, true},
      {"-V", true, 1280, 720, true},        // no numbers: only the style
      {"-V1600", true, 1280, 720, true},    // one number is not enough
      {"-Vx,900", true, 1280, 720, true},
  };
  for (const Case& c : cases) {
    gShell = ShellState{};
    ParseCommandLine(c.line);
    EXPECT_EQ(gShell.mSizeOverrideGiven, c.given) << c.line;
    int w = 0, h = 0;
    RequestedClientSize(w, h);
    EXPECT_EQ(w, c.width) << c.line;
    EXPECT_EQ(h, c.height) << c.line;
    DebugOpts("4x3 1\n");
    EXPECT_EQ(UseBorderlessWindow(), c.borderlessUnder4x3) << c.line;
    DebugOpts("4x3 0\n");
    EXPECT_TRUE(UseBorderlessWindow()) << c.line;
  }
}

TEST_F(ShellTest, UIScaleTable) {
  struct Case {
    int w, h;
    int uiW, uiH;
  } cases[] = {
      {1920, 1080, 1920, 1080},  // between the bounds: one unit per pixel
      {2560, 1440, 1820, 1024},
      {800, 600, 1024, 768},
      {1280, 720, 1280, 720},
      {1408, 1126, 1408, 1126},  // just short of the scale-down
  };
  for (const Case& c : cases) {
    const UIResolution r = ComputeUIResolution(c.w, c.h);
    EXPECT_EQ(r.width, c.uiW) << c.w << " x " << c.h;
    EXPECT_EQ(r.height, c.uiH) << c.w << " x " << c.h;
    EXPECT_DOUBLE_EQ(r.aspect, double(c.uiW) / c.uiH);
  }
  // 1408 x 1127 is the smallest size that scales the UI down; 1023 x 768 scales it up.
  EXPECT_LT(ComputeUIResolution(1408, 1127).scale, 1.0f);
  EXPECT_FLOAT_EQ(ComputeUIResolution(1408, 1127).scale, 1 / 1.1f);
  EXPECT_EQ(ComputeUIResolution(1407, 1127).scale, 1.0f);
  EXPECT_GT(ComputeUIResolution(1023, 768).scale, 1.0f);
  EXPECT_EQ(ComputeUIResolution(1024, 768).scale, 1.0f);
  EXPECT_NEAR(ComputeUIResolution(2560, 1440).scale, 0.711f, 0.001f);
}

TEST_F(ShellTest, DeviceResetSetsTheUIScreenAndRefusesAnEmptyBackBuffer) {
  gfx::NullDevice device(2560, 1440);
  const UIScreenSizeRecord before = UIScreenSize;
  ASSERT_TRUE(OnDeviceCreated(&device, {2560, 1440}));
  EXPECT_EQ(D3DDevice, &device);
  EXPECT_TRUE(OnDeviceReset(&device, {2560, 1440}));
  EXPECT_EQ(UIScreenSize.w, 1820);
  EXPECT_EQ(UIScreenSize.h, 1024);
  EXPECT_EQ(gUI.width, 1820);
  // The failures reach the framework, which ends the program with a message.
  EXPECT_FALSE(OnDeviceReset(&device, {0, 720}));
  EXPECT_FALSE(OnDeviceReset(nullptr, {1280, 720}));
  EXPECT_FALSE(OnDeviceCreated(nullptr, {1280, 720}));
  // The model table's render items go with the device.
  RModels::Get().statics[3] = new CRenderSimple;
  OnDeviceLost();
  OnDeviceDestroyed();
  EXPECT_EQ(D3DDevice, nullptr);
  EXPECT_EQ(RModels::Get().statics[3], nullptr);
  UIScreenSize = before;
  gUI = UIResolution{};
}

TEST_F(ShellTest, ASmallWindowShowsTheWholeUIScaledOntoIt) {
  // (back buffer, UI size): below 1024 x 720 the UI keeps 1024 x 720 units or
  // more and is drawn onto the whole window, where the mouse, scaled into UI
  // units, finds it. A viewport of the UI's size would crop it instead.
  struct Case {
    int w, h, uiW, uiH;
  } cases[] = {{1024, 576, 1280, 720}, {800, 600, 1024, 768}, {1280, 720, 1280, 720}, {2560, 1440, 1820, 1024}};
  const UIScreenSizeRecord before = UIScreenSize;
  for (const Case& c : cases) {
    gfx::NullDevice device(c.w, c.h);
    ASSERT_TRUE(OnDeviceCreated(&device, {c.w, c.h}));
    ASSERT_TRUE(OnDeviceReset(&device, {c.w, c.h}));
    EXPECT_EQ(UIScreenSize.w, c.uiW) << c.w;
    EXPECT_EQ(UIScreenSize.h, c.uiH) << c.w;
    const gfx::Viewport vp = device.GetViewport();
    EXPECT_EQ(vp.x, 0);
    EXPECT_EQ(vp.y, 0);
    EXPECT_EQ(vp.width, c.w);
    EXPECT_EQ(vp.height, c.h);
    OnDeviceLost();
    OnDeviceDestroyed();
  }
  UIScreenSize = before;
  gUI = UIResolution{};
}

TEST_F(ShellTest, DeviceCheckClampsTheTextureSizeAndWantsShaderModel3) {
  gfx::NullDevice device(64, 64);
  device.SetCaps({4096, 8192, 3, 3});
  EXPECT_TRUE(DeviceCheck(device));
  EXPECT_EQ(gShell.mMaxTextureSize, 4096u);
  EXPECT_EQ(Texturehandler::GetSizeLimit(), 4096);
  // A limit only ever comes down.
  device.SetCaps({16384, 2048, 3, 3});
  EXPECT_TRUE(DeviceCheck(device));
  EXPECT_EQ(gShell.mMaxTextureSize, 2048u);

  device.SetCaps({8192, 8192, 3, 2});
  EXPECT_FALSE(DeviceCheck(device));
  EXPECT_TRUE(Gfx::IsShaderPath());
  device.SetCaps({8192, 8192, 3, 1});  // below 2.0: the drawers stay on fixed function
  EXPECT_FALSE(DeviceCheck(device));
  EXPECT_FALSE(Gfx::IsShaderPath());
  device.SetCaps({8192, 8192, 2, 3});
  EXPECT_FALSE(DeviceCheck(device));
}

// The stops say why on standard error as well as in the box, and end with a
// non-zero code.
TEST(FatalStop, SaysWhyOnStandardErrorAndExitsNonZero) {
  setenv("ORMHOLD_NO_MESSAGEBOX", "1", 1);
  testing::internal::CaptureStderr();
  ReportFatal(kShaderModelStop);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ormhold: Sarvane Ormhold requires DirectX Shader 3.0 support Shutting Down\n"), std::string::npos)
      << err;
  EXPECT_EXIT(FatalExit(kDataError102), testing::ExitedWithCode(1), "Data Error 102 Shutting Down");
}
