// The scavenging road through the real game over the packed data: a won
// battle at a site hands over to the expedition, auto-play explores and
// searches with its best actions through the game's own commands, the exit
// gives the loot to the base's stocks and ends the battle, and the stocks
// survive a save and a load.

#include <gtest/gtest.h>

#include <map>

#include "../app/AppFixture.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/encounters/EncImp.h"
#include "battle/encounters/EncTable.h"
#include "events/EventCodes.h"
#include "research/TechItem.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/scavenging/RScav.h"

namespace {

class ScavGameTest : public AppTest {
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
    mGame.reset();
    AppTest::TearDown();
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      mNow += 50;
      GameClock::Step(mNow, false, false);
      mGame->PostUpdate(GameClock::GameDelta());
    }
  }
  static void Post(int code, int parameter) { PostUIEvent(UIEvent{code, parameter}, 1); }
  static std::map<int32_t, float> Stocks() {
    std::map<int32_t, float> out;
    for (const char* name : {"Scrap", "Tools", "Polymers", "Chems", "Machinery", "Electronics", "BioTech",
                             "Robotics", "Synthetics", "Cybernetics"})
      if (const TechItem* item = TechAt(FindTechIndex(name))) out[item->mIndex] = item->mStock;
    return out;
  }

  std::unique_ptr<Game> mGame;
  uint32_t mNow = 1000;
};

TEST_F(ScavGameTest, AWonSiteIsScavengedAndItsLootReachesTheStocks) {
  const int32_t count = EncounterCount();
  ASSERT_GT(count, 20) << "a new campaign has its encounters";
  // Six scavengers in the squad's slots.
  CPlayer& player = CPlayer::Get();
  int placed = 0;
  for (int i = 0; i < player.CrewCount() && placed < 6; ++i) {
    CUnit* unit = player.Unit(i);
    if (!unit) continue;
    unit->mJob = JOB_SCAVENGER;
    unit->mStats[ST_SCAVENGING].Current() = 150.0f;
    player.SetSquadSlot(kFirstSquadId + placed, ItemRef::Encode(IK_CREW, i));
    ++placed;
  }
  // Encounter 20 of the game's table, on its own site.
  const int32_t e = 20;
  ASSERT_GT(EncTable::Get().Size(), e);
  const int32_t cell = EncTable::Get().At(e)->mCell;
  ASSERT_GE(cell, 0) << "the encounter stands on the map";
  EncTable::Get().At(e)->mStory.mNoScav = false;
  RBattle::PrepareEncounter(e, cell, 0);
  RBattle* battle = RunningBattle();
  ASSERT_NE(battle, nullptr);
  battle->mResult = BR_VICTORY;
  battle->HandOffScavenge();

  RScav& scav = RScav::Get();
  ASSERT_TRUE(scav.Running()) << "the hand-over builds the site's bunker";
  EXPECT_EQ(scav.mLevel, e);
  EXPECT_FLOAT_EQ(scav.mTimeLeft, static_cast<float>(e) + 150.0f);
  EXPECT_GT(scav.mSquad.speed, 1.0f) << "the squad's skill speeds every method";
  const auto before = Stocks();

  Post(SCAV_AUTO, -1);
  EXPECT_TRUE(scav.mAuto);
  for (int i = 0; i < 400 && scav.BestAction().first >= 0; ++i) RunFrames(3);
  EXPECT_LT(scav.BestAction().first, 0) << "auto-play ran out of actions";
  ASSERT_FALSE(scav.mCollected.empty()) << "rooms were searched";
  std::map<int32_t, float> found;
  for (const auto& piece : scav.mCollected)
    if (piece->TechIndex() >= 0) found[piece->TechIndex()] += piece->Amount();
  ASSERT_FALSE(found.empty());

  Post(SCAV_EXIT, -1);
  Post(SCAV_EXIT, -1);  // the second skips the departure's wait
  RunFrames(2);
  EXPECT_FALSE(scav.Running());
  EXPECT_EQ(RunningBattle(), nullptr) << "the departure ended the battle";
  const auto after = Stocks();
  for (const auto& [tech, amount] : found)
    EXPECT_NEAR(after.at(tech), before.at(tech) + amount, 0.01f) << TechAt(tech)->mName;

  ASSERT_TRUE(mGame->SaveSlot(1, "scavenged"));
  // A load while another expedition runs ends it without its loot.
  RBattle::PrepareEncounter(e, cell, 0);
  ASSERT_NE(RunningBattle(), nullptr);
  RunningBattle()->mResult = BR_VICTORY;
  RunningBattle()->HandOffScavenge();
  ASSERT_TRUE(scav.Running());
  for (const auto& [tech, amount] : found) TechAt(tech)->mStock = 0.0f;
  ASSERT_TRUE(mGame->LoadSlot(1));
  EXPECT_FALSE(scav.Running());
  EXPECT_EQ(RunningBattle(), nullptr);
  for (const auto& [tech, amount] : found) EXPECT_NEAR(TechAt(tech)->mStock, after.at(tech), 0.01f);
}

TEST_F(ScavGameTest, ABattleAtACellWithoutAnEncounterEndsAfterItsReport) {
  RBattle::PrepareEncounter(3, -1, 0);
  RBattle* battle = RunningBattle();
  ASSERT_NE(battle, nullptr);
  battle->SetState(5);
  EXPECT_EQ(battle->mState, -1);
  EXPECT_FALSE(RScav::Get().Running());
}

TEST_F(ScavGameTest, TheDeveloperCommandStartsAnExpeditionAtAnEncounter) {
  // No cell is selected: the arena's own encounter is scavenged.
  RArena::Get()->mEncounterIndex = 7;
  Post(CT_SCAVENGE, -1);
  RScav& scav = RScav::Get();
  ASSERT_TRUE(scav.Running());
  EXPECT_EQ(scav.mLevel, 7);
  const int32_t selector = RScav::sRankSelector;
  Post(CT_SCAVENGE_MODE, -1);
  EXPECT_EQ(RScav::sRankSelector, selector + 1);
  EXPECT_EQ(scav.mRankFunctionName, "RankBall");
  RScav::sRankSelector = 0;
  Post(SCAV_EXIT, -1);
  Post(SCAV_EXIT, -1);
  RunFrames(2);
  EXPECT_FALSE(scav.Running());
}

// A new campaign does not go on with the last one's expedition.
TEST_F(ScavGameTest, ANewCampaignEndsTheExpeditionOfTheLastOne) {
  RArena::Get()->mEncounterIndex = 7;
  Post(CT_SCAVENGE, -1);
  ASSERT_TRUE(RScav::Get().Running());
  PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  EXPECT_FALSE(RScav::Get().Running());
  EXPECT_TRUE(RScav::Get().mNodes.empty());
}

}  // namespace
