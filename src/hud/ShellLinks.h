#pragma once
// What the HUD, its menus and the save slots ask of the application shell
// above them: the game object and its saved games, the shell's title
// backdrop and the sound manager. The shell installs them at start-up
// (app/shell/LayerLinks.cpp); until then no game runs (no campaign, no
// saves, every slot file refused), the backdrop is the first and the
// sound is silent. The shell installs every link at once, so where a game
// exists its saves can be called.

#include <string>

class SArc;

struct ShellLinks {
  // The game object exists.
  bool (*gameExists)() = nullptr;
  // No campaign is being played: no game object, or a game not yet started.
  bool (*gameStopped)() = nullptr;
  // A loaded game is being played.
  void (*resumeGame)() = nullptr;
  // The player has been idle past the game's idle limit.
  bool (*gameIdle)() = nullptr;
  // The running game into a slot under the name the save commands write;
  // and a slot back into it. Both say whether they did it.
  bool (*saveSlot)(int slot) = nullptr;
  bool (*loadSlot)(int slot) = nullptr;
  // The saved game's header: true when the rest may follow.
  bool (*readHeader)(SArc& arc, std::string& name, std::string& description) = nullptr;
  // Whether the file would load, read and checked whole, changing nothing.
  bool (*saveFileLoads)(const std::string& path) = nullptr;
  // The menu backdrop drawn at start-up, 0..2.
  int (*titleVariant)() = nullptr;
  // The sound manager's test cues stopped, and a streamed cue started.
  void (*stopTestCues)() = nullptr;
  void (*streamCue)(int cue, bool force, bool repeat) = nullptr;
  // The player's setting for the larger tooltip font.
  bool (*largeTooltips)() = nullptr;
  // The battle camera rig's current shot becomes its manual pan.
  void (*manualCameraShot)() = nullptr;
};
void SetShellLinks(const ShellLinks& links);
const ShellLinks& GetShellLinks();

// The questions of the screens, with the answers of no shell until the
// links are installed.
bool ShellGameExists();
bool ShellGameStopped();
bool ShellGameIdle();
int ShellTitleVariant();
// The camera rig's current shot set to its manual pan; nothing without a rig.
void UseManualCameraShot();
