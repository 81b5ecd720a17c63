// A new campaign through the program's own Main on the shipped data, 180
// days at the fastest speed: the story opens by itself, the intro, the true
// mission and the first mission unlock in their order, the research and
// cryo tabs of the top bar open when the story's missions start, the first
// mission waits for its battle, and the game saved at day 180 loads back to
// the bytes it saves after the load's step of time. The test reads each story card that comes into play as
// the player would: opened from its card, paged to its end on the message
// page, its first choice taken.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MainRoadFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/shell/Main.h"
#include "battle/BattleStats.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncTable.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/TriggerRegistry.h"
#include "events/messages/EventMessage.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "events/story/EventStory.h"
#include "cutscenes/TutorialMgr.h"
#include "gui/widgets/HelpTopics.h"
#include "hud/MissionButtons.h"
#include "hud/DeferredEvent.h"
#include "hud/HUD.h"
#include "hud/Menu.h"
#include "hud/MessagePage.h"
#include "hud/TopBar.h"
#include "strategy/base/Forecast.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/crew/CUnit.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "support/LoadStep.h"
#include "support/TestFiles.h"

namespace {

class StoryRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterFreePlay();
  }
  // The bytes a load of the game just saved must save again: the game's
  // own after the load's step of time (taken through slot 3).
  std::string SavedAfterTheLoadsStep(Game& game) const {
    testsupport::StepAsALoadDoes();
    EXPECT_TRUE(game.SaveSlot(3, game.SaveName()));
    return testsupport::ReadFile(UserPath("Save/Game3.sav"));
  }
  static bool TabShown(int tab) {
    const CPlayer& player = CPlayer::Get();
    return TabVisible(tab, static_cast<uint32_t>(player.mFlags), player.CrewCount());
  }

};

TEST_F(StoryRoadTest, AHundredAndEightyDaysOfANewCampaign) {
  mMain = std::make_unique<Main>();
  HUD* hud = HUD::Get();
  Game* game = Game::Get();
  PostUIEvent(UIEvent{START_GAME, -1}, 1);
  PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 1}, 1);
  LoadingFrame();
  ASSERT_FALSE(game->mStopped);
  const StoryDB& story = *StoryDB::Get();
  // The skipped opening cutscene waits for the true mission with the intro's card queued.
  EXPECT_EQ(story.FindEntry("INTRO")->mStatus, STORY_INTRO_QUEUED);
  EXPECT_FALSE(TabShown(0));  // cryo
  EXPECT_FALSE(TabShown(4));  // research

  PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
  const int startDay = GameCalendar::Get().GetDay();
  std::vector<int> researchOpenedAt;
  int cards = 0;
  for (int frame = 0; GameCalendar::Get().GetDay() < startDay + 180 && frame < 200000; ++frame) {
    Play(1);
    cards += ReadDueStoryCards();
    // A card coming into play drops fast time; the player sets it again.
    if (GameClock::StoredLevel() != 5) PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
    if (researchOpenedAt.empty() && TabShown(4)) researchOpenedAt.push_back(GameCalendar::Get().GetDay());
    if (hud->IsMenuOpen()) hud->ShowMenu(-1);
  }
  ASSERT_EQ(GameCalendar::Get().GetDay(), startDay + 180);

  // The opening in its order, each unlock numbered by the activation
  // counter. The first mission starts and waits for its battle, which the
  // lander carries the squad to; the next waits for it.
  const auto number = [&](const char* name) { return story.FindEntry(name)->mNumber; };
  for (const char* name : {"INTRO", "TRUEMISSION", "O1"}) {
    EXPECT_GT(number(name), 0) << name;
  }
  EXPECT_EQ(story.FindEntry("INTRO")->mStatus, STORY_DONE);
  EXPECT_LT(number("INTRO"), number("TRUEMISSION"));
  // The first mission's card only after the intro's two.
  EXPECT_LT(number("TRUEMISSION"), number("O1"));
  EXPECT_EQ(story.FindEntry("O1")->mStatus, STORY_RUNNING);
  EXPECT_EQ(story.FindEntry("O2")->mStatus, STORY_LOCKED);
  EXPECT_GE(cards, 3);
  // The story opened the research tab (the true mission) and the cryo tab (O1).
  ASSERT_EQ(researchOpenedAt.size(), 1u);
  EXPECT_EQ(researchOpenedAt[0], startDay);
  EXPECT_TRUE(TabShown(4));
  EXPECT_TRUE(TabShown(0));

  ASSERT_TRUE(game->SaveSlot(1, game->SaveName()));
  const std::string stepped = SavedAfterTheLoadsStep(*game);
  game->NewGame(0, -1);
  ASSERT_TRUE(game->LoadSlot(1));
  EXPECT_EQ(StoryDB::Get()->FindEntry("O1")->mStatus, STORY_RUNNING);
  ASSERT_TRUE(game->SaveSlot(2, game->SaveName()));
  EXPECT_EQ(testsupport::ReadFile(UserPath("Save/Game2.sav")), stepped);
}

