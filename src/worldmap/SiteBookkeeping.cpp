// Which sites are shown and how they are discovered, the exploration share,
// the type code and icon of a site, and the easiest and hardest site on offer.

#include <initializer_list>

#include "worldmap/RWorldMap.h"
#include "worldmap/SiteBookkeeping.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {
// The cell of encounter e's site, null when the site or cell is unknown.
MapCell* EncounterSiteCell(RWorldMap& map, int32_t e) {
  const int32_t site = WorldEncounters::Get()->Site(e);
  if (site < 0 || site >= static_cast<int32_t>(SiteList().size())) return nullptr;
  return map.CellAt(GetSite(site).mCell);
}

// Shares the lookup above; the const result keeps callers from changing the cell through it.
const MapCell* EncounterSiteCell(const RWorldMap& map, int32_t e) {
  return EncounterSiteCell(const_cast<RWorldMap&>(map), e);
}
}  // namespace

// Makes shown and activated follow the explored flag in both directions, so a site no longer
// explored is hidden again. ExpandForNewGame uses the returned count to tell whether another round
// gained anything.
int32_t RWorldMap::RevealReachableSites() {
  int32_t shown = 0;
  for (int32_t e = 0; e < EncounterCount(); ++e) {
    MapCell* cell = EncounterSiteCell(*this, e);
    if (!cell) continue;
    if (cell->Has(CELL_EXPLORED)) {
      cell->mFlags |= CELL_SHOWN | CELL_ACTIVATED;
      ++shown;
    } else {
      cell->mFlags &= ~(CELL_SHOWN | CELL_ACTIVATED);
    }
  }
  return shown;
}

// One call runs passes until at least one site is shown or no hidden site is left in sensor range.
// Progress is kept between calls: with thresholds 3 and 5 from 0, the first call shows one site
// after three passes and leaves the other at 3, two passes short.
void RWorldMap::ScanStep() {
  WorldEncounters* table = WorldEncounters::Get();
  const int32_t count = EncounterCount();
  // Each pass raises at least one progress by 1; the cap keeps data with a
  // huge threshold from spinning.
  for (int32_t pass = 0; pass < 10000; ++pass) {
    bool candidate = false, shownAny = false;
    for (int32_t e = 0; e < count; ++e) {
      MapCell* cell = EncounterSiteCell(*this, e);
      if (!cell || !cell->Has(CELL_IN_SENSOR_RANGE) || cell->Has(CELL_SHOWN)) continue;
      candidate = true;
      const float progress = table->DiscoveryProgress(e) + 1.0f;
      table->SetDiscoveryProgress(e, progress);
      if (progress >= table->DiscoveryThreshold(e)) {
        cell->mFlags |= CELL_SHOWN;
        shownAny = true;
      }
    }
    // Tested after the whole pass, so several sites can appear together and the table order gives
    // none an advantage.
    if (!candidate || shownAny) return;
  }
}

int32_t RWorldMap::DiscoveredPercent() const {
  int32_t n = 0;
  for (int32_t e = 0; e < EncounterCount(); ++e) {
    const MapCell* cell = EncounterSiteCell(*this, e);
    if (cell && cell->Has(CELL_EXPLORED) && cell->Has(CELL_SHOWN)) ++n;
  }
  // The share is of a fixed 200, not of the encounter count: 30 sites give 15, and 200 or more
  // give 100.
  return std::min(100, n * 100 / 200);
}

// Tower is tested before spire, and both override the bunker type from the table.
int32_t RWorldMap::SiteTypeCode(int32_t e) const {
  const MapCell* cell = EncounterSiteCell(*this, e);
  if (cell && cell->Has(CELL_REFUEL_TOWER)) return 5;
  if (cell && cell->Has(CELL_STORM_SPIRE)) return 4;
  return WorldEncounters::Get()->BunkerType(e);
}

