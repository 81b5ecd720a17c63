#pragma once
// A trial started from the command line (--trial): once the game runs, the
// title menu and the tutorial go, the developer switch is turned on for the run, the
// trial's event code is posted as a click on its debug-menu link would post
// it, and the program ends when the trial does.

struct TrialLaunch {
  int code = -1;       // the trial's event code; -1 none
  int count = 0;       // --trial-count: encounters of the encounter and rank
                       // trials (0 all), steps of the lockstep trial
  bool seeded = false; // --seed given
  unsigned seed = 0;
};

void SetTrialLaunch(const TrialLaunch& launch);
// Seeds the process-wide generator and the battles' restarts from the seed
// (AppInit has seeded it from the clock).
void ApplyLaunchSeed();
// Each running frame, before the game's update: starts the trial on the
// first, and on the frame after it ends asks the framework to stop (exit
// code 1 when the trial was refused and never ran).
void TrialLaunchFrame();
