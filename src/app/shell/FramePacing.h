#pragma once
// How fast the running game draws: as fast as the display shows frames
// while vertical sync holds it, at the player's cap ("MAXFRAMERATE") while
// it does not, and at a slow rate while a menu or the options screen is up,
// since nothing there moves fast and the game stands still behind them. An
// unattended run (a frame count given) draws as fast as it can.

// The rate of the menus and the options screen.
constexpr int kMenuFrameRate = 30;

struct PacingState {
  bool unattended = false;
  bool menuOpen = false;  // a menu panel or the options screen
  bool vsync = false;     // the display holds frames to its refresh
  int cap = 0;            // the setting: 0 no cap
};

// The frames per second to hold the next frame to; 0 holds nothing back.
int WantedFrameRate(const PacingState& state);
// The same for the game as it runs now: the framework's frame-rate callback.
int WantedFrameRateNow();
