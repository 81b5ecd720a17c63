// A new campaign through the program's own Main on the shipped data: the
// base pages' badges follow the story (the map's mission sites, the vault's
// new fragments), and an encounter finished there as a won battle finishes
// it (the scheduler's bookkeeping) lets the research offer what the
// campaign's progress reveals, and a won groundsite reaches the base at the
// day's end and after a load.

#include <algorithm>
#include <memory>
#include <string>

#include "MainRoadFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/shell/Main.h"
#include "battle/encounters/EncImp.h"
#include "battle/encounters/EncTable.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/scheduler/EventScheduler.h"
#include "events/story/Fragments.h"
#include "hud/HUD.h"
#include "hud/MessagePage.h"
#include "hud/TimeBar.h"
#include "worldmap/RWorldMap.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "gui/pages/ProtoPage.h"
#include "strategy/crew/CUnit.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/base/Player.h"
#include "strategy/base/StaffGroup.h"
#include "strategy/calendar/GameCalendar.h"
#include "worldmap/Sites.h"

namespace {

class CampaignProgressRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterScratchRunFolder();
    // Free play; the road fixture puts the tutorial's switch back.
    TutorialMgr::SetEnabled(false);
  }
  void StartCampaign() {
    mMain = std::make_unique<Main>();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 1}, 1);
    LoadingFrame();
    ASSERT_FALSE(Game::Get()->mStopped);
  }
  // Campaign time at the fastest speed until the calendar has ended the day;
  // the cards that come up are left in play (they hold no time once shown).
  void PlayUntilDay(int day) {
    PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
    for (int frame = 0; GameCalendar::Get().GetDay() < day && frame < 20000; ++frame) {
      Play(1);
      if (HUD::Get()->CurrentScreenIndex() == HUD::kMessage) CloseMessagePage();
      if (GameClock::StoredLevel() != 5) PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
    }
    ASSERT_GE(GameCalendar::Get().GetDay(), day);
  }
  // Campaign time at the fastest speed, each story card read as it comes,
  // until the entry reaches the status.
  void PlayStoryUntil(const StoryEntry& entry, int status) {
    PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
    for (int frame = 0; entry.mStatus != status && frame < 20000; ++frame) {
      Play(1);
      ReadDueStoryCards();
      if (GameClock::StoredLevel() != 5) PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
    }
    ASSERT_EQ(entry.mStatus, status) << entry.mName;
  }
  // The first mission's battle, started by the mission's code with two crew
  // members, fought by the brains to its end rules at normal speed; its
  // result card's "Continue..." hands the won site to its expedition, which
  // the player leaves at once. Its encounter is finished as a won battle
  // finishes it.
  void WinTheFirstMission() {
    ManTheSquad();
    ASSERT_TRUE(RBattle::PrepareStoryBattle("O1"));
    RBattle* battle = RunningBattle();
    ASSERT_NE(battle, nullptr);
    EventScheduler::Get().mCountdown = 0.0f;  // the player is ready
    Play(2);
    ASSERT_EQ(battle->mState, 2);
    PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
    for (int frame = 0; battle->mState != 4 && frame < 4000; ++frame) Play(1);
    ASSERT_EQ(battle->mState, 4);
    ASSERT_EQ(battle->mResult, BR_COMPLETE);
    ChooseEventOption(0);
    Play(3);
    LeaveTheSite();
    ASSERT_EQ(RunningBattle(), nullptr);
  }
  // The first crew member in cryo below level 3, woken by the player's
  // commands (the cryo page's row selects it, then the thaw) and awake after
  // campaign time; null when none wakes.
  CUnit* WakeASleeper() {
    CPlayer& player = CPlayer::Get();
    int sleeper = -1;
    for (int i = 0; i < player.CrewCount() && sleeper < 0; ++i)
      if (player.Unit(i)->mState == CS_CRYO && CUnit::LevelFromXp(player.Unit(i)->mXp) < 3) sleeper = i;
    if (sleeper < 0) return nullptr;
    PostUIEvent(UIEvent{259, sleeper}, 1);
    GetPageSelection().mKind = 0;
    PostUIEvent(UIEvent{CRYO_THAW, 0}, 1);
    CUnit* member = player.Unit(sleeper);
    PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
    for (int frame = 0; member->mState != CS_AWAKE && frame < 2000; ++frame) Play(1);
    return member->mState == CS_AWAKE ? member : nullptr;
  }
  // The shipped world's first warehouse site (groundsite kind 2) with an
  // encounter, which opens as the story's regular encounters open.
  static const Site* OpenWarehouse(int32_t& encounter) {
    for (const Site& site : SiteList())
      if (site.mGroundsite == 2 && !site.mEncounters.empty()) {
        encounter = site.mEncounters.front();
        ActivateEncounter(encounter, "O1", "Regular", false);
        return &site;
      }
    return nullptr;
  }
};

