/*
 * Holds one process-wide callback table that SetAutoPlayHost replaces whole, by copy.
 */
#include "devtools/autoplay/AutoPlayHost.h"

namespace {
AutoPlayHost gHost;
}  // namespace

void SetAutoPlayHost(const AutoPlayHost& host) { gHost = host; }
const AutoPlayHost& GetAutoPlayHost() { return gHost; }
