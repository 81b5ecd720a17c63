// Entry point of the game: reads the command line, opens the framework with
// or without a window, and runs its main loop.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/CommandLine.h"
#include "platform/framework/Display.h"
#include "platform/framework/HeadlessFramework.h"
#include "platform/framework/SdlFramework.h"

namespace {

constexpr uint32_t kClearColour = 0xFF306090;

int Usage(const std::string& reason) {
  std::printf("ormhold: %s\n%s", reason.c_str(), fw::UsageText().c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fw::LaunchOptions options;
  std::string error;
  if (!fw::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, &error)) return Usage(error);
  // A screenshot named relative to where the program was started stays there.
  if (!options.screenshot.empty()) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(options.screenshot, ec);
    if (!ec) options.screenshot = absolute.string();
  }
  if (!options.dataDir.empty() && chdir(options.dataDir.c_str()) != 0)
    return Usage("cannot use \"" + options.dataDir + "\" as the working folder");
  if (!options.headless && !fw::DisplayAvailable()) {
    std::printf("ormhold: no display (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless to play without one\n");
    return 1;
  }

  std::unique_ptr<fw::Framework> framework;
  if (options.headless)
    framework = std::make_unique<fw::HeadlessFramework>();
  else
    framework = std::make_unique<fw::SdlFramework>();
  framework->SetFrameLimit(options.frames);
  if (!options.screenshot.empty()) framework->SetExitScreenshot(options.screenshot);
  framework->SetCallbackFrameRender([](gfx::Device* device, double, float) {
    if (!device->BeginScene()) return;
    device->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, kClearColour, 1.0f, 0);
    device->EndScene();
  });

  // A width of 0 asks for the default size.
  const int width = options.windowWidth != 0 ? options.windowWidth : 1280;
  const int height = options.windowWidth != 0 ? options.windowHeight : 720;
  if (!framework->CreateAppWindow("Ormhold", false) || !framework->CreateDevice(width, height))
    return framework->ExitCode() != 0 ? framework->ExitCode() : 1;
  return framework->MainLoop();
}
