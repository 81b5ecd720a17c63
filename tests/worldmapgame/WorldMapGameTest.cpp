// The world map through the real game over the packed data: a new campaign
// builds the world from the shipped grid and site files; the lander, sent
// and launched through the player's commands, flies in campaign time and
// arrives; a game saved mid-flight loads and saves again to the bytes the
// saved game gives after the load's step of time;
// a file whose world-map section is hostile is refused.
//
// The encounter table is not built yet, so the game has no encounters of
// its own: these tests give the map one encounter per site through the
// world map's encounter seam, the one the encounter table will install.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "../app/AppFixture.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "battle/FactionTable.h"
#include "battle/encounters/EncTable.h"
#include "core/math/Random.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/scheduler/EventScheduler.h"
#include "platform/os/CRand.h"
#include "strategy/calendar/GameCalendar.h"
#include "support/LoadStep.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/SiteBookkeeping.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/scavenging/Loot.h"

namespace {

// One active encounter on every site but the home site.
class SiteEncounters : public WorldEncounters {
 public:
  int32_t Count() const override { return static_cast<int32_t>(SiteList().size()) - 1; }
  int32_t Site(int32_t e) const override { return e; }
  int32_t Cell(int32_t e) const override { return SiteList()[static_cast<size_t>(e)].mCell; }
  bool IsActive(int32_t) const override { return true; }
  bool IsFinished(int32_t) const override { return false; }
  bool IsFailed(int32_t) const override { return false; }
  int32_t Flags(int32_t) const override { return 0; }
  int32_t BunkerType(int32_t e) const override { return e % 4; }
  bool HasStoryEntry(int32_t) const override { return false; }
  bool IsStoryRaid(int32_t) const override { return false; }
  float Threat(int32_t e) const override { return static_cast<float>(e); }
  float DiscoveryThreshold(int32_t) const override { return 1.0f; }
  float DiscoveryProgress(int32_t) const override { return 0.0f; }
  void SetDiscoveryProgress(int32_t, float) override {}
  int32_t FactionIcon(int32_t) const override { return 9; }
  void ResetRunState(int32_t) override {}
};

class WorldMapGameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    EnterScratchRunFolder();
    mGame = std::make_unique<Game>();
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
    // The opening cutscene skipped: it waits in the background, holding nothing.
    PostUIEvent(UIEvent{SKIP_CUTSCENE, 0}, -1);
  }
  void TearDown() override {
    WorldEncounters::Install(nullptr);
    mGame.reset();
    AppTest::TearDown();
  }
  void RunFrames(int level, int frames) {
    GameClock::SetSpeedLevel(level);
    for (int i = 0; i < frames; ++i) {
      mNow += 100;
      GameClock::Step(mNow, false, false);
      mGame->PostUpdate(GameClock::GameDelta());
    }
  }
  // The nearest generated site the first travel stage reaches.
  static int32_t ReachedSiteCell() {
    const RWorldMap& map = RWorldMap::Get();
    for (size_t i = 0; i + 1 < SiteList().size(); ++i) {
      const int32_t cell = SiteList()[i].mCell;
      if (cell >= 0 && cell != map.HomeCellIndex() && map.Cell(cell).Has(CELL_EXPLORED)) return cell;
    }
    return -1;
  }
  std::vector<unsigned char> Bytes(int slot) const {
    std::ifstream in(UserPath("Save/Game" + std::to_string(slot) + ".sav"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Post(int code, int parameter) { PostUIEvent(UIEvent{code, parameter}, 1); }

  std::unique_ptr<Game> mGame;
  SiteEncounters mEncounters;
  uint32_t mNow = 1000;
};

}  // namespace

TEST_F(WorldMapGameTest, ANewCampaignHasTheShippedGridTheHomeSiteAndTheGeneratedSites) {
  const RWorldMap& map = RWorldMap::Get();
  ASSERT_EQ(map.Width(), 73);
  ASSERT_EQ(map.Height(), 37);
  // 212 encounter cells and the home site last, on the second home cell.
  ASSERT_EQ(SiteList().size(), 213u);
  const Site& home = SiteList().back();
  EXPECT_EQ(home.mCell, map.CellIndex(36, 12));
  EXPECT_EQ(home.mFlags & 1, 1);
  EXPECT_EQ(home.mSeed, 30);
  int sites = 0;
  for (size_t i = 0; i + 1 < SiteList().size(); ++i) {
    const Site& site = SiteList()[i];
    ASSERT_GE(site.mCell, 0) << i;
    sites += map.Cell(site.mCell).IsSiteCell();
    EXPECT_EQ(map.Cell(site.mCell).mSite, static_cast<int32_t>(i));
    EXPECT_GE(site.mLabelCol, 0) << i;
  }
  EXPECT_EQ(sites, 212);
  // The story reset leaves the first travel stage; home is reached, its ring calm.
  EXPECT_EQ(map.TravelBits(), 0x1u);
  EXPECT_EQ(map.Cell(map.HomeCellIndex()).mReachReason, 0);
  for (int d = 0; d < 6; ++d) {
    const GridPos n = RWorldMap::Neighbour(36, 13, d);
    EXPECT_EQ(map.Cell(map.CellIndex(n.x, n.y)).mReachReason, 1) << d;
  }
  EXPECT_EQ(Lander::Live().mState, LANDER_HOME);
}

TEST_F(WorldMapGameTest, TheLanderFliesToASiteAndArrivesWhenItsLengthIsCovered) {
  WorldEncounters::Install(&mEncounters);
  RebuildSiteEncounters();
  RWorldMap::Get().CampaignRebuild();
  const int32_t target = ReachedSiteCell();
  ASSERT_GE(target, 0);
  Post(LAUNCHER_GOTO, target);
  Lander& lander = Lander::Live();
  ASSERT_EQ(lander.mState, LANDER_LAUNCHING);
  ASSERT_EQ(lander.mTargetCell, target);
  ASSERT_GT(lander.mLength, 0.0f);
  Post(LAUNCHER_LAUNCH, 0);
  ASSERT_EQ(lander.mState, LANDER_TRAVELLING);
  const float startDay = GameCalendar::Get().mDay;
  int frames = 0;
  while (lander.mState == LANDER_TRAVELLING && frames < 20000) {
    RunFrames(3, 1);
    ++frames;
    if (lander.mState == LANDER_TRAVELLING) {
      ASSERT_LT(lander.mProgress, lander.mLength);
    }
  }
  ASSERT_EQ(lander.mState, LANDER_ARRIVED);
  EXPECT_FLOAT_EQ(lander.mProgress, lander.mLength);
  const float days = GameCalendar::Get().mDay - startDay;
  EXPECT_NEAR(days, lander.mLength / 160.0f, 0.2f);
  EXPECT_EQ(EventScheduler::Get().Queues()[EventScheduler::kLanderQueue].size(), 1u);
}

TEST_F(WorldMapGameTest, AGameSavedMidFlightLoadsAndSavesToTheSameBytes) {
  WorldEncounters::Install(&mEncounters);
  RebuildSiteEncounters();
  RWorldMap::Get().CampaignRebuild();
  const int32_t target = ReachedSiteCell();
  ASSERT_GE(target, 0);
  Post(LAUNCHER_GOTO, target);
  Post(LAUNCHER_LAUNCH, 0);
  RunFrames(3, 2);
  const Lander saved = Lander::Live();
  ASSERT_EQ(saved.mState, LANDER_TRAVELLING);
  ASSERT_GT(saved.mProgress, 0.0f);
  ASSERT_TRUE(mGame->SaveSlot(1, "flight"));
  // The loaded game is the saved one after the load's step of time, in
  // which the lander flies on a little.
  testsupport::StepAsALoadDoes();
  const Lander flying = Lander::Live();
  ASSERT_GT(flying.mProgress, saved.mProgress);
  ASSERT_TRUE(mGame->SaveSlot(4, "flight"));
  RunFrames(3, 1);
  ASSERT_NE(Lander::Live().mProgress, flying.mProgress);
  ASSERT_TRUE(mGame->LoadSlot(1));
  EXPECT_EQ(Lander::Live().mState, LANDER_TRAVELLING);
  EXPECT_EQ(Lander::Live().mProgress, flying.mProgress);
  EXPECT_EQ(Lander::Live().mPath.size(), flying.mPath.size());
  ASSERT_TRUE(mGame->SaveSlot(2, "flight"));
  EXPECT_EQ(Bytes(4), Bytes(2));
}

TEST_F(WorldMapGameTest, AHostileWorldMapSectionIsRefusedAndTheMapStays) {
  ASSERT_TRUE(mGame->SaveSlot(1, "world"));
  const std::vector<unsigned char> good = Bytes(1);
  // The section starts with the grid's size and the count of its cells.
  const unsigned char head[12] = {73, 0, 0, 0, 37, 0, 0, 0, 0x8D, 0x0A, 0, 0};
  const auto at = std::search(good.begin(), good.end(), std::begin(head), std::end(head));
  ASSERT_NE(at, good.end());
  const size_t offset = static_cast<size_t>(at - good.begin());
  RWorldMap::Get().SetTravelBits(0x3);
  const uint32_t before = RWorldMap::Get().Cell(RWorldMap::Get().HomeCellIndex()).mFlags;
  struct Case {
    const char* name;
    size_t at;
    int32_t value;
  };
  const size_t sitesAt = offset + 12 + 4 * 2701 + 8;
  const Case cases[] = {{"width", offset, 65}, {"height", offset + 4, 33}, {"site count", sitesAt, 9999},
                        {"selected cell", sitesAt - 4, -7}};
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes = good;
    std::memcpy(bytes.data() + c.at, &c.value, 4);
    std::ofstream(UserPath("Save/Game3.sav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_FALSE(mGame->LoadSlot(3)) << c.name;
    EXPECT_EQ(RWorldMap::Get().TravelBits(), 0x3u) << c.name;
    EXPECT_EQ(RWorldMap::Get().Cell(RWorldMap::Get().HomeCellIndex()).mFlags, before) << c.name;
  }
  EXPECT_TRUE(mGame->LoadSlot(1));
  EXPECT_EQ(RWorldMap::Get().TravelBits(), 0x1u);
}

// The map's set-up ends by rebuilding every encounter's units from its group
// definition and size factor, the game's table through the installed seam:
// a second set-up gives the same forces, and the factor read with the
// definition sizes them.
TEST_F(WorldMapGameTest, EveryMapSetUpRebuildsTheEncountersUnitsFromTheirGroups) {
  EncImp& e = *EncTable::Get().At(30);
  e.mGroups = {{e.mGroups.empty() ? 0 : e.mGroups[0].Unit, -1, 3}, {0, -1, 2}};
  e.mUnits.clear();
  e.mBias = 1.0f;
  // The set-up reads the shipped size factors (0 keeps the forces as the
  // table gives them) and ends by rebuilding the units from the groups.
  RWorldMap::Get().EditorRebuild();
  EXPECT_EQ(e.mBias, 0.0f);
  ASSERT_EQ(e.mUnits.size(), 2u);
  EXPECT_EQ(e.mUnits[0].Num, 3);
  EXPECT_EQ(e.mUnits[1].Num, 2);
  // A factor of 1 adds 3 groups to the first entry and 1.5 to the last; a
  // second rebuild starts again from the groups.
  e.mBias = 1.0f;
  for (int pass = 0; pass < 2; ++pass) {
    RWorldMap::Get().RebuildEncounterUnits();
    ASSERT_EQ(e.mUnits.size(), 2u) << pass;
    EXPECT_EQ(e.mUnits[0].Num, 6) << pass;  // 3 + 0.5 + 3
    EXPECT_EQ(e.mUnits[1].Num, 4) << pass;  // 2 + 0.5 + 1.5
  }
}

// The easiest and hardest of the ready sites over the game's own table: an
// encounter still queued for its quota counts as failed there and is left
// out, even when it is open.
TEST_F(WorldMapGameTest, AQueuedEncounterIsNeitherTheEasiestNorTheHardestSite) {
  EncTable& table = EncTable::Get();
  ASSERT_EQ(table.Size(), 212);
  for (int32_t e = 0; e < table.Size(); ++e) table.At(e)->mBytes[0] = table.At(e)->mBytes[1] = 0;
  RWorldMap& map = RWorldMap::Get();
  // Three open encounters on shown, explored cells: 10 the weakest, 40 the strongest.
  const int32_t open[3] = {10, 25, 40};
  for (int32_t e : open) {
    EncImp& enc = *table.At(e);
    enc.mBytes[1] = 1;
    map.Cell(GetSite(enc.mSite).mCell).mFlags |= CELL_SHOWN | CELL_EXPLORED;
  }
  table.At(10)->mDisplayThreat = 100.0f;
  table.At(25)->mDisplayThreat = 500.0f;
  table.At(40)->mDisplayThreat = 900.0f;
  const auto cellOf = [&](int32_t e) { return GetSite(table.At(e)->mSite).mCell; };
  FindThreatExtremes();
  EXPECT_EQ(GetLowestThreatCell(), cellOf(10));
  EXPECT_EQ(GetHighestThreatCell(), cellOf(40));
  EXPECT_FALSE(WorldEncounters::Get()->IsFailed(10));
  table.At(10)->mBytes[0] = 1;
  table.At(40)->mBytes[0] = 1;
  EXPECT_TRUE(WorldEncounters::Get()->IsFailed(10));
  FindThreatExtremes();
  EXPECT_EQ(GetLowestThreatCell(), cellOf(25));
  EXPECT_EQ(GetHighestThreatCell(), cellOf(25));
}

// The encounter set-up on the map over the game's own table: each encounter
// on the site of its cell-order row, the story encounters' shown threats and
// fixed factions, the scan thresholds, and the same links from a second
// set-up (the reach reseeds the generator before each).
TEST_F(WorldMapGameTest, TheGamesEncountersStandOnTheirSitesWithThresholdsThreatsAndLinks) {
  ASSERT_EQ(EncounterCount(), 212);
  const WorldEncounters& table = *WorldEncounters::Get();
  const RWorldMap& map = RWorldMap::Get();
  // A story entry that names a cell moves its encounter onto that cell's
  // site; every other encounter stands on the site of its own row.
  std::map<int32_t, int32_t> movedTo;
  for (const auto& entry : StoryDB::Get()->Entries())
    if (entry->GetEncounter() >= 0 && entry->mLocCoord >= 0) movedTo[entry->GetEncounter()] = map.Cell(entry->mLocCoord).mSite;
  EXPECT_EQ(movedTo.size(), 6u);
  for (int32_t e = 0; e < 212; ++e) {
    const auto moved = movedTo.find(e);
    ASSERT_EQ(table.Site(e), moved == movedTo.end() ? e : moved->second) << e;
    EXPECT_EQ(table.Cell(e), SiteList()[static_cast<size_t>(table.Site(e))].mCell) << e;
    EXPECT_EQ(GetEncounterAtCell(table.Cell(e)) == e, table.IsActive(e)) << e;
    const MapCell& cell = map.Cell(table.Cell(e));
    const int32_t kind = cell.Has(CELL_REFUEL_TOWER) ? 5 : cell.Has(CELL_STORM_SPIRE) ? 4 : -1;
    if (kind >= 0) {
      EXPECT_EQ(RWorldMap::Get().SiteTypeCode(e), kind) << e;
    }
    EXPECT_EQ(table.BunkerType(e), e % 4) << e;
  }
  EXPECT_FLOAT_EQ(table.DiscoveryThreshold(0), 365.0f);
  EXPECT_NEAR(table.DiscoveryThreshold(1), 366.07f, 0.01f);
  EXPECT_GT(table.DiscoveryThreshold(211), 9.0f * table.DiscoveryThreshold(0));
  struct Story {
    int32_t e, faction;
    float threat;
  };
  for (const Story& s : {Story{203, 1, 200.0f}, Story{205, 5, 700.0f}, Story{207, 4, 1200.0f}, Story{211, 5, 2200.0f}}) {
    EXPECT_EQ(table.Faction(s.e), s.faction) << s.e;
    EXPECT_FLOAT_EQ(table.Threat(s.e), s.threat) << s.e;
    EXPECT_EQ(table.Flags(s.e) & 1, 1) << s.e;
  }
  // Each faction's encounters are numbered 1, 2, ... in table order.
  // (The story encounters were counted under their set-up faction.)
  std::map<int32_t, int32_t> seen;
  for (int32_t e = 0; e < 203; ++e) EXPECT_EQ(table.FactionSeq(e), ++seen[table.Faction(e)]) << e;

  std::vector<std::vector<int32_t>> links;
  auto capture = [&] {
    std::vector<std::vector<int32_t>> out;
    for (int32_t e = 0; e < 212; ++e) out.push_back(EncTable::Get().At(e)->mLinks);
    return out;
  };
  links = capture();
  size_t linked = 0;
  for (const auto& l : links) linked += !l.empty();
  EXPECT_GT(linked, 10u);
  int kinds[5] = {};
  size_t total = 0;
  for (int32_t e = 0; e < 212; ++e) ++kinds[EncTable::Get().At(e)->mLinkKind + 1], total += links[static_cast<size_t>(e)].size();
  // The shipped map's links, pinned: a dropped or reordered draw changes
  // them (the map of the reach-ordered sites, which stand closer together).
  // The kinds follow the draw's shares (a quarter none, half kind 0).
  EXPECT_EQ((std::vector<int>(std::begin(kinds), std::end(kinds))), (std::vector<int>{43, 114, 12, 14, 29}));
  EXPECT_EQ(total, 353u);
  RWorldMap::Get().EditorRebuild();
  EXPECT_EQ(capture(), links);
}

// A bunker of a splinter faction draws its loot as one of the faction it
// splintered from (Cursed from Volgar, Severed from Mechanist), so it
// favours that faction's resource rows: the same draws as the parent's
// bunker, and not those of the splinter faction's own number.
TEST_F(WorldMapGameTest, ASplinterFactionsBunkerDrawsTheLootOfItsParentFaction) {
  constexpr int32_t kEncounter = 60;  // past every row's first encounter
  EncImp& e = *EncTable::Get().At(kEncounter);
  const int32_t siteType = RWorldMap::Get().SiteTypeCode(kEncounter);
  const float value = LootKinds::BunkerValue(kEncounter, EncounterCount());
  using Draws = std::vector<std::tuple<int32_t, float, int32_t>>;
  auto draw = [](int seed, auto make) {
    SeedGameRand(seed);
    os::CSRand(static_cast<unsigned>(seed));
    LootList loot;
    make(loot);
    Draws out;
    for (const auto& piece : loot) out.emplace_back(piece->ResourceRow(), piece->Amount(), piece->Group());
    return out;
  };
  for (const auto& [splinter, parent] : {std::pair{7, 2}, std::pair{8, 3}}) {
    e.mFaction = splinter;
    int differ = 0;
    for (int seed = 1; seed <= 24; ++seed) {
      const Draws generated = draw(seed, [&](LootList& l) { LootKinds::Get().Generate(kEncounter, l, nullptr); });
      EXPECT_EQ(generated, draw(seed, [&](LootList& l) { RLoot::Create(l, kEncounter, parent, siteType, value); }))
          << splinter << " seed " << seed;
      if (generated != draw(seed, [&](LootList& l) { RLoot::Create(l, kEncounter, splinter, siteType, value); }))
        ++differ;
    }
    EXPECT_GT(differ, 0) << splinter;
  }
}

// Every map set-up groups the encounters by faction as the order file gives
// them (here a mod's file naming each index's faction as it stands): an
// index whose encounter took another faction gets the next encounter of the
// faction the file asks for there, and keeps its cell.
TEST_F(WorldMapGameTest, TheMapSetUpGroupsTheEncountersByTheFactionOrderFile) {
  EncTable& table = EncTable::Get();
  std::string order = "Faction,\n";
  for (int k = 0; k < table.Size(); ++k) order += std::string(FactionKey(table.At(k)->mFaction)) + ",\n";
  testsupport::WriteFile("mods/Words/FactionOrder.csv", order);
  int i = 0;
  while (i + 1 < 203 && table.At(i)->mFaction == table.At(i + 1)->mFaction) ++i;
  ASSERT_LT(i + 1, 203);
  EncImp* first = table.At(i);
  EncImp* second = table.At(i + 1);
  const int32_t asked[2] = {first->mFaction, second->mFaction};
  const int32_t cells[2] = {first->mCell, second->mCell};
  std::swap(first->mFaction, second->mFaction);
  RWorldMap::Get().EditorRebuild();
  EXPECT_EQ(table.At(i), second);
  EXPECT_EQ(table.At(i + 1), first);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(table.At(i + k)->mFaction, asked[k]) << k;
    EXPECT_EQ(table.At(i + k)->mCell, cells[k]) << k;
  }
}

// The shipped order file asks each index for a faction the table has an
// encounter of there: no row is left unmet, the game starts without a word
// about the file, and a second set-up (a load, a new campaign) keeps every
// encounter where the first put it, the story's nine included.
TEST_F(WorldMapGameTest, TheShippedFactionOrderIsMetOnEverySetUp) {
  EncTable& table = EncTable::Get();
  std::vector<EncImp*> before;
  for (int k = 0; k < table.Size(); ++k) before.push_back(table.At(k));
  ASSERT_EQ(before.size(), 212u);
  testing::internal::CaptureStderr();
  RWorldMap::Get().EditorRebuild();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  for (int k = 0; k < table.Size(); ++k) EXPECT_EQ(table.At(k), before[static_cast<size_t>(k)]) << k;
  // The map's quarters show in the order: the first index is a creature's
  // lair by the base, the twelve last the vaults.
  EXPECT_EQ(table.At(0)->mFaction, 1);
  for (int k = 200; k < 203; ++k) EXPECT_EQ(table.At(k)->mFaction, 6) << k;
}
