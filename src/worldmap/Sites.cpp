// The site list, its lookups, the groundsite counts, site generation and the
// label grid.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {
// Owns the list of sites and answers questions about it. GenerateSites fills the list and writes
// each site's index into its cell record, which is how GetSiteOfCell gets from a cell back to a
// site. RebuildSiteEncounters then binds encounters to sites by list index, and FindEncounter
// reduces a site's encounters to the one that claims, visibility and counts are judged by.
// LayoutSiteLabels runs on the finished list and gives the sites slots in a coarse label grid.
std::vector<Site> gSites;
// Indexed by groundsite kind. The numbers are as old as the last CountClaimedGroundsites call, so
// a claim made since then does not show.
int32_t gGroundsiteCounts[6] = {};

bool ValidEncounter(int32_t e) { return e >= 0 && e < EncounterCount(); }
}  // namespace

std::vector<Site>& SiteList() { return gSites; }
// No range check: the index must already lie within the list.
Site& GetSite(int32_t index) { return gSites[static_cast<size_t>(index)]; }

Site* GetSiteOfCell(int32_t cell) {
  const MapCell* record = RWorldMap::Get().CellAt(cell);
  if (!record || record->mSite < 0 || record->mSite >= static_cast<int32_t>(gSites.size())) return nullptr;
  return &gSites[static_cast<size_t>(record->mSite)];
}

int32_t GetEncounterAtCell(int32_t cell) {
  const Site* site = GetSiteOfCell(cell);
  return site ? site->FindEncounter() : -1;
}

// The order of mEncounters decides the result. With 4, 9 and 12 all active and 4 finished, the
// answer is 9; once 9 and 12 are finished too, it is 12. A finished result therefore means that no
// active encounter here is still open.
int32_t Site::FindEncounter() const {
  const WorldEncounters* table = WorldEncounters::Get();
  int32_t lastActive = -1;
  for (int32_t e : mEncounters) {
    if (!ValidEncounter(e) || !table->IsActive(e)) continue;
    if (!table->IsFinished(e)) return e;
    lastActive = e;
  }
  return lastActive;
}

bool Site::IsClaimedGroundsite() const {
  const int32_t e = FindEncounter();
  return mGroundsite >= 0 && e >= 0 && WorldEncounters::Get()->IsFinished(e) && !mRetired;
}

bool Site::IsVisible() const {
  const int32_t e = FindEncounter();
  const bool finished = e >= 0 && WorldEncounters::Get()->IsFinished(e);
  // The home site skips the shown and retired tests below. Player flag 12 keeps it visible even
  // while an encounter there is unfinished.
  if ((mFlags & 1) && (e < 0 || finished || WorldPlayerFlag(12))) return true;
  const MapCell* cell = RWorldMap::Get().CellAt(mCell);
  if (!cell || !cell->Has(CELL_SHOWN)) return false;
  if (mRetired) return false;
  // A finished site drops off the map unless it still has a use as a tower, spire or groundsite.
  return e < 0 || !finished || cell->Has(CELL_REFUEL_TOWER | CELL_STORM_SPIRE) || mGroundsite >= 0;
}

// Takes out duplicates of e as well.
void Site::RemoveEncounter(int32_t e) { mEncounters.erase(std::remove(mEncounters.begin(), mEncounters.end(), e), mEncounters.end()); }

void Site::SetSeed(int32_t seed) {
  mSeed = seed;
  mLocation.Randomise(seed, true);
}

// The lists are emptied first, or a second call would bind encounters twice. Walking the table
// upwards leaves each list in ascending order, which FindEncounter's choice rests on.
void RebuildSiteEncounters() {
  for (Site& site : gSites) site.mEncounters.clear();
  const WorldEncounters* table = WorldEncounters::Get();
  for (int32_t e = 0; e < EncounterCount(); ++e) {
    const int32_t s = table->Site(e);
    if (s >= 0 && s < static_cast<int32_t>(gSites.size())) gSites[static_cast<size_t>(s)].AddEncounter(e);
  }
}

