#pragma once
// The shell's own state: where the start-up has got to, the window the
// player asked for and the renderer's limits taken from the device. One
// instance, gShell.

#include <memory>

class CGraphics;
class CSoundMgr;
class CSLibrary;
class GfxRoot;
class Main;
class NamePool;
class UIRoot;
struct ProfileTimer;

struct ShellState {
  ShellState();
  ~ShellState();
  ShellState(ShellState&&) noexcept;
  ShellState& operator=(ShellState&&) noexcept;

  // 0 not started, 1..6 the loading states, 7 the running game.
  int mStartupState = 0;
  // Seconds spent in the current loading state.
  float mStateElapsed = 0.0f;
  // The logo and title waits are cut short (a key or a button was pressed).
  bool mSplashSkip = false;
  // An unattended run (--frames): every loading frame counts as a key press.
  bool mUnattended = false;
  // "-V" was on the command line, and the client size it asked for.
  bool mSizeOverrideGiven = false;
  int mWindowWidth = 1280, mWindowHeight = 720;
  // The window is borderless and covers its monitor.
  bool mFitToMonitor = true;
  // The largest texture edge the texture handler keeps.
  unsigned mMaxTextureSize = 8192;
  // One of the three menu backdrops, drawn at start-up.
  int mTitleVariant = 0;
  // "*** StartupTimer ***", from AppInit to the first running frame.
  std::unique_ptr<ProfileTimer> mStartupTimer;

  // What the shell makes and frees itself, in the order it makes them.
  std::unique_ptr<GfxRoot> mGfxRoot;    // AppInit
  std::unique_ptr<NamePool> mNamePool;  // loading state 1
  std::unique_ptr<CSLibrary> mLibrary;  // loading state 1
  std::unique_ptr<CSoundMgr> mSoundMgr; // loading state 1
  std::unique_ptr<CGraphics> mGraphics; // loading state 1
  std::unique_ptr<UIRoot> mUIRoot;      // loading state 5
  Main* mMain = nullptr;                // loading state 5; set by Main::Main
};

extern ShellState gShell;

// The window keeps no frame unless the 4:3 debug option is on and "-V" was
// not given.
bool UseBorderlessWindow();
// The client size asked of the device: the "-V" size when "-V" was given,
// else the size of "settings.ini", else 1280 x 720.
void RequestedClientSize(int& width, int& height);
