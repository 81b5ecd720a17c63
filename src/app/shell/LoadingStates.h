#pragma once
// The staged loading over the first frames: one loading state per frame,
// with the logo (state 2) and the title image (state 6) held for a wait
// that a key or a button press cuts short.

#include <functional>

// How long states 2 and 6 are held: 0.01 s when DELAY_SPLASH is off, else
// 4 s under FRONTMENU and none without it.
float LoadingWait();

// One frame of the loading states 1..6: counts the frame's seconds and runs
// the state's step (and moves to the next state) once its wait is over.
void AdvanceLoading(float elapsed, const std::function<void(int state)>& step);

// A key, button or wheel message while loading: the waits are skipped.
void StartupInput(unsigned msg);

// The work of one loading state.
void StartupStep(int state);
void StagedInit(int state);