// The story opens: the intro done unlocks its fragment "5X-a" ("Before the
// storms"), and the first mission running opens its encounter on a shown
// cell. The research group's summary lists the new vault item until "Mark
// All as Seen" (the group's tab with button 4) clears it.
TEST_F(CampaignProgressRoadTest, TheBadgesCountTheMissionSitesAndTheNewVaultFragments) {
  StartCampaign();
  CPlayer& player = CPlayer::Get();
  EXPECT_EQ(player.StatusValue(20), 0);
  EXPECT_EQ(player.StatusValue(14), 0);
  const StoryEntry& intro = *StoryDB::Get()->FindEntry("INTRO");
  PlayStoryUntil(intro, STORY_DONE);
  PlayStoryUntil(*StoryDB::Get()->FindEntry("O1"), STORY_RUNNING);
  player.SetDirty();
  Play(1);

  EXPECT_EQ(player.StatusValue(20), 1);  // the map page: the first mission's site
  EXPECT_NE(player.GroupSummary(6).find("Accessible Mission Sites:"), std::string::npos);
  const Fragment* storms = nullptr;
  for (const auto& fragment : StoryDB::Get()->Fragments())
    if (fragment->mDesignation == "5X-a") storms = fragment.get();
  ASSERT_NE(storms, nullptr);
  EXPECT_TRUE(storms->mUnlocked);
  EXPECT_EQ(player.StatusValue(14), 1);  // the vault page
  EXPECT_NE(player.GroupSummary(4).find("New Vault Items:"), std::string::npos);

  PostUIEvent(UIEvent{HIT_TOP, 4}, 4);
  EXPECT_FALSE(storms->mUnread);
  EXPECT_EQ(player.StatusValue(14), 0);
  EXPECT_EQ(player.GroupSummary(4).find("New Vault Items:"), std::string::npos);
}

// "MedShot" and "Tactical Nano Medic" follow "Medkit", which a new campaign
// has, after a reveal delay of one finished encounter (9 in the table,
// scaled by 0.15 and rounded down); "Bite" waits for "Raptor Hound".
TEST_F(CampaignProgressRoadTest, AFinishedEncounterRevealsTheResearchItsProgressAllows) {
  StartCampaign();
  const auto available = [](const char* name) {
    const TechItem* item = TechAt(FindTechIndex(name));
    return item && item->mAvailable;
  };
  ASSERT_TRUE(TechAt(FindTechIndex("Medkit"))->mResearched);
  for (const char* name : {"MedShot", "Tactical Nano Medic"}) EXPECT_FALSE(available(name)) << name;

  const int32_t e = StoryDB::Get()->FindEntry("O1")->GetEncounter();
  ASSERT_GE(e, 0);
  WinTheFirstMission();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(EncTable::Get().At(e)->Done());
  for (const char* name : {"MedShot", "Tactical Nano Medic"}) EXPECT_TRUE(available(name)) << name;
  EXPECT_FALSE(available("Bite"));
}

