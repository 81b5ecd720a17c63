// The battle request: its states and their causes, the end rules with the
// time limit and the assist, the grades, the recent battles, the crew's
// wounds after a won battle, the report's shares and first aid.

#include "battle/RBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "app/audio/Music.h"
#include "app/clock/GameClock.h"
#include "app/game/BattleRequestProvider.h"
#include "battle/BattleRequestLinks.h"
#include "battle/BattleScreenLinks.h"
#include "battle/ActorBrain.h"
#include "battle/BattleStats.h"
#include "battle/CityRing.h"
#include "battle/CrewWounds.h"
#include "battle/EncounterStart.h"
#include "battle/FirstAid.h"
#include "battle/encounters/EncTable.h"
#include "core/data/DebugOpts.h"
#include "core/math/Noise.h"
#include "devtools/deploy/BattleDeployment.h"
#include "effects/particles/ParticlePool.h"
#include "effects/particles/ParticleSystem.h"
#include "strategy/base/Forecast.h"
#include "strategy/base/Player.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/TutorialLinks.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"
#include "terrain/view/ArenaShip.h"
#include "terrain/view/EnvPresets.h"
#include "strategy/links/CutsceneLinks.h"

namespace {

using battletest::BattleTest;

// Records the triggers fired and the scheduler countdowns set.
std::vector<std::string> gTriggers;
std::vector<float> gCountdowns;
int gLanderMessages = 0;

class TriggerRecorder : public CampaignLinks {
 public:
  void FireTrigger(const std::string& name) override { gTriggers.push_back(name); }
  void Notify(const std::string&) override {}
  void MonthlyStoryHook(int, int) override {}
};

class BattleRequestTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    gTriggers.clear();
    gCountdowns.clear();
    gLanderMessages = 0;
    CampaignLinks::Install(&mTriggers);
    BattleRequestLinks links;
    links.setCountdown = [](float s) { gCountdowns.push_back(s); };
    links.takeLanderMessage = [] { return gLanderMessages > 0 && gLanderMessages-- > 0; };
    SetBattleRequestLinks(links);
    // 212 empty encounters; encounter 3 is story mission "V2".
    EncTable& table = EncTable::Get();
    table.Clear();
    std::vector<EncSlot> slots;
    EncTable::Layout(slots);
    table.Instantiate(slots);
    table.At(3)->mStory = EncStory{"V2", false};
    RecentBattles::Clear();
    BattleClock::Zero();
    InitNoise();  // the map generator's noise, as the graphics object makes it
    Arena().mBattle = nullptr;
  }
  void TearDown() override {
    Arena().mBattle = nullptr;
    SetBattleRequestLinks({});
    CampaignLinks::Install(nullptr);
    EncTable::Get().Clear();
    BattleTest::TearDown();
  }
  static RArena& Arena() { return *RArena::Get(); }
  // A request that fights (state 2) without loading a map.
  static RBattle& Fighting(int encounter = 3, int assist = 0) {
    RArena& arena = Arena();
    arena.mRequest = RBattle{};
    arena.mRequest.mEncounter = encounter;
    arena.mRequest.mAssist = assist;
    arena.mRequest.mState = 2;
    arena.mEncounterIndex = encounter;
    arena.mBattle = &arena.mRequest;
    return arena.mRequest;
  }
  TriggerRecorder mTriggers;
};

TEST_F(BattleRequestTest, TheRequestRunsFromPrepareThroughTheReportToItsEnd) {
  RBattle::PrepareEncounter(3, 77, 0);
  RBattle* b = RunningBattle();
  ASSERT_EQ(b, &Arena().mRequest);
  EXPECT_EQ(b->mState, 0);
  EXPECT_EQ(b->mResult, BR_NONE);
  EXPECT_EQ(b->mEncounter, 3);
  EXPECT_EQ(b->mCell, 77);
  // Flag 12 clear: every battle runs with assist.
  EXPECT_EQ(b->mAssist, 1);
  EXPECT_EQ(Arena().mEncounterIndex, 3);
  ASSERT_FALSE(gCountdowns.empty());
  EXPECT_FLOAT_EQ(gCountdowns.back(), -1.0f);  // held until the player is ready
  EXPECT_NE(std::find(gTriggers.begin(), gTriggers.end(), "INIT ENC:3"), gTriggers.end());
  // A pending lander message is taken on the way to the fight.
  gLanderMessages = 1;
  RBattle::Update();
  EXPECT_EQ(gLanderMessages, 0);
  EXPECT_EQ(b->mState, 2);
  // The player retreats: the result is decided, then completed and reported.
  b->CheckEnd(true);
  EXPECT_EQ(b->mResult, BR_RETREAT);
  EXPECT_EQ(b->mState, 3);
  EXPECT_FLOAT_EQ(gCountdowns.back(), 0.1f);
  RBattle::Update();
  EXPECT_EQ(b->mState, 4);
  EXPECT_NE(std::find(gTriggers.begin(), gTriggers.end(), "BATTLE COMPLETE:V2"), gTriggers.end());
  EXPECT_FLOAT_EQ(EncTable::Get().At(3)->mLosses, 0.5f);
  EXPECT_FLOAT_EQ(EncTable::Get().At(3)->mRecentLosses, 0.5f);
  EXPECT_FALSE(EncTable::Get().At(3)->Done());
  RBattle::Update();  // 4 -> 5, and with no encounter at the cell the battle ends
  EXPECT_EQ(b->mState, -1);
  RArena::Step();
  EXPECT_EQ(RunningBattle(), nullptr);
}

TEST_F(BattleRequestTest, EngageChoicesFightOrWithdraw) {
  RBattle::PrepareEncounter(5, -1, 0);
  OnEngageChoice(0);
  EXPECT_EQ(RunningBattle()->mState, 2);
  OnEngageChoice(1);
  EXPECT_EQ(Arena().mRequest.mState, -1);
  RArena::Step();  // the request over, the arena lets it go
  OnEngageChoice(0);
  EXPECT_EQ(Arena().mRequest.mState, -1);
}

