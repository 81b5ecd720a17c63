/*
 * Maps a table of numbered options to the places that hold their values, and carries them to and
 * from a text file. Loading matches each line's word to the table and passes the number to
 * OptionSet; saving asks OptionGet for each value and replaces the file. Several display options
 * are set in the overrides but read from the working device settings, so a new value is not read
 * back at once. The working settings are refreshed from the device at start-up and before a save.
 */
#include "app/settings/Settings.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/saves/AtomicFile.h"
#include "app/settings/KeyBindings.h"
#include "app/settings/SoundSettings.h"
#include "app/shell/ShellState.h"
#include "core/files/FileServices.h"
#include "cutscenes/TutorialMgr.h"
#include "platform/framework/Framework.h"

namespace {

// A word's position is its option's index, so the order must match the OPT_ constants. The words
// are also the file format: after a rename, lines with the old word are skipped.
constexpr const char* kKeys[kOptionCount] = {
    "ENABLESOUND", "VOLUMESOUND", "ENABLEMUSIC", "VOLUMEMUSIC", "ENABLEVOICE", "VOLUMEVOICE",
    "ADAPTER", "WINDOWED", "CLIPTOWINDOW", "WIDTH", "HEIGHT", "REFRESHRATE", "MULTISAMPLE", "VSYNC",
    "HOTKEY_0", "HOTKEY_1", "HOTKEY_2", "HOTKEY_3", "HOTKEY_4", "HOTKEY_5", "HOTKEY_6", "HOTKEY_7",
    "HOTKEY_8", "HOTKEY_9", "BUILDMODE", "MENUIMAGE", "TUTORIAL", "SOFTWARECURSOR", "STARTBATTLEPAUSED",
    "AUTOFASTLANDER", "LARGE_TOOLTIPS", "MAXFRAMERATE"};

constexpr char kSettingsFile[] = "settings.ini";

// Set by the first ApplyStartupDeviceSettings and cleared by ResetSettings, so the multisample
// override is applied once per reset.
bool gStartupDeviceDone = false;

int FlagGet(int bit) { return (GetSoundFlags() & bit) ? 1 : 0; }
void FlagSet(int bit, int value) { SetSoundFlags(value ? GetSoundFlags() | bit : GetSoundFlags() & ~bit); }

// Sound options come in (switch, volume) pairs: 0/1 effects, 2/3 music, 4/5 voices.
constexpr int kSoundBits[3] = {SOUND_EFFECTS_ON, SOUND_MUSIC_ON, SOUND_VOICES_ON};

}  // namespace

const char* OptionKey(int index) { return index >= 0 && index < kOptionCount ? kKeys[index] : nullptr; }

// What OptionGet reports for the display. ResetSettings assigns into this same object, so
// references to it stay valid.
WorkingDeviceSettings& GetWorkingDeviceSettings() {
  static WorkingDeviceSettings settings;
  return settings;
}

// What OptionSet was asked for on the display; OptionGet does not look here.
DisplayOverrides& GetDisplayOverrides() {
  static DisplayOverrides overrides;
  return overrides;
}

GameplaySwitches& GetGameplaySwitches() {
  static GameplaySwitches switches;
  return switches;
}

void ResetSettings() {
  GetSoundSettings() = SoundSettings();
  GetWorkingDeviceSettings() = WorkingDeviceSettings();
  GetDisplayOverrides() = DisplayOverrides();
  GetGameplaySwitches() = GameplaySwitches();
  TutorialMgr::SetEnabled(true);  // a first run shows the tutorial
  KeyBindings::Get().Clear();
  gShell.mFitToMonitor = true;
  gStartupDeviceDone = false;
}

