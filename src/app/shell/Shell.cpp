#include "app/shell/Shell.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/audio/SoundMgr.h"
#include "app/cameras/CameraRig.h"
#include "app/cameras/GameCam.h"
#include "app/clock/GameClock.h"
#include "app/options/OptionsHost.h"
#include "app/profile/Profile.h"
#include "app/settings/Settings.h"
#include "app/stats/AchievementProvider.h"
#include "app/shell/DeviceEvents.h"
#include "app/shell/FatalStop.h"
#include "app/shell/FrameLoop.h"
#include "app/shell/FramePacing.h"
#include "app/shell/LayerLinks.h"
#include "app/shell/Main.h"
#include "app/shell/ShellState.h"
#include "core/data/CSLibrary.h"
#include "core/data/DebugOpts.h"
#include "core/data/LocText.h"
#include "core/data/NamePool.h"
#include "core/dev/ProfileTimer.h"
#include "effects/mapfx/MapEffects.h"
#include "gui/tree/UIRoot.h"
#include "platform/framework/CommandLine.h"
#include "platform/framework/Framework.h"
#include "platform/os/CRand.h"
#include "render/engine/Graphics.h"
#include "render/gfx/ShaderPath.h"
#include "render/screen/GfxRoot.h"
#include "render/textures/Texturehandler.h"

void ParseCommandLine(const std::string& commandLine) {
  fw::LaunchOptions options;
  fw::ParseSizeOption(commandLine, options);
  gShell.mSizeOverrideGiven = options.sizeOverrideGiven;
  gShell.mWindowWidth = options.windowWidth;
  gShell.mWindowHeight = options.windowHeight;
}

void AppInit(const std::string& commandLine) {
  LoadDebugOpts();
  ParseCommandLine(commandLine);
  gShell.mStartupTimer = std::make_unique<ProfileTimer>();
  gShell.mStartupTimer->Start("*** StartupTimer ***");
  gShell.mSplashSkip = !IsDebugOpt(DBG_DELAY_SPLASH);
  os::CSRand(static_cast<unsigned>(std::time(nullptr)));
  gShell.mTitleVariant = os::CRand() % 3;
  InstallLayerLinks();
  gShell.mGfxRoot = std::make_unique<GfxRoot>();
  // The battle's camera shots by the effect step, then the location camera's
  // own step, before the map view.
  gShell.mGfxRoot->Seat(GfxRoot::FRAME_CAMERA_SHOTS) = [](float) {
    if (CameraRig* rig = CameraRig::Get()) rig->Update(GameClock::EffectDelta());
  };
  gShell.mGfxRoot->Seat(GfxRoot::FRAME_LOCATION_CAMERA) = [](float) { CLocCam::Get().IsPanActive(); };
  // The map effects step by the game clock's game step every frame.
  gShell.mGfxRoot->Seat(GfxRoot::FRAME_MAP_EFFECTS) = [](float) { MapEffects::Get().Update(GameClock::GameDelta()); };
  InstallAchievementLinks();
}

void SetDxutCallbacks(fw::Framework& framework) {
  framework.SetCallbackDeviceCreated(OnDeviceCreated);
  framework.SetCallbackDeviceReset(OnDeviceReset);
  framework.SetCallbackDeviceLost(OnDeviceLost);
  framework.SetCallbackDeviceDestroyed(OnDeviceDestroyed);
  framework.SetCallbackMsgProc(OnMsgProc);
  framework.SetCallbackFrameRender(OnFrameRender);
  framework.SetCallbackFrameMove(OnFrameMove);
}

bool ModifyDeviceSettings(fw::DeviceSettings& settings) {
  // Settings: on the first call the multisample setting of "settings.ini"
  // adjusts the device; its default (-1) changes nothing.
  ApplyStartupDeviceSettings(settings);
  return true;
}

bool DeviceCheck(const gfx::Device& device) {
  const gfx::DeviceCaps caps = device.Caps();
  const unsigned w = static_cast<unsigned>(std::max(caps.maxTextureWidth, 0));
  const unsigned h = static_cast<unsigned>(std::max(caps.maxTextureHeight, 0));
  gShell.mMaxTextureSize = std::min({gShell.mMaxTextureSize, w, h});
  Texturehandler::SetSizeLimit(static_cast<int>(gShell.mMaxTextureSize));
  // The null device shows no pixels: textures need only their sizes.
  Texturehandler::SetSizesOnly(device.IsNull());
  // Pixel shaders older than 2.0 leave the drawers on the fixed-function path.
  if (caps.pixelShaderMajor < 2) Gfx::SetShaderPath(false);
  return caps.vertexShaderMajor >= 3 && caps.pixelShaderMajor >= 3;
}

