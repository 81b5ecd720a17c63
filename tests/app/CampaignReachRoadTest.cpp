// The campaign's way through the real game's shipped story and map: the
// story entries the main arc and the epilogue wait for can come, and each
// stands on a cell the travel upgrades the story has given by then reach.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "strategy/base/Player.h"
#include "strategy/links/CampaignLinks.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {

class CampaignReachRoadTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    EnterScratchRunFolder();
  }
  void TearDown() override {
    mGame.reset();
    AppTest::TearDown();
  }
  // A new campaign of the real game on the shipped data, as the menu starts
  // one; its story.
  const StoryDB& NewCampaign() {
    mGame = std::make_unique<Game>();
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
    return *StoryDB::Get();
  }
  std::unique_ptr<Game> mGame;
};

// The travel bits the story has given when each mission can first come:
// Range 0 from the start, Range 1 with the Turbo Jet after O5, Refuel after
// O9, StormTravel after O13, Spire with "Spire Control" after O24 (before
// O27, which waits for it) and ExpertTravel after O28. Range 2 waits for the
// Gravitron, which no mission of the arc waits for, so no row counts on it.
struct StoryStage {
  const char* mission;
  uint32_t bits;
};
constexpr StoryStage kMainArc[] = {
    {"O1", 0x1},  {"O3", 0x1},  {"O6", 0x3},  {"O8", 0x3},  {"M2", 0x3},  {"O10", 0x7},
    {"O11", 0x7}, {"O12", 0x7}, {"O15", 0xf}, {"O19", 0xf}, {"O21", 0xf}, {"O22", 0xf},
    {"O23", 0xf}, {"O24", 0xf}, {"O27", 0x2f}, {"O29", 0x6f}, {"O30", 0x6f},
};

// The reach of the given travel bits as the campaign computes it when no
// tower or spire beyond those the new game reveals has been won: the game
// opens an ordinary site only when the story queues it, so the main arc
// cannot count on winning the towers on the way.
void ReachWith(uint32_t bits) {
  RWorldMap& map = RWorldMap::Get();
  map.SetTravelBits(bits);
  map.Rebuild(true);
  map.Rebuild(true);
}

// The same once every tower and spire the reach meets has been won, as a
// campaign that has met them all has them.
void ReachWithEveryTower(uint32_t bits) {
  RWorldMap& map = RWorldMap::Get();
  map.SetTravelBits(bits);
  int32_t shown = -1;
  for (int i = 0; i < 100; ++i) {
    map.Rebuild(true);
    const int32_t now = map.RevealReachableSites();
    if (now <= shown) break;
    shown = now;
  }
}

TEST_F(CampaignReachRoadTest, EveryMainArcEncounterLiesWithinTheReachItsStoryStageGives) {
  const StoryDB& story = NewCampaign();
  const WorldEncounters& table = *WorldEncounters::Get();
  RWorldMap& map = RWorldMap::Get();
  std::string unreached;
  std::vector<int32_t> won;
  for (const StoryStage& stage : kMainArc) {
    const StoryEntry* entry = story.FindEntry(stage.mission);
    ASSERT_NE(entry, nullptr) << stage.mission;
    const int32_t e = entry->GetEncounter();
    ASSERT_GE(e, 0) << stage.mission << " names no encounter";
    const int32_t site = table.Site(e);
    ASSERT_GE(site, 0) << stage.mission << " stands on no site";
    const int32_t cell = GetSite(site).mCell;
    // The base has launched from its first home after the third mission,
    // and the arc's missions so far are won: a won site counts as the
    // campaign's finished encounters mark it (a tower's refuel with it).
    if (std::string(stage.mission) == "O6") CPlayer::Get().SetFlag(12);
    for (int32_t w : won) map.CellAt(w)->mFlags |= CELL_EXPLORED | CELL_ACTIVATED | CELL_SHOWN | CELL_IN_SENSOR_RANGE;
    won.push_back(cell);
    ReachWith(stage.bits);
    const MapCell* c = map.CellAt(cell);
    ASSERT_NE(c, nullptr);
    if (c->mReachReason < 0) {
      int32_t first = -1;
      for (uint32_t bits : {0x1u, 0x3u, 0x7u, 0xfu, 0x1fu, 0x3fu, 0x7fu}) {
        ReachWith(bits);
        if (map.CellAt(cell)->mReachReason >= 0) {
          first = static_cast<int32_t>(bits);
          break;
        }
      }
      char line[160];
      std::snprintf(line, sizeof line, " %s(enc %d cell %d, first reached by bits 0x%x)", stage.mission, e, cell, first);
      unreached += line;
    }
  }
  EXPECT_EQ(unreached, "");
}

