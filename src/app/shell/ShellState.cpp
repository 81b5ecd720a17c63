/*
 * Holds the single shell state and answers two questions about the window from it, the debug
 * options and the settings file.
 */
#include "app/shell/ShellState.h"

#include "core/data/DebugOpts.h"
#include "app/audio/SoundMgr.h"
#include "app/settings/Settings.h"
#include "app/shell/Main.h"
#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "core/dev/ProfileTimer.h"
#include "gui/tree/UIRoot.h"
#include "render/engine/Graphics.h"
#include "render/screen/GfxRoot.h"

ShellState gShell;

// Defaulted here, where the types behind the unique_ptr members are complete, because destroying
// or moving those members needs the full types.
ShellState::ShellState() = default;
ShellState::~ShellState() = default;
ShellState::ShellState(ShellState&&) noexcept = default;
ShellState& ShellState::operator=(ShellState&&) noexcept = default;

bool UseBorderlessWindow() { return !(IsDebugOpt(DBG_4x3) && !gShell.mSizeOverrideGiven); }

void RequestedClientSize(int& width, int& height) {
  // Settings: the size "settings.ini" gave, unless "-V" was on the command line.
  const DisplayOverrides& file = GetDisplayOverrides();
  // Both sizes must be positive; a file giving only one falls through to the shell's own size.
  if (!gShell.mSizeOverrideGiven && file.width > 0 && file.height > 0) {
    width = file.width;
    height = file.height;
    return;
  }
  if (gShell.mWindowWidth != 0) {
    width = gShell.mWindowWidth;
    height = gShell.mWindowHeight;
  } else {
    width = 1280;
    height = 720;
  }
}
