/*
 * Keeps one shared set of scene callbacks, null until installed.
 */
#include "battle/ArenaSceneLinks.h"

namespace {
ArenaSceneLinks gLinks;
}  // namespace

void SetArenaSceneLinks(const ArenaSceneLinks& links) { gLinks = links; }
const ArenaSceneLinks& GetArenaSceneLinks() { return gLinks; }
