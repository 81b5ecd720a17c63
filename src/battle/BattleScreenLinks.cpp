/*
 * Keeps one process-wide set of screen callbacks and forwards the battle's effects to them. A null
 * callback makes its effect do nothing, and installing replaces the whole set.
 */
#include "battle/BattleScreenLinks.h"

namespace {
BattleScreenLinks gLinks;
}

void SetBattleScreenLinks(const BattleScreenLinks& links) { gLinks = links; }
const BattleScreenLinks& GetBattleScreenLinks() { return gLinks; }

void BattleScreenFlash(bool over, uint32_t from, uint32_t to, float duration) {
  if (gLinks.flash) gLinks.flash(over, from, to, duration);
}

void BattlePostFlash(float strength) {
  if (gLinks.postFlash) gLinks.postFlash(strength);
}

void BattleRedrawEnvironmentMap() {
  if (gLinks.redrawEnvironmentMap) gLinks.redrawEnvironmentMap();
}