TEST_F(BattleRequestTest, TheEndRulesDecideByRetreatSidesTimeAndAssist) {
  struct Case {
    const char* what;
    bool player, enemy, retreat;
    float clock;
    int assist;
    int result;
  } cases[] = {
      {"both sides stand", true, true, false, 10.0f, 0, BR_NONE},
      {"the enemy is gone", true, false, false, 10.0f, 0, BR_VICTORY},
      {"the player's side is gone", false, true, false, 10.0f, 0, BR_DEFEAT},
      {"a retreat", true, true, true, 10.0f, 0, BR_RETREAT},
      {"past 130 s the last enemy's death is a defeat", true, false, false, 130.5f, 0, BR_DEFEAT},
      {"past 130 s a retreat is a defeat", true, true, true, 130.5f, 0, BR_DEFEAT},
      {"at 130 s the clock has not run out", true, false, false, 130.0f, 0, BR_VICTORY},
      {"assist turns the time-out into a victory", true, true, false, 131.0f, 1, BR_VICTORY},
      {"assist wins after 30 s", true, true, false, 30.5f, 1, BR_VICTORY},
      {"assist waits out 30 s", true, true, false, 30.0f, 1, BR_NONE},
      {"assist turns a lost side into a victory", false, true, false, 5.0f, 1, BR_VICTORY},
  };
  for (const Case& c : cases) {
    Field().ClearActors();
    if (c.player) Add(1, Vec3(10, 10, 0));
    if (c.enemy) Add(2, Vec3(20, 20, 0));
    RBattle& b = Fighting(3, c.assist);
    BattleClock::sElapsed = c.clock;
    b.CheckEnd(c.retreat);
    EXPECT_EQ(b.mResult, c.result) << c.what;
    EXPECT_EQ(b.mState, c.result == BR_NONE ? 2 : 3) << c.what;
  }
}

TEST_F(BattleRequestTest, AssistWearsTheEnemyDownFasterAsTheClockRuns) {
  Add(1, Vec3(10, 10, 0));
  RActor* enemy = Add(2, Vec3(20, 20, 0));
  RBattle& b = Fighting(3, 1);
  BattleClock::sElapsed = 30.0f;
  GameClock::SetGameDelta(1.0f);
  b.CheckEnd(false);
  GameClock::SetGameDelta(0.0f);
  // dt x max x 2 x clock / 900 = 100 x 60 / 900: about 6.7 % a second.
  EXPECT_NEAR(enemy->mHealth, 100.0f - 6.6667f, 0.01f);
}

TEST_F(BattleRequestTest, MissionM1AlwaysEndsCompleteAndAWonBattleFinishesItsEncounter) {
  EncTable::Get().At(4)->mStory = EncStory{"M1", true};
  Add(1, Vec3(10, 10, 0));
  Add(2, Vec3(20, 20, 0));
  RBattle& b = Fighting(4);
  b.CheckEnd(false);
  EXPECT_EQ(b.mResult, BR_COMPLETE);
  EXPECT_FLOAT_EQ(gCountdowns.back(), 2.0f);
  b.CheckEnd(false);
  EXPECT_EQ(b.mState, 4);
  // Without the campaign the encounter is only marked done; the story hears
  // of it from the campaign's completion, which is not installed here.
  EXPECT_TRUE(EncTable::Get().At(4)->Done());
  EXPECT_FLOAT_EQ(EncTable::Get().At(4)->mLosses, 0.0f);
  EXPECT_NE(std::find(gTriggers.begin(), gTriggers.end(), "BATTLE COMPLETE:M1"), gTriggers.end());
}

TEST_F(BattleRequestTest, AWonBattleIsHandedToTheCampaignAndTheReportFollows) {
  static std::vector<int> finished;
  static int reports = 0;
  finished.clear();
  reports = 0;
  BattleRequestLinks links = GetBattleRequestLinks();
  links.finishEncounter = [](int e) { finished.push_back(e); };
  links.showPostBattle = [] { ++reports; };
  SetBattleRequestLinks(links);
  Add(1, Vec3(10, 10, 0));
  // Won, the enemy side empty: the campaign finishes encounter 5, the report shows.
  RBattle& won = Fighting(5);
  won.CheckEnd(false);
  won.CheckEnd(false);
  EXPECT_EQ(won.mResult, BR_VICTORY);
  EXPECT_EQ(won.mState, 4);
  EXPECT_EQ(finished, std::vector<int>{5});
  EXPECT_FALSE(EncTable::Get().At(5)->Done());  // the campaign's to mark
  EXPECT_EQ(reports, 1);
}

// With flag 12 set the assist comes once the pressure (the losses, or the
// recent battles when they are more) reaches the threshold.
TEST_F(BattleRequestTest, TheAssistComesOnceThePressureReachesTheThreshold) {
  CPlayer& player = CPlayer::Get();
  const uint64_t flags = player.mFlags;
  player.SetFlag(12);
  ASSERT_TRUE(player.IsFlag12());
  const float threshold = static_cast<float>(AssistThreshold(false, false));
  const struct {
    int encounter;
    float losses;
    int recent;  // battles of the encounter already recorded
    int assist;
  } cases[] = {{10, threshold, 0, 1},
               {11, threshold - 0.5f, 0, 0},
               {12, threshold + 0.5f, 0, 1},
               {13, 0.0f, static_cast<int>(threshold), 1},
               {14, 0.0f, static_cast<int>(threshold) - 1, 0}};
  for (const auto& c : cases) {
    EncImp* e = EncTable::Get().At(c.encounter);
    ASSERT_NE(e, nullptr);
    ASSERT_FALSE(e->HasStory());
    e->mLosses = c.losses;
    for (int i = 0; i < c.recent; ++i) RecentBattles::Record(e->mEncID);
    RBattle::PrepareEncounter(c.encounter, -1, 0);
    ASSERT_NE(RunningBattle(), nullptr);
    EXPECT_EQ(RunningBattle()->mAssist, c.assist) << c.encounter;
    Arena().mRequest.SetState(-1);
    Arena().mBattle = nullptr;
  }
  player.mFlags = flags;
}

