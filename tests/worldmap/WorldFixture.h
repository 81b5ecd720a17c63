/*
 * Gives the world-map tests a known starting state and two recording objects through which the map
 * reaches encounters and the rest of the game. SetUp rebuilds the global map, site list, lander
 * and view and installs the fixture's table and links; TearDown takes them out again. A test then
 * adds sites with AddSite, edits the rows of mTable directly, and calls Campaign when it needs
 * reach worked out. The map reads those rows through the WorldEncounters interface, so an edit
 * shows at the next query without a new install.
 */
#pragma once
// A fresh 73 x 37 grid of calm cells, no sites, no links, a new lander; and
// a small encounter table whose entries the tests set field by field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/PakFile.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace worldtest {

// The defaults describe an active, open encounter that belongs to no site, with -1 for each number
// not yet given. Related fields are not derived from each other: changing threat leaves threatText
// at "120", and changing faction leaves both names at "Volgar".
struct FakeEncounter {
  int32_t site = -1;
  bool active = true, finished = false, failed = false;
  int32_t flags = 0, bunker = 0;
  bool story = false, raid = false;
  float threat = 0.0f, threshold = 1.0f, progress = 0.0f;
  int32_t faction = 2;
  std::string factionName = "Volgar", baseFactionName = "Volgar", threatText = "120";
  std::string storyTitle, storyArc, notes;
  int32_t sequenceReq = -1, sequencePoint = -1;
  bool queued = false;
  int32_t activation = -1;
};

// Answers each query from the row at index e, with no range check, so e must lie from 0 to Count()
// - 1. The setters write to the same rows, where a test can read back what the map stored.
class FakeEncounters : public WorldEncounters {
 public:
  std::vector<FakeEncounter> mRows;
  int32_t Count() const override { return static_cast<int32_t>(mRows.size()); }
  int32_t Site(int32_t e) const override { return mRows[e].site; }
  // The cell of the encounter's site, so the map's set-up keeps each on its site.
  int32_t Cell(int32_t e) const override {
    // The site number is checked against the current list because a row may have no site, or
    // outlive a cleared list. Site 0 with an empty list gives -1 and reads nothing.
    const int32_t s = mRows[e].site;
    return s >= 0 && s < static_cast<int32_t>(SiteList().size()) ? SiteList()[static_cast<size_t>(s)].mCell : -1;
  }
  bool IsActive(int32_t e) const override { return mRows[e].active; }
  bool IsFinished(int32_t e) const override { return mRows[e].finished; }
  bool IsFailed(int32_t e) const override { return mRows[e].failed; }
  int32_t Flags(int32_t e) const override { return mRows[e].flags; }
  int32_t BunkerType(int32_t e) const override { return mRows[e].bunker; }
  bool HasStoryEntry(int32_t e) const override { return mRows[e].story; }
  bool IsStoryRaid(int32_t e) const override { return mRows[e].raid; }
  float Threat(int32_t e) const override { return mRows[e].threat; }
  float DiscoveryThreshold(int32_t e) const override { return mRows[e].threshold; }
  float DiscoveryProgress(int32_t e) const override { return mRows[e].progress; }
  void SetDiscoveryProgress(int32_t e, float v) override { mRows[e].progress = v; }
  // One fixed number for every encounter, whatever its faction, so a test can recognise it.
  int32_t FactionIcon(int32_t) const override { return 777; }
  // Does nothing, so a reset asked for by the map leaves the fields a test has set as they are.
  void ResetRunState(int32_t) override {}
  int32_t Faction(int32_t e) const override { return mRows[e].faction; }
  std::string FactionName(int32_t e) const override { return mRows[e].factionName; }
  std::string BaseFactionName(int32_t e) const override { return mRows[e].baseFactionName; }
  std::string ThreatText(int32_t e) const override { return mRows[e].threatText; }
  std::string StoryTitle(int32_t e) const override { return mRows[e].storyTitle; }
  std::string StoryArcText(int32_t e) const override { return mRows[e].storyArc; }
  std::string MissionNotes(int32_t e) const override { return mRows[e].notes; }
  int32_t SequenceReq(int32_t e) const override { return mRows[e].sequenceReq; }
  void SetSequenceReq(int32_t e, int32_t v) override { mRows[e].sequenceReq = v; }
  int32_t SequencePoint(int32_t e) const override { return mRows[e].sequencePoint; }
  void SetSequencePoint(int32_t e, int32_t v) override { mRows[e].sequencePoint = v; }
  void WriteSortedReport() override { ++mReports; }
  bool IsQueued(int32_t e) const override { return mRows[e].queued; }
  void SetQueued(int32_t e, bool v) override { mRows[e].queued = v; }
  void SetActive(int32_t e, bool v) override { mRows[e].active = v; }
  void SetActivationNumber(int32_t e, int32_t n) override { mRows[e].activation = n; }
  void MarkFinished(int32_t e) override { mRows[e].finished = true; }
  // Records the placement without touching mRows, so Cell still follows the row's site. Placing
  // the same encounter again overwrites its earlier record.
  void Place(int32_t e, const Placement& p) override {
    // Encounters may be placed in any order: placing number 2 first grows the list to three, with
    // default entries at 0 and 1.
    if (mPlaced.size() <= static_cast<size_t>(e)) mPlaced.resize(static_cast<size_t>(e) + 1);
    mPlaced[static_cast<size_t>(e)] = p;
  }
  int mReports = 0;
  std::vector<Placement> mPlaced;  // what the map's set-up placed, by encounter
};

