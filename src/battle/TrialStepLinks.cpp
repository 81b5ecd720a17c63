/*
 * Keeps one shared set of trial hooks and the battle seed source: the fixed seed while set,
 * otherwise the high-resolution counter cut to unsigned.
 */
#include "battle/TrialStepLinks.h"

#include "platform/os/OsTime.h"

namespace {
TrialStepLinks gLinks;
bool gFixed = false;
unsigned gSeed = 0;
}  // namespace

void SetTrialStepLinks(const TrialStepLinks& links) { gLinks = links; }
const TrialStepLinks& GetTrialStepLinks() { return gLinks; }

void SetFixedBattleSeed(bool fixed, unsigned seed) {
  gFixed = fixed;
  gSeed = seed;
}

unsigned BattleSeedClock() { return gFixed ? gSeed : static_cast<unsigned>(os::HighResCounter()); }