// The side arcs and the epilogue too: with every travel upgrade and every
// tower and spire won, every story mission that names an encounter
// can be flown to.
TEST_F(CampaignReachRoadTest, EveryStoryEncounterLiesWithinTheFullReach) {
  NewCampaign();
  const WorldEncounters& table = *WorldEncounters::Get();
  ReachWithEveryTower(0x7f);
  std::string unreached;
  int32_t encounters = 0;
  for (const auto& entry : StoryDB::Get()->Entries()) {
    const int32_t e = entry->GetEncounter();
    if (e < 0) continue;
    ++encounters;
    const int32_t site = table.Site(e);
    const MapCell* cell = site >= 0 ? RWorldMap::Get().CellAt(GetSite(site).mCell) : nullptr;
    if (!cell || cell->mReachReason < 0) unreached += " " + entry->mName;
  }
  // The EncTree names an encounter for 39 missions.
  EXPECT_EQ(encounters, 39);
  EXPECT_EQ(unreached, "");
}

// "The Factory" (O6) waits for an encounter won at a claimed factory
// groundsite: the Mechanists' foundry (M2), which the story sends the crew
// to before it, stands on one, so winning it claims the factory.
TEST_F(CampaignReachRoadTest, TheFoundryStandsOnTheFactoryGroundsiteThatTheFactoryMissionWaitsFor) {
  const StoryDB& story = NewCampaign();
  EXPECT_EQ(story.FindEntry("O6")->mTrigger, "Fact1");
  const int32_t e = story.FindEntry("M2")->GetEncounter();
  ASSERT_GE(e, 0);
  const int32_t site = WorldEncounters::Get()->Site(e);
  ASSERT_GE(site, 0);
  // Kind 3 of the groundsites: the factories.
  EXPECT_EQ(GetSite(site).mGroundsite, 3);
}

// "The Decoy" (O16) has no encounter and nothing in the script unlocks
// it: it follows "Lightning Road" (O15) as the arc's other missions follow
// theirs.
TEST_F(CampaignReachRoadTest, TheDecoyFollowsLightningRoad) {
  const StoryDB& story = NewCampaign();
  StoryEntry* decoy = story.FindEntry("O16");
  ASSERT_NE(decoy, nullptr);
  EXPECT_LT(decoy->GetEncounter(), 0);
  EXPECT_FALSE(decoy->CanTrigger());
  story.FindEntry("O15")->mStatus = STORY_DONE;
  EXPECT_TRUE(decoy->CanTrigger());
}

// "The Catalyst" (X1), which the third ending's cutscene unlocks, has no
// encounter: its outcome comes once it starts, and its completion unlocks
// the epilogue's battles.
TEST_F(CampaignReachRoadTest, TheCatalystCompletesOnceStartedAndUnlocksTheGuardians) {
  const StoryDB& story = NewCampaign();
  StoryEntry* catalyst = story.FindEntry("X1");
  ASSERT_NE(catalyst, nullptr);
  EXPECT_FALSE(catalyst->CanTrigger());
  FireTrigger("CUTSCENE FINISHED:E3");
  EXPECT_EQ(catalyst->mStatus, STORY_INTRO_QUEUED);
  catalyst->Advance();  // the intro read
  catalyst->StartMission();
  EXPECT_EQ(catalyst->mStatus, STORY_OUTCOME_QUEUED);
  catalyst->Advance();  // the outcome read
  EXPECT_TRUE(catalyst->IsDone());
  EXPECT_EQ(story.FindEntry("X2")->mStatus, STORY_INTRO_QUEUED);
}

}  // namespace
