/*
 * Fills the arena's table of links with functions that reach the lander, event scheduler, site
 * list and scavenging, so that the arena's code needs none of their headers. Removal puts an empty
 * table in its place.
 */
#include "app/game/ArenaLocationProvider.h"

#include "battle/ArenaLocationLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/SiteBookkeeping.h"
#include "worldmap/Sites.h"
#include "worldmap/scavenging/RScav.h"

namespace {

const GenCtx* SiteSettings(int site) {
  std::vector<Site>& sites = SiteList();
  // The result points into the site list itself, so it must not be kept across a change to that
  // list. An index outside the list gives null.
  return site >= 0 && size_t(site) < sites.size() ? &sites[size_t(site)].mLocation : nullptr;
}

int SiteVisibilityPercent(int site) {
  // -1 stands for no such site, which keeps it apart from 0 percent.
  const GenCtx* location = SiteSettings(site);
  return location ? TerrainFactorPercent(*location) : -1;
}

int SelectedSite() {
  const Site* site = GetSiteOfCell(GetSelectedCell());
  return site ? site->mIndex : -1;
}

}  // namespace

void InstallArenaLocationLinks() {
  ArenaLocationLinks links;
  links.clearLanderEncounter = [] { Lander::Live().mForcedEnc = -1; };
  links.dropFirstQueue = [] { EventScheduler::Get().ClearFirstQueue(); };
  links.endLanderTrip = [] { Lander::Live().EndTrip(); };
  links.siteCount = [] { return int(SiteList().size()); };
  links.siteSettings = &SiteSettings;
  links.siteVisibilityPercent = &SiteVisibilityPercent;
  links.selectedSite = &SelectedSite;
  links.reopenScavenging = [] { RScav::Get().NewBunker(); };
  SetArenaLocationLinks(links);
}

void RemoveArenaLocationLinks() { SetArenaLocationLinks(ArenaLocationLinks{}); }
