// The campaign's bookkeeping over the encounters, on a small world of its
// own: an encounter opened or queued once, with its activation number and
// its developer line; the quota releasing queued encounters by faction
// group; a won encounter finished with its cell revealed, the reach
// computed again for a tower, and the crew's morale when no story holds it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../worldmap/WorldFixture.h"
#include "events/StoryDB.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "events/story/CalendarStory.h"
#include "events/story/CampaignCallbacks.h"
#include "events/story/StoryLinks.h"
#include "strategy/base/Player.h"
#include "strategy/links/CampaignLinks.h"

namespace {

using worldtest::WorldTest;

class EncounterBookkeepingTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    EncounterActivationCounter = 0;
    HighestFinishedEncounter = -1;
    EventScheduler::Get().mDebugList.clear();
  }
  int32_t Closed(int32_t x, int faction) {
    worldtest::FakeEncounter e;
    e.active = false;
    e.faction = faction;
    return AddSite(At(x, 10), e);
  }
  const worldtest::FakeEncounter& Row(int32_t e) const { return mTable.mRows[static_cast<size_t>(e)]; }
  uint32_t CellFlags(int32_t e) const { return Map().Cell(GetSite(Row(e).site).mCell).mFlags; }
};

TEST_F(EncounterBookkeepingTest, AnEncounterOpensOrQueuesOnceWithItsActivationNumber) {
  const int32_t a = Closed(10, 2), b = Closed(12, 3);
  ActivateEncounter(a, "O1", "Story", false);
  EXPECT_TRUE(Row(a).active);
  EXPECT_EQ(CellFlags(a) & 0x180u, 0x180u);
  EXPECT_EQ(Row(a).activation, 1);
  ActivateEncounter(b, "O2", "Regular", true);
  EXPECT_TRUE(Row(b).queued);
  EXPECT_FALSE(Row(b).active);
  EXPECT_EQ(CellFlags(b) & 0x180u, 0u);
  EXPECT_EQ(Row(b).activation, 2);
  // Already open or already queued: nothing more, and no number drawn.
  ActivateEncounter(a, "O1", "Story", false);
  ActivateEncounter(b, "O2", "Regular", true);
  ActivateEncounter(99, "X", "Story", false);  // no such encounter
  EXPECT_EQ(EncounterActivationCounter, 2);
  EXPECT_EQ(EventScheduler::Get().mDebugList, "Story Enc: O1 EncID: 0 / 0\nRegular Enc: O2 EncID: 1 / 1\n");
}

TEST_F(EncounterBookkeepingTest, TheQuotaReleasesTwoPlacesAFactionGroupOpenOnesFirst) {
  // Faction 2 has its own group; factions 1, 7 and 9 share group 10.
  // A finished encounter on a shown cell is not open and takes no place.
  struct Case {
    int faction;
    bool open, queued;
    bool released;
    bool finished = false;
  };
  const Case rows[] = {
      {2, true, false, false},  {2, false, true, true},  {2, false, true, false},
      {1, false, true, true},   {7, false, true, true},  {9, false, true, false},
      {3, false, true, true},   {4, true, false, false, true}, {4, false, true, true},
      {4, false, true, true},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const int32_t e = Closed(10 + 2 * static_cast<int32_t>(i), rows[i].faction);
    mTable.mRows[static_cast<size_t>(e)].queued = rows[i].queued;
    mTable.mRows[static_cast<size_t>(e)].finished = rows[i].finished;
    // Open: shown on the map and not yet explored.
    if (rows[i].open) Map().Cell(GetSite(e).mCell).mFlags |= CELL_SHOWN;
  }
  ActivateStoryEncounters();
  for (size_t i = 0; i < std::size(rows); ++i) {
    const int32_t e = static_cast<int32_t>(i);
    EXPECT_EQ(Row(e).active, rows[i].released) << i;
    EXPECT_EQ(Row(e).queued, rows[i].queued && !rows[i].released) << i;
    if (rows[i].released) EXPECT_EQ(CellFlags(e) & 0x180u, 0x180u) << i;
  }
}

// A running story entry opens its encounter, which then carries the entry's
// own number rather than the next activation number.
TEST_F(EncounterBookkeepingTest, ARunningStoryEntryOpensItsEncounterUnderItsOwnNumber) {
  StoryDB db;
  StoryEntry* intro = db.FindEntry("INTRO");
  ASSERT_NE(intro, nullptr);
  Closed(10, 2);
  const int32_t e = Closed(12, 2);
  intro->mStatus = STORY_RUNNING;
  intro->mEncCode.mEncounter = e;
  intro->mNumber = 42;
  ActivateStoryEncounters();
  EXPECT_TRUE(Row(e).active);
  EXPECT_EQ(CellFlags(e) & 0x180u, 0x180u);
  EXPECT_EQ(Row(e).activation, 42);
  EXPECT_EQ(EncounterActivationCounter, 1);
  EXPECT_EQ(EventScheduler::Get().mDebugList, "Story Enc: INTRO EncID: 1 / 1\n");
}

