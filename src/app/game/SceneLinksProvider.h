#pragma once
// Connects the cutscenes to the shell: the location camera, the battle
// camera rig, the base-pan smoother, sound cues and the title card.

// Installed by the Game at its cutscene step, removed when it goes.
void InstallSceneLinks();
void RemoveSceneLinks();
