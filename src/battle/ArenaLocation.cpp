// The arena's location commands: a location's battle set-up loaded into the
// arena by the developer's keys and menu, and the static default set-up
// after a saved game is loaded.

#include "battle/ArenaLocationLinks.h"
#include "battle/BattleRequestLinks.h"
#include "battle/EncounterStart.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "strategy/links/CutsceneLinks.h"

namespace {

ArenaLocationLinks gLinks;

// The HUD's scavenging screen.
constexpr int kScavengeScreen = 40;

// The site position that CycleLocation steps.
int gCyclePosition = 0;

}  // namespace

void SetArenaLocationLinks(const ArenaLocationLinks& links) { gLinks = links; }
const ArenaLocationLinks& GetArenaLocationLinks() { return gLinks; }

void RArena::StartAt(const GenCtx& context, int index) {
  if (gLinks.clearLanderEncounter) gLinks.clearLanderEncounter();
  // Over at once: none of the request's state hand-offs run.
  if (RArena* arena = Get(); arena && arena->mBattle) arena->mBattle->mState = -1;
  if (gLinks.dropFirstQueue) gLinks.dropFirstQueue();
  StartEncounter(context, index);
  if (gLinks.endLanderTrip) gLinks.endLanderTrip();
  if (const auto close = GetBattleRequestLinks().closeBigPanel) close();
}

int RArena::CycleStep(int position, int step, int count) {
  if (count <= 0) return 0;
  const int delta = step == 1 ? 1 : step == 4 ? -1 : 0;
  const int p = (position % count + delta) % count;
  return p < 0 ? p + count : p;
}

int RArena::CyclePosition() { return gCyclePosition; }

void RArena::CycleLocation(int step) {
  LinkStartCutscene(-1);  // a running cutscene stops first
  const BattleRequestLinks& request = GetBattleRequestLinks();
  const int screen = request.currentScreen ? request.currentScreen() : -1;
  const int count = gLinks.siteCount ? gLinks.siteCount() : 0;
  if (count <= 0 || !gLinks.siteSettings) return;
  gCyclePosition = CycleStep(gCyclePosition, step, count);
  const GenCtx* context = gLinks.siteSettings(gCyclePosition);
  if (!context) return;
  StartAt(*context, gCyclePosition);
  if (request.showScreen) request.showScreen(screen);
  if (screen == kScavengeScreen && gLinks.reopenScavenging) gLinks.reopenScavenging();
}

void RArena::ToggleLocation(int kind) {
  const RArena* arena = Get();
  if (kind == 2) {
    StartAt(RaidSetup(), -1);
  } else if (kind == 1 && arena && arena->mLiveFlag) {
    StartAt(StaticDefaultSetup(), -1);
  } else {
    // The selected cell's site; without one nothing is loaded.
    const int site = gLinks.selectedSite ? gLinks.selectedSite() : -1;
    const GenCtx* context = site >= 0 && gLinks.siteSettings ? gLinks.siteSettings(site) : nullptr;
    if (context) StartAt(*context, site);
  }
}

void RArena::StartDefault() { StartAt(StaticDefaultSetup(), -1); }