// Only the encounters below 203 raise the highest finished one; the base's
// defences (203 and above) leave it.
TEST_F(EncounterBookkeepingTest, TheHighestFinishedEncounterCountsOnlyThoseBelow203) {
  mTable.mRows.resize(206);
  const struct {
    int32_t encounter, highest;
  } cases[] = {{150, 150}, {202, 202}, {203, 202}, {205, 202}, {120, 202}};
  for (const auto& c : cases) {
    EventScheduler::Get().FinishEncounter(c.encounter);
    EXPECT_EQ(HighestFinishedEncounter, c.highest) << c.encounter;
  }
}

// In the campaign a finished refuel tower restarts the range once the
// refuel upgrade (bit 2) is in force: the cell past it is reached.
TEST_F(EncounterBookkeepingTest, AFinishedTowerExtendsTheReachWithTheRefuelUpgrade) {
  const struct {
    uint32_t bits;
    int32_t reasonPast;
  } cases[] = {{0x4, 1}, {0x0, -1}};
  for (const auto& c : cases) {
    SiteList().clear();
    mTable.mRows.clear();
    for (int32_t i = 0; i < Map().CellCount(); ++i) Map().Cell(i).mFlags = 0;
    worldtest::FakeEncounter row;
    row.active = false;
    const int32_t tower = AddSite(At(worldtest::kHomeX, worldtest::kHomeY + 1), row);
    Map().Cell(GetSite(Row(tower).site).mCell).mFlags |= CELL_REFUEL_TOWER;
    Campaign(c.bits);
    const int32_t past = At(worldtest::kHomeX, worldtest::kHomeY + 2);
    ASSERT_EQ(Map().Cell(past).mReachReason, -1) << "before: " << c.bits;
    EventScheduler::Get().FinishEncounter(tower);
    EXPECT_EQ(Map().Cell(past).mReachReason, c.reasonPast) << c.bits;
  }
}

TEST_F(EncounterBookkeepingTest, AFinishedEncounterRevealsItsCellAndWithoutAStoryLiftsMorale) {
  static std::vector<int> asked;
  asked.clear();
  EventLinks links = GetEventLinks();
  links.groundsiteInsight = [](int kind) {
    asked.push_back(kind);
    return -1;
  };
  SetEventLinks(links);
  const int32_t plain = Closed(10, 2);
  worldtest::FakeEncounter next;
  next.active = false;
  const int32_t tower = AddSite(At(worldtest::kHomeX + 1, worldtest::kHomeY), next);
  GetSite(Row(plain).site).mGroundsite = 3;
  Map().Cell(GetSite(Row(tower).site).mCell).mFlags |= CELL_REFUEL_TOWER;
  const int finishedBefore = gEncountersFinished;
  CPlayer& player = CPlayer::Get();
  player.mMorale.mEvents.clear();

  EventScheduler::Get().FinishEncounter(plain);
  EXPECT_TRUE(Row(plain).finished);
  EXPECT_EQ(CellFlags(plain) & 0x1E0u, 0x1E0u);
  EXPECT_EQ(asked, std::vector<int>{3});
  EXPECT_EQ(HighestFinishedEncounter, plain);
  EXPECT_EQ(gEncountersFinished, finishedBefore + 1);
  // No story entry holds it: the crew's boost, then the mission experience's
  // rise of 1 for 180 days.
  ASSERT_EQ(player.mMorale.mEvents.size(), 2u);
  EXPECT_FLOAT_EQ(player.mMorale.mEvents[0].mAmount, 0.05f);
  EXPECT_EQ(player.mMorale.mEvents[0].mDuration, 180);
  EXPECT_FLOAT_EQ(player.mMorale.mEvents[1].mAmount, 1.0f);
  EXPECT_EQ(player.mMorale.mEvents[1].mDuration, 180);

  // A tower beside home, with the travel upgrades counting it: the reach is
  // computed again with the upgrades in force (and finds the tower's cell).
  Map().EditorRebuild();
  ASSERT_FALSE(Map().UseTravelUpgrades());
  Map().SetTravelBits(0x7);
  EventScheduler::Get().FinishEncounter(tower);
  EXPECT_EQ(CellFlags(tower) & 0x1E0u, 0x1E0u);
  EXPECT_EQ(HighestFinishedEncounter, tower);
  EXPECT_TRUE(Map().UseTravelUpgrades());
  EventScheduler::Get().FinishEncounter(-1);  // none: nothing
  EXPECT_EQ(gEncountersFinished, finishedBefore + 2);
  links.groundsiteInsight = nullptr;
  SetEventLinks(links);
}

