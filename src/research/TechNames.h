#pragma once
// Names the game's code looks up in the tech list. The loader reports every
// one the sheet lacks, once per load, naming it; the starter data holds them all.

#include <string>
#include <vector>

// Every item name some part of the game asks for by name.
const std::vector<std::string>& NeededTechNames();

// FindTechIndex of a name the code needs; a missing one is reported once per load.
int FindNeededTech(const std::string& name);
// Reports each needed name the loaded list lacks; gives how many are missing.
int ReportMissingTechNames();
// Forgets what was reported (a new load starts afresh).
void ClearMissingTechReports();
// The names reported since the last clear, in the order reported.
const std::vector<std::string>& MissingTechReports();
