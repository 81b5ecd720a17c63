// The Game: its managers' lifetime, the play-time clock and its idle rule.

#include "app/game/Game.h"

#include <filesystem>

#include "AppFixture.h"
#include "worldmap/scavenging/Loot.h"
#include "app/commands/UIEvents.h"
#include "battle/BattleRequestLinks.h"
#include "battle/CritterClass.h"
#include "core/data/CDatum.h"
#include "core/data/CSLibrary.h"
#include "core/tweaks/Tweaks.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/TriggerRegistry.h"
#include "events/scheduler/EventLinks.h"
#include "events/story/StoryWorld.h"
#include "gui/tree/UIMode.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/insights/Insight.h"
#include "strategy/names/NameBank.h"
#include "strategy/rules/Rule.h"
#include "strategy/rules/RuleLinks.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/Identity.h"
#include "worldmap/WorldLinks.h"

namespace {

class GameTest : public AppTest {
 protected:
  // Enters the packed starter data and makes the data library from it, as
  // the shell does; gives the folder to return to, empty without the data.
  static std::filesystem::path EnterPackedData() {
    const char* run = std::getenv("ORMHOLD_RUN_DIR");
    if (!run) return {};
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(run);
    PakManager::Get().LoadDirectories();
    gShell.mLibrary = std::make_unique<CSLibrary>();
    return old;
  }
};

}  // namespace

TEST_F(GameTest, PlayTimeCountsWholeSecondsAndKeepsTheFraction) {
  Game game;
  game.mPlayCarry = 0.75f;
  game.Update(2.5f);
  EXPECT_EQ(game.mPlaySeconds, 3);
  EXPECT_FLOAT_EQ(game.mPlayCarry, 0.25f);
  game.mPhase = 2;  // the end credits: nothing counts, whatever the input
  game.ClearIdle();
  game.Update(5.0f);
  EXPECT_EQ(game.mPlaySeconds, 3);
  EXPECT_FLOAT_EQ(game.mIdleTime, 0.0f);
}

TEST_F(GameTest, ThreeHundredIdleSecondsStopTheCountUntilTheNextInput) {
  Game game;
  game.Update(299.5f);
  EXPECT_EQ(game.mPlaySeconds, 299);
  game.Update(0.5f);  // exactly 300 s idle: this step no longer counts
  EXPECT_EQ(game.mPlaySeconds, 299);
  EXPECT_EQ(game.mPlayCarry, 0.0f);
  game.Update(10.0f);
  EXPECT_EQ(game.mPlaySeconds, 299);
  game.ClearIdle();
  game.Update(1.25f);  // a fresh fraction after the input
  EXPECT_EQ(game.mPlaySeconds, 300);
  EXPECT_FLOAT_EQ(game.mPlayCarry, 0.25f);
}

TEST_F(GameTest, NewGameResetsTheGameClocks) {
  Game game;
  game.mSceneClock = 12.0;
  game.mPlaySeconds = 40;
  game.mPhase = 2;
  game.mCampaignComplete = true;
  game.mIdleTime = 8;
  game.NewGame(0, -1);
  EXPECT_EQ(game.mSceneClock, 0.0);
  EXPECT_EQ(game.mPlaySeconds, 0);
  EXPECT_EQ(game.mPhase, 0);
  EXPECT_FALSE(game.mCampaignComplete);
  EXPECT_EQ(game.mIdleTime, 0.0f);
}

