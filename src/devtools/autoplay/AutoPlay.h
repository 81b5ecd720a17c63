#pragma once
// The auto-play controller: at most one running strategy, started by the
// developer commands MICRO_EXPANSION, MACRO_EXPANSION, GOTO_EXPANSION,
// STEP_PROGRESSION, STEP_AUTOPLAY and FULL_AUTOPLAY. A strategy runs either
// synchronously, a number of steps inside the handling of its command, or
// one step per frame (AutoPlay::Step, called first by the event
// scheduler's update) until its lifetime ends. One instance, made by the
// Game and reached through AutoPlay::Get.

#include <cstdint>
#include <string>

#include "devtools/autoplay/AutoStrategyComponents.h"

class StoryEntry;

class AutoStrategy {
 public:
  virtual ~AutoStrategy() = default;
  virtual void Start() = 0;
  virtual void Step() = 0;
  virtual bool IsDone() = 0;
  virtual void Stop() = 0;
};

// A strategy of four components (not owned); a new one points at the
// shared do-nothing components.
class AutoStrategyImp : public AutoStrategy {
 public:
  AutoStrategyImp();
  void Start() override;
  void Step() override;
  bool IsDone() override;
  void Stop() override;

  AutoStrategyComponents::StrategyCtx* mContext;
  AutoStrategyComponents::ChooseAction* mChooser;
  AutoStrategyComponents::TakeAction* mTaker;
  AutoStrategyComponents::Lifetime* mLifetime;
};

class AutoPlay {
 public:
  AutoPlay();
  ~AutoPlay();
  AutoPlay(const AutoPlay&) = delete;
  AutoPlay& operator=(const AutoPlay&) = delete;

  // Null before the Game makes it and after it goes.
  static AutoPlay* Get();
  // The observers of the six commands, registered once while they live;
  // they reach whichever controller exists.
  void Subscribe();
  // The running strategy stopped (its context restored), the machine may sleep.
  static void Stop();
  void Begin(AutoStrategy* strategy);
  // Once a frame: the running strategy's step, stopped when it is done.
  static void Step();
  // A strategy run synchronously: count steps (at least one), or until it
  // is done for a count below 0.
  void RunSteps(AutoStrategy* strategy, int count);
  AutoStrategy* Running() const { return mRunning; }

  // "Enc: 12 [R3]" and "Story: O4".
  static std::string EncounterText(int32_t encounter);
  static std::string StoryText(const StoryEntry* entry);

  // The command handlers.
  void StartStepAutoplay();
  void StartFullAutoplay();

  // The preset of a command code (195, 196, 197, 199, 200, 201), null for others.
  static AutoStrategyImp* Preset(int code);

 private:
  AutoStrategy* mRunning = nullptr;
};

// The tag GOTO_EXPANSION runs to.
inline constexpr const char* kGotoExpansionTag = "D10";
