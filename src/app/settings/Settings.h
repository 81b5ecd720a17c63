#pragma once
// The settings that survive from one run to the next, and "settings.ini" in
// the per-user folder that keeps them. Each value lives with what uses it;
// the option table reaches it by index (0..30) through OptionGet/OptionSet,
// and the file holds one "KEY value" line per option.

#include <string>

namespace fw {
struct DeviceSettings;
}

constexpr int kOptionCount = 32;

enum OptionIndex : int {
  OPT_ENABLESOUND = 0,
  OPT_VOLUMESOUND,
  OPT_ENABLEMUSIC,
  OPT_VOLUMEMUSIC,
  OPT_ENABLEVOICE,
  OPT_VOLUMEVOICE,
  OPT_ADAPTER,
  OPT_WINDOWED,
  OPT_CLIPTOWINDOW,
  OPT_WIDTH,
  OPT_HEIGHT,
  OPT_REFRESHRATE,
  OPT_MULTISAMPLE,
  OPT_VSYNC,
  OPT_HOTKEY_0,
  OPT_HOTKEY_9 = OPT_HOTKEY_0 + 9,
  OPT_BUILDMODE,
  OPT_MENUIMAGE,
  OPT_TUTORIAL,
  OPT_SOFTWARECURSOR,
  OPT_STARTBATTLEPAUSED,
  OPT_AUTOFASTLANDER,
  OPT_LARGE_TOOLTIPS,
  // The frame-rate cap while vertical sync is off: 0 none, else 30 to 1000.
  OPT_MAXFRAMERATE,
};
static_assert(OPT_MAXFRAMERATE == kOptionCount - 1);

// The key an option is stored under; null outside 0..31.
const char* OptionKey(int index);

// 0 for 24, 25 and any index outside 0..31.
int OptionGet(int index);
// Nothing for 24, 25 and any index outside 0..31.
void OptionSet(int index, int value);

// Frames per second while vertical sync is off: a rate the common displays
// show and well under what an idle machine would draw.
constexpr int kDefaultFrameRateCap = 120;
constexpr int kMinFrameRateCap = 30, kMaxFrameRateCap = 1000;

// Reads "settings.ini" once at start-up, before the window exists. A missing
// file leaves every default and turns fitting to the monitor on.
void LoadSettings();
// Writes the file whole (replacing it only once the new one is complete);
// false when it could not be written, with the values in memory unchanged.
bool SaveSettings();
// The settings file as SaveSettings writes it.
std::string SettingsText();

// The device the running game has, as the display options read it.
struct WorkingDeviceSettings {
  int adapter = 0;
  int width = 0, height = 0;
  int refreshRate = 0;   // Hz in full screen; 0 the default rate
  int multisample = 0;   // samples; 0 none
  bool clipToWindow = false;
  bool presentImmediate = false;  // no wait for the vertical blank
  int frameRateCap = kDefaultFrameRateCap;  // frames per second without vertical sync; 0 none
};
WorkingDeviceSettings& GetWorkingDeviceSettings();

// The start-up choices the settings file gives the first device; -1 (or 0
// for the refresh rate) leaves the device's own choice.
struct DisplayOverrides {
  int adapter = -1;
  int width = -1, height = -1;
  int vsync = -1;
  int clipSetting = -1;
  int refreshSetting = 0;
  int multisampleSetting = -1;
};
DisplayOverrides& GetDisplayOverrides();

// The first device's settings take the file's display choices; later calls
// change nothing. Records what the device got as the working settings.
void ApplyStartupDeviceSettings(fw::DeviceSettings& settings);

// The gameplay switches.
struct GameplaySwitches {
  bool softwareCursor = true;
  bool startBattlePaused = true;
  bool autoFastLander = true;
  bool largeTooltips = false;
};
GameplaySwitches& GetGameplaySwitches();

// Every setting at its value for a first run with no file.
void ResetSettings();
