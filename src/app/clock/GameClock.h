#pragma once
// The game clock: turns the wall clock into this frame's steps (real, game,
// two effect steps and the campaign day step), all following one speed level
// that the player sets and that is held while something on screen must be
// read (an open menu, the scavenging and event message pages, a tutorial
// tip, a lander combat message waiting in the event scheduler).
//
// Stored levels 0..5: 0 frozen, 1 paused, 2 held (animation only), 3 normal,
// 4 fast, 5 the fastest button's fast-forward; the effective level is 5
// while Tab is held, and at most 2 while time is held.

#include <array>
#include <cstdint>

namespace GameClock {

// What the clock asks of the layers above it, each passed over while null;
// the shell installs them at start-up (app/shell/LayerLinks.cpp).
using TimeHold = bool (*)();
struct ClockLinks {
  // The holds, each true while something on screen must be read, asked in
  // this order: the HUD's, the event scheduler's, the tutorial's.
  std::array<TimeHold, 3> holds{};
  // A page is open while the player has no speed buttons yet (the time bar
  // is locked): a paused game then runs at normal speed.
  bool (*pageOpenWithoutSpeedButtons)() = nullptr;
  // Fast time starts this frame: the calendar marks the day the run began.
  void (*fastRunStarted)() = nullptr;
  // The level leaves a pause: the sound manager stops every cue.
  void (*leftPause)() = nullptr;
};
void SetLinks(const ClockLinks& links);

// The stored level at program start.
inline constexpr int kStartLevel = 1;
// The fastest speed button stores the Tab fast-forward's level.
inline constexpr int kTopLevel = 5;
// Steps longer than this are cut (a hitch does not jump the game).
inline constexpr float kMaxStep = 0.1f;
// realTime and the effect times wrap here.
inline constexpr double kWrap = 18000.0;
// The fast-forward ramp reaches its top after this long.
inline constexpr float kRampCap = 60.0f;

struct Factors {
  float game, effect, effect2, day;
};
// Per effective level 0..5.
const Factors& FactorsFor(int level);
// The fast-forward day factor after rampTime seconds of it.
float RampFactor(float rampTime);

// Once per frame, before Game::Update: reads the wall clock, Tab and the
// holds itself.
void Update();
// Drawing that moves on real time while the game may be paused (a pulse, a
// blink, a fade, notices on screen) notes it, so that a paused game keeps
// presenting frames while it shows.
void NoteAnimation();
// Whether anything noted an animation since the last call; the note is
// cleared.
bool TakeAnimationNote();
// The same with the readings given.
void Step(uint32_t nowMs, bool tabDown, bool timeHeld);

float FrameDelta();
// The frame's wall-clock step capped like FrameDelta, but running on while
// the game is paused.
float RealFrameDelta();
// The frame's whole wall-clock step, uncapped and running on at every level:
// what a message on screen counts, so that it stays its seconds however
// slowly frames come.
float WallFrameDelta();
float GameDelta();
float DayDelta();
float EffectDelta();
float EffectDelta2();
double EffectTime();
double EffectTime2();
double RealTime();
double TotalRealTime();
// A loaded game's total, which the real time of its frames goes on from.
void SetTotalRealTime(double seconds);
int Angle();
bool AngleChanged();
float RampTime();

// Every later Update advances the clock by this many milliseconds instead
// of the wall clock's step (0 goes back to the wall clock): the frames of a
// seeded run take the same time each run.
void SetFixedFrameTime(uint32_t milliseconds);
uint32_t FixedFrameTime();
// Battle simulations and trials step the battle with their own step.
void SetGameDelta(float step);

// The effective level 0..5 from a stored level.
int EffectiveLevel(int stored, bool tabDown, bool timeHeld);
int SpeedLevel();
int StoredLevel();
bool IsFastTime();
void SetSpeedLevel(int level);
// A stored level of 2 or less becomes 3.
void Unpause();
// Fast time drops to normal when an event card or message shows; returns
// whether Tab is down.
bool CancelFastTime();
// Something on screen must be read: the game and the calendar stand still.
bool IsTimeHeld();
// The game and day steps stand still for 0.1 s after a wheel zoom.
void HoldForWheel();
// true: keeps the frame, game and effect steps and zeroes the game and
// effect steps; false: puts them back.
void SaveRestore(bool save);
// The super-pause: both effect steps stay 0 while it is set.
void ToggleEffectsFrozen();
bool EffectsFrozen();

// Back to the state at program start.
void Reset();

}  // namespace GameClock
