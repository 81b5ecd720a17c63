/*
 * Fights one cell of two battles from fixed random seeds, advancing the game clock by a fixed
 * frame time and counting steps. BeginSteps stores the step limit and hands the shared trial to
 * TrialMgr; Start then sizes the grid and swaps the frame time, which OnEnded puts back.
 * PopulateSide seeds and zeroes the count, and KeepRunning counts up to the limit.
 */
#include "devtools/trials/LockstepTrial.h"

#include <cstdio>

#include "app/clock/GameClock.h"
#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "core/math/Random.h"
#include "devtools/trials/CombatTrials.h"
#include "devtools/trials/RoleTrial.h"
#include "research/TechItem.h"
#include "strategy/base/OutputFile.h"

int32_t LockstepStepLimit = 0;
std::string LockstepFightLog;

namespace {
constexpr int kSeed = 123;
// The game-clock time of one frame while the trial runs.
constexpr uint32_t kFrameMs = 50;
// The unit the camera follows: the seventh of the battle.
constexpr size_t kFocusedUnit = 6;

void SideState(int side, int& alive, float& health) {
  alive = 0;
  health = 0.0f;
  SideIter it;
  it.Begin(SIF_LIVING | SIF_ACTIVE | SIF_NOT_FIRST_FOLLOWER, side);
  while (RActor* unit = it.Next()) {
    ++alive;
    health += unit->mHealth;
  }
}
}  // namespace

namespace LockstepTrials {
LockstepTrial& Get() {
  static LockstepTrial trial;
  return trial;
}
}  // namespace LockstepTrials

void LockstepTrial::BeginSteps(int n) {
  LockstepStepLimit = n;
  TrialMgr::Begin(&LockstepTrials::Get());
}

std::string LockstepTrial::FightLogName(int battle) { return "FightLog" + std::to_string(battle) + ".txt"; }

std::string LockstepTrial::StateLine() const {
  int alive1, alive2;
  float health1, health2;
  SideState(1, alive1, health1);
  SideState(2, alive2, health2);
  char line[160];
  std::snprintf(line, sizeof line, "%d,%d,%.3f,%d,%.3f,%d,%.3f\n", TrialIndex, mStepCount,
                static_cast<double>(BattleClock::sElapsed), alive1, static_cast<double>(health1), alive2,
                static_cast<double>(health2));
  return line;
}

void LockstepTrial::Start() {
  TrialRows = TrialVariantsA = TrialVariantsB = 1;
  TrialRepeats = 2;
  TrialMgr::AllocResults();
  PrepareOutputFile(mOutPath, "LockstepTrials.csv", false);
  AppendToFile(mOutPath, "%s", "Battle,Steps,Clock,Alive A,Health A,Alive B,Health B\n");
  // Read before the next call overwrites it, since OnEnded restores the clock from this value.
  mSavedFrameMs = GameClock::FixedFrameTime();
  GameClock::SetFixedFrameTime(kFrameMs);
  RoleTrials::StartDuelMap();
  mFightTime = 0.0f;
  mStepCount = 0;
}

void LockstepTrial::PopulateSide(int side, int) {
  if (side == 1) {
    // Seeding hangs on side 1, so that side must be filled first for both squads to draw from the
    // seeded sequence.
    SeedGameRand(kSeed);
    SeedFxRand(kSeed);
  }
  CombatTrials::SpawnArmedSquad(side, FindTechIndex(side == 1 ? "Shotgun" : "Rifle"));
  if (side == 2) {
    // The drawn value is dropped, but the draw moves the game's generator on by one; without it
    // every later draw of the battle would shift.
    RandGameU32();
    mStepCount = 0;
  }
}

bool LockstepTrial::KeepRunning() {
  if (const RBattlefield* field = RBattlefield::Get(); field && field->List(0).size() > kFocusedUnit)
    RActor::SetFocused(field->List(0)[kFocusedUnit], true);
  if (mStepCount == 0) PrepareOutputFile(LockstepFightLog, FightLogName(TrialIndex), false);
  // With a limit of 3 the calls at counts 0, 1 and 2 return true, and the fourth writes the state
  // line and stops.
  if (mStepCount == LockstepStepLimit) {
    AppendToFile(mOutPath, "%s", StateLine().c_str());
    return false;
  }
  ++mStepCount;
  return true;
}

void LockstepTrial::Report() {
  AppendToFile(mOutPath, "%s", StateLine().c_str());
  mFightTime += BattleClock::sElapsed;
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  if (repeat == TrialRepeats - 1) mFightTime = 0.0f;
}

void LockstepTrial::OnEnded() { GameClock::SetFixedFrameTime(mSavedFrameMs); }
