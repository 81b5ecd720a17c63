/*
 * Holds one process-wide pair of driver callbacks and calls whichever is set.
 */
#include "events/scheduler/AutoPlayLinks.h"

namespace {
AutoPlayLinks gLinks;
}  // namespace

void SetAutoPlayLinks(const AutoPlayLinks& links) { gLinks = links; }

void LinkAutoPlayStep() {
  if (gLinks.step) gLinks.step();
}

void LinkAutoPlayStop() {
  if (gLinks.stop) gLinks.stop();
}
