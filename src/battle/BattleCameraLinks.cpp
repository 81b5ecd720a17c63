/*
 * Holds the one shared set of camera callbacks, replaced whole when set.
 */
#include "battle/BattleCameraLinks.h"

namespace {
BattleCameraLinks gLinks;
}  // namespace

void SetBattleCameraLinks(const BattleCameraLinks& links) { gLinks = links; }
const BattleCameraLinks& GetBattleCameraLinks() { return gLinks; }