int CreateWindowAndDevice(fw::Framework& framework) {
  SetDxutCallbacks(framework);
  framework.SetShowErrorMessages(true);
  framework.SetCallbackToggleFullScreen(ToggleFitToMonitor);
  framework.SetCallbackIdle(KeepWindowFitted);
  framework.SetCallbackFrameRate(WantedFrameRateNow);
  framework.SetCallbackRestInterval(RestIntervalNow);
  // Settings: "settings.ini" before the window, so its choices shape the first device.
  LoadSettings();
  framework.SetCursorSettings(true, true);
  if (!framework.CreateAppWindow(LocText(10000, "Ormhold"), UseBorderlessWindow())) return 1;
  OptionsHost::Init();
  int width = 0, height = 0;
  RequestedClientSize(width, height);
  // The start-up and title pictures decode on worker threads from here on,
  // while the window and the device are made and the first frames and the
  // loading states run; their loads take the results. The null device needs
  // only sizes, so nothing is decoded for it.
  if (Texturehandler* textures = Texturehandler::Get(); textures && framework.MakesDrawingDevice()) {
    textures->DecodeStartupTexturesAhead();
    textures->DecodeAhead({std::begin(kTitleBackdrops), std::end(kTitleBackdrops)});
  }
  if (!framework.CreateDevice(width, height, ModifyDeviceSettings) || !framework.GetDevice())
    return framework.ExitCode() != 0 ? framework.ExitCode() : 1;
  ApplyWindowStyle();
  FitToMonitor();
  if (!DeviceCheck(*framework.GetDevice())) {
    ReportFatal(kShaderModelStop);
    return kFatalExitCode;
  }
  return 0;
}

void ApplyWindowStyle() {
  fw::Framework* framework = fw::Current();
  if (!framework) return;
  framework->SetBorderless(gShell.mFitToMonitor);
  if (gShell.mFitToMonitor) FitToMonitor();
  framework->ShowMaximised();
}

void ToggleFitToMonitor() {
  gShell.mFitToMonitor = !gShell.mFitToMonitor;
  ApplyWindowStyle();
}

void FitToMonitor() {
  fw::Framework* framework = fw::Current();
  if (!framework) return;
  const fw::Rect monitor = framework->GetMonitorRect();
  if (monitor.width > 0 && monitor.height > 0) framework->SetWindowSize(monitor.width, monitor.height);
}

void KeepWindowFitted() {
  fw::Framework* framework = fw::Current();
  if (!framework || !gShell.mFitToMonitor) return;
  const fw::Rect monitor = framework->GetMonitorRect();
  const fw::Rect fitted{0, 0, monitor.width, monitor.height};
  if (monitor.width > 0 && monitor.height > 0 && framework->GetWindowRect() != fitted)
    framework->SetWindowSize(monitor.width, monitor.height);
}

namespace {

void DeleteMainAndUI() {
  delete gShell.mMain;
  gShell.mMain = nullptr;
  gShell.mUIRoot.reset();
}

void DeleteGraphicsAndSound() {
  gShell.mGraphics.reset();
  if (gShell.mSoundMgr) gShell.mSoundMgr->Shutdown();
  gShell.mSoundMgr.reset();
}

}  // namespace

void GameShutdown() {
  if (Profile* profile = Profile::Get()) profile->Save();
  DeleteMainAndUI();
  std::printf("Exited normally\n");
  std::fflush(stdout);
  DeleteGraphicsAndSound();
  std::printf("And done\n");
  std::fflush(stdout);
}

void Shutdown() {
  if (gShell.mStartupState > 6) {
    GameShutdown();
  } else {
    // A start-up cut short frees what its loading states made, quietly.
    DeleteMainAndUI();
    DeleteGraphicsAndSound();
  }
  gShell.mLibrary.reset();
  gShell.mNamePool.reset();
  if (gShell.mGfxRoot) gShell.mGfxRoot->Destroy();
  gShell.mGfxRoot.reset();
}
