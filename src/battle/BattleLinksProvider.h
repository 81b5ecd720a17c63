#pragma once
// What the rule engine reads of the battle's units and sides, and the
// applier that makes a location's settings the current arena's.

void InstallBattleLinks();
void RemoveBattleLinks();
