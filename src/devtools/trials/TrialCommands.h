#pragma once
// The trials' developer commands: the event codes that start or stop a
// trial, taken only while the developer switch is on.

#include <string>

// The developer switch: debug option _ENABLE_DEBUG_KEYS set to anything but
// 1 (as every "_" switch, it is off at 1, the shipped value).
bool DeveloperCodesOn();
// Turns the switch on for this run (a developer's launch of a trial).
void EnableDeveloperCodes();

// A trial event code, refused while the developer switch is off:
// COMBAT_TRIALS starts the encounter trial, ROLE_TRIALS the role trial,
// LOCKSTEP_TRIALS the lockstep trial (with the step limit as it stands);
// TEST_RANK starts the rank trial, or stops the running trial and writes the
// damage log; TEST_TRACK runs the weapons test track to its end;
// BALANCE_THREAT starts the threat balance trial; UNIVERSAL_TRIALS and
// SINGLE_TRIAL queue their balance tests; the gradient, unit impact, unit
// equipment, tuning and flat threat codes start their trials. Given while a
// trial runs, the trial codes stop it instead. SIMULATION_TRIALS, the intel
// page's option and so the player's, is taken with the switch off too: it
// runs the page's simulation, or finishes it while it runs. False when the
// code is refused or is no trial this build runs.
bool TrialCommand(int code);
// The event code of a trial this build runs, by its code name
// ("COMBAT_TRIALS"); -1 for any other name.
int TrialCodeByName(const std::string& name);
// The code names TrialCodeByName knows, separated by blanks.
std::string TrialCodeNames();
