#pragma once
// What the rule engine reads of crew members, installed while the crew
// manager exists.

void InstallCrewLinks();
void RemoveCrewLinks();
