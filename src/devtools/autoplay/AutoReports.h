#pragma once
// The developer reports of an auto-play run: the damage each tech item
// dealt and absorbed, and the resources each forced encounter's bunker gave.

#include <cstdint>

// "Out\\DamageRecord.csv", written afresh.
void WriteDamageRecord();
// The encounter's bunker scavenged whole without the player (sites of
// ground-site kind 2 or less), its loot granted and a row of the resource
// stocks added to "Out\\ScavRes.csv"; the file is made once a program run.
void WriteScavResult(int32_t encounter);
