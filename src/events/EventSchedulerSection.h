#pragma once
// The event scheduler's section of a saved game: its seven queues of messages.

class SArc;

// The scheduler does not keep its queues yet: saving writes those of a new
// campaign (seven empty queues) and loading checks the section's layout and
// drops what it holds.
void SerialiseEventSchedulerSection(SArc& arc);
