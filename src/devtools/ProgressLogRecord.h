#pragma once
// The progress log inside the player section of a saved game: its turns,
// each with its counters, time stamp, month and insight.

class SArc;

// The progress log does not keep its turns yet: saving writes a new
// campaign's log (turn 0 without counters, stamped at the start: no real
// time, the first month, no insight) and loading checks the log's layout and
// drops what it holds.
void SerialiseProgressLogRecord(SArc& arc);
