/*
 * Turns the time between frames into separate steps for game, calendar and effects, scaled by the
 * speed level, and adds up running times. Update is meant to run once per frame: it picks the wall
 * clock or a fixed frame time and calls Step, which fills the one shared state that the getters
 * read. A newly set speed level therefore reaches the steps at the next Step. Outside conditions,
 * such as holds on time, come in as the callbacks given to SetLinks.
 */
#include "app/clock/GameClock.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/Framework.h"
#include "platform/framework/VirtualKeys.h"
#include "platform/os/OsTime.h"

namespace GameClock {

namespace {

struct ClockState {
  int speedLevel = kStartLevel;
  float frameStep = 0, realFrameStep = 0, wallStep = 0, gameStep = 0, dayStep = 0, effectStep = 0, effectStep2 = 0;
  double totalRealTime = 0, realTime = 0, effectTime = 0, effectTime2 = 0;
  int angle = 0;
  bool angleChanged = false;
  float rampTime = 0;
  int previousLevel = 0;
  bool started = false;
  float wheelHold = 0;
  bool effectsFrozen = false;
  uint32_t lastTick = 0;
  float savedFrame = 0, savedGame = 0, savedEffect = 0;
};

ClockState gClock;

// level: game, effect, second effect, day. The day factor of level 3 is
// 0.0166, a little under 1/60.
constexpr Factors kFactors[6] = {
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0.25f, 0}, {1, 1, 0.5f, 0.0166f}, {1.5f, 2, 1, 0.5f}, {5, 4, 2, 6},
};

uint32_t WallMilliseconds() {
  const int64_t f = os::HighResFrequency();
  return static_cast<uint32_t>(static_cast<uint64_t>(os::HighResCounter()) * 1000u / static_cast<uint64_t>(f));
}

bool TabDown() { return fw::IsKeyDown(fw::VK_TAB); }

void Wrap(double& t) {
  if (t > kWrap) t -= kWrap;
}

ClockLinks gLinks;

}  // namespace

void SetLinks(const ClockLinks& links) { gLinks = links; }

// Levels outside the table use its nearest end.
const Factors& FactorsFor(int level) { return kFactors[std::clamp(level, 0, 5)]; }

// The day factor of a fast run: about 0.54 at the start and 0.92 after one second.
float RampFactor(float rampTime) {
  const float p = static_cast<float>(std::pow(static_cast<double>(rampTime), 0.6476914286613464));
  return static_cast<float>(p * 0.38417139649391174 + 0.5407136082649231);
}

namespace {
// A reproducible run's frames each take this long on the clock (0: the
// wall clock), whatever they take on the wall.
uint32_t gFixedFrameMs = 0;
uint32_t gFixedNow = 0;
}  // namespace

void SetFixedFrameTime(uint32_t milliseconds) {
  gFixedFrameMs = milliseconds;
  gFixedNow = 0;
}

uint32_t FixedFrameTime() { return gFixedFrameMs; }

void Update() {
  if (gFixedFrameMs > 0) {
    // With 16 ms the clock reads 16, 32, 48 and so on, so successive frames step 0.016 s.
    gFixedNow += gFixedFrameMs;
    Step(gFixedNow, TabDown(), IsTimeHeld());
    return;
  }
  Step(WallMilliseconds(), TabDown(), IsTimeHeld());
}

void Step(uint32_t nowMs, bool tabDown, bool timeHeld) {
  ClockState& c = gClock;
  // Until the time bar is unlocked (player flag 0) the player has no speed
  // buttons: a page opened in a paused game lets time run at normal speed.
  if (c.speedLevel < 3 && gLinks.pageOpenWithoutSpeedButtons && gLinks.pageOpenWithoutSpeedButtons())
    c.speedLevel = 3;
  // The first step after a start or Reset measures zero time instead of the whole clock reading.
  if (!c.started) c.lastTick = nowMs;
  // Unsigned subtraction survives the wrap of the 32-bit clock: from 4294967290 to 10 is 16 ms.
  c.frameStep = static_cast<float>(static_cast<uint32_t>(nowMs - c.lastTick)) * 0.001f;
  c.lastTick = nowMs;
  c.totalRealTime += c.frameStep;

  const int level = EffectiveLevel(c.speedLevel, tabDown, timeHeld);
  // The order sets what each step means: wallStep is neither capped nor paused, realFrameStep is
  // capped only, and frameStep is capped and also zero at level 0. At level 1 frameStep still
  // runs, but all factors are 0.
  c.wallStep = c.frameStep;
  c.realFrameStep = std::min(c.frameStep, kMaxStep);
  if (level == 0) c.frameStep = 0;
  c.frameStep = std::min(c.frameStep, kMaxStep);
  c.realTime += c.frameStep;
  Wrap(c.realTime);

  const Factors& f = FactorsFor(level);
  c.gameStep = f.game * c.frameStep;
  if (!c.started) {
    // Starting out at a fast level must not look like a change to it, or fastRunStarted would be
    // called below.
    c.previousLevel = level;
    c.started = true;
  }

  float dayFactor = f.day;
  // In a fast run the ramp replaces the table's day factor. A hold clears the ramp, so a run that
  // goes on afterwards starts slowly again and is reported anew.
  if (!timeHeld && (tabDown || c.speedLevel >= 4)) {
    // The ramp starts this frame: the calendar marks the day the run began.
    if (c.previousLevel < 4 && gLinks.fastRunStarted) gLinks.fastRunStarted();
    c.rampTime = std::min(c.rampTime + c.frameStep, kRampCap);
    dayFactor = RampFactor(c.rampTime);
  } else {
    c.rampTime = 0;
  }
  c.dayStep = dayFactor * c.frameStep;
  c.previousLevel = level;

  // Must follow the calculation of both steps, since it overwrites them. Effects keep moving
  // during the hold.
  if (c.wheelHold > 0) {
    c.wheelHold -= c.frameStep;
    c.gameStep = 0;
    c.dayStep = 0;
  }
  // The level's factor can lift the step above the cap again, so it is capped a second time; the
  // day step is not.
  c.gameStep = std::min(c.gameStep, kMaxStep);

  c.effectStep = f.effect * c.frameStep;
  c.effectStep2 = f.effect2 * c.frameStep;
  if (c.effectsFrozen) c.effectStep = c.effectStep2 = 0;
  c.effectTime += c.effectStep;
  Wrap(c.effectTime);
  c.effectTime2 += c.effectStep2;
  Wrap(c.effectTime2);

  // 50 degrees per effect second in whole degrees: at 8 s, 400 becomes 40.
  const int angle = static_cast<int>(std::fmod(c.effectTime * 50.0, 360.0));
  c.angleChanged = angle != c.angle;
  c.angle = angle;
}