// The managers that exist: the game-text definitions, the tech table (read
// from the packed starter data, so the library is made there) and the rule
// registry are made with the game and go with it; the global pointer follows
// the one game.
TEST_F(GameTest, MakesAndFreesItsManagers) {
  const std::filesystem::path old = EnterPackedData();
  ASSERT_FALSE(old.empty()) << "no ORMHOLD_RUN_DIR";
  CDatumRegistry::Get().Clear();
  ASSERT_EQ(CDatumRegistry::Get().Count(), 0);
  int modes = 0;
  {
    Game game;
    EXPECT_EQ(Game::Get(), &game);
    EXPECT_GT(CDatumRegistry::Get().Count(), 0);
    ASSERT_NE(RResearch::Get(), nullptr);
    EXPECT_GE(FindTechIndex("Power"), 0);
    EXPECT_EQ(CritterClass::Count(), CritterClass::kExpectedCount);
    EXPECT_GT(CritterClass::Get(CritterClass::kCityTurret)->UnitCount(), 0);
    ASSERT_NE(RuleRegistry::Get(), nullptr);
    ASSERT_NE(CrewManager::Get(), nullptr);
    ASSERT_NE(ProductionQueue::Get(), nullptr);
    EXPECT_NE(BattleLinks::Get(), nullptr) << "the rules read the battle's units";
    EXPECT_GT(IdentityTableSize(), 0);
    // The loot kinds come with the game and write the loot table's multipliers.
    EXPECT_FLOAT_EQ(LootResourceTable[0].multiplier, 3.4614052772521973f);
    EXPECT_FLOAT_EQ(LootResourceTable[7].multiplier, 2.5f);
    TweakToggleRec toggle("game.Test", -1, 0);
    EXPECT_NE(Tweaks::Get().Find("game.Test"), nullptr);
    // The research mode is a UI mode layer: while the research screen has it
    // active its debug menu shows and its commands arrive.
    RResearch::Get()->mActive = true;
    std::string menu;
    UIModes::DebugText(menu);
    EXPECT_NE(menu.find("\n</222>Save Tech<!>"), std::string::npos);
    const float banked = CPlayer::Get().mStoredResearch;
    PostUIEvent(UIEvent{RES_POINTS, 0}, 1);
    EXPECT_EQ(CPlayer::Get().mStoredResearch, banked + 1000000.0f);
    RResearch::Get()->mActive = false;
    modes = UIModes::Count();
  }
  EXPECT_EQ(UIModes::Count(), modes - 2) << "the research mode and the event screen leave the mode list with the game";
  EXPECT_EQ(Tweaks::Get().Count(), 0) << "the game's end clears the tweak registry";
  EXPECT_EQ(Game::Get(), nullptr);
  EXPECT_EQ(CrewManager::Get(), nullptr);
  EXPECT_EQ(ProductionQueue::Get(), nullptr);
  EXPECT_EQ(BattleLinks::Get(), nullptr);
  EXPECT_EQ(IdentityTableSize(), 0);
  EXPECT_EQ(CDatumRegistry::Get().Count(), 0);
  EXPECT_EQ(RResearch::Get(), nullptr);
  EXPECT_TRUE(GetTechList().empty());
  EXPECT_EQ(CritterClass::Count(), 0);
  EXPECT_EQ(CritterUnit::Count(), 0);
  EXPECT_EQ(RuleRegistry::Get(), nullptr);
  std::filesystem::current_path(old);
}

// The name bank, the insights and the research spheres are made with the
// game from the packed starter data and go with it; a new game resets the
// calendar, the research and the spheres.
TEST_F(GameTest, TheCampaignManagersComeWithTheGameAndANewGameResetsThem) {
  const std::filesystem::path old = EnterPackedData();
  ASSERT_FALSE(old.empty()) << "no ORMHOLD_RUN_DIR";
  {
    Game game;
    ASSERT_NE(NameBank::Get(), nullptr);
    EXPECT_EQ(GetInsights().size(), 31u);
    ASSERT_GE(SphereCount(), 15);
    ResearchSphere* engineering = SphereAt(FindSphereByName("Engineering"));
    ASSERT_NE(engineering, nullptr);
    engineering->mPriority = 4;
    GameCalendar::Get().mDay = 400.0f;
    GameCalendar::Get().mMonthIndex = 13;
    TechItem* drills = TechAt(FindTechIndex("Drills"));
    ASSERT_NE(drills, nullptr);
    drills->mResearched = true;
    game.NewGame(0, -1);
    EXPECT_EQ(GameCalendar::Get().DateText(GameCalendar::Get().GetDay()), "08.JAN.2072");
    EXPECT_EQ(GameCalendar::Get().mMonthIndex, 0);
    EXPECT_EQ(engineering->mPriority, 2);
    EXPECT_FALSE(drills->mResearched);
    EXPECT_TRUE(drills->mAvailable);
    EXPECT_TRUE(TechAt(FindTechIndex("Power"))->mResearched);  // a starting module
    EXPECT_EQ(ResearchSphere::GetState(engineering->mNumber), ResearchSphere::kOpen);
  }
  EXPECT_EQ(NameBank::Get(), nullptr);
  EXPECT_TRUE(GetInsights().empty());
  EXPECT_EQ(SphereCount(), 0);
  std::filesystem::current_path(old);
}

