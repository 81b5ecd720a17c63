#pragma once
// The size of an encounter's force: its group definition with every unit
// count moved by a size factor, earlier entries faster than later ones. The
// world map rebuilds each encounter's unit list this way at every set-up.

#include <vector>

#include "battle/encounters/EncImp.h"

// A copy of the units in which entry i of n gets the count
// trunc(count + 0.5 + x * w), w = 2 for a list of one entry, else falling
// from 3 (first entry) to 1.5 (last); the first entry keeps at least one
// group and no other count goes below 0. Counts stay within the table's
// most groups per entry; a factor that is not a number moves nothing.
std::vector<IMP_UNIT> ScaleUnitCounts(const std::vector<IMP_UNIT>& units, float x);