void ResetSites() {
  for (Site& site : gSites) site.mRetired = false;
  RebuildSiteEncounters();
}

void CountClaimedGroundsites() {
  std::fill(std::begin(gGroundsiteCounts), std::end(gGroundsiteCounts), 0);
  for (const Site& site : gSites) {
    // The range test must come before the count, since kinds above 5 have no counter.
    if (site.mGroundsite >= 0 && site.mGroundsite < 6 && site.IsClaimedGroundsite()) ++gGroundsiteCounts[site.mGroundsite];
  }
}

const int32_t* GroundsiteCounts() { return gGroundsiteCounts; }

// With counts {0, 0, 1, 2, 1, 3}, group 1 gets 1 + 2 + 1 = 4 and group 2 gets 3. Kinds 0 and 1
// count for neither.
int32_t GetGroundsiteCount(int32_t staffGroup) {
  if (staffGroup == 1) return gGroundsiteCounts[2] + gGroundsiteCounts[3] + gGroundsiteCounts[4];
  if (staffGroup == 2) return gGroundsiteCounts[5];
  return 0;
}

int32_t TerrainKind(const GenCtx& location) {
  const std::string& name = location.Config.Name;
  if (name == "Jungle") return 0;
  if (name == "Mountain") return 1;
  if (name == "Lava") return 2;
  if (name == "Desert") return 3;
  return -1;
}

int32_t IslandKind(const GenCtx& location) {
  if (!location.Island) return 1;
  return location.SurroundWater ? 0 : 2;
}

const char* GroundsiteName(int32_t kind) {
  switch (kind) {
    case 2: return "WAREHOUSE";
    case 3: return "AUTOFAC";
    case 4: return "HYDRODOME";
    case 5: return "ARCOLOGY";
    default: return "";
  }
}

void GenerateSites() {
  RWorldMap& map = RWorldMap::Get();
  const std::vector<int32_t> cells = ReadCellOrder();
  const int32_t n = static_cast<int32_t>(cells.size());
  // Replaces the whole list, so references and pointers to earlier sites do not outlast this call.
  gSites.assign(static_cast<size_t>(n) + 1, Site{});
  for (int32_t j = 0; j < n; ++j) {
    Site& site = gSites[static_cast<size_t>(j)];
    site.mIndex = j;
    // A cell off the grid keeps its place in the list (encounters count on
    // the order) but holds no site: its cell becomes -1.
    MapCell* cell = map.CellAt(cells[static_cast<size_t>(j)]);
    site.mCell = cell ? cells[static_cast<size_t>(j)] : -1;
    if (cell) cell->mSite = j;
    // Entries 0 and 200 trade seeds; the others use their own index, so no two entries of the cell
    // list share one.
    const int32_t seed = j == 0 ? 200 : j == 200 ? 0 : j;
    site.SetSeed(seed);
  }
  Site& home = gSites[static_cast<size_t>(n)];
  home.mIndex = n;
  const GridPos h = map.SecondHome();
  home.mCell = map.CellIndex(h.x, h.y);
  // Written after the loop, so if the home shares a cell with a list entry, that cell leads to the
  // home site.
  if (MapCell* cell = map.CellAt(home.mCell)) cell->mSite = n;
  home.SetSeed(30);
  ReadGroundsites();
}

// Gives the same value for the same cell each time, from 0 to 1, with up to half from each
// coordinate. The products wrap at 32 bits by design of unsigned arithmetic. For (1, 0) the x part
// leaves remainder 12, so the result is 12 x 0.5 / 96 = 0.0625.
float LabelJitter(int32_t x, int32_t y) {
  const uint32_t hy = static_cast<uint32_t>(y) * 0x9E3779B1u;
  const uint32_t hx = static_cast<uint32_t>(x) * 0x9E3779B1u;
  return static_cast<float>(hy % 133u) * 0.5f / 132.0f + static_cast<float>(hx % 97u) * 0.5f / 96.0f;
}

