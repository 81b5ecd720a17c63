#pragma once
// The player's side of the mission brief: the launch squad, the decoy
// slots, the HUD's page, the ship's tier and the story's requirement words,
// installed for the world map at start-up.

#include "worldmap/MissionBrief.h"

// The launch squad of the player: its members and their jobs.
SquadSummary GatherLaunchSquad();
void InstallBriefLinks();
void RemoveBriefLinks();