// The first matching rule wins, so the order of the tests is the priority: tower, spire, site
// flag, finished groundsite, story entry, bunker type. An encounter out of range gives 10, and a
// bunker type outside 0 to 3 gives 9.
int32_t RWorldMap::SiteIconId(int32_t e) const {
  if (e < 0 || e >= EncounterCount()) return 10;
  const WorldEncounters* table = WorldEncounters::Get();
  const MapCell* cell = EncounterSiteCell(*this, e);
  if (cell && cell->Has(CELL_REFUEL_TOWER)) return 289;
  if (cell && cell->Has(CELL_STORM_SPIRE)) return 288;
  const int32_t siteIndex = table->Site(e);
  const Site* site = siteIndex >= 0 && siteIndex < static_cast<int32_t>(SiteList().size()) ? &GetSite(siteIndex) : nullptr;
  if (site && (site->mFlags & 1)) return 292;
  const bool finished = table->IsFinished(e);
  const int32_t kind = site ? site->mGroundsite : -1;
  static constexpr int32_t kGroundsiteIcons[4] = {879, 866, 844, 838};
  // Kinds 2 to 5 map to entries 0 to 3, so a finished site of kind 3 gets 866.
  if (finished && kind >= 2 && kind <= 5) return kGroundsiteIcons[kind - 2];
  // A finished site of kind 0 or 1 drops its faction icon and falls through to the bunker icons;
  // one with no groundsite kind keeps it.
  if (table->HasStoryEntry(e) && !(finished && (kind == 0 || kind == 1))) return table->FactionIcon(e);
  static constexpr int32_t kBunkerIcons[4] = {291, 293, 290, 294};
  const int32_t bunker = table->BunkerType(e);
  if (bunker >= 0 && bunker <= 3) return kBunkerIcons[bunker];
  return 9;
}

// Gives null for a cell that is off the grid, not shown or not a site, so callers need a single
// test.
const MapCell* RWorldMap::GetSiteCell(int32_t cell) const {
  const MapCell* record = CellAt(cell);
  return record && record->Has(CELL_SHOWN) && record->IsSiteCell() ? record : nullptr;
}

uint32_t EncounterMapColour(int32_t e) {
  const WorldEncounters* table = WorldEncounters::Get();
  // The range test comes first, so an invalid encounter gets the ordinary colour without a table
  // lookup.
  const bool story = e >= 0 && e < EncounterCount() && table->HasStoryEntry(e);
  return story ? 0xFF884400u : 0xFF004488u;
}

void FindThreatExtremes() {
  WorldMapView& view = WorldMapView::Get();
  view.mLowestThreatCell = view.mHighestThreatCell = -1;
  const WorldEncounters* table = WorldEncounters::Get();
  RWorldMap& map = RWorldMap::Get();
  float low = 0.0f, high = 0.0f;
  for (int32_t e = 0; e < EncounterCount(); ++e) {
    if (!table->IsActive(e) || table->IsFinished(e) || table->IsFailed(e)) continue;
    const MapCell* cell = EncounterSiteCell(map, e);
    if (!cell || !cell->Has(CELL_SHOWN) || !cell->Has(CELL_EXPLORED)) continue;
    // The index is valid here, since a cell was found through the same lookup.
    const int32_t cellIndex = GetSite(table->Site(e)).mCell;
    const float threat = table->Threat(e);
    // The test for a negative cell lets the first ready encounter set both extremes, whatever its
    // threat; low and high mean nothing before that.
    if (view.mLowestThreatCell < 0 || threat < low) low = threat, view.mLowestThreatCell = cellIndex;
    if (view.mHighestThreatCell < 0 || threat > high) high = threat, view.mHighestThreatCell = cellIndex;
  }
}

// Both getters return what the last FindThreatExtremes stored; they do not search again, so a
// change in the encounters shows only after another call.
int32_t GetLowestThreatCell() { return WorldMapView::Get().mLowestThreatCell; }
int32_t GetHighestThreatCell() { return WorldMapView::Get().mHighestThreatCell; }

int32_t TerrainFactorPercent(const GenCtx& location) {
  // Each step multiplies by 0.9 in double precision and rounds the product
  // to single precision; the percentage is taken from the single-precision
  // factor exactly: 100, 89 (0.9f lies just below 0.9), 81 and 72.
  float factor = 1.0f;
  for (const bool set : {location.Atmospherics, location.Whistle, location.Rain})
    if (set) factor = static_cast<float>(static_cast<double>(factor) * 0.9);
  return static_cast<int32_t>(static_cast<double>(factor) * 100.0);
}

bool MouseInMapRect() {
  const WorldMapView& view = WorldMapView::Get();
  const float x = static_cast<float>(view.mMouseX), y = static_cast<float>(view.mMouseY);
  // mRect holds left, top, width and height, so the far edges are sums.
  return x >= view.mRect[0] && y >= view.mRect[1] && x <= view.mRect[0] + view.mRect[2] && y <= view.mRect[1] + view.mRect[3];
}
