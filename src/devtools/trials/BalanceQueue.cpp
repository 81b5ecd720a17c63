/*
 * Drives the queued balance tests from the battle's own steps. Start mutes the triggers and
 * prepares the crew, Update asks the front test for its next run, and Finish lifts the muting once
 * the queue is empty. A run leaves its number in a result slot, and WriteFrontResult lets the
 * front test write it, which must happen before Update asks that test to step again.
 */
#include "devtools/trials/BalanceQueue.h"

#include "battle/RArena.h"
#include "devtools/trials/UTrial.h"
#include "events/TriggerRegistry.h"
#include "events/story/StoryLinks.h"
#include "strategy/base/Player.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"

namespace {

bool TrialFlagSet() {
  const RArena* arena = RArena::Get();
  return arena && arena->mSimulationFlag;
}

void MuteTriggers(bool muted) {
  if (TriggerRegistry* registry = GetTriggerRegistry()) registry->mMuted = muted;
}

// A run is one utility trial gathering into the slot's result.
bool StartUtilityTrial(BalanceResultSlot& slot) {
  BeginUniversalTrial(&slot.mResult);
  // The begin call reports nothing here, so the manager's running state tells whether a trial
  // began.
  return TrialMgr::Running();
}

}  // namespace

BalanceQueue& BalanceQueue::Get() {
  static BalanceQueue queue;
  return queue;
}

BalanceQueue::RunStarter& BalanceQueue::Starter() {
  static RunStarter starter = &StartUtilityTrial;
  return starter;
}

bool BalanceQueue::BeginRun(BalanceResultSlot& slot) {
  const RunStarter starter = Starter();
  return starter && starter(slot);
}

void BalanceQueue::Update() {
  BalanceQueue& queue = Get();
  // Leaving on an empty queue keeps Finish from unmuting the triggers at every battle step.
  if (TrialFlagSet() || queue.mTests.empty()) return;
  while (!queue.mTests.empty()) {
    if (queue.mTests.front()->Step()) return;
    queue.mTests.pop_front();
  }
  queue.Finish();
}

void BalanceQueue::Finish() {
  mTimer.reset();
  MuteTriggers(false);
}

void BalanceQueue::Clear() {
  // Read before the tests go, as Busy looks at the same list.
  const bool busy = Busy();
  mTests.clear();
  if (busy) Finish();
}

void BalanceQueue::Start() {
  MuteTriggers(true);
  mTimer = std::make_unique<ProfileTimer>();
  mTimer->Start("Balance");
  StoryShowScreen(-1);
  AutoEquip::Get().Run(false, true);
  // The tests' loadouts stay as the tests put them.
  for (CUnit* unit : CPlayer::Get().mCrew)
    if (unit && unit->mDeployed) unit->mAutoEquip = false;
}

void BalanceQueue::WriteFrontResult() {
  BalanceQueue& queue = Get();
  if (!queue.mTests.empty()) queue.mTests.front()->WriteResult(queue.mOutPath);
}
