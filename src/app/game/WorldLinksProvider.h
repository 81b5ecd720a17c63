#pragma once
// What the world map asks of the player, the event scheduler, the HUD, the
// story and the achievements; installed by the game at start-up.

void InstallWorldLinks();
void RemoveWorldLinks();
