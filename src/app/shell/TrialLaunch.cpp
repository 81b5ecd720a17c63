#include "app/shell/TrialLaunch.h"

#include <cstdio>

#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "battle/TrialStepLinks.h"
#include "cutscenes/TutorialMgr.h"
#include "core/math/Random.h"
#include "devtools/trials/BalanceQueue.h"
#include "devtools/trials/CombatTrials.h"
#include "devtools/trials/LockstepTrial.h"
#include "devtools/trials/RankTrial.h"
#include "devtools/trials/TestTrack.h"
#include "devtools/trials/TrialCommands.h"
#include "devtools/trials/TrialMgr.h"
#include "events/EventCodes.h"
#include "hud/HUD.h"
#include "platform/framework/Framework.h"
#include "platform/os/CRand.h"
#include "platform/os/OsTime.h"

namespace {
// A seeded run's frames pass at 60 a second on the game clock.
constexpr uint32_t kSeededFrameMs = 16;
TrialLaunch gLaunch;
bool gStarted = false;
}  // namespace

void SetTrialLaunch(const TrialLaunch& launch) {
  gLaunch = launch;
  gStarted = false;
}

void ApplyLaunchSeed() {
  if (!gLaunch.seeded) return;
  os::CSRand(gLaunch.seed);
  os::HoldWallClock(true, static_cast<int64_t>(gLaunch.seed));
  SeedGameRand(static_cast<int32_t>(gLaunch.seed));
  SetFixedBattleSeed(true, gLaunch.seed);
  GameClock::SetFixedFrameTime(kSeededFrameMs);
}

void TrialLaunchFrame() {
  if (gLaunch.code < 0) return;
  fw::Framework* framework = fw::Current();
  if (!gStarted) {
    gStarted = true;
    // The trial's battles step while no menu is up and no tip card holds
    // the clock: the tutorial stays off for the run (the trial saves
    // nothing, so the player's own setting is untouched) and its opening
    // card is closed as the player would close it.
    if (HUD* hud = HUD::Get()) hud->ShowMenu(-1);
    TutorialMgr::SetEnabled(false);
    PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
    EnableDeveloperCodes();
    CombatTrials::Encounters().mRowLimit = gLaunch.count;
    if (Rank::RankTrial* rank = Rank::Get()) rank->mRowLimit = gLaunch.count;
    LockstepStepLimit = gLaunch.count;
    const int tracksBefore = TestTrack::RunCount();
    PostUIEvent(UIEvent{gLaunch.code, 0}, 1);
    // The test track runs to its end inside its command.
    if (TestTrack::RunCount() > tracksBefore) return;
    if (!TrialMgr::Running() && !BalanceQueue::Get().Busy()) {
      std::printf("Trial %d did not start\n", gLaunch.code);
      if (framework) framework->Quit(1);
      gLaunch.code = -1;
    }
    return;
  }
  // The balance queue runs its tests' trials one after another.
  if (TrialMgr::Running() || BalanceQueue::Get().Busy()) return;
  std::printf("Trial finished\n");
  if (framework) framework->Quit(0);
  gLaunch.code = -1;
}
