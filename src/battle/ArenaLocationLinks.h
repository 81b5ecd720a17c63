#pragma once
// What the arena's location commands ask of the layers above the battle:
// the lander, the event scheduler, the world map's sites and the scavenging
// page. The shell installs them when the Game is made
// (app/game/ArenaLocationProvider); until then each is passed over.

struct GenCtx;

struct ArenaLocationLinks {
  // The lander's fixed encounter is cleared.
  void (*clearLanderEncounter)() = nullptr;
  // The event scheduler's first queue (the lander's combat messages) is dropped.
  void (*dropFirstQueue)() = nullptr;
  // The lander's trip ends.
  void (*endLanderTrip)() = nullptr;
  // The number of world sites, and the location settings of site n (null
  // outside the list).
  int (*siteCount)() = nullptr;
  const GenCtx* (*siteSettings)(int site) = nullptr;
  // The visibility percentage of site n's conditions (100 in clear
  // weather), -1 outside the list.
  int (*siteVisibilityPercent)(int site) = nullptr;
  // The site of the cell selected on the world map, -1 for none.
  int (*selectedSite)() = nullptr;
  // The scavenging page opens again on a new bunker.
  void (*reopenScavenging)() = nullptr;
};

void SetArenaLocationLinks(const ArenaLocationLinks& links);
const ArenaLocationLinks& GetArenaLocationLinks();
