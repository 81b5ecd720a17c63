#pragma once
// The lockstep trial: a reproducible duel of eight soldier groups with
// shotguns against eight with rifles, on encounter 84's map, with fixed
// random seeds, run for a set number of steps (the step limit; 0 stops it
// at its first step, and the seeded duel goes on as an ordinary battle).
// Its battle restarts keep those seeds, and while it runs every frame takes
// the same time on the game clock (so the weapons' effects, which step by
// the frame, fly the same on a busy machine): a run repeats exactly.
// "LockstepTrials.csv" gets one line per battle ended or stopped: the
// battle, the steps run, the battle clock, and each side's living units
// and their health.

#include <cstdint>
#include <string>

#include "devtools/trials/TrialMgr.h"

class LockstepTrial : public TrialMgr {
 public:
  void Start() override;
  void PopulateSide(int side, int variant) override;
  bool KeepRunning() override;
  void Report() override;
  bool KeepsSeeds() const override { return true; }
  void OnEnded() override;

  // Sets the step limit to n and begins the lockstep trial.
  static void BeginSteps(int n);

  // The state line of the current battle.
  std::string StateLine() const;
  // The fight log's name for a battle.
  static std::string FightLogName(int battle);

  std::string mOutPath;
  float mFightTime = 0.0f;
  int32_t mStepCount = 0;
  // The game clock's fixed frame time before the trial (0 the wall clock).
  uint32_t mSavedFrameMs = 0;
};

// The steps a lockstep battle runs before the trial stops.
extern int32_t LockstepStepLimit;
// The fight log of the current lockstep battle.
extern std::string LockstepFightLog;

namespace LockstepTrials {
LockstepTrial& Get();
}
