#pragma once
// The lander's block inside the player section of a saved game.

class SArc;

// The lander does not keep its state yet: saving writes a new lander's block
// (at home, no target, no forced encounter, no intercept, an empty path) and
// loading checks the block's layout and drops what it holds.
void SerialiseLanderRecord(SArc& arc);
