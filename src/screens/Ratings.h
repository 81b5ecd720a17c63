#pragma once
// The rating words of the status tips and tiles: a value 0..100 read as one
// of ten words from "Terrible" to "Perfect" (the F.A.T.E. ranks use the same
// scale).

#include "strategy/base/Forecast.h"

// 9 at exactly 100, else the value's ninths, 0..8.
inline int RatingIndex(int value) { return FateBand(value); }
inline const char* RatingWord(int value) { return FateRankName(value); }