// The first mission's battle, flown to and fought: the campaign runs until
// the first mission waits for its battle, the lander is sent to its site and
// arrives, the player deploys from the arrival's card, the battle starts on
// the site's generated map in a game without graphics and fights itself
// (the squad against the mission's force) until an end rule decides it; the
// result card, the wounds and the report follow, the campaign completes the
// encounter and the story's mission, and a save made after it loads back to
// the same bytes.
TEST_F(StoryRoadTest, TheFirstMissionsBattleFlownToFoughtAndReportedCompletesTheMission) {
  mMain = std::make_unique<Main>();
  Game* game = Game::Get();
  PostUIEvent(UIEvent{START_GAME, -1}, 1);
  PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 1}, 1);
  LoadingFrame();
  ASSERT_FALSE(game->mStopped);
  StoryEntry& mission = *StoryDB::Get()->FindEntry("O1");
  PlayUntilStoryRuns(mission);
  ASSERT_EQ(mission.mStatus, STORY_RUNNING);

  // The mission's encounter stands open at its site, on a cell the lander reaches.
  const int32_t e = mission.GetEncounter();
  EncImp& encounter = *EncTable::Get().At(e);
  ASSERT_TRUE(encounter.Active());
  ASSERT_GE(encounter.mSite, 0);
  const Site& site = GetSite(encounter.mSite);
  const MapCell& cell = RWorldMap::Get().Cell(site.mCell);
  EXPECT_TRUE(cell.Has(CELL_EXPLORED));
  EXPECT_TRUE(cell.Has(CELL_SHOWN));
  EXPECT_EQ(GetEncounterAtCell(site.mCell), e);

  // The squad boards and the lander flies; its arrival's combat card holds time.
  ManTheSquad();
  PostUIEvent(UIEvent{LAUNCHER_GOTO, site.mCell}, 1);
  PostUIEvent(UIEvent{LAUNCHER_LAUNCH, 0}, 1);
  GameClock::SetSpeedLevel(3);
  for (int frame = 0; !EventScheduler::Get().PendingLanderEvent() && frame < 20000; ++frame) Play(1);
  ASSERT_NE(EventScheduler::Get().PendingLanderEvent(), nullptr);
  EXPECT_EQ(Lander::Live().mState, LANDER_ARRIVED);
  // The arrival card tells the mission's notes from Words/MissionNotes.txt,
  // then the warning.
  const EventMessage* arrival = EventScheduler::Get().PendingLanderEvent();
  EXPECT_EQ(arrival->Title(), "Ground Combat");
  EXPECT_EQ(arrival->Body(),
            "A tutorial battle: the fight always counts as a mission complete.\nTake at least two soldiers."
            "\n\nHostile forces have been spotted, prepare to engage!");
  const float day = GameCalendar::Get().mDay;

  // The mission button of the lander's cell offers "Engage!"; its event
  // deploys the squad, as a click on it posts it.
  int32_t flags = 0;
  UIEvent engage{-1, -1};
  std::string label;
  MissionActions::Describe(site.mCell, flags, engage, &label);
  EXPECT_EQ(label, "Engage!");
  ASSERT_EQ(engage.code, LAUNCHER_EXPLORE);
  PostUIEvent(engage, 1);
  Play(1);
  RBattle* battle = RunningBattle();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->mEncounter, e);
  EXPECT_EQ(battle->mCell, site.mCell);
  RArena& arena = *RArena::Get();
  ASSERT_NE(arena.Map(), nullptr);  // the site's generated map, not the open field
  EXPECT_EQ(arena.Map()->mWidth, 128);
  EXPECT_EQ(arena.mField.List(1).size(), 6u);
  EXPECT_GT(arena.mField.List(2).size(), 0u);
  EventScheduler::Get().mCountdown = 0.0f;
  Play(2);
  ASSERT_EQ(battle->mState, 2);
  // The battle may start paused (the setting); the player lets it run.
  PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);

  // The fight runs by itself until an end rule decides it and its countdown
  // has run out: the result card opens on the message page.
  for (int frame = 0; battle->mState != 4 && frame < 20000; ++frame) Play(1);
  ASSERT_EQ(battle->mState, 4);
  EXPECT_EQ(GameCalendar::Get().mDay, day);  // campaign time stood throughout
  EXPECT_LE(BattleClock::sElapsed, 131.0f);
  // The brains fought it: both sides armed as the battle placed them, and
  // the squad's weapons cut the enemy down before the assist's 30 s could
  // decide it. (Whether the mission's one creature bites before it falls
  // is the battle's luck, which the game draws from the clock.)
  for (const RActor* unit : arena.mField.List(0)) {
    EXPECT_TRUE(unit->mStatsReady);
    EXPECT_GT(unit->mMoveSpeed, 0.0f);
  }
  EXPECT_GT(BattleStats::Total(CurrentBattleStats().mWeapons, 0), 0.0f) << "the squad's weapons hit";
  EXPECT_LT(BattleClock::sElapsed, 30.0f);
  SideIter enemies;
  enemies.Begin(SIF_LIVING | SIF_ACTIVE, 2);
  EXPECT_EQ(enemies.Next(), nullptr) << "the enemy has nobody left on the field";
  // Without the campaign's flag 12 every early battle runs with assist, so
  // the fight is won; the story's script then marks the first mission's
  // battle complete, and its own result card opens on the message page.
  EXPECT_EQ(battle->mAssist, 1);
  ASSERT_EQ(battle->mResult, BR_COMPLETE);
  EXPECT_EQ(RBattle::GradeText(), "Mission Complete");
  ASSERT_EQ(HUD::Get()->CurrentScreenIndex(), HUD::kMessage);
  const EventMessage* card = REvents::Get()->Current();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Title(), "Battle Won");
  // The battle entered the player's battle history with its balance, the
  // game's own: our side's remaining strength and one less the enemy's.
  const std::vector<NemesisEntry>& history = CPlayer::Get().mNemesis.mBattles;
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].mResult, static_cast<float>(BR_COMPLETE));
  EXPECT_EQ(history[0].mEncounter, e);
  EXPECT_GT(history[0].mScore, 1.0f);  // won: above an even battle's 1
  // The campaign finished it: its cell revealed, its story entry told.
  EXPECT_TRUE(encounter.Done());
  EXPECT_EQ(cell.mFlags & 0x1E0u, 0x1E0u);
  EXPECT_EQ(mission.mStatus, STORY_OUTCOME_QUEUED);
  EXPECT_NE(BattleReportText().find("MEDICAL STATUS:"), std::string::npos);
  for (int i = 0; i < CPlayer::Get().CrewCount(); ++i) {
    const CUnit* member = CPlayer::Get().Unit(i);
    if (member->mDeployed) {
      EXPECT_LE(member->mWoundGrade, 3) << i;
    }
  }

  // "Continue..." closes the card: the battle hands on to the site's
  // expedition, whose leaving ends it; the lander comes home and the
  // campaign goes on to the mission's outcome.
  ChooseEventOption(0);
  Play(3);
  LeaveTheSite();  // the won site's expedition, left at once
  EXPECT_EQ(RunningBattle(), nullptr);
  EXPECT_EQ(Lander::Live().mState, LANDER_HOME);
  PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
  for (int frame = 0; !mission.IsDone() && frame < 20000; ++frame) {
    Play(1);
    ReadDueStoryCards();
    if (GameClock::StoredLevel() != 5) PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
  }
  EXPECT_EQ(mission.mStatus, STORY_DONE);
  EXPECT_GT(GameCalendar::Get().mDay, day);

  ASSERT_TRUE(game->SaveSlot(1, game->SaveName()));
  const std::string stepped = SavedAfterTheLoadsStep(*game);
  game->NewGame(0, -1);
  ASSERT_TRUE(game->LoadSlot(1));
  EXPECT_TRUE(EncTable::Get().At(e)->Done());
  EXPECT_EQ(StoryDB::Get()->FindEntry("O1")->mStatus, STORY_DONE);
  ASSERT_TRUE(game->SaveSlot(2, game->SaveName()));
  EXPECT_EQ(testsupport::ReadFile(UserPath("Save/Game2.sav")), stepped);
}

