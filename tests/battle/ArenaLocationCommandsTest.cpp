// The arena's location commands: which set-up each loads, the site cursor's
// steps round the world's sites, and what they ask of the lander, the
// scheduler and the HUD on the way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ArenaLocationLinks.h"
#include "battle/BattleFixture.h"
#include "battle/BattleRequestLinks.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "terrain/GenCtx.h"
#include "terrain/view/ArenaShip.h"

namespace {

using battletest::BattleTest;

// The tests drive the arena's static location commands against link tables whose lambdas log each
// request as text in gCalls, so both the calls and their order can be compared. gSites, gSelected
// and gScreen play the world's sites, the selected site and the current screen, and a test changes
// them to steer a command. The applier, the links and the arena outlive a test, so SetUp saves
// what it replaces and TearDown puts it back and resets the arena fields.
std::vector<std::string> gCalls;
std::vector<GenCtx> gSites;
int gSelected = -1;
int gScreen = -1;

class ArenaLocationCommands : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // Saved before the install below, which would otherwise overwrite the applier that TearDown
    // has to restore.
    mSavedApplier = GenCtx::GetApplier();
    RArena::InstallLocationApplier();
    mSavedRequest = GetBattleRequestLinks();
    mSavedLocation = GetArenaLocationLinks();
    gCalls.clear();
    gSelected = -1;
    gScreen = 12;
    // Three open-field sites told apart by their seeds.
    gSites.assign(3, GenCtx{});
    for (int i = 0; i < 3; ++i) {
      gSites[size_t(i)].Terrain = false;
      gSites[size_t(i)].Seed = 100 + i;
    }
    ArenaLocationLinks links;
    links.clearLanderEncounter = [] { gCalls.push_back("clear lander encounter"); };
    links.dropFirstQueue = [] { gCalls.push_back("drop first queue"); };
    links.endLanderTrip = [] { gCalls.push_back("end trip"); };
    links.siteCount = [] { return int(gSites.size()); };
    links.siteSettings = [](int i) -> const GenCtx* {
      // An index outside the list gives null. The pointer refers into gSites, so it holds only
      // while that vector isn't resized.
      return i >= 0 && size_t(i) < gSites.size() ? &gSites[size_t(i)] : nullptr;
    };
    links.selectedSite = [] { return gSelected; };
    links.reopenScavenging = [] { gCalls.push_back("new bunker"); };
    SetArenaLocationLinks(links);
    BattleRequestLinks request;
    request.closeBigPanel = [] { gCalls.push_back("close panel"); };
    request.currentScreen = [] { return gScreen; };
    request.showScreen = [](int s) { gCalls.push_back("show " + std::to_string(s)); };
    SetBattleRequestLinks(request);
  }
  void TearDown() override {
    SetArenaLocationLinks(mSavedLocation);
    SetBattleRequestLinks(mSavedRequest);
    GenCtx::SetApplier(mSavedApplier);
    RArena* arena = RArena::Get();
    // A test may have pointed mBattle at the arena's own request, and the next one must not find a
    // battle running.
    arena->mBattle = nullptr;
    arena->mGenCtx = GenCtx();
    arena->mLiveFlag = 0;
    BattleTest::TearDown();
  }
  GenCtx::Applier mSavedApplier = nullptr;
  BattleRequestLinks mSavedRequest;
  ArenaLocationLinks mSavedLocation;
};

