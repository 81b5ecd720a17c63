// The reach flood from the home cell in up to seven travel stages, the
// spire loop, the sensor range and the two rebuild chains.

#include <algorithm>
#include <deque>

#include "platform/os/CRand.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {
// Works out which cells can be reached from the home cell and turns that into reach reasons,
// sensor range, sort order and expansion steps. ComputeReach goes through the travel stages in
// order, floods the grid once per stage (repeatedly in spire mode) and has RecordReach stamp the
// newly reached cells. The floods leave their result in mLayers, where mLayersUsed marks the valid
// part, and CellSortKey later reads what the last flood left there. The two rebuilds wrap this in
// a fixed order of steps. Code that changes travel bits or activation flags calls CampaignRebuild
// afterwards so that the reach follows the change.
struct Stage {
  uint32_t bit;
  const char* name;
  int32_t range;  // -1: keeps the current range
};
constexpr Stage kStages[7] = {
    {TRAVEL_RANGE0, "Range 0", 3}, {TRAVEL_RANGE1, "Range 1", 7}, {TRAVEL_REFUEL, "Refuel", -1},
    {TRAVEL_STORM, "StormTravel", -1}, {TRAVEL_RANGE2, "Range 2", 9}, {TRAVEL_SPIRE, "Spire", -1},
    {TRAVEL_EXPERT, "ExpertTravel", -1},
};
}  // namespace

// Layers are kept between floods to reuse their memory, so entries at or beyond mLayersUsed are
// stale and readers must stop there. Growing mLayers can move its elements: a reference from an
// earlier call must not be used after a later one.
std::vector<ReachRecord>& RWorldMap::GetLayer(int32_t index) {
  while (static_cast<int32_t>(mLayers.size()) <= index) mLayers.emplace_back();
  std::vector<ReachRecord>& layer = mLayers[static_cast<size_t>(index)];
  layer.assign(static_cast<size_t>(CellCount()), ReachRecord{});
  mLayersUsed = std::max(mLayersUsed, index + 1);
  return layer;
}

// Breadth-first flood in which layer i holds the cells entered after i refuels. A tower first met
// in layer i becomes a start of layer i + 1 with the full range again. A tower is queued as a
// start at most once, so the outer loop ends when no new tower turns up.
void RWorldMap::FloodLayers(int32_t start, int32_t range) {
  ++mFloodCounter;
  mLayersUsed = 0;
  std::vector<int32_t> starts{start};
  std::deque<int32_t> queue;
  for (int32_t i = 0; !starts.empty(); ++i) {
    std::vector<ReachRecord>& layer = GetLayer(i);
    for (int32_t c : starts) {
      queue.push_back(c);
      // A start of layer i was written into layer i - 1 when it was found, so its hop count
      // carries on across the refuel instead of restarting at 0.
      const int32_t hops = i == 0 ? 0 : mLayers[static_cast<size_t>(i - 1)][static_cast<size_t>(c)].mHops;
      layer[static_cast<size_t>(c)] = {range, hops, -1};
    }
    starts.clear();
    while (!queue.empty()) {
      const int32_t g = queue.front();
      queue.pop_front();
      const ReachRecord here = layer[static_cast<size_t>(g)];
      const GridPos gp = CellCoords(g);
      for (int32_t d = 0; d < 6; ++d) {
        const GridPos np = Neighbour(gp.x, gp.y, d);
        if (!InGrid(np.x, np.y)) continue;
        const int32_t n = CellIndex(np.x, np.y);
        MapCell& cell = Cell(n);
        // An open tunnel lets the flood in whatever the storm level; otherwise the level may not
        // exceed the threshold. The start cells themselves are not tested.
        const bool enterable = (mTunnelsOpen && cell.Has(CELL_STORM_TUNNEL)) || cell.mStormLevel <= mStormThreshold;
        if (!enterable) continue;
        // The first visit stands. All starts of a layer have the same range, so the first arrival
        // has the most range left, though not necessarily the fewest hops, as starts may carry
        // different hop counts.
        if (layer[static_cast<size_t>(n)].mHops >= 0) continue;
        if (mRefuelChaining && cell.Has(CELL_REFUEL_TOWER) && (!mUseTravelUpgrades || cell.Has(CELL_ACTIVATED))) {
          bool reached = false;
          for (int32_t k = 0; k <= i && !reached; ++k) reached = mLayers[static_cast<size_t>(k)][static_cast<size_t>(n)].mHops >= 0;
          if (!reached && std::find(starts.begin(), starts.end(), n) == starts.end()) starts.push_back(n);
        }
        layer[static_cast<size_t>(n)] = {here.mRangeLeft - 1, here.mHops + 1, g};
        // Keeps the first serial across later floods and stages, until ComputeReach resets it to
        // -1.
        if (cell.mFloodSerial < 0) cell.mFloodSerial = mFloodCounter;
        // A cell entered with no range left is recorded but not expanded. With range 3 the
        // neighbours get 2, the next ring 1 and the third ring 0, where the flood stops.
        if (here.mRangeLeft >= 2) queue.push_back(n);
      }
    }
  }
}