// A won site whose story entry forbids scavenging tells the story and stays
// at its report; an open one goes on to the expedition's state, which ends
// the battle when no expedition starts.
TEST_F(BattleRequestTest, ASiteClosedToScavengingIsNotHandedToTheExpedition) {
  const struct {
    int encounter;
    const char* story;
    bool noScav;
    int state;
  } cases[] = {{6, "O7", true, 4}, {7, "O8", false, -1}};
  for (const auto& c : cases) {
    EncImp* e = EncTable::Get().At(c.encounter);
    e->mCell = 400 + c.encounter;
    e->mStory = EncStory{c.story, c.noScav};
    RBattle& b = Fighting(c.encounter);
    b.mCell = e->mCell;
    b.mState = 4;
    gTriggers.clear();
    b.HandOffScavenge();
    EXPECT_EQ(b.mState, c.state) << c.story;
    EXPECT_NE(std::find(gTriggers.begin(), gTriggers.end(), std::string("ONSCAV:") + c.story), gTriggers.end());
    Arena().mBattle = nullptr;
  }
}

TEST_F(BattleRequestTest, PrepareDeploysAgainstWhatTheLanderTargets) {
  struct Case {
    int forced;
    bool intercept;
    int cell;
    int32_t encounter, flags, requestCell;
  };
  // The lander's fixed encounter (a raid), a pending intercept, the
  // encounter at its target cell, and nothing at home.
  static const Case kCases[] = {
      {7, false, 300, 7, BF_RAID, 300},
      {-1, true, 300, -1, BF_INTERCEPT, -1},
      {-1, false, 300, 9, 0, 300},
      {-1, false, -1, -1, 0, -1},
  };
  static const Case* current = nullptr;
  static int selected = -2;
  BattleRequestLinks links = GetBattleRequestLinks();
  links.landerTarget = [](int& forced, bool& intercept, int& cell) {
    forced = current->forced, intercept = current->intercept, cell = current->cell;
  };
  links.encounterAtCell = [](int cell) { return cell == 300 ? 9 : -1; };
  links.selectCell = [](int cell) { selected = cell; };
  SetBattleRequestLinks(links);
  for (const Case& c : kCases) {
    current = &c;
    selected = -2;
    RBattle::Prepare();
    const RBattle* b = RunningBattle();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mEncounter, c.encounter) << c.forced << c.intercept << c.cell;
    EXPECT_EQ(b->mFlags, static_cast<uint32_t>(c.flags));
    EXPECT_EQ(b->mCell, c.requestCell);
    EXPECT_EQ(selected, c.flags == 0 && c.encounter >= 0 ? 300 : -2);
    Arena().mRequest.SetState(-1);
    Arena().mBattle = nullptr;
  }
}

TEST_F(BattleRequestTest, WithoutCombatEveryEndCheckIsAVictoryAtOnce) {
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("battle-request"));
  testsupport::WriteFile("mods/debugopts.txt", "GAMEPLAY_COMBAT 0\n");
  LoadDebugOpts();
  Add(1, Vec3(10, 10, 0));
  Add(2, Vec3(20, 20, 0));
  RBattle& b = Fighting();
  b.CheckEnd(false);
  EXPECT_EQ(b.mResult, BR_VICTORY);
  EXPECT_FLOAT_EQ(gCountdowns.back(), 0.1f);
  scratch.Remove();
  LoadDebugOpts();
}

TEST_F(BattleRequestTest, GradesFollowTheDamageRatioAtTheirBoundaries) {
  struct Case {
    int result, assist;
    float playerHealth, enemyHealth;
    const char* grade;
  } cases[] = {
      {BR_VICTORY, 0, 100.0f, 0.0f, "Overwhelming Victory"}, {BR_VICTORY, 1, 100.0f, 0.0f, "Decisive Victory"},
      {BR_VICTORY, 0, 81.0f, 0.0f, "Overwhelming Victory"},  {BR_VICTORY, 0, 79.0f, 0.0f, "Decisive Victory"},
      {BR_VICTORY, 0, 59.0f, 0.0f, "Challenging Victory"},   {BR_VICTORY, 0, 39.0f, 0.0f, "Narrow Victory"},
      {BR_VICTORY, 0, 19.0f, 0.0f, "Pyrrhic Victory"},       {BR_VICTORY, 0, 0.0f, 0.0f, "Pyrrhic Victory"},
      {BR_DEFEAT, 0, 0.0f, 100.0f, "Total Massacre"},         {BR_DEFEAT, 0, 0.0f, 79.0f, "Devastating Defeat"},
      {BR_DEFEAT, 0, 0.0f, 19.0f, "Unlucky Defeat"},          {BR_DEFEAT, 0, 0.0f, 0.0f, "Unlucky Defeat"},
      {BR_RETREAT, 0, 50.0f, 50.0f, "Tactical Retreat"},     {BR_COMPLETE, 0, 50.0f, 50.0f, "Mission Complete"},
      {BR_NONE, 0, 50.0f, 50.0f, ""},
  };
  for (const Case& c : cases) {
    Field().ClearActors();
    Add(1, Vec3(10, 10, 0), c.playerHealth);
    Add(2, Vec3(20, 20, 0), c.enemyHealth);
    RBattle& b = Fighting(3, c.assist);
    b.mResult = c.result;
    EXPECT_EQ(RBattle::GradeText(), c.grade) << c.playerHealth << " " << c.enemyHealth;
  }
  Arena().mBattle = nullptr;
  EXPECT_EQ(RBattle::GradeText(), "");
}