// The story database is built from the packed story sheets with the game
// and the trigger registry made after it; a new game clears the story's
// progress with the triggers muted, and the save name takes the title of the
// story entry done last.
namespace {
int gFired = 0;
void CountFiring(const std::string&) { ++gFired; }
}  // namespace

TEST_F(GameTest, TheStoryAndItsTriggersComeWithTheGame) {
  const std::filesystem::path old = EnterPackedData();
  ASSERT_FALSE(old.empty()) << "no ORMHOLD_RUN_DIR";
  {
    Game game;
    ASSERT_NE(StoryDB::Get(), nullptr);
    ASSERT_NE(GetTriggerRegistry(), nullptr);
    StoryEntry* harbour = StoryDB::Get()->FindEntry("O3");
    ASSERT_NE(harbour, nullptr);
    EXPECT_EQ(harbour->Title(), "Safe Harbour");
    EXPECT_EQ(harbour->mStatus, STORY_LOCKED);
    gFired = 0;
    RegisterTriggerFn("MISSION COMPLETE:O3", CountFiring);
    FireTrigger("MISSION COMPLETE:O3");
    EXPECT_EQ(gFired, 1);

    harbour->mStatus = STORY_DONE;
    harbour->mNumber = 1;
    // The name ends with the share of the map discovered.
    EXPECT_EQ(game.SaveName(), "Safe Harbour\t\t\t0%");
    game.NewGame(0, -1);
    EXPECT_FALSE(GetTriggerRegistry()->mMuted);
    // The new game's world locks every entry (cleared, then locked).
    EXPECT_EQ(harbour->mStatus, STORY_LOCKED);
    EXPECT_EQ(harbour->mNumber, -1);
    EXPECT_EQ(game.SaveName(), "Saved Game\t\t\t0%");
  }
  EXPECT_EQ(StoryDB::Get(), nullptr);
  EXPECT_EQ(GetTriggerRegistry(), nullptr);
  EXPECT_FALSE(IsStoryEntryDone("O3"));
  std::filesystem::current_path(old);
}

// The game installs the world map's and the story's encounter seams over
// its own table, and the links between the battle request, the lander and
// the event screen; its end takes them away again.
TEST_F(GameTest, TheGameInstallsTheEncounterSeamsAndTheBattlesLinks) {
  const std::filesystem::path old = EnterPackedData();
  ASSERT_FALSE(old.empty()) << "no ORMHOLD_RUN_DIR";
  {
    Game game;
    EXPECT_EQ(WorldEncounters::Get()->Count(), 212);
    EXPECT_NE(StoryWorld::Get(), nullptr);
    const BattleRequestLinks& battle = GetBattleRequestLinks();
    for (const bool installed : {battle.landerTarget != nullptr, battle.encounterAtCell != nullptr,
                                 battle.siteSettings != nullptr, battle.endTrip != nullptr,
                                 battle.finishEncounter != nullptr, battle.showPostBattle != nullptr,
                                 battle.claimSite != nullptr, battle.battleEnd != nullptr,
                                 battle.refreshBattleReport != nullptr})
      EXPECT_TRUE(installed);
    const EventLinks& events = GetEventLinks();
    for (const bool installed : {events.prepareBattle != nullptr, events.engageChoice != nullptr,
                                 events.setBattleState != nullptr, events.resumeBattle != nullptr,
                                 events.afterBattle != nullptr, events.showBattleReport != nullptr,
                                 events.groundsiteInsight != nullptr, events.battleResult != nullptr})
      EXPECT_TRUE(installed);
  }
  EXPECT_EQ(WorldEncounters::Get()->Count(), 0);
  EXPECT_EQ(StoryWorld::Get(), nullptr);
  EXPECT_EQ(GetBattleRequestLinks().landerTarget, nullptr);
  EXPECT_EQ(GetEventLinks().prepareBattle, nullptr);
  std::filesystem::current_path(old);
}

TEST(PairLess, OrdersByFirstThenSecond) {
  const PairLess less;
  EXPECT_TRUE(less({1, 9}, {2, 0}));
  EXPECT_FALSE(less({2, 0}, {1, 9}));
  EXPECT_TRUE(less({3, 1}, {3, 2}));
  EXPECT_FALSE(less({3, 2}, {3, 2}));
}
