#include "worldmap/WorldMapTexts.h"

#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {
const Site* SiteOf(int32_t e) {
  if (e < 0 || e >= EncounterCount()) return nullptr;
  const int32_t s = WorldEncounters::Get()->Site(e);
  return s >= 0 && s < static_cast<int32_t>(SiteList().size()) ? &GetSite(s) : nullptr;
}
}  // namespace

std::string GetSiteTypeName(int32_t e) {
  const Site* site = SiteOf(e);
  if (site && (site->mFlags & 1) && WorldPlayerFlag(12)) return "Ormhold";
  const MapCell* cell = site ? RWorldMap::Get().CellAt(site->mCell) : nullptr;
  if (cell && cell->Has(CELL_REFUEL_TOWER)) return "Refuel Tower";
  if (cell && cell->Has(CELL_STORM_SPIRE)) return "Storm Spire";
  switch (e >= 0 && e < EncounterCount() ? WorldEncounters::Get()->BunkerType(e) : -1) {
    case 0: return "Laboratory";
    case 1: return "Factory";
    case 2: return "Military Base";
    case 3: return "Temple";
    default: return "Bunker";
  }
}

std::string GetSiteGridLabel(int32_t e) {
  const Site* site = SiteOf(e);
  if (!site || site->mLabelCol < 0 || site->mLabelCol > 25 || site->mLabelRow < 0) return {};
  return std::string(1, static_cast<char>('A' + site->mLabelCol)) + std::to_string(site->mLabelRow + 1);
}
