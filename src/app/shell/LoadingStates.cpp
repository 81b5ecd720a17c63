/*
 * Steps the staged loading through gShell: input messages set mSplashSkip, and AdvanceLoading
 * reads it each frame to decide whether the current state's step may run yet. Only states 2 and 6
 * ever wait.
 */
#include "app/shell/LoadingStates.h"

#include "app/shell/ShellState.h"
#include "core/data/DebugOpts.h"
#include "platform/framework/WindowMessages.h"

float LoadingWait() {
  if (!IsDebugOpt(DBG_DELAY_SPLASH)) return 0.01f;
  return IsDebugOpt(DBG_FRONTMENU) ? 4.0f : 0.0f;
}

void AdvanceLoading(float elapsed, const std::function<void(int state)>& step) {
  ShellState& s = gShell;
  s.mStateElapsed += elapsed;
  if (s.mSplashSkip && s.mStartupState == 2) {
    // A skipped logo takes the skip with it, unless the waits are off anyway.
    s.mSplashSkip = !IsDebugOpt(DBG_DELAY_SPLASH);
    // A skipped state 2 becomes 3 before the step is chosen, so this same call runs step(3), never
    // step(2), and ends in state 4.
    s.mStartupState = 3;
    s.mStateElapsed = 0.0f;
  }
  const int state = s.mStartupState;
  if (s.mSplashSkip || (state != 2 && state != 6) || s.mStateElapsed >= LoadingWait()) {
    step(state);
    s.mStateElapsed = 0.0f;
    // Counts from the state saved before the step, so the step itself cannot redirect the
    // sequence.
    s.mStartupState = state + 1;
  }
}

void StartupInput(unsigned msg) {
  switch (msg) {
    case fw::WM_KEYDOWN:
    case fw::WM_SYSKEYDOWN:
    case fw::WM_LBUTTONDOWN:
    case fw::WM_LBUTTONDBLCLK:
    case fw::WM_RBUTTONDOWN:
    case fw::WM_RBUTTONDBLCLK:
    case fw::WM_MBUTTONDOWN:
    case fw::WM_MBUTTONDBLCLK:
    case fw::WM_MOUSEWHEEL:
      gShell.mSplashSkip = true;
      break;
    default:
      break;
  }
}
