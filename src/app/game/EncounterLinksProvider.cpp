/*
 * Answers the world map's and the story's questions about encounters from the encounter table, the
 * site list and the map, and writes their changes back there. The two adapter objects hold no data
 * of their own, so what one changes the other sees on its next call. World set-up opens with
 * BeginSetup, which orders the table and binds the story, and closes with EndSetup, which gives
 * the story encounters their late factions. The table has to be built, and these links installed,
 * before the world is loaded.
 */
#include "app/game/EncounterLinksProvider.h"

#include <cmath>

#include "app/game/BattleRequestProvider.h"
#include "battle/FactionTable.h"
#include "battle/encounters/EncReports.h"
#include "battle/encounters/EncTable.h"
#include "core/data/DebugOpts.h"
#include "core/files/UnreadableFiles.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/story/StoryWorld.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {

// Both ends are inclusive: 211 - 203 + 1 = 9, the length of kLateFactions. That array is indexed
// by the distance from the first, so 206 takes entry 3, faction 8; change the range and the array
// together.
constexpr int kFirstStoryEncounter = 203;
constexpr int kLastStoryEncounter = 211;
// The factions the story encounters 203..211 fight for once the map is set up.
constexpr int kLateFactions[9] = {1, 1, 5, 8, 4, 1, 4, 5, 5};
// The faction they hold while the set-up runs.
constexpr int kSetupFaction = 6;

EncImp* Enc(int32_t e) { return EncTable::Get().At(e); }

// Goes by the mission name stored on the encounter, so it finds nothing until BindStoryEncounters
// has given that name. Null also stands for a missing encounter or story database, which callers
// turn into false or empty text.
const StoryEntry* StoryOf(int32_t e) {
  const EncImp* enc = Enc(e);
  const StoryDB* story = StoryDB::Get();
  return enc && enc->HasStory() && story ? story->FindEntry(enc->mStory.mName) : nullptr;
}

std::string RowName(int row) {
  const FactionRow* r = FactionTable::Row(row);
  return r ? r->mName : "";
}

// An index with no encounter gets a neutral answer and its setters do nothing: -1 for a site,
// cell, faction or sequence value, 0 for flags, threat and FactionSeq, false or empty text
// elsewhere. FactionIcon differs, falling back to 9, also when the faction has no row.
class TableEncounters : public WorldEncounters {
 public:
  int32_t Count() const override { return EncTable::Get().Size(); }
  int32_t Site(int32_t e) const override { return Enc(e) ? Enc(e)->mSite : -1; }
  bool IsActive(int32_t e) const override { return Enc(e) && Enc(e)->Active(); }
  bool IsFinished(int32_t e) const override { return Enc(e) && Enc(e)->Done(); }
  // The map's lists of ready sites leave out an encounter still waiting in
  // the queue for a place under its faction's quota (the first state byte):
  // that is what counts as failed there. A lost battle leaves it open.
  bool IsFailed(int32_t e) const override { return Enc(e) && Enc(e)->Queued(); }
  int32_t Flags(int32_t e) const override { return Enc(e) ? static_cast<int32_t>(Enc(e)->mFlags) : 0; }
  int32_t BunkerType(int32_t e) const override { return Enc(e) ? Enc(e)->mBunkerType : -1; }
  // Stricter than the encounter's own HasStory: the name must also lead to an entry in the story
  // database.
  bool HasStoryEntry(int32_t e) const override { return StoryOf(e) != nullptr; }
  bool IsStoryRaid(int32_t e) const override {
    const StoryEntry* s = StoryOf(e);
    return s && s->mRaid;
  }
  float Threat(int32_t e) const override { return Enc(e) ? Enc(e)->mDisplayThreat : 0.0f; }
  float DiscoveryThreshold(int32_t e) const override { return Enc(e) ? Enc(e)->mDiscoveryThreshold : 0.0f; }
  float DiscoveryProgress(int32_t e) const override { return Enc(e) ? Enc(e)->mSavedFloat : 0.0f; }
  void SetDiscoveryProgress(int32_t e, float value) override {
    // A NaN or infinite value is dropped and the stored progress stays as it was.
    if (EncImp* enc = Enc(e); enc && std::isfinite(value)) enc->mSavedFloat = value;
  }
  int32_t FactionIcon(int32_t e) const override {
    const FactionRow* row = Enc(e) ? FactionTable::Row(Enc(e)->mFaction) : nullptr;
    return row ? row->mIcon : 9;
  }
  void ResetRunState(int32_t e) override {
    if (EncImp* enc = Enc(e)) enc->ResetProgress();
  }