// Starts with every listed spire as a storm source, then alternates storm update and flood. A
// spire that was reached stops being a source, which may open the way to others in the next round.
void RWorldMap::FloodWithSpires(int32_t start, int32_t range) {
  for (int32_t s : mSpires) Cell(s).mFlags |= CELL_STORM_SOURCE;
  size_t previous = mSpires.size();
  for (;;) {
    UpdateStormLevels();
    FloodLayers(start, range);
    size_t active = 0;
    for (int32_t s : mSpires) {
      MapCell& cell = Cell(s);
      if (!mUseTravelUpgrades || cell.Has(CELL_ACTIVATED)) {
        bool reached = false;
        for (int32_t k = 0; k < mLayersUsed && !reached; ++k) reached = mLayers[static_cast<size_t>(k)][static_cast<size_t>(s)].mHops >= 0;
        if (reached) cell.mFlags &= ~CELL_STORM_SOURCE;
      }
      if (cell.Has(CELL_STORM_SOURCE)) ++active;
    }
    // Flags are only cleared inside the loop, so an unchanged count means this round cleared
    // nothing and the layers still match the source flags. With 3 spires, one reached in the first
    // round gives 2 < 3 and another round; if that reaches no more, 2 >= 2 ends it.
    if (active >= previous) break;
    previous = active;
  }
}

void RWorldMap::RecordReach(int32_t reason, const std::string& name) {
  mReachableCells = mReachableSites = 0;
  for (int32_t i = 0; i < CellCount(); ++i) {
    MapCell& cell = Cell(i);
    // The earliest stage that reaches a cell keeps the credit; the counts below are cumulative
    // over the stages so far.
    if (cell.mReachReason < 0) {
      for (int32_t k = 0; k < mLayersUsed; ++k) {
        if (mLayers[static_cast<size_t>(k)][static_cast<size_t>(i)].mHops >= 0) {
          cell.mReachReason = reason;
          break;
        }
      }
    }
    if (cell.mReachReason >= 0) {
      ++mReachableCells;
      if (cell.IsSiteCell()) ++mReachableSites;
    }
  }
  // Reason numbers index mReasons: "Home" is 0 and each stage that runs appends one name, so this
  // must stay in step with reason++ in ComputeReach.
  mReasons.push_back(name);
}

