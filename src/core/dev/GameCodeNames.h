#pragma once
// The game's two compiled name tables and their look-ups: the UI event codes
// and the tutorial's trigger ids. The tables are generated from the headers
// in src/events/ when the game is built.

#include "core/dev/CodeNames.h"

// Names in code order, then "__END__", then a null entry.
extern const char* const EventCodes[];
extern const char* const CustomEventCodes[];

// Built on first use.
CodeNames& EventCodeNames();
CodeNames& CustomEventCodeNames();