int OptionGet(int index) {
  const WorkingDeviceSettings& device = GetWorkingDeviceSettings();
  const GameplaySwitches& switches = GetGameplaySwitches();
  // Halving the index gives the pair: option 3 is odd, so it is the volume of pair 1, music;
  // option 4 is even, so it is the switch of pair 2, voices.
  if (index >= OPT_ENABLESOUND && index <= OPT_VOLUMEVOICE)
    return index % 2 == 0 ? FlagGet(kSoundBits[index / 2]) : GetVolumeOption(index / 2);
  // An unbound slot gives -1, which is saved as it is; on loading, Bind ignores it and the slot
  // stays as it was.
  if (index >= OPT_HOTKEY_0 && index <= OPT_HOTKEY_9) return KeyBindings::Get().KeyOf(index - OPT_HOTKEY_0);
  switch (index) {
    case OPT_ADAPTER: return device.adapter;
    // The option is the inverse of the stored flag, here and in OptionSet; VSYNC is likewise the
    // inverse of presentImmediate.
    case OPT_WINDOWED: return gShell.mFitToMonitor ? 0 : 1;
    case OPT_CLIPTOWINDOW: return device.clipToWindow ? 1 : 0;
    case OPT_WIDTH: return device.width;
    case OPT_HEIGHT: return device.height;
    case OPT_REFRESHRATE: return device.refreshRate;
    case OPT_MULTISAMPLE: return device.multisample;
    case OPT_VSYNC: return device.presentImmediate ? 0 : 1;
    case OPT_TUTORIAL: return TutorialMgr::IsEnabled() ? 1 : 0;
    case OPT_SOFTWARECURSOR: return switches.softwareCursor ? 1 : 0;
    case OPT_STARTBATTLEPAUSED: return switches.startBattlePaused ? 1 : 0;
    case OPT_AUTOFASTLANDER: return switches.autoFastLander ? 1 : 0;
    case OPT_LARGE_TOOLTIPS: return switches.largeTooltips ? 1 : 0;
    case OPT_MAXFRAMERATE: return device.frameRateCap;
    default: return 0;  // BUILDMODE, MENUIMAGE and indices outside the table
  }
}

void OptionSet(int index, int value) {
  DisplayOverrides& display = GetDisplayOverrides();
  GameplaySwitches& switches = GetGameplaySwitches();
  if (index >= OPT_ENABLESOUND && index <= OPT_VOLUMEVOICE) {
    if (index % 2 == 0) FlagSet(kSoundBits[index / 2], value);
    else SetVolumeOption(index / 2, value);
    return;
  }
  if (index >= OPT_HOTKEY_0 && index <= OPT_HOTKEY_9) {
    KeyBindings::Get().Bind(index - OPT_HOTKEY_0, value);
    return;
  }
  switch (index) {
    case OPT_ADAPTER: display.adapter = value; break;
    case OPT_WINDOWED: gShell.mFitToMonitor = value == 0; break;
    case OPT_CLIPTOWINDOW: display.clipSetting = value; break;
    case OPT_WIDTH: display.width = value; break;
    case OPT_HEIGHT: display.height = value; break;
    case OPT_REFRESHRATE: display.refreshSetting = 0; break;  // always the default rate
    case OPT_MULTISAMPLE: display.multisampleSetting = value; break;
    case OPT_VSYNC: display.vsync = value ? 1 : 0; break;
    case OPT_TUTORIAL: TutorialMgr::SetEnabled(value != 0); break;
    case OPT_SOFTWARECURSOR:
      switches.softwareCursor = value != 0;
      // Without a running framework only the switch is stored.
      if (fw::Framework* framework = fw::Current()) framework->SetCursorSettings(true, true);
      break;
    case OPT_STARTBATTLEPAUSED: switches.startBattlePaused = value != 0; break;
    case OPT_AUTOFASTLANDER: switches.autoFastLander = value != 0; break;
    case OPT_LARGE_TOOLTIPS: switches.largeTooltips = value != 0; break;
    case OPT_MAXFRAMERATE:
      // Zero and negative values bypass the clamp and are stored as 0; only positive ones are
      // brought within the limits.
      GetWorkingDeviceSettings().frameRateCap =
          value <= 0 ? 0 : std::clamp(value, kMinFrameRateCap, kMaxFrameRateCap);
      break;
    default: break;
  }
}

