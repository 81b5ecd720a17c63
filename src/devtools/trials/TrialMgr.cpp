#include "devtools/trials/TrialMgr.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/TrialStepLinks.h"
#include "core/data/DebugOpts.h"
#include "devtools/deploy/BattleDeployment.h"
#include "devtools/trials/AspectTrackers.h"
#include "devtools/trials/BalanceQueue.h"
#include "devtools/trials/BalanceThreat.h"
#include "devtools/trials/CombatTrials.h"
#include "devtools/trials/RankTrial.h"
#include "devtools/trials/SimulationTrial.h"
#include "devtools/trials/TrialEncounters.h"
#include "events/TriggerRegistry.h"
#include "strategy/base/PlayerUtilities.h"

// Before any trial has begun it names the encounter trial.
TrialMgr* CurrentTrial = &CombatTrials::Encounters();
int32_t TrialRows = 1, TrialVariantsA = 5, TrialVariantsB = 5, TrialRepeats = 1;
int32_t TrialTotal = 0;
int32_t TrialIndex = -1;
std::vector<float> TrialResults;
int32_t ScoreSum = 0, ScoreCount = 0;

namespace {

constexpr float kTrialTimeLimit = 90.0f;

bool gRunning = false;
// Whether Begin muted the campaign triggers (and so must unmute them).
bool gMutedTriggers = false;

RArena* TrialArena() {
  const TrialMgr* trial = CurrentTrial;
  return RArena::GetAt(trial ? trial->mArenaIndex : RArena::CurrentIndex());
}

// What every way out of a trial does: its battles are ordinary again, no
// populate hook fills them, and the campaign's triggers fire again.
void EndStep() {
  if (RArena* arena = TrialArena()) arena->mSimulationFlag = 0;
  PopulateHook() = nullptr;
  if (gMutedTriggers)
    if (TriggerRegistry* registry = GetTriggerRegistry()) registry->mMuted = false;
  gMutedTriggers = false;
  const bool wasRunning = gRunning;
  gRunning = false;
  // A trial that loaded saves gives the player's game back.
  ReturnHeldGame();
  if (wasRunning && CurrentTrial) CurrentTrial->OnEnded();
}

void ClearHeatRecord() {
  for (std::vector<int32_t>& grid : BattleHeat::Get().mGrids) std::fill(grid.begin(), grid.end(), 0);
}

void RecordResult() {
  int alive1 = 0, alive2 = 0, dead1 = 0, dead2 = 0;
  TrialMgr::CountSides(alive1, alive2, dead1, dead2);
  if (CurrentTrial) CurrentTrial->Report();
  const float s = TrialMgr::ScoreOf(alive1, alive2, dead1, dead2);
  ScoreSum = static_cast<int32_t>(static_cast<float>(ScoreSum) + s);
  ++ScoreCount;
}

}  // namespace

TrialMgr::~TrialMgr() = default;

void TrialMgr::PopulateSide(int, int) {}
std::string TrialMgr::VariantName(int) const { return "Army"; }
void TrialMgr::OnGridEnd() {}
void TrialMgr::BeginRow(int) {}
void TrialMgr::BeginVariantA(int) {}
void TrialMgr::BeginVariantB(int) {}
void TrialMgr::BeforeBattle() {}
void TrialMgr::Report() {}
bool TrialMgr::KeepRunning() { return true; }
bool TrialMgr::IsBattleOver() { return BaseIsBattleOver(); }
void TrialMgr::OnFinished() {}

void TrialMgr::OnEnded() {}

float TrialMgr::ScoreOf(int alive1, int alive2, int dead1, int dead2) {
  if (alive1 <= 0) {
    // Both sides wiped out, or an enemy side that had nobody: no winner.
    const int all = alive2 + dead2;
    return all > 0 ? -100.0f * float(alive2) / float(all) : 0.0f;
  }
  if (alive2 > 0) return 0.0f;
  return 100.0f * float(alive1) / float(alive1 + dead1);
}

void TrialMgr::CountSides(int& alive1, int& alive2, int& dead1, int& dead2) {
  alive1 = alive2 = dead1 = dead2 = 0;
  SideIter it;
  it.Begin(SIF_ACTIVE | SIF_NOT_FIRST_FOLLOWER, 0);
  while (RActor* unit = it.Next()) {
    if (unit->mEnemy) (unit->mAlive ? alive2 : dead2)++;
    else (unit->mAlive ? alive1 : dead1)++;
  }
}

bool TrialMgr::BaseIsBattleOver() {
  return BattleClock::sElapsed > kTrialTimeLimit || BattleSideCountActive(1) == 0 || BattleSideCountActive(2) == 0;
}

void TrialMgr::CellOf(int& row, int& a, int& b, int& repeat) {
  const int i = std::max(TrialIndex, 0);
  const int R = std::max(TrialRepeats, 1), B = std::max(TrialVariantsB, 1), A = std::max(TrialVariantsA, 1);
  repeat = i % R;
  b = (i / R) % B;
  a = (i / (R * B)) % A;
  row = i / (R * B * A);
}

int32_t TrialMgr::CellIndex(int row, int a, int b, int repeat) {
  return ((row * TrialVariantsA + a) * TrialVariantsB + b) * TrialRepeats + repeat;
}