void RWorldMap::ComputeReach() {
  os::CSRand(1234567);
  for (MapCell& cell : mCells) cell.mReachReason = -1, cell.mFloodSerial = -1;
  const int32_t home = HomeCellIndex();
  if (!CellAt(home)) return;
  Cell(home).mReachReason = 0;
  Cell(home).mFloodSerial = 0;
  mFloodCounter = 0;
  mReasons.assign(1, "Home");
  mStormThreshold = 0;
  mTunnelsOpen = mRefuelChaining = mSpireMode = false;
  mReachableCells = mReachableSites = 0;
  int32_t range = 0, reason = 1;
  for (const Stage& stage : kStages) {
    // With upgrades off no stage is skipped. The switches below stay on once set, so later stages
    // build on earlier ones; the ranges then run 3, 7, 7, 7, 9, 9, 9.
    if (mUseTravelUpgrades && !(mTravelBits & stage.bit)) continue;
    if (stage.bit == TRAVEL_REFUEL) mRefuelChaining = true;
    if (stage.bit == TRAVEL_STORM) mStormThreshold = 1;
    if (stage.bit == TRAVEL_SPIRE) mSpireMode = true;
    if (stage.bit == TRAVEL_EXPERT) mTunnelsOpen = true;
    if (stage.range >= 0) range = stage.range;
    // Serials restart with each stage: a plain flood gives 1, and a spire stage numbers its rounds
    // 1, 2, 3.
    mFloodCounter = 0;
    if (mSpireMode) FloodWithSpires(home, range);
    else FloodLayers(home, range);
    RecordReach(reason++, stage.name);
  }
}

// Both rebuilds call this after ComputeReach, so the spire loop there works on the list from the
// rebuild before, and source flags it cleared are set again here.
void RWorldMap::CollectSpires() {
  mSpires.clear();
  for (int32_t i = 0; i < CellCount(); ++i) {
    if (!Cell(i).Has(CELL_STORM_SPIRE)) continue;
    mSpires.push_back(i);
    Cell(i).mFlags |= CELL_STORM_SOURCE;
  }
}

void RWorldMap::UpdateSensorRange() {
  for (MapCell& cell : mCells) cell.mFlags &= ~CELL_IN_SENSOR_RANGE;
  MarkSensorRange(HomeCellIndex(), 10);
  // Activated refuel towers extend the sensor range only once refuelling is owned, or when
  // upgrades are not in use.
  if (mUseTravelUpgrades && !(mTravelBits & TRAVEL_REFUEL)) return;
  const WorldEncounters* table = WorldEncounters::Get();
  for (int32_t e = 0; e < EncounterCount(); ++e) {
    const int32_t site = table->Site(e);
    if (site < 0 || site >= static_cast<int32_t>(SiteList().size())) continue;
    const MapCell* cell = CellAt(GetSite(site).mCell);
    if (cell && cell->Has(CELL_REFUEL_TOWER) && cell->Has(CELL_ACTIVATED)) MarkSensorRange(GetSite(site).mCell, 10);
  }
}

// Leaves mUseTravelUpgrades false, so the full set of stages counts whatever mTravelBits holds.
// LoadWorld and ResetStory follow it with CampaignRebuild to end in campaign mode.
void RWorldMap::EditorRebuild() {
  mUseTravelUpgrades = false;
  ComputeReach();
  CollectSpires();
  UpdateStormLevels();
  Simulate();
  UpdateStormLevels();
  UpdateSensorRange();
  BuildCorners();
  mReady = true;
}

void RWorldMap::CampaignRebuild() {
  mUseTravelUpgrades = true;
  ComputeReach();
  CollectSpires();
  UpdateStormLevels();
  MarkExplored();
  UpdateStormLevels();
  UpdateSensorRange();
  BuildCorners();
  mReady = true;
}

void RWorldMap::Rebuild(bool useUpgrades) {
  if (useUpgrades) CampaignRebuild();
  else EditorRebuild();
}

void RWorldMap::NewBlankWorld() {
  FreeGrid();
  AllocateGrid(kGridWidth, kGridHeight);
  ClearGrid();
  EditorRebuild();
}

// Takes a bit number, not a mask; the range test keeps the shift defined.
bool RWorldMap::HasTravelUpgrade(int32_t bit) const {
  if (!mUseTravelUpgrades) return true;
  return bit >= 0 && bit < 32 && (mTravelBits >> bit) & 1u;
}

// A stage outside 0 to 6 sets no bit, but the rebuild and the notices still happen.
void RWorldMap::ActivateTravelUpgrade(int32_t stage) {
  mUseTravelUpgrades = true;
  if (stage >= 0 && stage < 7) mTravelBits |= 1u << stage;
  CampaignRebuild();
  if (WorldLinks* links = WorldLinks::Get()) {
    links->SetStatusText("ActivateTravelUpgrade");
    links->OnTravelUpgrade(stage);
  }
}