TEST(ArenaLocationCycle, TheSiteCursorStepsForwardOnOneBackOnFourAndWraps) {
  struct Case {
    int position, step, count, next;
  };
  // Step 1 adds one and step 4 takes one away, modulo the count, while 0 and 2 leave the position
  // alone. A position beyond the count is wrapped too: 7 + 1 = 8 gives 3 of 5. A count of 0 gives
  // 0.
  const Case cases[] = {{0, 1, 5, 1}, {4, 1, 5, 0}, {0, 4, 5, 4}, {3, 4, 5, 2}, {2, 0, 5, 2},
                        {2, 2, 5, 2}, {7, 1, 5, 3}, {3, 1, 0, 0}, {0, 1, 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(RArena::CycleStep(c.position, c.step, c.count), c.next) << c.position << " " << c.step << " " << c.count;
}

TEST_F(ArenaLocationCommands, StartAtEndsTheRunningRequestAtOnceAndLoadsTheLocation) {
  RArena* arena = RArena::Get();
  RBattle& request = arena->mRequest;
  request.mState = 2;
  arena->mBattle = &request;
  ArenaShip::Trail(0).count = 5;
  ArenaShip::Trail(1).count = 128;
  // The encounter index is stored as passed: 7 is no index into the three sites, and the seed 101
  // comes from the settings given.
  RArena::StartAt(gSites[1], 7);
  EXPECT_EQ(ArenaShip::Trail(0).count, 0) << "an encounter's start empties the lander's trails";
  EXPECT_EQ(ArenaShip::Trail(1).count, 0);
  EXPECT_EQ(request.mState, -1);
  EXPECT_EQ(arena->mEncounterIndex, 7);
  EXPECT_EQ(arena->mGenCtx.Seed, 101);
  EXPECT_EQ(arena->mTerrainFlag, 0);
  const std::vector<std::string> want = {"clear lander encounter", "drop first queue", "end trip", "close panel"};
  EXPECT_EQ(gCalls, want);
}

TEST_F(ArenaLocationCommands, CyclingWalksTheSitesAndShowsTheScreenAgain) {
  RArena* arena = RArena::Get();
  // Nothing in TearDown resets the cursor, so the expectations are relative to where it stands
  // now.
  const int start = RArena::CyclePosition();
  RArena::CycleLocation(1);
  const int first = RArena::CyclePosition();
  EXPECT_EQ(first, (start + 1) % 3);
  EXPECT_EQ(arena->mEncounterIndex, first);
  EXPECT_EQ(arena->mGenCtx.Seed, 100 + first);
  EXPECT_EQ(gCalls.back(), "show 12");
  RArena::CycleLocation(4);
  RArena::CycleLocation(4);
  // Two steps back equal one step forward among three sites: from 1 the cursor goes to 0 and then
  // to 2.
  EXPECT_EQ(RArena::CyclePosition(), (first + 1) % 3) << "two steps back from the first wrap round three sites";
  EXPECT_EQ(arena->mGenCtx.Seed, 100 + (first + 1) % 3);
  // On the scavenging screen the page opens again on a new bunker.
  gScreen = 40;
  gCalls.clear();
  // Step 2 doesn't move the cursor, yet the screen is still shown again.
  RArena::CycleLocation(2);
  EXPECT_EQ(RArena::CyclePosition(), (first + 1) % 3);
  const std::vector<std::string> tail(gCalls.end() - 2, gCalls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"show 40", "new bunker"}));
}

// The order of the toggles matters, because kind 1 looks at the live flag that the call before it
// left: live leads to the default set-up, not live to the selected site.
TEST_F(ArenaLocationCommands, TogglingLoadsTheRaidTheDefaultOrTheSelectedSite) {
  RArena* arena = RArena::Get();
  // Kind 2: the raid's city in the open field.
  RArena::ToggleLocation(2);
  EXPECT_TRUE(arena->mGenCtx.City);
  EXPECT_EQ(arena->mTerrainFlag, 0);
  EXPECT_EQ(arena->mEncounterIndex, -1);
  EXPECT_EQ(arena->mLiveFlag, 1);
  // Kind 1 while a location is live: the static default set-up, not live.
  RArena::ToggleLocation(1);
  EXPECT_EQ(arena->mLiveFlag, 0);
  EXPECT_FALSE(arena->mGenCtx.City);
  // Kind 1 again, no longer live: the selected site, or nothing without one.
  gCalls.clear();
  RArena::ToggleLocation(1);
  EXPECT_TRUE(gCalls.empty()) << "no site is selected";
  // Site 2 carries seed 102, and its index becomes the encounter index.
  gSelected = 2;
  RArena::ToggleLocation(1);
  EXPECT_EQ(arena->mGenCtx.Seed, 102);
  EXPECT_EQ(arena->mEncounterIndex, 2);
  // The default set-up drops the site's index back to -1, as it belongs to no encounter.
  RArena::StartDefault();
  EXPECT_EQ(arena->mLiveFlag, 0);
  EXPECT_EQ(arena->mEncounterIndex, -1);
}

}  // namespace
