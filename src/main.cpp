// Entry point of the game: reads the command line, opens the framework with
// or without a window, and runs the shell's start-up, main loop and end.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/AutoPlayLaunch.h"
#include "app/shell/FatalStop.h"
#include "app/shell/Shell.h"
#include "app/shell/ShellState.h"
#include "app/shell/TrialLaunch.h"
#include "core/dev/StepEcho.h"
#include "core/files/PakFile.h"
#include "devtools/trials/TrialCommands.h"
#include "platform/framework/CommandLine.h"
#include "platform/framework/Display.h"
#include "platform/framework/HeadlessFramework.h"
#include "platform/framework/SdlFramework.h"
#include "platform/os/MemoryRelease.h"

namespace {

int Usage(const std::string& reason) {
  std::printf("ormhold: %s\n%s", reason.c_str(), fw::UsageText().c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ReleaseLargeBlocksOnFree();
  const std::vector<std::string> args(argv + 1, argv + argc);
  fw::LaunchOptions options;
  std::string error;
  if (!fw::ParseCommandLine(args, options, &error)) return Usage(error);
  // A screenshot named relative to where the program was started stays there.
  if (!options.screenshot.empty()) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(options.screenshot, ec);
    if (!ec) options.screenshot = absolute.string();
  }
  TrialLaunch launch;
  if (!options.trial.empty()) {
    launch.code = TrialCodeByName(options.trial);
    if (launch.code < 0)
      return Usage("no trial \"" + options.trial + "\" in this build (it runs: " + TrialCodeNames() + ")");
  }
  launch.count = options.trialCount;
  launch.seeded = options.seedGiven;
  launch.seed = options.seed;
  SetTrialLaunch(launch);
  SetStepEcho(options.logEvents);
  AutoPlayLaunch autoplay;
  if (!options.autoplay.empty()) {
    autoplay.code = AutoPlayCodeByName(options.autoplay);
    if (autoplay.code < 0)
      return Usage("no auto-play command \"" + options.autoplay + "\" (it runs: " + AutoPlayCodeNames() + ")");
  }
  if (!options.autoplaySave.empty() && !IsPlainSaveName(options.autoplaySave))
    return Usage("--autoplay-save needs a plain file name (letters, digits, '.', '_', '-'), not \"" +
                 options.autoplaySave + "\"");
  autoplay.days = options.autoplayDays;
  autoplay.save = options.autoplaySave;
  autoplay.seeded = options.seedGiven;
  autoplay.seed = options.seed;
  SetAutoPlayLaunch(autoplay);
  if (!options.dataDir.empty() && chdir(options.dataDir.c_str()) != 0)
    return Usage("cannot use \"" + options.dataDir + "\" as the working folder");
  if (!options.headless && !fw::DisplayAvailable()) {
    std::printf("ormhold: no display (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless to play without one\n");
    return 1;
  }

  // A missing or damaged package would leave the game without its data:
  // it says which package and stops.
  if (PakManager::sPackageMode) {
    const std::string faults = PakManager::Get().FaultReport();
    if (!faults.empty()) {
      ReportFatal(faults.c_str());
      return kFatalExitCode;
    }
  }

  AppInit(fw::JoinArguments(args));
  ApplyLaunchSeed();
  // A run of a set number of frames has nobody to press a key: the logo and
  // title waits are cut short as a key press would.
  gShell.mUnattended = options.frames > 0 || launch.code >= 0 || autoplay.code >= 0;

  std::unique_ptr<fw::Framework> framework;
  if (options.headless)
    framework = std::make_unique<fw::HeadlessFramework>();
  else
    framework = std::make_unique<fw::SdlFramework>();
  framework->SetFrameLimit(options.frames);
  if (!options.screenshot.empty()) framework->SetExitScreenshot(options.screenshot);

  int exitCode = CreateWindowAndDevice(*framework);
  if (exitCode == 0) exitCode = framework->MainLoop();
  Shutdown();
  framework.reset();
  return exitCode;
}
