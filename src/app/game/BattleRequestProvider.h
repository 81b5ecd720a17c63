#pragma once
// The battle request's links to the scheduler, the HUD, the camera rig, the
// score and the settings, and the story's binding of missions to the
// encounter table; installed when the Game is made.

void InstallBattleRequestLinks();
void RemoveBattleRequestLinks();
// Each story mission's encounter code names the n-th encounter of its
// faction in table order; the encounter learns the mission's name and its
// NoScav flag.
void BindStoryEncounters();