TEST_F(BattleRequestTest, TheOutcomeMovesTheForecastAndTheAchievementsHearOfVictories) {
  // A defeat costs ten points of the forecast, a retreat five.
  struct Case {
    int result;
    float fate;
  };
  for (const Case& c : {Case{BR_DEFEAT, 40.0f}, Case{BR_RETREAT, 45.0f}}) {
    CPlayer::Get().mFate.Reset();
    RecordBattleResult(EncTable::Get().At(6), c.result);
    EXPECT_FLOAT_EQ(CPlayer::Get().mFate.mFate, c.fate) << c.result;
  }
  static std::vector<std::pair<int, int>> ends, graded;
  ends.clear();
  graded.clear();
  BattleRequestLinks links = GetBattleRequestLinks();
  links.battleEnd = [](int result, int finished) { ends.emplace_back(result, finished); };
  links.battleGraded = [](int player, int enemy) { graded.emplace_back(player, enemy); };
  SetBattleRequestLinks(links);
  // One unit of ours, unhurt, against an enemy side of ten that has fallen.
  Add(1, Vec3(10, 10, 0));
  for (int i = 0; i < 10; ++i) Add(2, Vec3(20.0f + i, 20, 0), 0.0f)->mAlive = false;
  gEncountersFinished = 1;
  RBattle& b = Fighting(3);
  b.CheckEnd(false);
  ASSERT_EQ(b.mResult, BR_VICTORY);
  EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{{BR_VICTORY, 1}}));
  EXPECT_EQ(RBattle::GradeText(), "Overwhelming Victory");
  EXPECT_EQ(graded, (std::vector<std::pair<int, int>>{{1, 10}}));
  gEncountersFinished = 0;
}

// Every finished battle enters the player's battle history, which the
// player's section saves: its result, the running request's encounter and
// the encounters finished before it (a victory finishes its own after).
TEST_F(BattleRequestTest, EveryFinishedBattleEntersThePlayersBattleHistory) {
  struct Case {
    int encounter;
    float playerHealth, enemyHealth;
    bool retreat;
    int result, finished;
  };
  static const Case kCases[] = {
      {5, 100.0f, 0.0f, false, BR_VICTORY, 0},
      {6, 0.0f, 100.0f, false, BR_DEFEAT, 1},
      {7, 60.0f, 40.0f, true, BR_RETREAT, 1},
  };
  CPlayer& player = CPlayer::Get();
  player.mNemesis.Reset();
  gEncountersFinished = 0;
  for (const Case& c : kCases) {
    Field().ClearActors();
    Add(1, Vec3(10, 10, 0), c.playerHealth)->mAlive = c.playerHealth > 0.0f;
    Add(2, Vec3(20, 20, 0), c.enemyHealth)->mAlive = c.enemyHealth > 0.0f;
    RBattle& b = Fighting(c.encounter);
    b.CheckEnd(c.retreat);
    b.CheckEnd(false);
    ASSERT_EQ(b.mResult, c.result);
  }
  ASSERT_EQ(player.mNemesis.mBattles.size(), std::size(kCases));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const NemesisEntry& entry = player.mNemesis.mBattles[i];
    EXPECT_EQ(entry.mResult, static_cast<float>(kCases[i].result)) << i;
    EXPECT_EQ(entry.mEncounter, kCases[i].encounter) << i;
    EXPECT_EQ(entry.mFinished, kCases[i].finished) << i;
  }
  EXPECT_EQ(gEncountersFinished, 1);
  gEncountersFinished = 0;
  player.mNemesis.Reset();
}

TEST_F(BattleRequestTest, RecentBattlesKeepTwentyFourOfThisCampaign) {
  CPlayer::Get().mStartTime = 5;
  RecentBattles::Record(7);
  for (int i = 0; i < 22; ++i) RecentBattles::Record(8);
  RecentBattles::Record(7);
  EXPECT_EQ(RecentBattles::Count(7), 2);
  RecentBattles::Record(9);  // the 25th overwrites the first
  EXPECT_EQ(RecentBattles::Count(7), 1);
  CPlayer::Get().mStartTime = 6;  // another campaign in the same process
  EXPECT_EQ(RecentBattles::Count(7), 0);
  RecentBattles::Record(7);
  EXPECT_EQ(RecentBattles::Count(7), 1);
  EncTable::Get().At(7)->mRecentLosses = 2.5f;
  EXPECT_FLOAT_EQ(EncounterPressure(7), 2.5f);
  EXPECT_EQ(GroundsiteInsight(2), 5);
  EXPECT_EQ(GroundsiteInsight(5), 8);
  EXPECT_EQ(GroundsiteInsight(6), -1);
  CPlayer::Get().mStartTime = 0;
}

TEST_F(BattleRequestTest, TheDifficultyCapsOrRaisesTheAssistThreshold) {
  InstallPlayerLinks();
  CPlayer& player = CPlayer::Get();
  // (story, boss) -> threshold at Casual, Normal, Tough, Extreme.
  const struct {
    bool story, boss;
    int32_t threshold[4];
  } cases[] = {{false, false, {2, 2, 3, 4}}, {true, false, {2, 3, 4, 5}}, {true, true, {2, 3, 5, 6}}};
  for (const auto& c : cases)
    for (int d = 0; d < 4; ++d) {
      player.mDifficulty = d;
      EXPECT_EQ(AssistThreshold(c.story, c.boss), c.threshold[d]) << c.story << c.boss << " level " << d;
    }
  // Story mission "V2" lost four times: assist at Normal (threshold 3), none
  // at Extreme (threshold 5).
  player.SetFlag(12);
  EncTable::Get().At(3)->mLosses = 4.0f;
  for (int d : {1, 3}) {
    player.mDifficulty = d;
    RBattle::PrepareEncounter(3, -1, 0);
    ASSERT_NE(RunningBattle(), nullptr);
    EXPECT_EQ(RunningBattle()->mAssist, d == 1 ? 1 : 0) << "level " << d;
    Arena().mRequest.SetState(-1);
    Arena().mBattle = nullptr;
  }
  player.mDifficulty = 1;
  RemovePlayerLinks();
}

TEST_F(BattleRequestTest, TheOpenFieldsMainPointsStandAtTheHeightOfTheArenaCentre) {
  const Vec3 before = CityRing::Centre();
  CityRing::SetCentre(Vec3(64, 64, 7));
  RArena& arena = Arena();
  arena.mTerrainFlag = 0;
  arena.mRequest = RBattle{};
  arena.mRequest.mEncounter = 3;
  arena.mRequest.Populate();
  // (15, 15) and (W - 16, W - 16) on the 128 map, at the centre's z.
  for (const auto& [point, xy] : {std::pair{arena.mPlayerMain, 15.0f}, std::pair{arena.mEnemyMain, 112.0f}}) {
    EXPECT_FLOAT_EQ(point.x, xy);
    EXPECT_FLOAT_EQ(point.y, xy);
    EXPECT_FLOAT_EQ(point.z, 7.0f);
  }
  ASSERT_EQ(arena.SpawnPoints(1).size(), 5u);
  ASSERT_EQ(arena.SpawnPoints(2).size(), 5u);
  EXPECT_FLOAT_EQ(arena.SpawnPoints(2)[0].z, 7.0f);
  CityRing::SetCentre(before);
}

