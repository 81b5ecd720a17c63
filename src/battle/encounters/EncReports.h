#pragma once
// The developer reports on the encounters, under "Out\\": the generated
// table (Encounters.csv) and its unit groups (EncDetails.csv), written each
// time the table is generated unless "_VERBOSE" is 1, and the battle record
// of every encounter (EncPower.csv) on the command DUMP_ENC_POWER.

void WriteEncountersCsv();
void WriteEncDetailsCsv();
void WriteEncPowerCsv();
// The table as the world map placed it ("Out\\Encounters2.csv"): rank, the
// shown and the generated threat, the faction's and its base faction's
// names, challenge, boss and the place among the faction's encounters.
void ExportEncounters2();

// A float truncated toward zero to an int for a report; out-of-range and
// non-finite values give 0.
int TruncForReport(float v);
