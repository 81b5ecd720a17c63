#pragma once
// Connects the player's developer commands to the music, the battle
// cameras and the game's save routine, and the developer menu to the music
// and the cameras.

// Installed by the Game at start-up, removed when it goes.
void InstallDeveloperLinks();
void RemoveDeveloperLinks();