TEST_F(BattleRequestTest, AScriptedSceneEndsTheBattleAndStartsItsScore) {
  InstallBattleRequestLinks();
  Music::Get().PlayScore(1, false);
  RBattle& b = Fighting();
  EndBattleForScene();
  EXPECT_EQ(b.mState, -1);
  EXPECT_EQ(Music::Get().CurrentScore(), 4);
  RemoveBattleRequestLinks();
  Music::Get().PlayScore(-1, false);
}

TEST_F(BattleRequestTest, QuotasAndTheirCapsFollowTheSquadAndTheCampaign) {
  struct Case {
    int n;
    float f, p;
    int q0, q1, q2;
  } cases[] = {
      {6, 1.0f, 0.0f, 0, 0, 6},  // int(4 x 0.15) = 0
      {6, 0.0f, 0.0f, 1, 3, 4},  // int(3 x 0.5), int(4 x 0.75), int(6 x 0.75)
      {4, 0.5f, 1.0f, 1, 2, 4},  // int(3 x 0.6), int(4 x 0.7)
      {8, 0.0f, 1.0f, 3, 4, 8},
  };
  for (const Case& c : cases) {
    int32_t q[3];
    CrewWoundQuotas(q, c.n, c.f, c.p);
    EXPECT_EQ(q[0], c.q0) << c.f << " " << c.p;
    EXPECT_EQ(q[1], c.q1) << c.f << " " << c.p;
    EXPECT_EQ(q[2], c.q2) << c.f << " " << c.p;
  }
  // p = 0.5: limit 10, half of it 5.
  int32_t q[3] = {3, 4, 8};
  CapWoundQuotas(0.5f, q, {11, 6, 0, 0});
  EXPECT_EQ(q[0], 0);
  EXPECT_EQ(q[1], 1);
  int32_t r[3] = {3, 4, 8};
  CapWoundQuotas(0.5f, r, {5, 10, 0, 0});
  EXPECT_EQ(r[0], 3);
  EXPECT_EQ(r[1], 1);
  // Wound grades at their boundaries.
  EXPECT_EQ(WoundGradeOf(false, 90.0f, 100.0f), 0);
  EXPECT_EQ(WoundGradeOf(true, 24.9f, 100.0f), 1);
  EXPECT_EQ(WoundGradeOf(true, 25.0f, 100.0f), 2);
  EXPECT_EQ(WoundGradeOf(true, 74.9f, 100.0f), 2);
  EXPECT_EQ(WoundGradeOf(true, 75.0f, 100.0f), 3);
  EXPECT_FLOAT_EQ(HealthAfterFirstAid(40.0f, 100.0f, 1, 3), 90.0f);
  EXPECT_FLOAT_EQ(HealthAfterFirstAid(90.0f, 100.0f, 2, 3), 100.0f);
}

class CrewWoundsTest : public BattleRequestTest {
 protected:
  // A crew member's unit at the health; the member's own health stat at 80 of 100.
  RActor* Member(float health, bool alive = true, int role = 0, float medical = 0.0f) {
    RActor* unit = Add(1, Vec3(10.0f + static_cast<float>(mCrew.size()), 10, 0), health, 0, true);
    unit->mAlive = alive;
    CUnit* crew = unit->mCrew;
    crew->mStats[ST_MAXHP].Current() = 100.0f;
    crew->mStats[ST_HEALTH].Current() = 80.0f;
    crew->mStats[ST_MEDICAL].Current() = medical;
    crew->mRole = role;
    return unit;
  }
  void Won() { Fighting().mResult = BR_VICTORY; }
};

TEST_F(CrewWoundsTest, AWonBattleGradesTheCrewAndOnlyTheFitTreat) {
  CPlayer::Get().SetFlag(12);
  RActor* dead = Member(0.0f, false, 4, 100.0f);
  RActor* medic = Member(100.0f, true, 4, 100.0f);
  RActor* wounded = Member(50.0f, true, 0, 60.0f);
  Won();
  Field().AwardCrew();
  // f = 150 / 300 = 0.5, p = 0: q0 = int(3 x 0.1) = 0, q1 = int(4 x 0.45) = 1.
  EXPECT_EQ(dead->mCrew->mWoundGrade, 1);  // the dead quota is 0: raised to critical
  EXPECT_EQ(medic->mCrew->mWoundGrade, 3);
  EXPECT_EQ(wounded->mCrew->mWoundGrade, 2);
  EXPECT_EQ(wounded->mCrew->mFinalGrade, 2);
  EXPECT_FLOAT_EQ(medic->mCrew->mStats.Value(ST_HEALTH), 80.0f);
  EXPECT_GE(wounded->mCrew->mStats.Value(ST_HEALTH), 80.0f * 2.0f / 3.0f);
  EXPECT_LE(wounded->mCrew->mStats.Value(ST_HEALTH), 80.0f);
  // The medic of grade 3 gives 1 + 0.5, the wounded member 0.3; the critical medic nothing.
  EXPECT_EQ(Field().mMedicalPoints, 1);
  EXPECT_EQ(Field().mMedicalPointsCopy, 1);
  EXPECT_EQ(Field().mWoundCounts[1], 1);
  EXPECT_EQ(Field().mWoundCounts[2], 1);
}