  void BeginSetup() override {
    EncTable& table = EncTable::Get();
    table.mMapWidth = kGridWidth;
    table.mBorderX = kBorderColumns;
    table.mBorderY = kBorderRows;
    table.CellOrderCsv(true);
    // The story's encounters take their set-up faction before the order is
    // matched: the sync file below gives them their story factions, and a
    // later set-up must see the same factions as the first.
    for (int i = kFirstStoryEncounter; i <= kLastStoryEncounter; ++i)
      if (EncImp* e = table.At(i)) e->mFaction = kSetupFaction;
    // Each index takes the next encounter of the faction the order file asks
    // for there; the story links follow the moved encounters below.
    table.FactionOrderCsv(true);
    table.SyncEncsRead();
    // Worked out after the reordering and the sync file, so the stored flag describes the
    // encounter that now holds this index.
    for (int i = 0; i < table.Size(); ++i) table.At(i)->mAllFlying = table.At(i)->AllFlying();
    // Missions are matched by an encounter's rank within its faction in table order, so this has
    // to follow the steps that change order or faction; run earlier, a mission could get another
    // encounter.
    BindStoryEncounters();
    // A story entry that names a cell moves its encounter there.
    if (const StoryDB* story = StoryDB::Get())
      for (const auto& entry : story->Entries()) {
        // A negative coordinate, or one not below kGridCells, leaves the cell alone. If two
        // entries name the same encounter, the later one in the list wins.
        EncImp* e = Enc(entry->GetEncounter());
        if (e && entry->mLocCoord >= 0 && entry->mLocCoord < kGridCells) e->mCell = entry->mLocCoord;
      }
    // The campaign opens with the first mission's battle: a force of no
    // unit (its faction's templates missing) would be won before it starts.
    const StoryDB* story = StoryDB::Get();
    const StoryEntry* first = story ? story->FindEntry("O1") : nullptr;
    // A missing database, entry or encounter is passed over here; an encounter without units is
    // reported, and set-up still finishes.
    if (const EncImp* e = first ? Enc(first->GetEncounter()) : nullptr; e && e->mUnits.empty())
      ReportGameDataFault("Encounters.txt", std::string("the first mission's encounter has no unit: no template of the ") +
                                                (FactionKey(e->mFaction) ? FactionKey(e->mFaction) : "?") + " faction");
  }
  int32_t Cell(int32_t e) const override { return Enc(e) ? Enc(e)->mCell : -1; }
  bool IsBoss(int32_t e) const override { return Enc(e) && Enc(e)->mBoss != 0; }
  // The id is rewritten to the index because the reordering moves encounters about. This sets the
  // encounter's side of the tie alone; the site's own list is not touched here, unlike in
  // MoveEncounterToSite.
  void Place(int32_t e, const Placement& p) override {
    EncImp* enc = Enc(e);
    if (!enc) return;
    enc->mEncID = e;
    enc->mSite = p.site;
    enc->mFullType = p.fullType;
    enc->mFactionSeq = p.factionSeq;
    enc->mDisplayThreat = p.displayThreat;
  }
  void Link(int32_t e, const Linking& l) override {
    EncImp* enc = Enc(e);
    if (!enc) return;
    enc->mBunkerType = l.bunkerType;
    enc->mDiscoveryThreshold = l.discoveryThreshold;
    enc->mLinkKind = l.linkKind;
    enc->mLinks = l.links;
    enc->mIncomingLinks = l.incoming;
  }
  void ExportSetup() override {
    if (DebugOptValue(DBG_VERBOSE) != 1) ExportEncounters2();
  }
  void EndSetup() override {
    EncTable& table = EncTable::Get();
    // The marking comes first, so it sees the factions used during set-up and not the late ones
    // written below. BeginSetup puts kSetupFaction back if the world is set up again.
    table.MarkSpecialEncounters();
    for (int i = kFirstStoryEncounter; i <= kLastStoryEncounter; ++i)
      if (EncImp* e = table.At(i)) e->mFaction = kLateFactions[i - kFirstStoryEncounter];
  }
  void RebuildUnits(int32_t e) override {
    if (EncImp* enc = Enc(e)) enc->RebuildUnits();
  }

  bool IsQueued(int32_t e) const override { return Enc(e) && Enc(e)->Queued(); }
  // The queued, active and finished setters write one state byte apiece and leave the others
  // alone, so activating an encounter does not take it off the queue.
  void SetQueued(int32_t e, bool queued) override {
    if (EncImp* enc = Enc(e)) enc->mBytes[0] = queued ? 1 : 0;
  }
  void SetActive(int32_t e, bool active) override {
    if (EncImp* enc = Enc(e)) enc->mBytes[1] = active ? 1 : 0;
  }
  void SetActivationNumber(int32_t e, int32_t number) override {
    if (EncImp* enc = Enc(e)) enc->mSavedInt = number;
  }
  void MarkFinished(int32_t e) override {
    if (EncImp* enc = Enc(e)) enc->mBytes[2] = 1;
  }
  int32_t FactionSeq(int32_t e) const override { return Enc(e) ? Enc(e)->mFactionSeq : 0; }