namespace {
uint32_t NextTravelBits(bool useUpgrades, uint32_t bits) {
  // The bits run 0, 1, 3, 7 and so on, adding one stage per step; once TRAVEL_EXPERT is set the
  // next step returns to 0.
  if (!useUpgrades || (bits & TRAVEL_EXPERT)) return 0;
  return bits * 2 + 1;
}
}  // namespace

void RWorldMap::StepTravelUpgrades() {
  mTravelBits = NextTravelBits(mUseTravelUpgrades, mTravelBits);
  CampaignRebuild();
}

void RWorldMap::ToggleLocation(int32_t cell) {
  MapCell* record = CellAt(cell);
  if (!record) return;
  record->mFlags ^= CELL_ACTIVATED;
  CampaignRebuild();
  BuildFrontierField();
}

void RWorldMap::ExpandForNewGame(int32_t highestStage) {
  highestStage = std::min(highestStage, 6);
  mTravelBits = 0;
  CampaignRebuild();
  int32_t a = RevealReachableSites();
  // Sets bits 0 to highestStage: 2 gives (1 << 3) - 1 = 7, and a negative stage gives none.
  mTravelBits = highestStage < 0 ? 0u : (1u << (highestStage + 1)) - 1u;
  for (int32_t i = 0; i < 100; ++i) {
    CampaignRebuild();
    const int32_t b = RevealReachableSites();
    // Revealing a site also activates it, and an activated tower or spire can widen the next
    // flood. The loop goes on while the count of revealed sites grows.
    if (b <= a) break;
    a = b;
  }
  BuildFrontierField();
  mFrontierBlend = 1.0f;
}

void RWorldMap::ResetStory() {
  WorldEncounters* table = WorldEncounters::Get();
  for (int32_t e = 0; e < EncounterCount(); ++e) {
    table->ResetRunState(e);
    const int32_t site = table->Site(e);
    if (site < 0 || site >= static_cast<int32_t>(SiteList().size())) continue;
    if (MapCell* cell = CellAt(GetSite(site).mCell)) {
      cell->mFlags &= ~(CELL_EXPLORED | CELL_ACTIVATED | CELL_SHOWN | CELL_IN_SENSOR_RANGE);
    }
  }
  if (WorldLinks* links = WorldLinks::Get()) links->ResetStoryEntries();
  mTravelBits = TRAVEL_RANGE0;
  mReady = true;
  GenerateSites();
  RebuildSiteEncounters();
  EditorRebuild();
  CampaignRebuild();
}

void RWorldMap::LoadWorld() {
  // A grid file that is missing or refused gives the blank world, so the
  // map (and every save) keeps its fixed shape.
  if (!LoadGrid(WorldMapView::Get().mGridFile)) {
    FreeGrid();
    AllocateGrid(kGridWidth, kGridHeight);
    ClearGrid();
  }
  GenerateSites();
  EditorRebuild();
  CampaignRebuild();
}

int64_t RWorldMap::CellSortKey(int32_t cell) const {
  const MapCell* record = CellAt(cell);
  if (!record || !record->IsSiteCell()) return -1;
  for (int32_t i = 0; i < mLayersUsed && i < static_cast<int32_t>(mLayers.size()); ++i) {
    const ReachRecord& r = mLayers[static_cast<size_t>(i)][static_cast<size_t>(cell)];
    if (r.mHops < 0) continue;
    // Serial weighs most, then reason, layer, tower or spire, and hops. Serial 1, reason 2, layer
    // 1, a tower and 8 hops give 1000000 + 200000 + 10000 + 1000 + 8 = 1211008.
    return int64_t{record->mReachReason} * 100000 + int64_t{i} * 10000 + r.mHops +
           (record->Has(CELL_REFUEL_TOWER) ? 1000 : 0) + (record->Has(CELL_STORM_SPIRE) ? 2000 : 0) +
           int64_t{record->mFloodSerial} * 1000000;
  }
  return -1;
}