TEST_F(CrewWoundsTest, WithoutFlag12NobodyDiesOrIsCrippledAndALostBattleGradesNobody) {
  RActor* dead = Member(0.0f, false);
  RActor* low = Member(5.0f);
  Won();
  Field().AwardCrew();
  EXPECT_GE(dead->mCrew->mWoundGrade, 2);
  EXPECT_GE(low->mCrew->mWoundGrade, 2);
  EXPECT_GE(low->mCrew->mStats.Value(ST_HEALTH), 0.1f);

  RActor* other = Member(5.0f);
  Fighting().mResult = BR_DEFEAT;
  Field().mMedicalPoints = 7;
  Field().AwardCrew();
  EXPECT_EQ(other->mCrew->mWoundGrade, 3);
  EXPECT_FLOAT_EQ(other->mCrew->mStats.Value(ST_HEALTH), 80.0f);
  EXPECT_EQ(Field().mMedicalPoints, 7);
}

TEST_F(CrewWoundsTest, RecoveryPassesOverTurretsAndAppliesTheFinalGrades) {
  Add(1, Vec3(5, 5, 0));  // a turret of the player's side, first as on city maps
  RActor* member = Member(50.0f);
  CUnit* crew = member->mCrew;
  crew->mStats[ST_HEALTH].Current() = 40.0f;
  crew->mWoundGrade = 1;
  crew->mFinalGrade = 3;
  Won();
  Field().ApplyCrewRecovery();
  EXPECT_FLOAT_EQ(crew->mStats.Value(ST_HEALTH), 90.0f);
  EXPECT_EQ(crew->mWoundGrade, 3);
  RActor* dying = Member(0.0f, false);
  dying->mCrew->mWoundGrade = dying->mCrew->mFinalGrade = 0;
  Field().ApplyCrewRecovery();
  EXPECT_EQ(dying->mCrew->mState, CS_DEAD);
  EXPECT_FLOAT_EQ(dying->mCrew->mStats.Value(ST_HEALTH), 0.0f);
}

TEST_F(CrewWoundsTest, TheReportShowsSharesAndTheMedicalStatus) {
  EXPECT_EQ(ShareText(99.6f, 100.0f), "100%");
  EXPECT_EQ(ShareText(99.4f, 100.0f), "99%");
  EXPECT_EQ(ShareText(0.9f, 100.0f), "");
  EXPECT_EQ(ArmourTier(7.0f), 3);
  EXPECT_EQ(ArmourTier(6.0f), 2);
  EXPECT_EQ(ArmourTier(4.0f), 2);
  EXPECT_EQ(ArmourTier(3.0f), 1);
  EXPECT_EQ(ArmourTier(1.9f), 0);

  RActor* member = Member(50.0f);
  RActor* a = Add(2, Vec3(20, 20, 0));
  RActor* b = Add(2, Vec3(22, 20, 0));
  a->mClassIndex = 5;
  b->mClassIndex = 6;
  Won();
  BattleStats& stats = CurrentBattleStats();
  stats.Reset();
  ASSERT_EQ(stats.mRecords.size(), 3u);
  stats.AddWeaponDamage(1, 0, 30.0f);
  stats.AddWeaponDamage(2, 0, 10.0f);
  stats.AddWeaponDamage(-1, 0, 99.0f);  // a unit without a record
  Combatants enemies(true, stats);
  const std::string list = RankedList(enemies, 3);
  EXPECT_NE(list.find("1. "), std::string::npos);
  EXPECT_NE(list.find("75%"), std::string::npos);
  EXPECT_NE(list.find("2. "), std::string::npos);
  EXPECT_NE(list.find("25%"), std::string::npos);
  EXPECT_EQ(list.find("3. "), std::string::npos);
  Combatants allies(false, stats);
  EXPECT_EQ(RankedList(allies, 3), "");  // no player damage above 1

  Field().AwardCrew();
  std::string report = BattleReportText();
  EXPECT_NE(report.find("MEDICAL STATUS:"), std::string::npos);
  EXPECT_NE(report.find("WOUNDED"), std::string::npos);
  EXPECT_NE(report.find("THREAT ANALYSIS:"), std::string::npos);
  EXPECT_NE(report.find("ENEMIES"), std::string::npos);
  EXPECT_NE(report.find("TERRAN PERFORMANCE:"), std::string::npos);
  EXPECT_EQ(report.find("ALLIES"), std::string::npos);
  RunningBattle()->mResult = BR_RETREAT;
  report = BattleReportText();
  EXPECT_EQ(report.find("MEDICAL STATUS:"), std::string::npos);
  (void)member;
}

// The enemies' emblem in the report: the faction of the encounter at the
// lander's target cell while it is away; the creatures at home, for a cell
// without an encounter and for a faction no row names.
TEST_F(CrewWoundsTest, TheReportsFactionIsTheTargetEncountersWhileTheLanderIsAway) {
  struct Case {
    int cell;
    int32_t faction;
    int32_t expected;
  };
  static const Case kCases[] = {{300, 4, 4}, {300, 0, 0}, {-1, 4, 1}, {301, 4, 1}, {300, 42, 1}};
  static const Case* current = nullptr;
  BattleRequestLinks links = GetBattleRequestLinks();
  links.landerTarget = [](int& forced, bool& intercept, int& cell) {
    forced = -1, intercept = false, cell = current->cell;
  };
  links.encounterAtCell = [](int cell) { return cell == 300 ? 9 : -1; };
  SetBattleRequestLinks(links);
  Member(50.0f);
  for (const Case& c : kCases) {
    current = &c;
    EncTable::Get().At(9)->mFaction = c.faction;
    CurrentBattleStats().Reset();
    EXPECT_EQ(CurrentBattleStats().mReportFaction, c.expected) << c.cell << " " << c.faction;
  }
}