std::vector<LabelSlot> AssignLabelSlots(const std::vector<GridPos>& cells, int32_t width, int32_t height) {
  constexpr int32_t kCols = 26, kRows = 16;
  std::vector<LabelSlot> slots(cells.size());
  if (width <= 0 || height <= 0) return slots;
  struct Entry {
    size_t site;
    float dist;
  };
  std::vector<Entry> order;
  for (size_t i = 0; i < cells.size(); ++i) {
    const GridPos c = cells[i];
    LabelSlot& slot = slots[i];
    // On a map 52 wide, column 10 lands at 26 / 52 x 10.5 = 5.25 plus a jitter of at most 0.1, so
    // its own slot is column 5.
    slot.lx = static_cast<float>(kCols) / static_cast<float>(width) * (static_cast<float>(c.x) + 0.5f) + 0.1f * LabelJitter(c.x, c.y);
    slot.ly = static_cast<float>(kRows) / static_cast<float>(height) * (static_cast<float>(c.y) + 0.5f);
    slot.col = std::clamp(static_cast<int32_t>(slot.lx), 0, kCols - 1);
    slot.row = std::clamp(static_cast<int32_t>(slot.ly), 0, kRows - 1);
    const float dx = static_cast<float>(slot.col) + 0.5f - slot.lx, dy = static_cast<float>(slot.row) + 0.5f - slot.ly;
    order.push_back({i, std::sqrt(dx * dx + dy * dy)});
  }
  // Cells nearest their slot's centre choose first, so a contested slot goes to the cell that fits
  // it best.
  std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.dist < b.dist; });
  bool taken[kRows][kCols] = {};
  for (const Entry& entry : order) {
    LabelSlot& slot = slots[entry.site];
    if (!taken[slot.row][slot.col]) {
      taken[slot.row][slot.col] = true;
      continue;
    }
    int32_t bestC = -1, bestR = -1;
    float best = 0.0f;
    // A displaced cell looks through at most 5 x 5 slots around its own. The one it takes may be
    // the own slot of a later cell, which then has to search in turn.
    for (int32_t r = std::max(0, slot.row - 2); r <= std::min(kRows - 1, slot.row + 2); ++r) {
      for (int32_t c = std::max(0, slot.col - 2); c <= std::min(kCols - 1, slot.col + 2); ++c) {
        if (taken[r][c]) continue;
        const float dx = static_cast<float>(c) + 0.5f - slot.lx, dy = static_cast<float>(r) + 0.5f - slot.ly;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (bestC < 0 || d < best) best = d, bestC = c, bestR = r;
      }
    }
    slot.col = bestC;
    slot.row = bestR;
    if (bestC >= 0) taken[bestR][bestC] = true;
  }
  return slots;
}

void LayoutSiteLabels() {
  const RWorldMap& map = RWorldMap::Get();
  if (map.Width() <= 0 || map.Height() <= 0) return;
  std::vector<GridPos> cells;
  // Sites without a cell are left out of cells, so placed keeps the list index that belongs to
  // each slot.
  std::vector<size_t> placed;
  for (size_t i = 0; i < gSites.size(); ++i) {
    Site& site = gSites[i];
    if (!map.CellAt(site.mCell)) {
      site.mLabelCol = site.mLabelRow = -1;
      continue;
    }
    cells.push_back(map.CellCoords(site.mCell));
    placed.push_back(i);
  }
  const std::vector<LabelSlot> slots = AssignLabelSlots(cells, map.Width(), map.Height());
  for (size_t k = 0; k < placed.size(); ++k) {
    Site& site = gSites[placed[k]];
    site.mLabelPos[0] = slots[k].lx, site.mLabelPos[1] = slots[k].ly;
    site.mLabelCol = slots[k].col;
    site.mLabelRow = slots[k].row;
  }
}