TEST_F(EncounterBookkeepingTest, TheStorysCallbacksDecideTheLiveBattlesResult) {
  static int result = 0;
  EventLinks links = GetEventLinks();
  links.battleResult = [] { return result; };
  links.setBattleResult = [](int r) { result = r; };
  SetEventLinks(links);
  struct Case {
    void (*callback)(const std::string&);
    int before, after;
  };
  // Mission complete whatever it was; the final battle is lost unless won.
  const Case cases[] = {
      {&ForceMissionCompleteResult, 2, 4}, {&RecordMissionCompleteResult, 3, 4},
      {&CheckFinalBattle, 1, 1},           {&CheckFinalBattle, 3, 2},
      {&CheckFinalBattle, 4, 2},
  };
  for (const Case& c : cases) {
    result = c.before;
    c.callback("MISSION:O30");
    EXPECT_EQ(result, c.after) << c.before;
  }
  // The entry keeps whether the battle had already reported its mission done.
  StoryDB db;
  StoryEntry* intro = db.FindEntry("INTRO");
  ASSERT_NE(intro, nullptr);
  const struct {
    int before, variant;
  } variants[] = {{4, 1}, {1, 0}, {2, 0}, {4, 1}};
  for (const auto& v : variants) {
    result = v.before;
    RecordMissionCompleteResult("BATTLE COMPLETE:INTRO");
    EXPECT_EQ(intro->mOutcomeVariant, v.variant) << v.before;
    EXPECT_EQ(result, 4);
  }
  links.battleResult = nullptr;
  links.setBattleResult = nullptr;
  SetEventLinks(links);
}

// The callbacks that reach the map: a choice of 1 finishes the entry's
// encounter at once, a 0 leaves it; the base's launch makes the site on
// cell 900 the home site and works out the reach with the upgrades.
TEST_F(EncounterBookkeepingTest, TheStorysCallbacksReachTheMap) {
  StoryDB db;
  StoryEntry* intro = db.FindEntry("INTRO");
  ASSERT_NE(intro, nullptr);
  const int32_t kept = Closed(10, 2), finished = Closed(12, 2);
  intro->mEncCode.mEncounter = kept;
  FinishEncounterOnChoice1("MISSION CHOICE:INTRO:0");
  intro->mEncCode.mEncounter = finished;
  FinishEncounterOnChoice1("MISSION CHOICE:INTRO:1");
  EXPECT_FALSE(Row(kept).finished);
  EXPECT_TRUE(Row(finished).finished);

  const int32_t base = At(24, 12);
  ASSERT_EQ(base, 900);
  const int32_t site = Row(AddSite(base)).site;
  const uint64_t flags = CPlayer::Get().mFlags;
  Map().EditorRebuild();  // the editor's reach, without the upgrades
  ASSERT_FALSE(Map().UseTravelUpgrades());
  LaunchOrmhold();
  EXPECT_EQ(GetSite(site).mFlags & 1, 1);
  EXPECT_TRUE(Map().UseTravelUpgrades());
  EXPECT_TRUE(WorldMapView::Get().mViewChanged);
  EXPECT_TRUE(CPlayer::Get().IsFlag(12));
  CPlayer::Get().mFlags = flags;
}

// A choice of 0 on an entry with an encounter turns the map to its cell: an
// ordinary encounter becomes the lander's travel target with the mission
// page open, a story-flagged one is only shown and the panel closes. July's
// raiders end the lander's trip, become the next battle and bring the map
// to the base, keeping it as the target.
TEST_F(EncounterBookkeepingTest, StoryChoicesAndJulysRaidersTurnTheMap) {
  static std::vector<int> screens;
  screens.clear();
  StoryLinks links;
  links.showScreen = [](int index) { screens.push_back(index); };
  SetStoryLinks(links);
  StoryDB db;
  StoryEntry* intro = db.FindEntry("INTRO");
  ASSERT_NE(intro, nullptr);
  intro->mStatus = STORY_RUNNING;
  worldtest::FakeEncounter flagged;
  flagged.flags = 1;
  const int32_t plainCell = At(20, 8), flaggedCell = At(30, 9);
  const int32_t plain = AddSite(plainCell), story = AddSite(flaggedCell, flagged);
  const WorldMapView& view = WorldMapView::Get();
  intro->mEncCode.mEncounter = plain;
  intro->OnChoice(0, 0);
  EXPECT_EQ(view.mPendingFocusCell, plainCell);
  EXPECT_EQ(view.mPendingTravelTarget, plainCell);
  intro->mEncCode.mEncounter = story;
  intro->OnChoice(0, 0);
  EXPECT_EQ(view.mPendingFocusCell, flaggedCell);
  EXPECT_EQ(view.mPendingTravelTarget, -1);
  EXPECT_EQ(screens, (std::vector<int>{35, -1}));

  CPlayer& player = CPlayer::Get();
  const uint64_t flags = player.mFlags;
  player.SetFlag(12);
  player.SetFlag(24);
  mLinks.mFlag12 = true;
  Lander::Live().mState = LANDER_TRAVELLING;
  Lander::Live().mForcedEnc = 7;
  MidYearAttack(4);
  EXPECT_EQ(Lander::Live().mState, LANDER_HOME);
  EXPECT_EQ(Lander::Live().mForcedEnc, 206);
  const int32_t base = Map().CellIndex(Map().SecondHome().x, Map().SecondHome().y);
  EXPECT_EQ(view.mPendingFocusCell, base);
  EXPECT_EQ(view.mPendingTravelTarget, base);
  player.mFlags = flags;
  EventScheduler::Get().Clear();
  SetStoryLinks({});
}

}  // namespace