TEST_F(CrewWoundsTest, FirstAidSpendsActionsWithinTheCrewsRecords) {
  RActor* member = Member(50.0f);
  Add(2, Vec3(20, 20, 0));
  Won();
  CurrentBattleStats().Reset();
  CUnit* crew = member->mCrew;
  crew->mWoundGrade = crew->mFinalGrade = 2;
  Field().mMedicalPoints = Field().mMedicalPointsCopy = 1;
  for (int bad : {-1, 2, 1000}) {
    FirstAidAction(bad, 1);
    EXPECT_EQ(FirstAidTooltip(bad), "") << bad;
  }
  EXPECT_EQ(Field().mMedicalPoints, 1);
  EXPECT_NE(FirstAidTooltip(0).find("Give Aid"), std::string::npos);
  FirstAidAction(0, 1);
  EXPECT_EQ(crew->mFinalGrade, 3);
  EXPECT_EQ(Field().mMedicalPoints, 0);
  FirstAidAction(0, 1);  // grade 3 takes no more
  EXPECT_EQ(crew->mFinalGrade, 3);
  std::string tip = FirstAidTooltip(0);
  EXPECT_EQ(tip.find("Give Aid"), std::string::npos);
  EXPECT_NE(tip.find("Remove Aid"), std::string::npos);
  CombatantsMedical wounded(2, CurrentBattleStats());
  // 50 % health and one step of aid: 75 %, in the aid colour.
  EXPECT_NE(RankedList(wounded, 100).find("75%"), std::string::npos);
  FirstAidAction(0, 4);
  EXPECT_EQ(crew->mFinalGrade, 2);
  EXPECT_EQ(Field().mMedicalPoints, 1);
  FirstAidAction(0, 4);  // nothing left to take back
  EXPECT_EQ(Field().mMedicalPoints, 1);
  Field().mMedicalPointsCopy = 0;
  tip = FirstAidTooltip(0);
  EXPECT_NE(tip.find("NO MEDIC AVAILABLE!"), std::string::npos);
}

TEST_F(BattleRequestTest, TheEncounterStartsOnItsLocationsMapWithBothSidesPlaced) {
  EncImp& e = *EncTable::Get().At(3);
  e.mUnits = {{0, 0, 2}, {3, -1, 1}};
  e.SiteGenCtx().Seed = 21;
  // The arena's map as the game's searches read it (Game::Game installs it).
  RArena::InstallLocationApplier();
  // A new encounter starts without the last one's lander trails and particles.
  ArenaShip::Trail(1).AddPoint(Vec3(1, 2, 3), 0.0f);
  ASSERT_EQ(ArenaShip::Trail(1).count, 1);
  if (Particle* p = ParticlePool::Acquire()) ParticleSystem::Push(PK_SPARK, p);
  ASSERT_EQ(ParticleSystem::Count(PK_SPARK), 1);
  RBattle::PrepareEncounter(3, -1, 0);
  EXPECT_EQ(ArenaShip::Trail(1).count, 0);
  EXPECT_EQ(ParticleSystem::Count(PK_SPARK), 0);
  RArena& arena = Arena();
  ASSERT_NE(arena.Map(), nullptr);  // the generated map is the arena's grid
  EXPECT_EQ(arena.Map()->mWidth, 128);
  EXPECT_EQ(arena.mGenCtx.Seed, 21);
  ASSERT_FALSE(arena.SpawnPoints(1).empty());
  ASSERT_FALSE(arena.SpawnPoints(2).empty());
  EXPECT_EQ(arena.Map()->TypeAt(RArena::CellCoord(arena.mPlayerMain.x), RArena::CellCoord(arena.mPlayerMain.y)),
            kCellOpen);
  // Two groups of class 0 and one of class 3, each of three units, on the
  // enemy side. Deployment puts unit serial n at spawn point n mod k, moved
  // by its block offset, on a free open cell within the search radius (6,
  // twice that when the first search finds none).
  EXPECT_EQ(Field().List(2).size(), 9u);
  const std::vector<Vec3>& spawns = arena.SpawnPoints(2);
  for (RActor* unit : Field().List(2)) {
    const Vec3 base = spawns[size_t(unit->mSerial) % spawns.size()];
    const Vec3 off = DeployBlockOffset(unit->mSerial);
    const float dx = unit->Position().x - (base.x + off.x), dy = unit->Position().y - (base.y + off.y);
    EXPECT_TRUE(std::fabs(dx) <= 12.5f && std::fabs(dy) <= 12.5f) << unit->mSerial << ": " << dx << " " << dy;
    EXPECT_EQ(arena.Map()->TypeAt(RArena::CellCoord(unit->Position().x), RArena::CellCoord(unit->Position().y)),
              kCellOpen);
  }
  // Each unit is set up for the fight as it is placed: its stats resolved,
  // the other side's main point as its goal, the low byte of its serial as
  // its slot byte. The followers, off the field until they join in, keep
  // the first state (6 for flyers) with its timer of 10 s, so their first
  // think chooses at once; the leaders have had the first tick's think.
  std::vector<int> variations;
  for (RActor* unit : Field().List(0)) {
    SCOPED_TRACE(unit->mSerial);
    EXPECT_TRUE(unit->mStatsReady);
    EXPECT_GT(unit->mMoveSpeed, 0.0f);
    variations.push_back(unit->mVariation);
    EXPECT_EQ(unit->mVariation, unit->mSerial & 0xff);
    if (!unit->mInactive) continue;
    const Vec3 goal = arena.MainPoint(unit->mEnemy ? 1 : 2);
    EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.x, goal.x);
    EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.y, goal.y);
    const int first = unit->IsFlyingKind() ? BS_AIR_IDLE : BS_ENGAGE_A;
    EXPECT_EQ(unit->mBrain->mState, first);
    EXPECT_FLOAT_EQ(unit->mBrain->mStateTimer[first], 10.0f);
  }
  std::sort(variations.begin(), variations.end());
  for (size_t i = 0; i < variations.size(); ++i) EXPECT_EQ(variations[i], int(i));
  // The same location draws the same picks and tints each time.
  const BattleWeaponPicks first = BattleWeaponPicks::Get();
  StartEncounterBattle(21);
  EXPECT_EQ(std::memcmp(&first, &BattleWeaponPicks::Get(), sizeof first), 0);
  // Ending the battle puts the open field back; the next step drops the request.
  RunningBattle()->SetState(-1);
  EXPECT_EQ(arena.Map(), nullptr);
  EXPECT_EQ(gTriggers.back(), "INIT ENC:-1");
  RArena::RemoveLocationApplier();
}

