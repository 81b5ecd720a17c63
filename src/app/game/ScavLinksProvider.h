#pragma once
// What a scavenging expedition asks of the tech list, the player, the rules,
// the battle and the HUD; installed by the game at start-up.

void InstallScavLinks();
void RemoveScavLinks();
