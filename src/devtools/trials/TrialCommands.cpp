#include "devtools/trials/TrialCommands.h"

#include <cstdio>

#include "core/data/DebugOpts.h"
#include "core/dev/GameCodeNames.h"
#include "devtools/trials/TrialMgr.h"
#include "events/EventCodes.h"

namespace {
// The trials this build runs. The role, lockstep, simulation, balance,
// gradient, unit, tuning and threat trials are not built: their codes are
// refused.
constexpr int kBuiltTrials[] = {COMBAT_TRIALS};
}  // namespace

bool DeveloperCodesOn() { return !IsDebugOpt(DBG_ENABLE_DEBUG_KEYS); }

void EnableDeveloperCodes() { SetDebugOpt(DBG_ENABLE_DEBUG_KEYS, 0); }

bool TrialCommand(int code) {
  if (!DeveloperCodesOn()) {
    std::printf("Trials: developer command %d refused (the developer switch _ENABLE_DEBUG_KEYS is off)\n", code);
    return false;
  }
  switch (code) {
    case COMBAT_TRIALS:
      TrialMgr::StartCombatTrials();
      return true;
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
