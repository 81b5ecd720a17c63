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
// What the last drawn frame showed moving. The first frame counts as moving:
// nothing rests before it is on screen.
struct FrameActivity {
  bool noted = true;  // an animation was noted (a pulse, a fade, a blink)
  bool moved = true;  // the camera's view differed from the frame before
};
FrameActivity gLastFrame;
xm::Matrix gLastView{};
}  // namespace

bool GamePausedNow() { return GameClock::SpeedLevel() <= 1; }

int RestInterval(const RestState& state) {
  const bool still = state.menuOpen || (state.paused && !state.scripted);
  const bool rest = !state.unattended && state.running && still && !state.animated;
  return rest ? kRestIntervalMs : 0;
}

int RestIntervalNow() {
  RestState state;
  state.unattended = gShell.mUnattended;
  state.running = gShell.mStartupState >= 7 && DeferredEvent::Get().State() == 0;
  state.menuOpen = HudMenuOpen() || OptionsHost::IsActive();
  state.paused = GamePausedNow();
  state.scripted = IsCutscenePlaying() || TrialMgr::Running();
  state.animated = gLastFrame.noted || gLastFrame.moved;
  return RestInterval(state);
}

void EndFrameActivity() {
  const bool noted = GameClock::TakeAnimationNote();
  const xm::Matrix& view = Gfx::GetViewMatrix();
  gLastFrame.moved = std::memcmp(&view, &gLastView, sizeof view) != 0;
  gLastFrame.noted = noted;
  gLastView = view;
}

int WantedFrameRate(const PacingState& state) {
  if (state.unattended) return 0;
  if (state.menuOpen) return kMenuFrameRate;
  // A lower cap of the player's still holds.
  if (state.interfaceOnly) return state.cap > 0 ? std::min(state.cap, kInterfaceFrameRate) : kInterfaceFrameRate;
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
  state.interfaceOnly = GamePausedNow() && !IsCutscenePlaying() && gLastFrame.noted && !gLastFrame.moved;
  return WantedFrameRate(state);
}
