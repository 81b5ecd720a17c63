#pragma once
// The event screen's section of a saved game: the event deck's two piles,
// the cards in play, the current card and the last message shown.

class SArc;

// The event screen does not keep its state yet: saving writes that of a new
// campaign (every pile empty, no current or last message) and loading
// checks the section's layout and drops what it holds.
void SerialiseEventScreenSection(SArc& arc);
