#pragma once
// Questions about the sites on offer that the map, the screens, the loot
// and the bunkers ask (the members of RWorldMap hold the rest).

#include <cstdint>

struct GenCtx;

// Opaque ARGB: brown-red for a story encounter, blue for any other.
uint32_t EncounterMapColour(int32_t encounter);
// The cells of the ready encounters of smallest and largest threat (the
// first in table order wins a tie); -1 when there is none.
void FindThreatExtremes();
int32_t GetLowestThreatCell();
int32_t GetHighestThreatCell();
// 100 x 0.9 per set byte among Atmospherics, Whistle and Rain, truncated.
int32_t TerrainFactorPercent(const GenCtx& location);
// Edges included.
bool MouseInMapRect();
