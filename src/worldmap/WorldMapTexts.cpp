/*
 * Builds short texts on demand from the encounter table, the site list, the grid and the view,
 * keeping no state of its own. Texts asked for by encounter go through a lookup that turns a bad
 * index or site into null, which leads to a default name or an empty string. Texts asked for by
 * cell read the grid, and the tooltip puts the provider's action lines under the site or range
 * text.
 */
#include "worldmap/WorldMapTexts.h"

#include <cmath>

#include "core/math/NumberText.h"
#include "gui/text/MarkupStyles.h"
#include "terrain/GenCtx.h"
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

// The first match wins: the launched base, then the cell's tower or spire flag, then the bunker
// type. A bad index becomes type -1 and so ends as "Bunker".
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

// Column 2 and row 4 give "C5". Columns above 25 would run past "Z", so they give an empty label.
std::string GetSiteGridLabel(int32_t e) {
  const Site* site = SiteOf(e);
  if (!site || site->mLabelCol < 0 || site->mLabelCol > 25 || site->mLabelRow < 0) return {};
  return std::string(1, static_cast<char>('A' + site->mLabelCol)) + std::to_string(site->mLabelRow + 1);
}

// The sum must exceed 1.4: coverage 1.0 with density 0.5 is open, 0.6 with 0.5 is cramped.
std::string DescribeOpenness(const GenCtx& location) {
  std::string text = location.CurveCoverage + location.Density > 1.4f ? "Open" : "Cramped";
  if (location.HeightFeature) text += ", Rough";
  return text;
}

// Measures a straight line on the map plane, with no wrapping at the edges, and drops the fraction
// of a kilometre. Offsets of 3 and 4 units at 10 km per unit give 50 km. Empty if either cell is
// missing.
std::string DistanceText(int32_t cell) {
  const RWorldMap& map = RWorldMap::Get();
  const MapCell* record = map.CellAt(cell);
  const int32_t home = map.HomeCellIndex();
  if (!record || !map.CellAt(home)) return {};
  const MapPoint a = map.CellPlanePos(home), b = map.CellPlanePos(cell);
  const float units = std::sqrt((a.u - b.u) * (a.u - b.u) + (a.v - b.v) * (a.v - b.v));
  const int32_t km = static_cast<int32_t>(units * WorldMapView::Get().mKmPerUnit);
  std::string text = MarkupHeading("Range:") + "\t" + IntToStringGrouped(km) + "km\n";
  if (record->mReachReason < 0) text += "\tUnreachable\n";
  return text;
}

std::string CellTooltip(int32_t cell) {
  const RWorldMap& map = RWorldMap::Get();
  const MapCell* record = map.CellAt(cell);
  std::string text;
  if (Site* site = GetSiteOfCell(cell)) text = site->TooltipText();
  // The generic text appears only where no site supplied one, and after the pointer has rested for
  // more than 1.25 seconds.
  if (text.empty() && record && WorldMapView::Get().mHoverSeconds > 1.25f) {
    // A storm tunnel is named only within sensor range; outside it the cell reads as unexplored.
    const bool tunnel = record->Has(CELL_IN_SENSOR_RANGE) && record->Has(CELL_STORM_TUNNEL);
    text += MarkupTitle(tunnel ? "STORM TUNNEL" : "UNEXPLORED") + "\n\r";
    text += DistanceText(cell);
  }
  text += "\n\r";
  const WorldLinks* links = WorldLinks::Get();
  const std::string primary = links ? links->DescribeTarget(cell, 1) : std::string();
  const std::string cancel = links ? links->DescribeTarget(cell, 4) : std::string();
  if (!primary.empty()) text += FormatStatLine(11, primary);
  if (!cancel.empty()) {
    if (!primary.empty()) text += "\n";
    text += FormatStatLine(12, cancel);
  }
  return text;
}

std::string HoverDebugText() {
  const RWorldMap& map = RWorldMap::Get();
  const WorldMapView& view = WorldMapView::Get();
  if (!map.InGrid(view.mHoverX, view.mHoverY)) return "Offmap\n";
  const int32_t cell = map.CellIndex(view.mHoverX, view.mHoverY);
  const MapCell& record = map.Cell(cell);
  std::string text;
  const int32_t reason = record.mReachReason;
  if (reason >= 0 && reason < static_cast<int32_t>(map.ReasonList().size())) {
    text = "Reach: " + std::to_string(reason) + " " + map.ReasonList()[static_cast<size_t>(reason)] +
           " S: " + std::to_string(record.mFloodSerial) + "\n";
  } else {
    text = "Unreachable\n";
  }
  int32_t hops = -1;
  // Takes the hop count from the first used layer that reached the cell; a negative number is
  // printed if none did.
  for (int32_t i = 0; i < map.LayersUsed() && i < static_cast<int32_t>(map.Layers().size()); ++i) {
    hops = map.Layers()[static_cast<size_t>(i)][static_cast<size_t>(cell)].mHops;
    if (hops >= 0) break;
  }
  return text + "Step: " + std::to_string(hops) + "\n";
}
