#pragma once
// The squad loadouts at the end of the player section of a saved game: the
// seven slots "A" to "F" and "REVERT", each with its name, index, summary
// and four sections of pairs.

class SArc;

// The loadouts do not keep their slots yet: saving writes a new campaign's
// seven empty slots and loading checks the record's layout and drops what it
// holds.
void SerialiseLoadoutsRecord(SArc& arc);
