/*
 * Stores a copy of the battle's command callbacks, whose pointers start out null.
 */
#include "strategy/links/EncounterCommandLinks.h"

namespace {
EncounterCommandLinks gLinks;
}  // namespace

void SetEncounterCommandLinks(const EncounterCommandLinks& links) { gLinks = links; }
const EncounterCommandLinks& GetEncounterCommandLinks() { return gLinks; }
