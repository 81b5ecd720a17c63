#include "app/shell/FramePacing.h"

#include <algorithm>

#include "app/options/OptionsHost.h"
#include "app/settings/Settings.h"
#include "app/shell/FrameLoop.h"
#include "app/shell/ShellState.h"
#include "platform/framework/Framework.h"

int WantedFrameRate(const PacingState& state) {
  if (state.unattended) return 0;
  if (state.menuOpen) return kMenuFrameRate;
  if (state.vsync) return 0;
  return std::max(state.cap, 0);
}

int WantedFrameRateNow() {
  PacingState state;
  state.unattended = gShell.mUnattended;
  // Loading takes a step each frame: it runs at the cap, not the menus' rate.
  state.menuOpen = gShell.mStartupState >= 7 && (HudMenuOpen() || OptionsHost::IsActive());
  const fw::Framework* framework = fw::Current();
  state.vsync = framework && framework->VsyncActive();
  state.cap = GetWorkingDeviceSettings().frameRateCap;
  return WantedFrameRate(state);
}
