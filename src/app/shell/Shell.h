#pragma once
// The life of the process: one-time set-up, the window and the device with
// their checks, and the orderly end.

#include <string>

namespace fw {
class Framework;
struct DeviceSettings;
}  // namespace fw
namespace gfx {
class Device;
}

// Reads the debug options, the command line (as one text) and the clock,
// and makes the renderer's root.
void AppInit(const std::string& commandLine);
// Reads "-V": the requested client size and whether it was given.
void ParseCommandLine(const std::string& commandLine);

// Registers the seven callbacks, makes the window and the device, fits the
// window and checks the device. 0 when the game can run, else the exit code.
int CreateWindowAndDevice(fw::Framework& framework);
void SetDxutCallbacks(fw::Framework& framework);
bool ModifyDeviceSettings(fw::DeviceSettings& settings);

// The device's texture limit lowers maxTextureSize (and the texture
// handler's limit); false when the device lacks shader model 3.
bool DeviceCheck(const gfx::Device& device);

void ApplyWindowStyle();
void ToggleFitToMonitor();
void FitToMonitor();
// Every idle pass: a window that should cover its monitor is put back.
void KeepWindowFitted();

// After the main loop: the game part (only once it ran), then the rest.
void Shutdown();
void GameShutdown();
