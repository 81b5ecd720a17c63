#pragma once
// How fast the running game draws: as fast as the display shows frames
// while vertical sync holds it, at the player's cap ("MAXFRAMERATE") while
// it does not, and at a slow rate while a menu or the options screen is up,
// since nothing there moves fast and the game stands still behind them, or
// while the game is paused and only the interface animates (a pulsing
// marker, a blinking cursor). An unattended run (a frame count given) draws
// as fast as it can.

// The rate of the menus and the options screen.
constexpr int kMenuFrameRate = 30;
// The rate of a paused game whose only motion is the interface's: enough
// for a pulse or a fade to look smooth.
constexpr int kInterfaceFrameRate = 30;

struct PacingState {
  bool unattended = false;
  bool menuOpen = false;  // a menu panel or the options screen
  bool vsync = false;     // the display holds frames to its refresh
  int cap = 0;            // the setting: 0 no cap
  // The game is paused and the last frame's only motion was the interface's
  // (an animation noted, the camera still).
  bool interfaceOnly = false;
};

// A paused game, or a menu, with nothing moving on screen rests: it draws
// when a message comes, and otherwise every thirty seconds (a frame of the
// main view can cost the software renderer a second of processor time).
constexpr int kRestIntervalMs = 30000;

struct RestState {
  bool unattended = false;
  bool running = false;     // the start-up is over and no request is pending
  bool menuOpen = false;    // a menu holds the game still behind it, even a cutscene
  bool paused = false;      // the game clock's speed is 1 or less
  bool scripted = false;    // a cutscene holds the campaign or a trial runs
  bool animated = false;    // the last frame noted an animation or the camera moved
};

// 0, or kRestIntervalMs when the game may rest.
int RestInterval(const RestState& state);
// The same for the game as it runs now: the framework's rest callback.
int RestIntervalNow();
// At the end of every drawn frame: takes the frame's animation note and
// compares the camera with the last frame's.
void EndFrameActivity();
// Whether the game clock stands still (speed 1 or less).
bool GamePausedNow();

// The frames per second to hold the next frame to; 0 holds nothing back.
int WantedFrameRate(const PacingState& state);
// The same for the game as it runs now: the framework's frame-rate callback.
int WantedFrameRateNow();
