#pragma once
// The first mission's battle as a new campaign fights it, through the
// program's own Main on the null device and the packed data of the run
// folder: a new game at a difficulty, the first crew members on duty in the
// squad slots, the mission's battle prepared by its story code, the
// scheduler's hold released as the player's click would, then frames of
// 50 ms at normal speed until an end rule has decided it. The report's
// figures and the benchmark share it; both start from the program's own
// state, in a scratch folder with its own per-user folder.

#include <chrono>
#include <cstdint>
#include <memory>

#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/shell/Main.h"
#include "battle/BattleStats.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "core/math/Noise.h"
#include "core/math/Random.h"
#include "cutscenes/TutorialMgr.h"
#include "effects/weapons/FXMgr.h"
#include "events/EventCodes.h"
#include "events/scheduler/EventScheduler.h"
#include "gui/NullScreen.h"
#include "gui/tree/UIRoot.h"
#include "hud/DeferredEvent.h"
#include "hud/HUD.h"
#include "platform/os/CRand.h"
#include "strategy/base/Player.h"
#include "support/ManSquad.h"

namespace testsupport {

struct MissionOutcome {
  int result = 0;          // the end rules' result, before the story's script takes it
  float elapsed = 0.0f;    // battle seconds when it was decided
  float dealt[2] = {0.0f, 0.0f};  // weapon damage dealt by the player's side and by the enemy's
  int survivors[2] = {0, 0};      // living units on the field of each side
  double wallSeconds = 0.0;       // wall time of the fight, from the release to the decision
};

// A new campaign at a difficulty through the program's Main, in a scratch
// folder with its own per-user folder, and frames of 50 ms as the game's
// loop steps them.
class MainCampaign : protected AppShell {
 public:
  bool Start(int difficulty) {
    EnterShell();
    EnterScratchRunFolder();
    InitNoise();
    // The weapon-effect manager, which the game makes at its graphics start
    // (the null device has none): it holds the weapons' ranges and bursts.
    mEffects = std::make_unique<FXMgr>();
    mScreen.Open();
    mRoot = std::make_unique<UIRoot>();
    DeferredEvent::Get().Reset();
    RecentBattles::Clear();
    mTutorial = TutorialMgr::IsEnabled();
    TutorialMgr::SetEnabled(false);
    mMain = std::make_unique<Main>();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, difficulty}, 1);
    if (DeferredEvent::Get().State() != 1 || !DeferredEvent::Get().Arm()) return false;
    DeferredEvent::Get().Poll();
    if (!Game::Get() || Game::Get()->mStopped) return false;
    // The opening cutscene skipped: it waits in the background, holding nothing.
    PostUIEvent(UIEvent{SKIP_CUTSCENE, 0}, 1);
    return true;
  }

  void Stop() {
    TutorialMgr::SetEnabled(mTutorial);
    mMain.reset();
    mRoot.reset();
    DeferredEvent::Get().Reset();
    mScreen.Close();
    mEffects.reset();
    LeaveShell();
  }

 protected:
  // Frames of play as the game's loop steps them: the clock, then the
  // game's post-update while no menu is up.
  void Play(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      GameClock::Step(mNow += 50, false, false);
      if (!HUD::Get()->IsMenuOpen()) Game::Get()->PostUpdate(GameClock::GameDelta());
    }
  }

 private:
  NullScreen mScreen;
  std::unique_ptr<UIRoot> mRoot;
  std::unique_ptr<Main> mMain;
  std::unique_ptr<FXMgr> mEffects;
  uint32_t mNow = 1000;
  bool mTutorial = true;
};

class FirstMissionBattle : public MainCampaign {
 public:
  // A new game at the difficulty with the squad manned and the first
  // mission's battle held at its start. With retreats open (campaign flag
  // 12) the battle runs without the assist of the first battles.
  bool Begin(int crew, int difficulty, bool assist) {
    if (!Start(difficulty)) return false;
    ManTheSquad(crew);
    if (!assist) CPlayer::Get().SetFlag(12);
    if (!RBattle::PrepareStoryBattle("O1")) return false;
    Play(2);
    return RunningBattle() != nullptr && RunningBattle()->mState == 0;
  }

  // Released, with the battle's random streams from the seed, and fought
  // by the brains until the end rules decide it (or the frame limit).
  MissionOutcome Fight(uint32_t seed, int frameLimit = 6000) {
    MissionOutcome out;
    RBattle* battle = RunningBattle();
    if (!battle) return out;
    os::CSRand(seed);
    SeedGameRand(static_cast<int32_t>(seed));
    EventScheduler::Get().mCountdown = 0.0f;
    const auto t0 = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 10 && battle->mState < 2; ++frame) Play(1);
    // The battle may start paused (the setting); the player lets it run.
    PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
    for (int frame = 0; frame < frameLimit && battle->mState < 3; ++frame) Play(1);
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    out.result = battle->mResult;
    out.elapsed = BattleClock::sElapsed;
    const BattleStats& stats = CurrentBattleStats();
    out.dealt[0] = BattleStats::Total(stats.mWeapons, 0);
    out.dealt[1] = BattleStats::Total(stats.mWeapons, 1);
    for (int side = 1; side <= 2; ++side) {
      SideIter it;
      it.Begin(SIF_LIVING | SIF_ACTIVE, side);
      while (it.Next()) ++out.survivors[side - 1];
    }
    return out;
  }

  void End() {
    if (RBattle* battle = RunningBattle()) battle->SetState(-1);
    if (RArena* arena = RArena::GetAt(0)) arena->mBattle = nullptr;
    Stop();
  }
};

}  // namespace testsupport
