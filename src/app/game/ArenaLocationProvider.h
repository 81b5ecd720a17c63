#pragma once
// The arena's location commands' links to the lander, the event scheduler,
// the world map's sites and the scavenging page; installed when the Game is
// made.

void InstallArenaLocationLinks();
void RemoveArenaLocationLinks();
