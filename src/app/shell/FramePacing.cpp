#include "app/shell/FramePacing.h"

#include <algorithm>
#include <cstring>

#include "app/clock/GameClock.h"
#include "app/options/OptionsHost.h"
#include "app/settings/Settings.h"
#include "app/shell/FrameLoop.h"
#include "app/shell/ShellState.h"
#include "cutscenes/CutsceneControl.h"
#include "devtools/trials/TrialMgr.h"
#include "hud/DeferredEvent.h"
#include "platform/framework/Framework.h"
#include "render/gfx/Gfx.h"

namespace {
bool gLastFrameAnimated = true;
xm::Matrix gLastView{};
}  // namespace

int RestInterval(const RestState& state) {
  const bool rest = !state.unattended && state.running && !state.menuOpen && state.paused && !state.scripted &&
                    !state.animated;
  return rest ? kRestIntervalMs : 0;
}

int RestIntervalNow() {
  RestState state;
  state.unattended = gShell.mUnattended;
  state.running = gShell.mStartupState >= 7 && DeferredEvent::Get().State() == 0;
  state.menuOpen = HudMenuOpen() || OptionsHost::IsActive();
  state.paused = GameClock::SpeedLevel() <= 1;
  state.scripted = IsCutscenePlaying() || TrialMgr::Running();
  state.animated = gLastFrameAnimated;
  return RestInterval(state);
}

void EndFrameActivity() {
  const bool noted = GameClock::TakeAnimationNote();
  const xm::Matrix& view = Gfx::GetViewMatrix();
  const bool moved = std::memcmp(&view, &gLastView, sizeof view) != 0;
  gLastView = view;
  gLastFrameAnimated = noted || moved;
}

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
