#include "devtools/trials/TrialCommands.h"

#include <cstdio>

#include "battle/RArena.h"
#include "core/data/DebugOpts.h"
#include "core/dev/GameCodeNames.h"
#include "devtools/trials/LockstepTrial.h"
#include "devtools/trials/RankTrial.h"
#include "devtools/trials/RoleTrial.h"
#include "devtools/trials/SimulationTrial.h"
#include "devtools/trials/TrialMgr.h"
#include "events/EventCodes.h"

namespace {
// The trials this build runs. The balance, gradient, unit, tuning and
// threat trials are not built: their codes are refused.
constexpr int kBuiltTrials[] = {COMBAT_TRIALS, TEST_RANK, ROLE_TRIALS, LOCKSTEP_TRIALS, SIMULATION_TRIALS};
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
    case GRADIENT_TRIALS:
    case UNITIMPACT_TRIALS:
    case UNITEQUIP_TRIALS:
    case TUNEENC_TRIALS:
    case THREATFLAT_TRIALS:
      // Given while a trial runs these stop it; their own trials are not
      // built.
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
