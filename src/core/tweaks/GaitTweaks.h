#pragma once
// The developer tweaks of the shared gait parameters: "FootParam0" over
// parameters 0 to 3 and "FootParam1" over 4 to 7, with the parameter table's
// names as labels and its bounds as ranges. Asked for by every new gait
// (SetGaitTweakRegistration); registers on the first call and again after
// the registry was cleared.
void RegisterGaitTweaks();