// The screen fades in over the UI: the encounter's start from its preset's
// fog colour over 0.25 s (not while the HUD shows screen 36), and the
// battle's preparation, last, from opaque black over 0.5 s; both fade to
// the fog colour at alpha 0.
TEST_F(BattleRequestTest, TheBattleFadesInFromBlackAndTheEncounterFromTheFog) {
  struct Flash {
    bool over;
    uint32_t from, to;
    float duration;
  };
  static std::vector<Flash> flashes;
  static int screen = -1;
  flashes.clear();
  screen = -1;
  BattleScreenLinks links;
  links.flash = [](bool over, uint32_t from, uint32_t to, float duration) {
    flashes.push_back({over, from, to, duration});
  };
  SetBattleScreenLinks(links);
  BattleRequestLinks request = GetBattleRequestLinks();
  request.currentScreen = [] { return screen; };
  SetBattleRequestLinks(request);
  // Every location's preset falls back to this row: fog (0.25, 0.5, 0.75).
  EnvPresets::DefineColumns();
  EnvPresets::Table().AddRow("Orbit").Vec4At(kEnvFogCol) = {0.25f, 0.5f, 0.75f, 1.0f};
  EnvPresets::Table().FindRow("Orbit")->Vec4At(kEnvFogCol - 1) = {1.0f, 0.0f, 0.0f, 1.0f};

  RBattle::PrepareEncounter(3, -1, 0);
  ASSERT_EQ(flashes.size(), 2u);
  EXPECT_TRUE(flashes[0].over);
  EXPECT_EQ(flashes[0].from, 0xFF3F7FBFu);
  EXPECT_EQ(flashes[0].to, 0x003F7FBFu);
  EXPECT_FLOAT_EQ(flashes[0].duration, 0.25f);
  EXPECT_TRUE(flashes[1].over);
  EXPECT_EQ(flashes[1].from, 0xFF000000u);
  EXPECT_EQ(flashes[1].to, 0x003F7FBFu);
  EXPECT_FLOAT_EQ(flashes[1].duration, 0.5f);
  RunningBattle()->SetState(-1);

  flashes.clear();
  screen = 36;
  RBattle::PrepareEncounter(3, -1, 0);
  ASSERT_EQ(flashes.size(), 1u);
  EXPECT_EQ(flashes[0].from, 0xFF000000u);
  RunningBattle()->SetState(-1);

  SetBattleScreenLinks({});
  Env::SetRow(nullptr);
  const std::vector<std::string> none;
  EnvPresets::Table().Load("", &none);
}

TEST_F(BattleRequestTest, TintsOfTheLastTwoKindsUseThePalettesFirstEntry) {
  bool tinted[2] = {false, false};
  for (uint32_t seed = 0; seed < 64; ++seed) {
    StartEncounterBattle(seed);
    const BattleWeaponPicks& picks = BattleWeaponPicks::Get();
    for (int k = 8; k < 10; ++k) {
      EXPECT_TRUE(picks.mTints[k] == 0 || picks.mTints[k] == 0xff4488ffu) << seed;
      tinted[k - 8] |= picks.mTints[k] != 0;
    }
    EXPECT_TRUE(picks.mTints[1] == 0);  // entry 1 of the palette is no tint
  }
  EXPECT_TRUE(tinted[0] && tinted[1]);
}

TEST_F(CrewWoundsTest, TheMedicalEstimateCountsMedicsAndSkillOfTheCrewOnDuty) {
  CPlayer& player = CPlayer::Get();
  const auto add = [&](int role, float medical, int state) {
    auto* member = new CUnit(static_cast<int>(player.mCrew.size()), -1);
    member->mRole = role;
    member->mState = state;
    member->mStats[ST_MEDICAL].Current() = medical;
    player.mCrew.push_back(member);
  };
  add(4, 100.0f, CS_AWAKE);  // 1 + 0.5
  add(0, 60.0f, CS_AWAKE);   // 0.3
  add(4, 100.0f, CS_CRYO);   // not on duty
  EXPECT_FLOAT_EQ(CrewMedicalActions(), 1.8f);
}

std::vector<int> gRaised;

TEST_F(CrewWoundsTest, TheTutorialHearsOfItsFirstV1BattleAndItsFirstAidOnce) {
  TutorialLinks tutorial;
  tutorial.enabled = [] { return true; };
  tutorial.triggerSeen = [](int id) { return std::count(gRaised.begin(), gRaised.end(), id) > 0; };
  tutorial.raiseTrigger = [](int id) { gRaised.push_back(id); };
  SetTutorialLinks(tutorial);
  gRaised.clear();
  EncTable::Get().At(6)->mStory = EncStory{"V1", false};
  RActor* member = nullptr;
  RBattle& b = Fighting(6);
  b.mState = 0;
  b.SetState(2);
  b.SetState(2);
  EXPECT_EQ(gRaised, std::vector<int>({5}));
  member = Member(50.0f);
  b.mResult = BR_VICTORY;
  CurrentBattleStats().Reset();
  member->mCrew->mWoundGrade = member->mCrew->mFinalGrade = 2;
  Field().mMedicalPoints = 1;
  CombatantsMedical wounded(2, CurrentBattleStats());
  RankedList(wounded, 100);
  RankedList(wounded, 100);
  EXPECT_EQ(gRaised, std::vector<int>({5, 4}));
  SetTutorialLinks({});
}

}  // namespace

// Ending a battle stops a scene that runs in the background or dresses the
// battle, but not one that holds the campaign: a won raid's story starts the
// launch before the report is closed, and the report's hand-off ends the
// battle at once.
TEST_F(BattleRequestTest, EndingARaidLetsTheSceneThatHoldsTheCampaignPlayOn) {
  static bool blocking = false;
  static std::vector<int> started;
  const CutsceneLinks saved = GetCutsceneLinks();
  CutsceneLinks links;
  links.start = [](int id) { started.push_back(id); };
  links.blocking = [] { return blocking; };
  SetCutsceneLinks(links);
  for (const bool holds : {true, false}) {
    blocking = holds;
    started.clear();
    RBattle& b = Fighting(7);
    b.mFlags = BF_RAID;
    b.mState = 4;
    b.HandOffScavenge();
    EXPECT_EQ(b.mState, -1);
    EXPECT_EQ(started, holds ? std::vector<int>{} : std::vector<int>{-1}) << holds;
    Arena().mBattle = nullptr;
  }
  SetCutsceneLinks(saved);
}

