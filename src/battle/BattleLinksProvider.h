#pragma once
// What the rule engine reads of the battle's units and sides.

void InstallBattleLinks();
void RemoveBattleLinks();
