// The encounters' set-up on the map, rebuilt by every editor rebuild: which
// site each encounter stands on, its kind, its place among its faction's
// encounters and the threat the map shows, then the scan threshold before
// its site is shown and the random links between neighbouring encounters.
// The table's own steps run through the installed encounter table.

#include <cmath>
#include <limits>

#include "platform/os/CRand.h"
#include "worldmap/EncounterSetup.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {
constexpr int32_t kFactions = 10;
constexpr int32_t kFirstStoryEncounter = 203;

int32_t DrawPercent() { return os::CRand() % 100; }
}  // namespace

// Base climbs from 105 at index 0 to 2200 at index 199, and f bends it: g is 0 at f 0, -0.05 at
// 0.5 and 0.05 at 1. The first flag adds 20 to 100 by index, the second a fifth of base or more. A
// faction's only encounter keeps f 0, which avoids dividing by zero: at index 0 without flags it
// gets 105.
float SiteThreat(int32_t index, int32_t factionSeq, int32_t factionCount, bool firstFlag, bool secondFlag) {
  const double d = static_cast<double>(index) / 199.0;
  const double base = 2200.0 * d + 105.0 * (1.0 - d);
  const double f = factionCount > 1 ? static_cast<double>(factionSeq) / static_cast<double>(factionCount - 1) : 0.0;
  const double g = (1.0 - 4.0 * f * (1.0 - f)) * (0.5 * f + 0.5) * 0.1 - 0.05;
  double extra = 0.0;
  if (firstFlag) extra += 100.0 * d + 20.0 * (1.0 - d);
  if (secondFlag) extra += base * (0.1 * f + 0.2);
  if (index == 8) extra += 300.0;
  return static_cast<float>(base * (1.0 + g) + extra);
}

float StoryThreat(int32_t index) {
  // Eight steps of 0.125 span the ramp, so 207 gives 1200; above 211 it keeps climbing.
  const float t = static_cast<float>(index - kFirstStoryEncounter) * 0.125f;
  return (1.0f - t) * 200.0f + t * 2200.0f;
}

float DiscoveryThreshold(int32_t index, int32_t count) {
  const double i = index, n = count;
  // Grows with the square of the index: 0 gives 365, and 50 of 100 gives 3.25 * 365 + 50 =
  // 1236.25. The count must not be 0.
  return static_cast<float>((9.0 * i * i / (n * n) + 1.0) * 365.0 + i);
}

// SetupEncounters comes before LinkEncounters, which asks the table for the site and faction of
// each encounter. The table is used unchecked, so one must be installed first.
void RWorldMap::Simulate() {
  WorldEncounters& table = *WorldEncounters::Get();
  table.BeginSetup();
  SetupEncounters();
  table.ExportSetup();
  LayoutSiteLabels();
  LinkEncounters();
  ReadLocGen();
  table.EndSetup();
  RebuildEncounterUnits();
}

void RWorldMap::RebuildEncounterUnits() {
  WorldEncounters& table = *WorldEncounters::Get();
  const int32_t n = EncounterCount();
  for (int32_t i = 0; i < n; ++i) table.RebuildUnits(i);
}

void RWorldMap::SetupEncounters() {
  WorldEncounters& table = *WorldEncounters::Get();
  const int32_t n = EncounterCount();
  std::vector<Site>& sites = SiteList();
  // The lists are refilled below, so the entries of the last set-up have to go first.
  for (Site& site : sites) site.mEncounters.clear();
  int32_t counters[kFactions] = {};
  std::vector<WorldEncounters::Placement> placed(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    WorldEncounters::Placement& p = placed[static_cast<size_t>(i)];
    const MapCell* cell = CellAt(table.Cell(i));
    p.site = cell && cell->mSite >= 0 && cell->mSite < static_cast<int32_t>(sites.size()) ? cell->mSite : -1;
    if (p.site >= 0) sites[static_cast<size_t>(p.site)].AddEncounter(i);
    p.fullType = cell && cell->Has(CELL_REFUEL_TOWER) ? 5 : cell && cell->Has(CELL_STORM_SPIRE) ? 4 : table.BunkerType(i);
    const int32_t faction = table.Faction(i);
    // A faction outside the table counts for none and keeps sequence 0.
    if (faction >= 0 && faction < kFactions) p.factionSeq = ++counters[faction];
  }
  // A second pass, because SiteThreat needs the final count of each faction. If encounters 2, 5
  // and 9 alone share one, they have places 1, 2 and 3 of 3; story encounters count too.
  for (int32_t i = 0; i < n; ++i) {
    WorldEncounters::Placement& p = placed[static_cast<size_t>(i)];
    if (i < kFirstStoryEncounter) {
      const int32_t faction = table.Faction(i);
      const int32_t count = faction >= 0 && faction < kFactions ? counters[faction] : 0;
      p.displayThreat = SiteThreat(i, p.factionSeq, count, (table.Flags(i) & 1) != 0, table.IsBoss(i));
    } else {
      p.displayThreat = StoryThreat(i);
    }
    table.Place(i, p);
  }
}

