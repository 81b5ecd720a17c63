#include "devtools/trials/TrialCommands.h"

#include <cstdio>

#include "battle/RArena.h"
#include "core/data/DebugOpts.h"
#include "core/dev/GameCodeNames.h"
#include "devtools/trials/BalanceQueue.h"
#include "devtools/trials/BalanceTests.h"
#include "devtools/trials/BalanceThreat.h"
#include "devtools/trials/GradientTrial.h"
#include "devtools/trials/LockstepTrial.h"
#include "devtools/trials/RankTrial.h"
#include "devtools/trials/RoleTrial.h"
#include "devtools/trials/SimulationTrial.h"
#include "devtools/trials/TestTrack.h"
#include "devtools/trials/TrialMgr.h"
#include "devtools/trials/TuningTrials.h"
#include "devtools/trials/UnitTrials.h"
#include "events/EventCodes.h"

namespace {
// The trials this build runs from the command line.
constexpr int kBuiltTrials[] = {COMBAT_TRIALS,     TEST_RANK,        ROLE_TRIALS,     LOCKSTEP_TRIALS,
                                SIMULATION_TRIALS, TEST_TRACK,       BALANCE_THREAT,  UNIVERSAL_TRIALS,
                                SINGLE_TRIAL,      GRADIENT_TRIALS,  UNITIMPACT_TRIALS, UNITEQUIP_TRIALS,
                                TUNEENC_TRIALS,    THREATFLAT_TRIALS};

// The encounter trials' start commands; while a trial runs their codes stop it.
bool StartOrStop(void (*start)()) {
  if (const RArena* arena = RArena::Get(); arena && arena->mSimulationFlag) {
    TrialMgr::Stop();
    return true;
  }
  start();
  return true;
}
}  // namespace

bool DeveloperCodesOn() { return !IsDebugOpt(DBG_ENABLE_DEBUG_KEYS); }

void EnableDeveloperCodes() { SetDebugOpt(DBG_ENABLE_DEBUG_KEYS, 0); }

bool TrialCommand(int code) {
  // The intel page's "Run Simulation" is the player's: it needs no switch.
  if (code == SIMULATION_TRIALS) {
    if (const RArena* scan = RArena::GetAt(1); scan && scan->mSimulationFlag) SimulationTrial::Finish();
    else SimulationTrial::Run();
    return true;
  }
  if (!DeveloperCodesOn()) {
    std::printf("Trials: developer command %d refused (the developer switch _ENABLE_DEBUG_KEYS is off)\n", code);
    return false;
  }
  switch (code) {
    case COMBAT_TRIALS:
      TrialMgr::StartCombatTrials();
      return true;
    case TEST_TRACK:
      // Runs to its end inside the command.
      TestTrack::Run();
      return true;
    case TEST_RANK:
      // The rank trial begins when no trial runs; given while one runs, it
      // stops that trial and writes the damage log.
      if (const RArena* arena = RArena::Get(); arena && arena->mSimulationFlag) Rank::Stop();
      else Rank::Start();
      return true;
    case ROLE_TRIALS:
      TrialMgr::Begin(&RoleTrials::Get());
      return true;
    case LOCKSTEP_TRIALS:
      TrialMgr::Begin(&LockstepTrials::Get());
      return true;
    case BALANCE_THREAT:
      // Given while any trial runs it stops that trial; else the threat
      // balance trial begins.
      if (const RArena* arena = RArena::Get(); arena && arena->mSimulationFlag) {
        TrialMgr::Stop();
        return true;
      }
      BalanceThreat::Start();
      return TrialMgr::Running();
    case UNIVERSAL_TRIALS:
      BalanceEnc::Queue(BalanceQueue::Get());
      return true;
    case SINGLE_TRIAL:
      BalanceXY::Queue(BalanceQueue::Get());
      return true;
    case GRADIENT_TRIALS:
      return StartOrStop(&Gradient::Start);
    case UNITIMPACT_TRIALS:
      return StartOrStop(&UnitImpact::Start);
    case UNITEQUIP_TRIALS:
      return StartOrStop(&UnitEquip::Start);
    case TUNEENC_TRIALS:
      return StartOrStop(&TuneEnc::Start);
    case THREATFLAT_TRIALS:
      return StartOrStop(&ThreatFlat::Start);
      if (const RArena* arena = RArena::Get(); arena && arena->mSimulationFlag) {
        TrialMgr::Stop();
        return true;
      }
      return false;
    default:
      return false;
  }
}

int TrialCodeByName(const std::string& name) {
  const int code = EventCodeNames().IndexOf(name.c_str());
  for (int built : kBuiltTrials)
    if (code == built) return code;
  return -1;
}

std::string TrialCodeNames() {
  std::string names;
  for (int built : kBuiltTrials) {
    if (!names.empty()) names += ' ';
    const char* name = EventCodeNames().Name(built);
    names += name ? name : "";
  }
  return names;
}