void TrialMgr::AllocResults() {
  const int64_t total = int64_t(std::max(TrialRows, 0)) * std::max(TrialVariantsA, 0) * std::max(TrialVariantsB, 0) *
                        std::max(TrialRepeats, 0);
  TrialTotal = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
  TrialResults.assign(static_cast<size_t>(TrialTotal), 0.0f);
}

void TrialMgr::Rewind() {
  ScoreSum = ScoreCount = 0;
  TrialIndex = -1;
}

void TrialMgr::PopulateSides() {
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  if (!CurrentTrial) return;
  CurrentTrial->PopulateSide(1, a);
  CurrentTrial->PopulateSide(2, b);
}

void TrialMgr::Begin(TrialMgr* trial) {
  if (!trial) return;
  CurrentTrial = trial;
  trial->mArenaIndex = RArena::CurrentIndex();
  if (RArena* arena = RArena::Get()) arena->mSimulationFlag = 1;
  BattleClock::sElapsed = 0.0f;
  ScoreSum = ScoreCount = 0;
  TrialIndex = -1;
  PopulateHook() = &TrialMgr::PopulateSides;
  gRunning = true;
  // Trial battles are no part of the campaign: its triggers stay silent
  // until the trial ends, however it ends.
  if (TriggerRegistry* registry = GetTriggerRegistry(); registry && !registry->mMuted) {
    registry->mMuted = true;
    gMutedTriggers = true;
  }
  trial->Start();
  GameClock::SetSpeedLevel(3);
  NextBattle();
  if (!IsDebugOpt(DBG_HEAT_MAP)) ClearHeatRecord();
}

void TrialMgr::NextBattle() {
  TrialMgr* trial = CurrentTrial;
  if (!trial) return;
  if (TrialIndex >= 0) {
    int row, a, b, repeat;
    CellOf(row, a, b, repeat);
    RecordResult();
    if (repeat == TrialRepeats - 1) {
      const int cell = TrialIndex / std::max(TrialRepeats, 1);
      if (cell >= 0 && cell < static_cast<int>(TrialResults.size()))
        TrialResults[cell] = ScoreCount > 0 ? float(ScoreSum) / float(ScoreCount) : 0.0f;
      ScoreSum = ScoreCount = 0;
    }
  }
  ++TrialIndex;
  if (TrialIndex >= TrialTotal) {
    trial->OnGridEnd();
    if (TrialIndex >= TrialTotal) {
      // The battle heat record's image is the battle's heat map, which the
      // battle does not draw yet; the record itself is kept.
      trial->OnFinished();
      EndStep();
      GameClock::SetSpeedLevel(1);
      return;
    }
  }
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  if (repeat == 0) {
    if (a == 0 && b == 0) trial->BeginRow(row);
    if (b == 0) trial->BeginVariantA(a);
    trial->BeginVariantB(b);
  }
  trial->BeforeBattle();
  if (RBattlefield* field = RBattlefield::Get()) field->Begin(true);
}

bool TrialMgr::CheckEnd() {
  const RArena* arena = RArena::Get();
  if (!arena || !arena->mSimulationFlag) return true;
  if (!CurrentTrial || CurrentTrial->KeepRunning()) return true;
  EndStep();
  return false;
}

void TrialMgr::Stop() {
  // The command clears the flag of the arena it is given in, and the trial
  // ends as every trial ends.
  if (RArena* arena = RArena::Get()) arena->mSimulationFlag = 0;
  if (gRunning || (TrialArena() && TrialArena()->mSimulationFlag)) EndStep();
}

bool TrialMgr::Running() { return gRunning; }

void TrialMgr::CreateAll() {
  // The threat balance, simulation and rank trials are made here; the
  // others are static objects, each made on first use.
  BalanceThreat::CreateTrial();
  SimulationTrials::Create();
  Rank::Create();
  TrialStepLinks links;
  links.checkEnd = &TrialMgr::CheckEnd;
  links.isBattleOver = [] { return CurrentTrial ? CurrentTrial->IsBattleOver() : BaseIsBattleOver(); };
  links.nextBattle = &TrialMgr::NextBattle;
  links.recordAspects = &AspectTracker::Record;
  links.queueStep = &BalanceQueue::Update;
  links.keepsSeeds = [] { return CurrentTrial && CurrentTrial->KeepsSeeds(); };
  links.addDamage = &SimulationTrial::AddDamage;
  SetTrialStepLinks(links);
}

void TrialMgr::DeleteAll() {
  // The game is going away: a held game stays in its file, unloaded.
  DropHeldGame();
  Stop();
  BalanceQueue::Get().Clear();
  BalanceThreat::DeleteTrial();
  SetTrialStepLinks(TrialStepLinks{});
  // A deleted trial is named by nobody.
  if (CurrentTrial == Rank::Get() || CurrentTrial == SimulationTrials::Get()) CurrentTrial = &CombatTrials::Encounters();
  Rank::Destroy();
  SimulationTrials::Destroy();
}

void TrialMgr::StartCombatTrials() { Begin(&CombatTrials::Encounters()); }
