#pragma once
// Connects the player's developer commands to the music, the battle
// cameras and the game's save routine.

// Installed by the Game at start-up, removed when it goes.
void InstallDeveloperLinks();
void RemoveDeveloperLinks();