// A won groundsite of kind 2 (a warehouse) counts for the base once the day
// ends: the engineers' group can take two more staff. A load counts again at
// once.
TEST_F(CampaignProgressRoadTest, AWonGroundsiteReachesTheBaseAtTheDaysEndAndAfterALoad) {
  StartCampaign();
  int32_t e = -1;
  const Site* warehouse = OpenWarehouse(e);
  ASSERT_NE(warehouse, nullptr) << "the shipped world has a warehouse site with an encounter";
  ASSERT_EQ(warehouse->FindEncounter(), e);
  ASSERT_FALSE(warehouse->IsClaimedGroundsite());
  CPlayer& player = CPlayer::Get();
  const StaffGroup& engineers = *player.mStaff[1];
  int sites = -1;
  const int before = engineers.Capacity(nullptr, &sites);
  EXPECT_EQ(sites, 0);

  // Finished by the scheduler's own call, as a won battle's completion
  // calls it: the claim of a won groundsite is what this test follows, and
  // a fought battle here would add its claim prompt and its rewards.
  EventScheduler::Get().FinishEncounter(e);
  ASSERT_TRUE(warehouse->IsClaimedGroundsite());
  const int today = GameCalendar::Get().GetDay();
  PlayUntilDay(today + 1);
  EXPECT_EQ(player.mClaimedSites[2], 1);
  EXPECT_EQ(player.mClaimedSites[3] + player.mClaimedSites[4] + player.mClaimedSites[5], 0);
  EXPECT_EQ(engineers.Capacity(nullptr, &sites), before + 2);
  EXPECT_EQ(sites, 2);

  // The highest regular encounter finished is the warehouse's, kept with the
  // player state: a new campaign starts from 0 and the load brings it back.
  const int32_t id = EncTable::Get().At(e)->mEncID;
  ASSERT_GT(id, 0);
  ASSERT_LT(id, 203);
  EXPECT_EQ(HighestFinishedEncounter, id);

  Game& game = *Game::Get();
  ASSERT_TRUE(game.SaveSlot(1, game.SaveName()));
  game.NewGame(0, -1);
  EXPECT_EQ(CPlayer::Get().mClaimedSites[2], 0);
  EXPECT_EQ(HighestFinishedEncounter, 0);
  ASSERT_TRUE(game.LoadSlot(1));
  EXPECT_EQ(CPlayer::Get().mClaimedSites[2], 1);
  EXPECT_EQ(CPlayer::Get().mStaff[1]->Capacity(), before + 2);
  EXPECT_EQ(HighestFinishedEncounter, id);
}

// The time bar's progress tooltip gives the world map's discovered share:
// the encounters whose site's cell is within reach and shown, against 200,
// in whole per cent. A new campaign's first mission makes one (0 %); its
// finish leads the story on to the third mission, whose site is within
// reach too: two of 200, 1 %. The completion strip counts the one finished
// encounter.
TEST_F(CampaignProgressRoadTest, TheProgressTooltipGivesTheDiscoveredShareOfTheEncounters) {
  StartCampaign();
  const auto completionLine = [](int percent) {
    const std::string text = CampaignProgressText();
    const size_t at = text.find("Completion:");
    return at != std::string::npos && text.find("\t\t" + std::to_string(percent) + "%\n\r", at) != std::string::npos;
  };
  const StoryEntry& first = *StoryDB::Get()->FindEntry("O1");
  const StoryEntry& third = *StoryDB::Get()->FindEntry("O3");
  PlayStoryUntil(first, STORY_RUNNING);
  EXPECT_TRUE(completionLine(0));
  WinTheFirstMission();
  ASSERT_FALSE(HasFatalFailure());
  PlayStoryUntil(third, STORY_RUNNING);
  EXPECT_TRUE(completionLine(1));
  float completion = -1, elapsed = -1;
  CampaignProgress(completion, elapsed);
  EXPECT_FLOAT_EQ(completion, 1.0f / 200);
}