void RWorldMap::LinkEncounters() {
  WorldEncounters& table = *WorldEncounters::Get();
  const int32_t n = EncounterCount();
  std::vector<WorldEncounters::Linking> links(static_cast<size_t>(n));
  std::vector<int32_t> cells(static_cast<size_t>(n), -1), factions(static_cast<size_t>(n), -1);
  for (int32_t i = 0; i < n; ++i) {
    links[static_cast<size_t>(i)].bunkerType = i % 4;
    const int32_t site = table.Site(i);
    if (site >= 0 && site < static_cast<int32_t>(SiteList().size()) && CellAt(GetSite(site).mCell))
      cells[static_cast<size_t>(i)] = GetSite(site).mCell;
    factions[static_cast<size_t>(i)] = table.Faction(i);
  }
  // Between the centres of the two encounters' cells; an encounter without
  // a cell is never near (its draws are still made).
  auto distance = [&](int32_t a, int32_t b) {
    const int32_t ca = cells[static_cast<size_t>(a)], cb = cells[static_cast<size_t>(b)];
    if (ca < 0 || cb < 0) return std::numeric_limits<float>::infinity();
    const MapPoint pa = CellPlanePos(ca), pb = CellPlanePos(cb);
    return std::hypot(pa.u - pb.u, pa.v - pb.v);
  };
  auto add = [&](int32_t i, int32_t j) {
    links[static_cast<size_t>(i)].links.push_back(j);
    ++links[static_cast<size_t>(j)].incoming;
  };
  auto incoming = [&](int32_t j) { return links[static_cast<size_t>(j)].incoming; };
  for (int32_t i = 0; i < n; ++i) {
    WorldEncounters::Linking& own = links[static_cast<size_t>(i)];
    // Set before the skip below, so an encounter without a cell still gets its threshold, though
    // it starts no links.
    own.discoveryThreshold = DiscoveryThreshold(i, n);
    if (cells[static_cast<size_t>(i)] < 0) continue;
    // Of the 200 values, 5 lead to kind 1, 20 to kind 2, 25 to kind 3 and 100 to kind 0; the last
    // 50 start no links.
    const int32_t r = os::CRand() % 200;
    const int32_t faction = factions[static_cast<size_t>(i)];
    if (r < 5) {
      own.linkKind = 1;
      for (int32_t j = 0; j < n; ++j) {
        if (j == i) continue;
        // The draw comes before the distance test, so each j uses up one number whether near or
        // not. Moving a draw past a test would shift the random sequence for everything after it.
        if (DrawPercent() <= 60 && distance(i, j) < 161.0f) add(i, j);
      }
    } else if (r < 25) {
      own.linkKind = 2;
      int32_t k = 0;
      for (int32_t j = 0; j < n; ++j) {
        // An encounter already linked to is skipped before its draw; the branch of kind 3 draws
        // first.
        if (j == i || incoming(j) > 0) continue;
        if (DrawPercent() > 80) continue;
        if (factions[static_cast<size_t>(j)] != faction || !(distance(i, j) < 276.0f)) continue;
        // At most four links go to later encounters; links back to earlier ones are not counted
        // but take a second draw.
        if (j > i) {
          if (k < 4) add(i, j), ++k;
        } else if (DrawPercent() <= 50) {
          add(i, j);
        }
      }
    } else if (r < 50) {
      own.linkKind = 3;
      int32_t k = 0;
      for (int32_t j = 0; j < n; ++j) {
        if (j == i) continue;
        if (DrawPercent() > 80) continue;
        // bunkerType is the index modulo 4 here, so encounter 5 can link to 1, 9 or 13.
        if (links[static_cast<size_t>(j)].bunkerType != own.bunkerType || incoming(j) > 0) continue;
        if (!(distance(i, j) < 368.0f)) continue;
        if (j > i) {
          if (k < 2) add(i, j), ++k;
        } else if (DrawPercent() <= 50) {
          add(i, j);
        }
      }
    } else if (r < 150) {
      own.linkKind = 0;
      int32_t k = 0;
      for (int32_t j = 0; j < n; ++j) {
        if (j == i) continue;
        if (DrawPercent() > 50) continue;
        // One incoming link is still allowed, so an encounter can gain a second here; the limit of
        // two outgoing links covers both directions.
        if (incoming(j) > 1 || factions[static_cast<size_t>(j)] != faction) continue;
        if (distance(i, j) < 138.0f && k < 2) add(i, j), ++k;
      }
    }
  }
  // Handed over only now, since later encounters still raise the incoming counts of earlier ones.
  for (int32_t i = 0; i < n; ++i) table.Link(i, links[static_cast<size_t>(i)]);
}