  int32_t Faction(int32_t e) const override { return Enc(e) ? Enc(e)->mFaction : -1; }
  std::string FactionName(int32_t e) const override { return Enc(e) ? Enc(e)->GetFactionName() : ""; }
  int32_t BaseFaction(int32_t e) const override { return Enc(e) ? Enc(e)->GetFactionId() : -1; }
  std::string BaseFactionName(int32_t e) const override { return RowName(BaseFaction(e)); }
  std::string ThreatText(int32_t e) const override { return Enc(e) ? Enc(e)->GetThreatText() : ""; }
  std::string StoryTitle(int32_t e) const override {
    const StoryEntry* s = StoryOf(e);
    return s ? s->CardTitle() : "";
  }
  std::string StoryArcText(int32_t e) const override {
    const StoryEntry* s = StoryOf(e);
    return s ? s->mArcText : "";
  }
  std::string MissionNotes(int32_t e) const override {
    const StoryEntry* s = StoryOf(e);
    return s ? s->mMissionNotes : "";
  }
  int32_t SequenceReq(int32_t e) const override { return Enc(e) ? Enc(e)->mSequenceReq : -1; }
  void SetSequenceReq(int32_t e, int32_t value) override {
    if (EncImp* enc = Enc(e)) enc->mSequenceReq = value;
  }
  int32_t SequencePoint(int32_t e) const override { return Enc(e) ? Enc(e)->mSequencePoint : -1; }
  void SetSequencePoint(int32_t e, int32_t value) override {
    if (EncImp* enc = Enc(e)) enc->mSequencePoint = value;
  }
  float UnitPower(int32_t e) const override { return Enc(e) ? Enc(e)->mScore : 0.0f; }
};

// The story's questions about the map, over the sites and the grid.
class MapStoryWorld : public StoryWorld {
 public:
  // Goes from encounter to site to map cell, using the site's cell and not the encounter's own; a
  // gap anywhere on that path means not explored.
  bool EncounterCellExplored(int32_t encounter) const override {
    const Site* site = SiteOf(encounter);
    const MapCell* cell = site ? RWorldMap::Get().CellAt(site->mCell) : nullptr;
    return cell && cell->Has(CELL_EXPLORED);
  }
  uint32_t TravelUpgradeBits() const override { return RWorldMap::Get().TravelBits(); }
  void ActivateTravelUpgrade(int upgrade) override { RWorldMap::Get().ActivateTravelUpgrade(upgrade); }
  // Counts encounters, not sites: one claimed groundsite that three encounters point to adds 3.
  int ClaimedGroundsiteEncounters(int kind) const override {
    int n = 0;
    for (int e = 0; e < EncTable::Get().Size(); ++e) {
      const Site* site = SiteOf(e);
      if (site && site->mGroundsite == kind && site->IsClaimedGroundsite()) ++n;
    }
    return n;
  }
  // Measures straight-line distance on the map plane from the second home. Starting at -1 lets a
  // site at distance 0 qualify, and the strict comparison keeps the first of equals: distances 3,
  // 5, 5 pick the second site. With no match the result is -1.
  int32_t FarthestClaimedGroundsite(int kind) const override {
    const RWorldMap& map = RWorldMap::Get();
    const GridPos h = map.SecondHome();
    const MapPoint home = RWorldMap::GridToPlane(h.x, h.y);
    int32_t best = -1;
    float farthest = -1.0f;
    for (const Site& site : SiteList()) {
      if (site.mGroundsite != kind || !site.IsClaimedGroundsite() || !map.CellAt(site.mCell)) continue;
      const MapPoint p = map.CellPlanePos(site.mCell);
      const float d = std::hypot(p.u - home.u, p.v - home.v);
      if (d > farthest) farthest = d, best = site.mIndex;
    }
    return best;
  }
  void MoveEncounterToSite(int32_t encounter, int32_t site) override {
    EncImp* e = Enc(encounter);
    if (!e || site < 0 || site >= static_cast<int32_t>(SiteList().size())) return;
    // Must come before mSite is overwritten, since SiteOf finds the old site through it; otherwise
    // the old site would keep the encounter in its list. The site list, mSite and mCell then
    // change together.
    if (Site* old = SiteOf(encounter)) old->RemoveEncounter(encounter);
    Site& target = GetSite(site);
    target.AddEncounter(encounter);
    e->mSite = site;
    e->mCell = target.mCell;
  }
  void RetireSite(int32_t site) override {
    if (site >= 0 && site < static_cast<int32_t>(SiteList().size())) GetSite(site).mRetired = true;
  }

 private:
  // Null when the encounter is missing or its mSite lies outside the site list, as -1 does for one
  // without a site.
  static Site* SiteOf(int32_t encounter) {
    const EncImp* e = Enc(encounter);
    return e && e->mSite >= 0 && e->mSite < static_cast<int32_t>(SiteList().size()) ? &GetSite(e->mSite) : nullptr;
  }
};

TableEncounters gEncounters;
MapStoryWorld gStoryWorld;

}  // namespace

void InstallEncounterLinks() {
  WorldEncounters::Install(&gEncounters);
  StoryWorld::Install(&gStoryWorld);
}

// Each seam is cleared only while it still points to this provider's object, so a replacement
// installed since stays in place.
void RemoveEncounterLinks() {
  if (WorldEncounters::Get() == &gEncounters) WorldEncounters::Install(nullptr);
  if (StoryWorld::Get() == &gStoryWorld) StoryWorld::Install(nullptr);
}
