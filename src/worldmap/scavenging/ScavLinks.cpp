/*
 * Holds the pointer to the installed provider and answers with a default instance while none is
 * set.
 */
#include "worldmap/scavenging/ScavLinks.h"

namespace {
ScavLinks gDefaults;
ScavLinks* gInstalled = nullptr;
}  // namespace

ScavLinks& ScavLinks::Get() { return gInstalled ? *gInstalled : gDefaults; }

void ScavLinks::Install(ScavLinks* links) { gInstalled = links; }