// One encounter of the table at the first site that is not the base, the
// table installed and the site's cell explored and shown; the cell, or -1.
inline int32_t PlaceEncounterAtFirstSite(FakeEncounters& table) {
  for (const Site& site : SiteList()) {
    // Passes over the base, which has a nonzero flag, and sites that have no cell.
    if (site.mFlags != 0 || site.mCell < 0) continue;
    FakeEncounter e;
    e.site = site.mIndex;
    // Replaces all the rows, so the new encounter is number 0 whatever the table held before.
    table.mRows = {e};
    WorldEncounters::Install(&table);
    // Must follow the install, since the sites' encounter lists are rebuilt from the installed
    // table.
    RebuildSiteEncounters();
    // Adds the two flags and keeps the cell's others, such as a tower's or a spire's.
    RWorldMap::Get().Cell(site.mCell).mFlags |= CELL_EXPLORED | CELL_SHOWN;
    return site.mCell;
  }
  // With no suitable site the table keeps its rows and is not installed.
  return -1;
}

// Counts what the lander asks of the game.
class FakeLinks : public WorldLinks {
 public:
  bool mFlag12 = false, mAutoFast = false, mBusy = false;
  int mArrivals = 0, mIntercepts = 0, mEngages = 0, mCleared = 0, mChanged = 0;
  std::vector<int> mUpgrades;
  // Only bit 12 can be set; every other bit reads as false.
  bool PlayerFlag(int bit) const override { return bit == 12 && mFlag12; }
  void MarkPlayerChanged() override { ++mChanged; }
  bool AutoFastLander() const override { return mAutoFast; }
  void Notify(const std::string&) override {}
  bool LanderQueueBusy() const override { return mBusy; }
  // Counts the call but leaves mBusy alone, so the queue stays busy until the test says otherwise.
  void ClearLanderQueue() override { ++mCleared; }
  void QueueArrival(int32_t) override { ++mArrivals; }
  void QueueIntercept() override { ++mIntercepts; }
  void QueueEngage() override { ++mEngages; }
  void ClearMissionCrew() override {}
  void ShowScreen(int32_t, int32_t) override {}
  void SetStatusText(const std::string&) override {}
  void OnTravelUpgrade(int32_t stage) override { mUpgrades.push_back(stage); }
  void ResetStoryEntries() override {}
  std::string mPrimary, mCancel;
  // Button 1 gives the primary text and any other number the cancel text; the target is ignored.
  std::string DescribeTarget(int32_t, int32_t button) const override { return button == 1 ? mPrimary : mCancel; }
};

// Each test gets a new fixture object, but the map, the sites, the lander and the view are global
// and outlive it, so SetUp and TearDown have to reset them by hand.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RWorldMap& map = Map();
    map.FreeGrid();
    map.AllocateGrid(kGridWidth, kGridHeight);
    // Sets all 73 x 37 = 2,701 cells to storm base 0, so a storm is there only if a test puts it
    // there.
    for (int32_t i = 0; i < map.CellCount(); ++i) map.Cell(i).mStormBase = 0;
    map.SetTravelBits(0);
    SiteList().clear();
    mTable.mRows.clear();
    WorldEncounters::Install(&mTable);
    WorldLinks::Install(&mLinks);
    Lander::Live() = Lander{};
    WorldMapView::Get() = WorldMapView{};
    PakManager::sDiskFallback = true;
  }
  void TearDown() override {
    // The table and the links are members of the fixture and die with it, so they are uninstalled
    // here before the global pointers could outlive them.
    WorldEncounters::Install(nullptr);
    WorldLinks::Install(nullptr);
    SiteList().clear();
    Lander::Live() = Lander{};
    PakManager::sDiskFallback = false;
  }
  static RWorldMap& Map() { return RWorldMap::Get(); }
  static int32_t At(int32_t x, int32_t y) { return Map().CellIndex(x, y); }
  // One site on the cell with one encounter of its own; gives the encounter.
  int32_t AddSite(int32_t cell, FakeEncounter e = {}) {
    Site site;
    // Taken before the push, so the current size is the index the site will get; the encounter's
    // number below works the same way.
    site.mIndex = static_cast<int32_t>(SiteList().size());
    site.mCell = cell;
    e.site = site.mIndex;
    site.mEncounters.push_back(static_cast<int32_t>(mTable.mRows.size()));
    // The cell holds one site number, so a second site added on the same cell takes over the link.
    Map().Cell(cell).mSite = site.mIndex;
    SiteList().push_back(site);
    mTable.mRows.push_back(e);
    return static_cast<int32_t>(mTable.mRows.size()) - 1;
  }
  // The floods read the storm levels of the last pass, so a test that
  // changes storm bases or spires runs the pass first.
  void Campaign(uint32_t bits) {
    Map().UpdateStormLevels();
    // The bits must be in place before the rebuild, which works out the reach for them.
    Map().SetTravelBits(bits);
    Map().CampaignRebuild();
  }

  FakeEncounters mTable;
  FakeLinks mLinks;
};

// The home cell of a new campaign.
constexpr int32_t kHomeX = 36, kHomeY = 13;

}  // namespace worldtest
