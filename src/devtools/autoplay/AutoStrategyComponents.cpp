/*
 * Supplies the interchangeable parts of a strategy: contexts that set and restore the game's
 * speed, choosers that produce an action, takers that carry it out, and lifetimes that decide when
 * to end. A chooser's action goes to a taker, which plays it with Act or Force and does not delete
 * it. The accessors at the end give shared instances, so strategies using the same part also share
 * its state.
 */
#include "devtools/autoplay/AutoStrategyComponents.h"

#include <cstring>
#include <memory>

#include "app/clock/GameClock.h"
#include "devtools/autoplay/AutoAction.h"
#include "devtools/autoplay/AutoPlayHost.h"
#include "devtools/autoplay/AutoReports.h"
#include "devtools/autoplay/AutoRoutines.h"
#include "devtools/autoplay/GameplayActions.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"

namespace AutoStrategyComponents {

namespace {
constexpr float kSkipSeconds = 10.0f;
constexpr int kFastForward = 5;
constexpr int kNormalSpeed = 3;
constexpr int kPausedSpeed = 1;
}  // namespace

void SkipAll::Apply() {
  // The host may leave a callback unset, so it is tested before the call.
  if (const auto set = GetAutoPlayHost().setCutsceneSkipTimer) set(kSkipSeconds);
  ImmediateStory = true;
  GameClock::SetSpeedLevel(kFastForward);
}

void SkipAll::Restore() {
  ImmediateStory = false;
  GameClock::SetSpeedLevel(kNormalSpeed);
}

void Speedy::Apply() { GameClock::SetSpeedLevel(kFastForward); }

// Leaves the clock at level 1, unlike SkipAll, which returns to level 3, and rewrites the damage
// report at the end of the run.
void Speedy::Restore() {
  GameClock::SetSpeedLevel(kPausedSpeed);
  WriteDamageRecord();
}

AutoAction* GameplayChoose::Choose() { return ChooseGameplayAction(); }

AutoAction* ChooseActionForForcedAuto::Choose() {
  if (mPrepare) PrepareForcedStep();
  return NextForcedAction();
}

void GameplayAct::Take(AutoAction* action) {
  if (action) action->Act();
}

void TakeForcedAction::Take(AutoAction* action) {
  if (action) action->Force();
}

bool LifetimeToCredits::IsOver() {
  const auto take = GetAutoPlayHost().takeCreditsRolled;
  // Asking clears the host's flag, so one roll of the credits answers true just once.
  return take && take();
}

bool UntilNoAction::IsOver() {
  // The probe is owned here and deleted on return; it only shows whether a forced action exists
  // and is never carried out.
  const std::unique_ptr<AutoAction> probe(NextForcedAction());
  return !probe;
}

bool TerminateOnTag::IsOver() {
  // A tag that names no story entry, or one already finished, never comes
  // up: the run ends rather than going on for ever.
  const StoryDB* db = StoryDB::Get();
  const StoryEntry* tagged = nullptr;
  if (db)
    for (const auto& entry : db->Entries())
      if (entry->mName == mTag) {
        tagged = entry.get();
        break;
      }
  // Without a story database no entry is found, so the run ends here too.
  if (!tagged || tagged->IsDone()) return true;
  const std::unique_ptr<AutoAction> probe(NextForcedAction());
  const auto* story = dynamic_cast<const ActionStory*>(probe.get());
  // True while the tagged story is still the next action, before it is played. With no next action
  // the cast gives null and the answer is false.
  return story && story->mEntry && story->mEntry->mName == mTag;
}

// Each instance is built at its first use and lives until the program ends; callers must not
// delete it.
StrategyCtx& BaseContext() { static StrategyCtx c; return c; }
ChooseAction& BaseChooser() { static ChooseAction c; return c; }
TakeAction& BaseTaker() { static TakeAction c; return c; }
Lifetime& BaseLifetime() { static Lifetime c; return c; }
SkipAll& SkipAllContext() { static SkipAll c; return c; }
Speedy& SpeedyContext() { static Speedy c; return c; }
GameplayChoose& GameplayChooser() { static GameplayChoose c; return c; }
ChooseActionForForcedAuto& ForcedChooser(bool prepare) {
  // Two instances, because the prepare choice is fixed at construction.
  static ChooseActionForForcedAuto plain(false), preparing(true);
  return prepare ? preparing : plain;
}
GameplayAct& GameplayTaker() { static GameplayAct c; return c; }
TakeForcedAction& ForcedTaker() { static TakeForcedAction c; return c; }
UntilNoAction& UntilNoActionLifetime() { static UntilNoAction c; return c; }
LifetimeOnce& OnceLifetime() { static LifetimeOnce c; return c; }
LifetimeForever& ForeverLifetime() { static LifetimeForever c; return c; }
LifetimeToCredits& CreditsLifetime() { static LifetimeToCredits c; return c; }

}  // namespace AutoStrategyComponents
