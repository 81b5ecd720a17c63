#pragma once
// The tactical-input section of a saved game: the ten squad slot words, the
// cursor ground point and the two saved points.

class SArc;

// The battle input does not keep its state yet: saving writes that of a new
// campaign (slot words -1, the points at the origin) and loading checks the
// section's layout and drops what it holds.
void SerialiseTacticalInputSection(SArc& arc);