// The story moves the first mission's encounter to the claimed warehouse
// (its hook to a groundsite of kind 2); a load of the game saved after it
// finds the encounter at the warehouse's site again, and no longer at its
// first site, whatever the sites held before the load.
TEST_F(CampaignProgressRoadTest, AnEncounterTheStoryMovedStandsAtItsNewSiteAfterALoad) {
  StartCampaign();
  int32_t claimed = -1;
  const Site* warehouse = OpenWarehouse(claimed);
  ASSERT_NE(warehouse, nullptr);
  // Finished by the scheduler's own call, as a won battle's completion
  // calls it; the story's hook to the groundsite is then called directly,
  // as the story's script would: the test follows the load's bookkeeping.
  EventScheduler::Get().FinishEncounter(claimed);
  StoryEntry& mission = *StoryDB::Get()->FindEntry("O1");
  const int32_t e = mission.GetEncounter();
  const int32_t first = EncTable::Get().At(e)->mSite;
  ASSERT_NE(first, warehouse->mIndex);
  mission.HookToGroundsite(2);
  ASSERT_EQ(EncTable::Get().At(e)->mSite, warehouse->mIndex);
  const auto holds = [](const Site& site, int32_t encounter) {
    return std::find(site.mEncounters.begin(), site.mEncounters.end(), encounter) != site.mEncounters.end();
  };
  ASSERT_TRUE(holds(*warehouse, e));

  Game& game = *Game::Get();
  ASSERT_TRUE(game.SaveSlot(1, game.SaveName()));
  game.NewGame(0, -1);
  ASSERT_EQ(EncTable::Get().At(e)->mSite, first);
  ASSERT_TRUE(game.LoadSlot(1));
  EXPECT_EQ(EncTable::Get().At(e)->mSite, warehouse->mIndex);
  EXPECT_TRUE(holds(GetSite(warehouse->mIndex), e));
  EXPECT_FALSE(holds(GetSite(first), e));
}

// The crew gain experience from the campaign: a finished encounter gives
// every awake crew member of a job held by no one else the base x 0.333 /
// 100 (the base being the experience of level 9), a finished story entry
// the base x 0.333 / 30, each with a morale rise.
TEST_F(CampaignProgressRoadTest, FinishedEncountersAndStoriesGiveTheCrewExperience) {
  StartCampaign();
  CUnit* woken = WakeASleeper();
  ASSERT_NE(woken, nullptr);
  CPlayer& player = CPlayer::Get();
  for (int i = 0; i < player.CrewCount(); ++i)
    if (player.Unit(i) != woken) ASSERT_LE(player.Unit(i)->DutyCode(), 2) << "the only crew member awake";
  const float base = static_cast<float>(CUnit::XpForLevel(9));
  const float before = woken->mXp;
  const size_t moraleEvents = player.mMorale.mEvents.size();
  // Finished by the scheduler's own call, as a won battle's completion
  // calls it: a fought battle would add the squad's own experience and
  // wounds to what the finish gives.
  EventScheduler::Get().FinishEncounter(StoryDB::Get()->FindEntry("O1")->GetEncounter());
  EXPECT_FLOAT_EQ(woken->mXp - before, base * 0.333f / 100.0f);
  EXPECT_GT(player.mMorale.mEvents.size(), moraleEvents);

  const float later = woken->mXp;
  StoryDB::Get()->FindEntry("O2")->Finish();
  EXPECT_FLOAT_EQ(woken->mXp - later, base * 0.333f / 30.0f);
}

// A crew member woken from cryo by the player's commands (select, thaw) who
// reaches level 3 opens the research state's crew category (its flag 2),
// which the save keeps; a new campaign closes it again.
TEST_F(CampaignProgressRoadTest, ACrewMemberOfLevelThreeOpensTheResearchCrewCategory) {
  StartCampaign();
  CPlayer& player = CPlayer::Get();
  CUnit* woken = WakeASleeper();
  ASSERT_NE(woken, nullptr);
  CUnit& member = *woken;
  RResearch& research = *RResearch::Get();
  PlayUntilDay(GameCalendar::Get().GetDay() + 1);
  EXPECT_FALSE(research.mCategoryUnlocked[2]);  // below level 3

  member.AddXp(static_cast<float>(CUnit::XpForLevel(3)) - member.mXp);
  PlayUntilDay(GameCalendar::Get().GetDay() + 1);
  EXPECT_EQ(member.mLevel, 3);
  EXPECT_TRUE(research.mCategoryUnlocked[2]);
  EXPECT_FALSE(research.mCategoryUnlocked[0] || research.mCategoryUnlocked[1] || research.mCategoryUnlocked[3]);

  Game& game = *Game::Get();
  ASSERT_TRUE(game.SaveSlot(1, game.SaveName()));
  game.NewGame(0, -1);
  EXPECT_FALSE(RResearch::Get()->mCategoryUnlocked[2]);
  ASSERT_TRUE(game.LoadSlot(1));
  EXPECT_TRUE(RResearch::Get()->mCategoryUnlocked[2]);
}

}  // namespace
