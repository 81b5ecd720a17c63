#pragma once
// The encounter table as the world map and the story see it: the world
// map's encounter seam (WorldEncounters) and the story's world seam
// (StoryWorld), both over the real table, the sites and the map. Installed
// when the Game is made, before the world is first built.

void InstallEncounterLinks();
void RemoveEncounterLinks();
