#pragma once
// The trials' developer commands: the event codes that start or stop a
// trial, taken only while the developer switch is on.

#include <string>

// The developer switch: debug option _ENABLE_DEBUG_KEYS set to anything but
// 1 (as every "_" switch, it is off at 1, the shipped value).
bool DeveloperCodesOn();
// Turns the switch on for this run (a developer's launch of a trial).
void EnableDeveloperCodes();

// A trial event code: COMBAT_TRIALS starts the encounter trial; TEST_TRACK
// runs the weapons test track to its end; BALANCE_THREAT starts the threat
// balance trial; UNIVERSAL_TRIALS and SINGLE_TRIAL queue their balance
// tests; the gradient, unit impact, unit equipment, tuning and flat threat
// codes start their trials. Given while a trial runs, the trial codes stop
// it instead (the rank code only stops it: its own trial is not built).
// False when the code is refused (the switch is off) or is no trial this
// build runs.
bool TrialCommand(int code);
// The event code of a trial this build runs, by its code name
// ("COMBAT_TRIALS"); -1 for any other name.
int TrialCodeByName(const std::string& name);
// The code names TrialCodeByName knows, separated by blanks.
std::string TrialCodeNames();
