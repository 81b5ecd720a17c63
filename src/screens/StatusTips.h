#pragma once
// The tips of the status page's nine tiles (crew capacity, quarters, food,
// morale, health, cryogenics, and the medical, engineering and research
// departments), the crew capacity tip of the crew lists, and the tiles'
// colour, which pulses red while a tile's alarm holds.

#include <cstdint>
#include <string>

// Palette 3, or palette 9 pulsing at the real time's 6 s^-1 while the tile's
// alarm holds.
uint32_t StatusTileColour(int tile);
// Tiles 0..8; empty for any other.
std::string StatusTipText(int tile);
std::string CrewCapacityTipText();