// The end of the campaign: either ending's closing cutscene rolls the
// credits, the manual's "Credits" topic over the title menu's return, and
// the game ends its campaign.
TEST_F(StoryRoadTest, TheEndingsCutsceneRollsTheCreditsAndEndsTheCampaign) {
  mMain = std::make_unique<Main>();
  HUD* hud = HUD::Get();
  Game* game = Game::Get();
  delete HelpTopicList::Get();
  HelpTopicList manual("PLAY GUIDE\n* 1. Home Base\nThe base.\n* 2. Keys\nKeys.\n* 3. Credits\nThe team.\n");
  hud->Build();
  for (const char* ending : {"CUTSCENE FINISHED:END", "CUTSCENE FINISHED:END_BEST"}) {
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 1}, 1);
    LoadingFrame();
    ASSERT_FALSE(game->mStopped);
    hud->ShowMenu(-1);
    ASSERT_EQ(game->mPhase, 0);
    ASSERT_FALSE(game->mCampaignComplete);
    FireTrigger(ending);
    ASSERT_NE(hud->CurrentMenu(), nullptr) << ending;
    EXPECT_EQ(hud->CurrentMenu()->Index(), Menu::HELP) << ending;
    const HelpTopic* topic = manual.Topic(manual.mCurrent);
    ASSERT_NE(topic, nullptr);
    EXPECT_NE(topic->mTitle.find("Credits"), std::string::npos) << topic->mTitle;
    EXPECT_EQ(game->mPhase, 2) << ending;
    EXPECT_TRUE(game->mCampaignComplete) << ending;
    // Back from the credits lands on the title menu.
    PostUIEvent(UIEvent{MENU_BACK, -1}, 1);
    ASSERT_NE(hud->CurrentMenu(), nullptr);
    EXPECT_EQ(hud->CurrentMenu()->Index(), Menu::MAIN) << ending;
    manual.mCurrent = 0;
  }
}

}  // namespace
