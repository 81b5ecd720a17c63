#pragma once
// What the readers say about a file that is there but cannot be read (a
// damaged or foreign picture, a sheet without its header, a model file of
// another kind): one line on the standard error per file, however often the
// game asks for it again, so a broken mod file is named instead of quietly
// taken as missing. A file that is not there at all is not reported here.
//
// A data file the game cannot go on without (the world grid, the encounter
// templates, the story) is also kept in the list of game data faults; the
// start-up reads that list once the game's data is loaded, shows it and
// stops.

#include <string>

// "ormhold: cannot read <path>: <why>", the first time for that path and
// reason.
void ReportUnreadableFile(const std::string& path, const std::string& why);

// Reports the file as above and adds "Data file <path> is damaged: <why>"
// to the game data faults.
void ReportGameDataFault(const std::string& path, const std::string& why);
// The faults since the last clear, one line each; empty when there are none.
std::string GameDataFaultReport();
// The game clears the list when it starts loading its data.
void ClearGameDataFaults();
