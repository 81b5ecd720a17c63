#pragma once
// The formulas of the encounters' set-up on the map.

#include <cstdint>

// The threat the map shows for a regular encounter: by its table index, its
// 1-based place among its faction's encounters and their count, its special
// flag and its boss flag.
float SiteThreat(int32_t index, int32_t factionSeq, int32_t factionCount, bool firstFlag, bool secondFlag);
// The fixed ramp of the story encounters from 203 on: 200 for 203, 2200 for 211.
float StoryThreat(int32_t index);
// The scan progress the site of encounter index of count must reach before it is shown.
float DiscoveryThreshold(int32_t index, int32_t count);
