#pragma once
// An auto-play run started from the command line (--autoplay): once the
// game runs, the title menu and the tutorial go, a new campaign starts as
// the difficulty menu starts one, and the auto-play command is posted as
// the developer menu's link posts it. FULL_AUTOPLAY then plays one step a
// frame; MACRO_EXPANSION runs whole inside its command. The program ends
// when the run does, or once the campaign reaches the day given by
// --autoplay-days; with --autoplay-save the campaign is saved then, loaded
// back and saved again beside it.

#include <cstdint>
#include <string>

struct AutoPlayLaunch {
  int code = -1;        // FULL_AUTOPLAY or MACRO_EXPANSION; -1 none
  int days = 0;         // 0: until the strategy ends
  std::string save;     // a file name in the per-user folder; empty none
  bool seeded = false;  // --seed given
  uint32_t seed = 0;
};

// The auto-play code of a command-line name, -1 for any other name.
int AutoPlayCodeByName(const std::string& name);
std::string AutoPlayCodeNames();
// A save name of letters, digits, '.', '_' and '-' only, not starting with
// '.': it stays inside the per-user folder.
bool IsPlainSaveName(const std::string& name);
void SetAutoPlayLaunch(const AutoPlayLaunch& launch);
bool AutoPlayLaunchActive();
// Each running frame, before the game's update.
void AutoPlayLaunchFrame();