// Negative puts a first, positive puts b first. Sites come before other cells, reached before
// unreached (counted as reason 1000), and cells without a sort key last among equals. The 64-bit
// keys are compared, not subtracted, as a difference might not fit the result.
int32_t RWorldMap::CompareCellsForOrder(int32_t a, int32_t b) const {
  const MapCell* ca = CellAt(a);
  const MapCell* cb = CellAt(b);
  const bool siteA = ca && ca->IsSiteCell(), siteB = cb && cb->IsSiteCell();
  if (!siteA) return siteB ? 1 : 0;
  if (!siteB) return -1;
  const int32_t ra = ca->mReachReason < 0 ? 1000 : ca->mReachReason;
  const int32_t rb = cb->mReachReason < 0 ? 1000 : cb->mReachReason;
  if (ra != rb) return ra - rb;
  const int64_t ka = CellSortKey(a), kb = CellSortKey(b);
  if (ka < 0) return kb >= 0 ? 1 : 0;
  if (kb < 0) return -1;
  if (ka >= kb) return kb < ka ? 1 : 0;
  return -1;
}

namespace {
const MapCell* SiteCellOf(const RWorldMap& map, int32_t e) {
  const int32_t site = WorldEncounters::Get()->Site(e);
  return site >= 0 && site < static_cast<int32_t>(SiteList().size()) ? map.CellAt(GetSite(site).mCell) : nullptr;
}
}  // namespace

// Walks in table order and stops at the first site not yet shown; lastShown is then the one passed
// just before it. next stays -1 when none is left.
void RWorldMap::FindNextSequenceSite(int32_t& next, int32_t& lastShown) const {
  next = lastShown = -1;
  for (int32_t e = 0; e < EncounterCount(); ++e) {
    const MapCell* cell = SiteCellOf(*this, e);
    if (!cell || !cell->Has(CELL_REFUEL_TOWER | CELL_STORM_SPIRE)) continue;
    if (!cell->Has(CELL_SHOWN)) {
      next = e;
      return;
    }
    lastShown = e;
  }
}

void RWorldMap::StepExpansion(bool repeat) {
  WorldEncounters& table = *WorldEncounters::Get();
  int32_t t = 0;
  for (int32_t step = 0; step < kMaxExpansionSteps; ++step) {
    for (int32_t e = 0; e < EncounterCount(); ++e) {
      const MapCell* cell = SiteCellOf(*this, e);
      // Stamps the step count at which a site was first found explored; a value already set is
      // kept.
      if (table.SequenceReq(e) < 0 && cell && cell->Has(CELL_EXPLORED)) table.SetSequenceReq(e, t);
    }
    int32_t next = -1, lastShown = -1;
    FindNextSequenceSite(next, lastShown);
    if (next < 0) break;
    MapCell* cell = CellAt(GetSite(table.Site(next)).mCell);
    if (cell->Has(CELL_EXPLORED)) {
      table.SetSequencePoint(next, ++t);
      cell->mFlags |= CELL_EXPLORED | CELL_ACTIVATED | CELL_SHOWN | CELL_IN_SENSOR_RANGE;
      CampaignRebuild();
    } else {
      // The next site is out of reach, so another travel stage is tried. If it never gets explored
      // the bits cycle, and kMaxExpansionSteps ends the loop.
      mTravelBits = NextTravelBits(mUseTravelUpgrades, mTravelBits);
      CampaignRebuild();
      CampaignRebuild();
      ++t;
    }
    mReady = true;
    if (!repeat) break;
  }
}

void RWorldMap::FullExpansion() {
  WorldEncounters& table = *WorldEncounters::Get();
  for (int32_t e = 0; e < EncounterCount(); ++e) {
    // Both values must go back to -1 first, because StepExpansion fills in a requirement only
    // where it is negative.
    table.SetSequencePoint(e, -1);
    table.SetSequenceReq(e, -1);
  }
  StepExpansion(true);
  table.WriteSortedReport();
}
