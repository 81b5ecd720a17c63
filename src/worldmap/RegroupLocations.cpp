// The developer regrouping of location records by terrain: desert and lava
// to one side of the map, jungle around its middle, mountains beyond; within
// a terrain the weakest encounter takes the first record.

#include <algorithm>
#include <cmath>

#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {
// Hands the seeds and locations of the existing sites out again so that terrain follows map
// position and, within a terrain, unit power follows island order. The qualifying sites are
// gathered twice, as copied candidates per terrain and as pointers to receive them. The pointers
// are split by position into groups as large as the candidate lists, so the result is a
// permutation: no seed is lost or doubled. Cells and encounters stay where they are.
struct Candidate {
  int32_t island;
  int32_t seed;
  GenCtx location;
};
}  // namespace

void RegroupLocations() {
  const RWorldMap& map = RWorldMap::Get();
  const WorldEncounters& table = *WorldEncounters::Get();
  std::vector<Site>& sites = SiteList();
  std::vector<Candidate> byTerrain[4];
  std::vector<Site*> taking;
  for (Site& site : sites) {
    // Sites passed over here keep their seed and location and take no part in the counts. The
    // encounter test also guarantees a valid index for UnitPower below.
    if (site.mCell == 900 || site.mSeed == 29 || site.mSeed == 30 || site.FindEncounter() < 0 || !map.CellAt(site.mCell)) continue;
    const int32_t terrain = TerrainKind(site.mLocation);
    if (terrain < 0) continue;
    byTerrain[terrain].push_back({IslandKind(site.mLocation), site.mSeed, site.mLocation});
    taking.push_back(&site);
  }
  const float h = static_cast<float>(map.Height());
  const float w35 = static_cast<float>(map.Width() * 3 / 5), w25 = static_cast<float>(map.Width() * 2 / 5);
  // Low scores lie far from a point three fifths across on the middle row, with a pull to small x.
  // With width 50 and height 40, cell (30, 20) scores 30, (45, 20) scores 0 and (15, 20) scores
  // -30.
  const auto score1 = [&](const Site* s) {
    const GridPos c = map.CellCoords(s->mCell);
    const float x = static_cast<float>(c.x), y = static_cast<float>(c.y);
    return x - 3.0f * std::sqrt((x - w35) * (x - w35) + (2.0f * y - h) * (2.0f * y - h));
  };
  const auto score2 = [&](const Site* s) {
    const GridPos c = map.CellCoords(s->mCell);
    const float x = static_cast<float>(c.x), y = static_cast<float>(c.y);
    return std::sqrt((x - w25) * (x - w25) + (2.0f * y - h) * (2.0f * y - h));
  };
  const size_t nJ = byTerrain[0].size(), nL = byTerrain[2].size(), nD = byTerrain[3].size();
  std::sort(taking.begin(), taking.end(), [&](const Site* a, const Site* b) { return score1(a) < score1(b); });
  // The lowest scores, as many as terrains 2 and 3 have candidates, form group A; the rest go to
  // terrains 0 and 1.
  const auto split = taking.begin() + static_cast<std::ptrdiff_t>(std::min(nL + nD, taking.size()));
  std::vector<Site*> groupA(taking.begin(), split), groupB(split, taking.end());
  std::sort(groupA.begin(), groupA.end(), [&](const Site* a, const Site* b) {
    return map.CellCoords(a->mCell).y < map.CellCoords(b->mCell).y;
  });
  std::sort(groupB.begin(), groupB.end(), [&](const Site* a, const Site* b) { return score2(a) < score2(b); });
  std::vector<Site*> bySite[4];
  // Within group A the smallest rows go to terrain 3 and the others to terrain 2.
  const auto cutA = groupA.begin() + static_cast<std::ptrdiff_t>(std::min(nD, groupA.size()));
  bySite[3].assign(groupA.begin(), cutA);
  bySite[2].assign(cutA, groupA.end());
  // Group B is sorted by distance from the second point, so the nearest sites take terrain 0 and
  // the remainder terrain 1.
  const auto cutB = groupB.begin() + static_cast<std::ptrdiff_t>(std::min(nJ, groupB.size()));
  bySite[0].assign(groupB.begin(), cutB);
  bySite[1].assign(cutB, groupB.end());
  for (int terrain = 0; terrain < 4; ++terrain) {
    std::vector<Candidate>& candidates = byTerrain[terrain];
    // Stable, so candidates of one island keep the order of the site list.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.island < b.island; });
    std::vector<Site*>& group = bySite[terrain];
    std::sort(group.begin(), group.end(), [&](const Site* a, const Site* b) {
      return table.UnitPower(a->FindEncounter()) < table.UnitPower(b->FindEncounter());
    });
    for (size_t i = 0; i < group.size() && i < candidates.size(); ++i) {
      group[i]->mSeed = candidates[i].seed;
      group[i]->mLocation = candidates[i].location;
    }
  }
}