// Changes only the options the file names, so defaults must be in place beforehand. When a word
// appears twice, the later line wins.
void LoadSettings() {
  FILE* f = OpenRegularFileOrSay(UserDataPath(kSettingsFile), "r");
  if (!f) {
    gShell.mFitToMonitor = true;
    return;
  }
  char line[256];
  // A last line without a newline is still read, because the end of the file has been reached by
  // then.
  while (std::fgets(line, sizeof line, f)) {
    // A line longer than the buffer ends the reading: the rest is ignored.
    if (!std::strchr(line, '\n') && !std::feof(f)) break;
    // "%s %d" with the word bounded by the buffer and the number held within int.
    char word[256];
    int consumed = 0;
    // %n does not count as a conversion, so 1 means a word was found; a blank line is skipped. For
    // "WIDTH 1280" consumed is 5 and the number is parsed from " 1280".
    if (std::sscanf(line, "%255s%n", word, &consumed) != 1) continue;
    const char* number = line + consumed;
    char* end = nullptr;
    const long long parsed = std::strtoll(number, &end, 10);
    // No digits after the word means no value: "WIDTH=1280" is read as one single word and the
    // line is skipped.
    if (end == number) continue;
    // Clamping before the cast keeps the sign and size sensible: 99999999999 becomes INT_MAX
    // instead of being cut to its low bits.
    const int value = static_cast<int>(std::clamp<long long>(parsed, INT_MIN, INT_MAX));
    for (int i = 0; i < kOptionCount; ++i) {
      if (strcasecmp(word, kKeys[i]) == 0) {
        OptionSet(i, value);
        break;
      }
    }
  }
  std::fclose(f);
}

std::string SettingsText() {
  std::string text;
  for (int i = 0; i < kOptionCount; ++i) {
    // In windowed mode the size lines are left out, so loading that file leaves the width and
    // height overrides alone.
    if ((i == OPT_WIDTH || i == OPT_HEIGHT) && !gShell.mFitToMonitor) continue;
    // The longest word has 17 characters; with a space, up to 11 for the number, the newline and
    // the terminator, a line needs 31 bytes.
    char line[64];
    std::snprintf(line, sizeof line, "%s %d\n", kKeys[i], OptionGet(i));
    text += line;
  }
  return text;
}

bool SaveSettings() {
  // The working settings take over what the device really runs with before SettingsText reads
  // them, so this must come first. Without a framework the last known values are written.
  if (fw::Framework* framework = fw::Current()) {
    const fw::BackBufferDesc back = framework->GetBackBufferDesc();
    const fw::DeviceSettings& running = framework->CurrentSettings();
    WorkingDeviceSettings& device = GetWorkingDeviceSettings();
    device.width = back.width;
    device.height = back.height;
    device.adapter = running.adapter;
    device.multisample = running.multisampleSamples;
    device.presentImmediate = running.presentImmediate;
  }
  return WriteFileAtomically(UserDataPath(kSettingsFile), SettingsText());
}

void ApplyStartupDeviceSettings(fw::DeviceSettings& settings) {
  if (!gStartupDeviceDone) {
    gStartupDeviceDone = true;
    const DisplayOverrides& display = GetDisplayOverrides();
    // A negative setting means no override. With an override of 4, the first call changes the
    // caller's settings to 4; later calls leave the caller's number alone.
    if (display.multisampleSetting >= 0) settings.multisampleSamples = display.multisampleSetting;
  }
  // Runs on each call, after the override, so that OptionGet reports the size and multisampling
  // finally chosen.
  WorkingDeviceSettings& device = GetWorkingDeviceSettings();
  device.width = settings.width;
  device.height = settings.height;
  device.multisample = settings.multisampleSamples;
}