namespace {
bool gAnimationNoted = false;
}

void NoteAnimation() { gAnimationNoted = true; }

// Reading clears the note, so several notes since the last call count as one and a second reader
// gets false.
bool TakeAnimationNote() {
  const bool noted = gAnimationNoted;
  gAnimationNoted = false;
  return noted;
}

float FrameDelta() { return gClock.frameStep; }
float RealFrameDelta() { return gClock.realFrameStep; }
float WallFrameDelta() { return gClock.wallStep; }
float GameDelta() { return gClock.gameStep; }
float DayDelta() { return gClock.dayStep; }
float EffectDelta() { return gClock.effectStep; }
float EffectDelta2() { return gClock.effectStep2; }
double EffectTime() { return gClock.effectTime; }
double EffectTime2() { return gClock.effectTime2; }
double RealTime() { return gClock.realTime; }
double TotalRealTime() { return gClock.totalRealTime; }
void SetTotalRealTime(double seconds) { gClock.totalRealTime = seconds; }
int Angle() { return gClock.angle; }
bool AngleChanged() { return gClock.angleChanged; }
float RampTime() { return gClock.rampTime; }

// Holds until the next Step works the game step out again.
void SetGameDelta(float step) { gClock.gameStep = step; }

// A hold beats Tab and limits the level to 2, where effects run but game and calendar stand still;
// a stored 0 stays 0. Without a hold, Tab gives 5 even from a pause.
int EffectiveLevel(int stored, bool tabDown, bool timeHeld) {
  if (timeHeld) return std::min(stored, 2);
  return tabDown ? 5 : stored;
}

// Asks the key and the holds afresh, so it can differ from the level the last Step used.
int SpeedLevel() { return EffectiveLevel(gClock.speedLevel, TabDown(), IsTimeHeld()); }
int StoredLevel() { return gClock.speedLevel; }
bool IsFastTime() { return SpeedLevel() > 3; }

void SetSpeedLevel(int level) {
  const int old = gClock.speedLevel;
  gClock.speedLevel = std::clamp(level, 0, kTopLevel);
  // The new level is already stored when leftPause runs, so the callback can read it.
  if (old <= 1 && gClock.speedLevel != old) {
    if (gLinks.leftPause) gLinks.leftPause();
  }
}

void Unpause() {
  if (gClock.speedLevel <= 2) SetSpeedLevel(3);
}

bool CancelFastTime() {
  const bool tab = TabDown();
  if (!IsTimeHeld() && !tab && gClock.speedLevel == 4) gClock.speedLevel = 3;
  // Reports whether Tab is down, not whether the level was changed.
  return tab;
}

bool IsTimeHeld() {
  // The holds the shell installs: the HUD's scavenging and event message
  // pages, an open menu or the popup menu; a lander event waiting in the
  // event scheduler's first queue; a tutorial tip card showing.
  for (const TimeHold hold : gLinks.holds)
    if (hold && hold()) return true;
  return false;
}

void HoldForWheel() { gClock.wheelHold = 0.1f; }

// There is one set of saved values, so saves do not nest: a second save would store the zeros of
// the first. The day step and second effect step are left as they are.
void SaveRestore(bool save) {
  ClockState& c = gClock;
  if (save) {
    c.savedFrame = c.frameStep;
    c.savedGame = c.gameStep;
    c.savedEffect = c.effectStep;
    c.gameStep = 0;
    c.effectStep = 0;
  } else {
    c.frameStep = c.savedFrame;
    c.gameStep = c.savedGame;
    c.effectStep = c.savedEffect;
  }
}

void ToggleEffectsFrozen() { gClock.effectsFrozen = !gClock.effectsFrozen; }
bool EffectsFrozen() { return gClock.effectsFrozen; }

// Clears the times and the speed level together; the links, the fixed frame time and the animation
// note live outside this state and stay.
void Reset() { gClock = ClockState{}; }

}  // namespace GameClock
