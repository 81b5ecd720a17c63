// The player's base through the real game: a new campaign's crew and
// modules, the command handler reached through PostUIEvent, and campaign
// time moving at each speed level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "AppFixture.h"
#include "app/audio/Music.h"
#include "app/cameras/CameraRig.h"
#include "battle/BattlePicking.h"
#include "effects/weapons/FXMgr.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "platform/os/CRand.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "gui/pages/ComboButton.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/Sortable.h"
#include "research/TechItem.h"
#include "strategy/base/Forecast.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"
#include "strategy/rules/RuleLinks.h"
#include "support/LoadStep.h"
#include "support/RunFolder.h"
#include "worldmap/Sites.h"

namespace {

// The days a campaign has ended after the calendar moved on by calendarDays
// in frames of dayStep days each: the scheduler ends a day once a whole day
// has gathered in its clock and drops the fraction beyond it, so every
// ended day takes ceil(1 / dayStep) frames, a little more than a day.
int EndedDays(int calendarDays, double dayStep) {
  const double framesPerDay = std::ceil(1.0 / dayStep);
  return static_cast<int>(std::floor(calendarDays / (framesPerDay * dayStep)));
}
// Normal speed: 0.0166 days a second, frames of 0.1 s.
constexpr double kNormalDayStep = 0.0166 * 0.1;

class PlayerCampaignTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    EnterScratchRunFolder();
    mGame = std::make_unique<Game>();
    // A campaign started as the menus start one (the loading frame skipped).
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  }
  void TearDown() override {
    mGame.reset();
    AppTest::TearDown();
  }
  static int CountState(int state) {
    int n = 0;
    for (const CUnit* unit : CPlayer::Get().mCrew) n += unit->mState == state;
    return n;
  }
  static void Post(int code, int parameter, int button = 1) { PostUIEvent(UIEvent{code, parameter}, button); }
  // Frames of 0.1 s at a speed level, through the clock and the game's logic step.
  void RunFrames(int level, int frames) {
    GameClock::SetSpeedLevel(level);
    for (int i = 0; i < frames; ++i) {
      mNow += 100;
      GameClock::Step(mNow, false, false);
      mGame->PostUpdate(GameClock::GameDelta());
    }
  }

  std::unique_ptr<Game> mGame;
  uint32_t mNow = 1000;
};

TEST_F(PlayerCampaignTest, ANewCampaignStartsWithItsCrewSplitAndThreeModules) {
  CPlayer& player = CPlayer::Get();
  ASSERT_EQ(player.CrewCount(), 100);
  EXPECT_EQ(CountState(CS_DEAD), 20);
  EXPECT_EQ(CountState(CS_CRYO), 12);
  EXPECT_EQ(CountState(CS_RESERVE), 68);
  int cryoJobs[5] = {}, dead = 0;
  bool roleSeen[kRoleCount] = {};
  for (const CUnit* unit : player.mCrew) {
    if (unit->mState == CS_CRYO) ++cryoJobs[unit->mJob];
    // Each member's automatic role is its best of the eight open roles.
    ASSERT_GE(unit->mRole, 0);
    ASSERT_LT(unit->mRole, 8);
    roleSeen[unit->mRole] = true;
    for (int role = 0; role < 8; ++role) EXPECT_GE(RoleScore(*unit, unit->mRole), RoleScore(*unit, role));
    // A fitted limb takes no wound, nor an arm or leg the member cannot lose.
    bool limbItem = !unit->CanCripple(17) || !unit->CanCripple(18);
    for (int n = kFirstLimbSlot; n < kSignSlot; ++n) limbItem |= unit->SlotItem(n) >= 0;
    if (unit->mState == CS_DEAD) dead += unit->mWounds != 0 || limbItem;
    EXPECT_NE(unit->mJob, JOB_NONE);
  }
  const int expected[5] = {4, 2, 2, 2, 2};
  for (int job = 0; job < 5; ++job) EXPECT_EQ(cryoJobs[job], expected[job]) << job;
  EXPECT_EQ(dead, 20);  // every one in the morgue carries a wound where it can
  EXPECT_GE(std::count(std::begin(roleSeen), std::end(roleSeen), true), 3);
  ASSERT_NE(player.ModuleById(39)->Tech(), nullptr);
  EXPECT_EQ(player.ModuleById(39)->Tech()->mName, "Power");
  EXPECT_EQ(player.ModuleById(40)->Tech()->mName, "Cryogenics");
  EXPECT_EQ(player.ModuleById(58)->Tech()->mName, "Cedar");
  EXPECT_TRUE(player.ModuleById(58)->mDone);
  EXPECT_EQ(player.ModuleById(41)->Tech(), nullptr);
  EXPECT_TRUE(player.IsFlag(23));
  EXPECT_EQ(player.mSelected, -1);
  // The rules see the base's modules and difficulty through the player.
  int type = -1, level = 0;
  ASSERT_NE(BaseLinks::Get(), nullptr);
  EXPECT_TRUE(BaseLinks::Get()->ActiveModule(40, type, level));
  EXPECT_EQ(type, FindTechIndex("Cryogenics"));
  EXPECT_EQ(BaseLinks::Get()->Difficulty(), Game::kDefaultDifficulty);
}

TEST_F(PlayerCampaignTest, ASecondNewGameKeepsNothingOfTheFirst) {
  CPlayer& player = CPlayer::Get();
  player.SelectUnit(5);
  player.SetFlag(5);
  player.BumpCounter(3);
  player.mStoredResearch = 40.0f;
  player.SetSquadSlot(kFirstSquadId, ItemRef::Encode(IK_CREW, 7));
  player.ModuleById(39)->mCondition = 0.2f;
  player.mMorale.Add(0.3f, 40);
  player.mRage.Add(0.2f, 90);
  player.mNemesis.mLevel = 2.5f;
  player.mFate.Change(-20.0f, -1);
  RModule& slot = *player.ModuleById(41);
  slot.mTarget = FindTechIndex("Hydroponics");
  ASSERT_GE(slot.mTarget, 0);
  ProductionQueue::Get()->mProjects.push_back(&slot);
  mGame->NewGame(0, 2);
  EXPECT_TRUE(player.mMorale.mEvents.empty());
  EXPECT_TRUE(player.mRage.mEvents.empty());
  EXPECT_EQ(player.mNemesis.mLevel, 1.0f);
  EXPECT_EQ(player.mFate.mFate, 50.0f);
  EXPECT_TRUE(player.mFate.mLog.empty());
  EXPECT_TRUE(ProductionQueue::Get()->mProjects.empty());
  EXPECT_EQ(player.mSelected, -1);
  EXPECT_FALSE(player.IsFlag(5));
  EXPECT_EQ(player.Counter(3), 0);
  EXPECT_EQ(player.mStoredResearch, 0.0f);
  EXPECT_EQ(player.SquadSlotContent(kFirstSquadId), -1);
  EXPECT_EQ(player.ModuleById(39)->mCondition, 1.0f);
  EXPECT_EQ(player.CrewCount(), 100);
  EXPECT_EQ(CountState(CS_RESERVE), 68);
  EXPECT_EQ(player.mDifficulty, 2);
  // The new crew's ids run from 0 again: they are its face tiles.
  for (int i = 0; i < player.CrewCount(); ++i) EXPECT_EQ(player.Unit(i)->mId, i);
}

// Every code the handler lists reaches it; others, such as SHOW_MESSAGE,
// pass it by; the codes with a target here change the player's state.
TEST_F(PlayerCampaignTest, TheCommandHandlerActsOnItsCodesThroughPostUIEvent) {
  CPlayer& player = CPlayer::Get();
  const int listed[] = {25,  88,  89,  92,  93,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
                        113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130,
                        131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 203, 204, 205, 206, 207, 208,
                        209, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 234, 237, 259, 261, 262};
  int handled = 0;
  for (int code = 0; code < 300; ++code) handled += player.HandleCommand(code, -1, -1);
  EXPECT_EQ(handled, static_cast<int>(std::size(listed)));
  for (int code : listed) EXPECT_TRUE(player.HandleCommand(code, -1, -1)) << code;
  EXPECT_FALSE(player.HandleCommand(SHOW_MESSAGE, 0, 1));

  Post(259, -5);
  EXPECT_EQ(player.mSelected, -1);
  Post(259, 500);
  EXPECT_EQ(player.mSelected, 99);
  Post(259, 3);
  EXPECT_EQ(player.mSelected, 3);

  Post(RESVIEW, 2);
  EXPECT_FALSE(player.IsFlag(23));
  Post(RESVIEW, 2);
  EXPECT_TRUE(player.IsFlag(23));

  // Waking through the cryo button: a cryo member's target becomes awake.
  int sleeper = -1;
  for (int i = 0; i < player.CrewCount() && sleeper < 0; ++i)
    if (player.mCrew[i]->mState == CS_CRYO) sleeper = i;
  ASSERT_GE(sleeper, 0);
  Post(259, sleeper);
  std::string label;
  player.CryoAction(sleeper, &label);
  EXPECT_NE(label.find(" Wake"), std::string::npos);
  // Only with the crew member as the page's selection (kind 0).
  GetPageSelection().mKind = 1;
  Post(CRYO_THAW, 0);
  EXPECT_EQ(player.mCrew[sleeper]->mTargetState, CS_CRYO);
  GetPageSelection().mKind = 0;
  Post(CRYO_THAW, 0);
  EXPECT_EQ(player.mCrew[sleeper]->mTargetState, CS_AWAKE);
  EXPECT_EQ(player.mCrew[sleeper]->mState, CS_CRYO);
  player.CryoAction(sleeper, &label);
  EXPECT_NE(label.find(" Cancel"), std::string::npos);

  // Damage halves to seven-eighths the condition of every working base module.
  ASSERT_TRUE(player.ModuleById(39)->IsWorking());
  for (RModule& module : player.mModules) module.mCondition = 1.0f;
  Post(TEST_DAMAGE, 0);
  const float condition = player.ModuleById(39)->mCondition;
  EXPECT_GE(condition, 0.5f);
  EXPECT_LE(condition, 0.875f);
  EXPECT_EQ(player.ModuleById(58)->mCondition, 1.0f);  // the lander does not wear

  // The groundsite dump writes the file the world map reads: the shipped
  // groundsites in site order, the home site (cell 36 + 12 x 73, flags 1) last.
  std::filesystem::remove("Words/Groundsites.csv");
  Post(DUMP_GROUNDSITES, 0);
  const std::string dump = testsupport::ReadFile("Words/Groundsites.csv");
  EXPECT_EQ(dump.substr(0, 16), "Cell,Flags,Site\n");
  EXPECT_EQ(dump.substr(dump.size() - 8), "912,1,0\n");
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 10);
  EXPECT_FALSE(std::filesystem::exists("Out/Groundsites.csv"));
  std::filesystem::remove("Words/Groundsites.csv");
}

// The developer commands reach the music, the battle cameras and the save
// routine through the links the game installs.
TEST_F(PlayerCampaignTest, TheDeveloperCommandsReachMusicCamerasAndChapterSaves) {
  Post(PLAY_TRACK, 7);
  EXPECT_EQ(Music::Get().CurrentScore(), 7);
  Post(PLAY_TRACK, -3);
  EXPECT_EQ(Music::Get().CurrentScore(), -1);

  GetCameraShared().postLoad = false;
  Post(FIT_CAMERA, 0);
  EXPECT_TRUE(GetCameraShared().postLoad);

  RBattlefield* field = RBattlefield::Get();
  ASSERT_NE(field, nullptr);
  int32_t& mode = *field->GetActionSlot(0);
  mode = 0;
  GetCameraShared().postLoad = false;
  Post(SWITCH_CAM_MODE, 0);
  EXPECT_EQ(mode, 1);
  EXPECT_TRUE(GetCameraShared().postLoad);
  GetCameraShared().postLoad = false;
  Post(SWITCH_CAM_MODE, 0);
  EXPECT_EQ(mode, 0);
  EXPECT_TRUE(GetCameraShared().postLoad);

  // The game's battle rig: the next shot, the previous one, none.
  ASSERT_NE(CameraRig::Get(), nullptr);
  CameraRig& rig = *CameraRig::Get();
  rig.SetCurrent(CameraRig::kNone);
  Post(CYCLE_CAM, 0, 2);
  EXPECT_EQ(rig.Current(), 0);
  Post(CYCLE_CAM, 0, 1);
  EXPECT_EQ(rig.Current(), CameraRig::kNone);
  Post(CYCLE_CAM, 0, 1);
  EXPECT_EQ(rig.Current(), rig.Count() - 1);
  Post(CYCLE_CAM, 0, 4);
  EXPECT_EQ(rig.Current(), CameraRig::kNone);

  // The developer's effect and sound previews: button 1 steps back.
  std::unique_ptr<FXMgr> effects;
  if (!FXMgr::Get()) effects = std::make_unique<FXMgr>();
  DevFxIndex = 3;
  Post(CT_CYCLE_FX, 0, 1);
  EXPECT_EQ(DevFxIndex, 2) << "DONUT";
  Post(CT_CYCLE_FX, 0, 2);
  EXPECT_EQ(DevFxIndex, 3);
  DevSoundIndex = 0;
  Post(CT_CYCLE_SFX, 0, 1);
  EXPECT_EQ(DevSoundIndex, 377);
  Post(CT_CYCLE_SFX, 0, 2);
  EXPECT_EQ(DevSoundIndex, 0);
  DevFxIndex = 3;
  DevSoundIndex = 1;

  // Chapter 3 saved at day 7, loaded back over a later day.
  GameCalendar& calendar = GameCalendar::Get();
  const float day = calendar.mDay;
  Post(SAVE_CHAPTER, 3);
  ASSERT_TRUE(std::filesystem::exists(UserPath("Save/Chapter3.sav")));
  EXPECT_NE(testsupport::ReadFile(UserPath("Save/Chapter3.sav")).find("Chapter 3 StormTravel"), std::string::npos);
  Post(SAVE_CHAPTER, 8);  // the debug menu has chapters 0..7
  EXPECT_FALSE(std::filesystem::exists(UserPath("Save/Chapter8.sav")));
  calendar.mDay = day + 30.0f;
  Post(LOAD_CHAPTER, 3);
  EXPECT_EQ(calendar.mDay, testsupport::DayAfterLoad(day));
}

TEST_F(PlayerCampaignTest, TheLocationCommandsLoadTheRaidTheDefaultAndTheWorldsSites) {
  RArena* arena = RArena::Get();
  ASSERT_NE(arena, nullptr);
  Post(CT_TOGGLE_LOCATION, 0, 2);
  EXPECT_TRUE(arena->mGenCtx.City);
  EXPECT_EQ(arena->mTerrainFlag, 0);
  EXPECT_EQ(arena->mLiveFlag, 1);
  Post(CT_TOGGLE_LOCATION, 0, 1);
  EXPECT_EQ(arena->mLiveFlag, 0) << "the static default set-up";
  ASSERT_FALSE(SiteList().empty());
  Post(CT_CYCLE_LOCATION, 0, 1);
  const int site = RArena::CyclePosition();
  EXPECT_EQ(arena->mEncounterIndex, site);
  EXPECT_EQ(arena->mGenCtx.Seed, SiteList()[size_t(site)].mLocation.Seed);
  EXPECT_EQ(arena->mTerrainFlag, SiteList()[size_t(site)].mLocation.Terrain ? 1 : 0);
  RArena::StartDefault();
  EXPECT_EQ(arena->mLiveFlag, 0);
}

// Frozen, paused and held levels keep the calendar still; normal and fast
// time move it, the modules wear and the woken member gets up at normal speed.
TEST_F(PlayerCampaignTest, SixtyDaysAtEachSpeedLevel) {
  CPlayer& player = CPlayer::Get();
  GameCalendar& calendar = GameCalendar::Get();
  const int startDay = calendar.GetDay();
  int sleeper = -1;
  for (int i = 0; i < player.CrewCount() && sleeper < 0; ++i)
    if (player.mCrew[i]->mState == CS_CRYO) sleeper = i;
  ASSERT_GE(sleeper, 0);
  player.CryoAction(sleeper, nullptr);
  player.mMorale.Add(0.2f, 100);  // outlives the sixty days
  player.mMorale.Add(0.1f, 30);   // runs out within them
  const int framesFor60Days = static_cast<int>(60.0f / 0.0166f / 0.1f) + 1;
  for (int level = 0; level <= 2; ++level) {
    RunFrames(level, 200);
    EXPECT_EQ(calendar.mDay, 7.0f) << level;
    EXPECT_EQ(player.mCrew[sleeper]->mState, CS_CRYO) << level;
  }
  ASSERT_EQ(player.mMorale.mEvents.size(), 2u);
  EXPECT_EQ(player.mMorale.mEvents[0].mAge, 0);
  EXPECT_EQ(player.ModuleById(39)->mCondition, 1.0f);

  TechItem* scrap = TechAt(FindTechIndex("Scrap"));
  ASSERT_NE(scrap, nullptr);
  scrap->mStock = 100.0f;
  int normalFrames = 0;
  while (calendar.GetDay() < startDay + 60 && normalFrames < 2 * framesFor60Days) {
    RunFrames(3, 1);
    ++normalFrames;
  }
  EXPECT_EQ(calendar.GetDay(), startDay + 60);
  EXPECT_GT(normalFrames, framesFor60Days * 9 / 10);  // 0.0166 days a second
  EXPECT_EQ(calendar.mMonthIndex, 2);  // day 67 is in March
  // One daily step of the trackers an ended day (603 frames of 0.00166
  // days, 59 of them in 60 calendar days): the long event is 59 days old,
  // the short one gone.
  ASSERT_EQ(EndedDays(60, kNormalDayStep), 59);
  ASSERT_EQ(player.mMorale.mEvents.size(), 1u);
  EXPECT_EQ(player.mMorale.mEvents[0].mDuration, 100);
  EXPECT_EQ(player.mMorale.mEvents[0].mAge, 59);
  // Two units of real frame time wake a cryo member.
  EXPECT_EQ(player.mCrew[sleeper]->mState, CS_AWAKE);
  // Condition -= days x 0.1 x c^2 / 10 at level 1: close to 1 / (1 + 0.01 x 60).
  const float worn = player.ModuleById(39)->mCondition;
  EXPECT_LT(worn, 0.99f);
  EXPECT_GT(worn, 0.5f);
  // The engineers' repairs are paid in scrap.
  EXPECT_LT(scrap->mStock, 100.0f);
  EXPECT_GT(scrap->mStock, 0.0f);

  const float dayBefore = calendar.mDay;
  int frames = 0;
  GameClock::SetSpeedLevel(4);
  while (calendar.mDay < dayBefore + 60.0f && frames < 20000) {
    RunFrames(4, 1);
    ++frames;
  }
  EXPECT_GE(calendar.mDay, dayBefore + 60.0f);
  EXPECT_LT(frames, framesFor60Days / 10);  // fast time runs at many times the normal pace
  EXPECT_LT(player.ModuleById(39)->mCondition, worn);
}

// A module ordered through the command handler's module change joins the
// production queue and is worked on as campaign time passes.
TEST_F(PlayerCampaignTest, AnOrderedModuleAdvancesWithThePlayersTick) {
  CPlayer& player = CPlayer::Get();
  ProductionQueue* queue = ProductionQueue::Get();
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->Base(), &player);
  for (TechItem* item : GetTechList())
    if (item->mType == TT_RESOURCE) item->mStock = 10000.0f;
  const int hydroponics = FindTechIndex("Hydroponics");
  ASSERT_GE(hydroponics, 0);
  RModule& module = *player.ModuleById(41);
  EXPECT_EQ(module.mProductionCode, 1020);
  EXPECT_EQ(ProductionItemByCode(1020), &module);
  player.ModuleCommand(41, hydroponics);
  ASSERT_EQ(queue->mProjects.size(), 1u);
  EXPECT_EQ(queue->mProjects[0], &module);
  EXPECT_EQ(module.mProgress, 0.0f);
  RunFrames(2, 50);  // held time does no work
  EXPECT_EQ(module.mProgress, 0.0f);
  RunFrames(3, 100);
  EXPECT_GT(module.mProgress, 0.0f);

  // A new target withdraws the old order before placing its own.
  const int biodome = FindTechIndex("Biodome");
  ASSERT_GE(biodome, 0);
  player.ModuleCommand(41, biodome);
  ASSERT_EQ(queue->mProjects.size(), 1u);
  EXPECT_EQ(module.mTarget, biodome);
  EXPECT_EQ(module.mProgress, 0.0f);
  player.ModuleCommand(41, -1);
  EXPECT_TRUE(queue->mProjects.empty());
}

}  // namespace

namespace {

struct CrewRecord {
  std::string name;
  int32_t id, state, target, job, role;
  uint32_t wounds;
  float xp, transition;
  bool operator==(const CrewRecord&) const = default;
};

std::vector<CrewRecord> CrewRecords() {
  std::vector<CrewRecord> records;
  for (const CUnit* u : CPlayer::Get().mCrew)
    records.push_back({u->mName, u->mId, u->mState, u->mTargetState, u->mJob, u->mRole, u->mWounds, u->mXp,
                       u->mTransition});
  return records;
}

// Ten days at normal speed with a base of its own (a member thawing, a
// module ordered, a squad slot filled, timed events), saved to slot 1 and
// loaded over a new campaign: the player comes back whole, as the saved
// game is after the load's step of time, and saves the same bytes as it.
TEST_F(PlayerCampaignTest, TenDaysAtNormalSpeedSaveAndLoadTheWholePlayer) {
  CPlayer& player = CPlayer::Get();
  int sleeper = -1;
  for (int i = 0; i < player.CrewCount() && sleeper < 0; ++i)
    if (player.mCrew[i]->mState == CS_CRYO) sleeper = i;
  ASSERT_GE(sleeper, 0);
  player.CryoAction(sleeper, nullptr);
  RModule& slot = *player.ModuleById(41);
  slot.mTarget = FindTechIndex("Hydroponics");
  ASSERT_GE(slot.mTarget, 0);
  ProductionQueue::Get()->mProjects.push_back(&slot);
  player.SetSquadSlot(kFirstSquadId + 1, ItemRef::Encode(IK_CREW, 7));
  player.mMorale.Add(0.3f, 40);
  player.mRage.Add(0.2f, 90);
  player.SelectUnit(5);
  player.BumpCounter(2);
  const int startDay = GameCalendar::Get().GetDay();
  for (int frames = 0; GameCalendar::Get().GetDay() < startDay + 10 && frames < 20000; ++frames) RunFrames(3, 1);
  ASSERT_EQ(GameCalendar::Get().GetDay(), startDay + 10);

  // A loaded crew is equipped anew; saved from that state, it loads back the same.
  AutoEquip::Get().Run(true, true);
  std::vector<CrewRecord> crew = CrewRecords();
  ASSERT_EQ(crew.size(), 100u);
  ASSERT_EQ(crew[size_t(sleeper)].target, CS_AWAKE);
  const int32_t slotContent = player.SquadSlotContent(kFirstSquadId + 1);
  ASSERT_EQ(slotContent, 1007);
  float moduleProgress = slot.mProgress;
  const float morale = player.mMorale.mValue, rage = player.mRage.mValue;
  const uint32_t moraleIndex = player.mMorale.mHistoryIndex;
  ASSERT_EQ(player.mMorale.mEvents.size(), 1u);
  const int32_t eventAge = player.mMorale.mEvents[0].mAge;
  // Ten calendar days at normal speed end nine: each ends 603 frames after the last.
  EXPECT_EQ(EndedDays(10, kNormalDayStep), 9);
  EXPECT_EQ(eventAge, 9);
  const int32_t sequence = player.mSequence;
  const double realTime = GameClock::TotalRealTime();
  ASSERT_TRUE(mGame->SaveSlot(1, mGame->SaveName()));
  const std::string saved = testsupport::ReadFile(UserPath("Save/Game1.sav"));
  // The loaded game is the saved one after the load's step of time: the
  // module's production moves on by that step.
  testsupport::StepAsALoadDoes();
  EXPECT_GT(slot.mProgress, moduleProgress);
  moduleProgress = slot.mProgress;
  crew = CrewRecords();
  ASSERT_TRUE(mGame->SaveSlot(3, mGame->SaveName()));
  const std::string stepped = testsupport::ReadFile(UserPath("Save/Game3.sav"));
  ASSERT_NE(stepped, saved);

  mGame->NewGame(0, -1);
  ASSERT_NE(CrewRecords(), crew);
  ASSERT_TRUE(ProductionQueue::Get()->mProjects.empty());
  ASSERT_TRUE(mGame->LoadSlot(1));
  EXPECT_EQ(CrewRecords(), crew);
  EXPECT_EQ(player.mSelected, 5);
  EXPECT_EQ(player.SquadSlotContent(kFirstSquadId + 1), slotContent);
  EXPECT_EQ(player.ModuleById(41)->mTarget, FindTechIndex("Hydroponics"));
  EXPECT_EQ(player.ModuleById(41)->mProgress, moduleProgress);
  EXPECT_EQ(player.ModuleById(39)->Tech()->mName, "Power");
  ASSERT_EQ(ProductionQueue::Get()->mProjects.size(), 1u);
  EXPECT_EQ(ProductionQueue::Get()->mProjects[0], player.ModuleById(41));
  EXPECT_EQ(player.mMorale.mValue, morale);
  EXPECT_EQ(player.mMorale.mHistoryIndex, moraleIndex);
  ASSERT_EQ(player.mMorale.mEvents.size(), 1u);
  EXPECT_EQ(player.mMorale.mEvents[0].mAge, eventAge);
  EXPECT_EQ(player.mRage.mValue, rage);
  EXPECT_EQ(player.mRage.mEvents.size(), 1u);
  EXPECT_EQ(player.Counter(2), 1);
  EXPECT_EQ(player.mSequence, sequence);
  EXPECT_EQ(GameClock::TotalRealTime(), realTime);
  EXPECT_EQ(CUnit::sNextId, 100);  // new members take ids after the loaded crew
  ASSERT_TRUE(mGame->SaveSlot(2, mGame->SaveName()));
  EXPECT_EQ(testsupport::ReadFile(UserPath("Save/Game2.sav")), stepped);
}

// The fifteen crew orders and the choosers read the player's own crew.
TEST_F(PlayerCampaignTest, TheCrewOrdersListTheNewCampaignsCrew) {
  CPlayer& player = CPlayer::Get();
  const SortOrderList orders = GetUnitSortOrders(true);
  ASSERT_EQ(orders.count, 15);
  for (int k = 0; k < orders.count; ++k) {
    Sortable& order = *orders.orders[k];
    std::vector<std::pair<int, std::vector<int>>> groups;
    BuildSortedGroups(order, player.CrewCount(), [&](int g, const std::vector<int>& e) { groups.emplace_back(g, e); });
    size_t listed = 0;
    for (const auto& [group, entries] : groups) listed += entries.size();
    // The cryo order leaves out the 68 in reserve; every other lists all 100.
    EXPECT_EQ(listed, k == 0 ? 32u : 100u) << order.mName;
    if (order.mName == "Cryo") {
      ASSERT_EQ(groups.size(), 2u);
      EXPECT_EQ(groups[0].first, 0);
      EXPECT_EQ(groups[0].second.size(), 12u);
      EXPECT_EQ(groups[1].first, 1);
      EXPECT_EQ(groups[1].second.size(), 20u);
      for (int e : groups[1].second) EXPECT_EQ(player.mCrew[size_t(e)]->mState, CS_DEAD);
    }
    if (order.mName == "Job") {
      for (const auto& [group, entries] : groups)
        for (int e : entries) EXPECT_EQ(player.mCrew[size_t(e)]->mJob, group);
    }
    if (order.mName == "A-Z") {
      ASSERT_EQ(groups.size(), 1u);
      for (size_t i = 1; i < groups[0].second.size(); ++i)
        EXPECT_LE(player.mCrew[size_t(groups[0].second[i - 1])]->mName, player.mCrew[size_t(groups[0].second[i])]->mName);
    }
  }

  GetPageSelection().mIndex[SEL_UNIT] = 5;
  EXPECT_EQ(SelectedCrewMember(), player.mCrew[5]);
  ComboButtonJob job;
  EXPECT_EQ(job.Current(), player.mCrew[5]->mJob);
  job.Select(JOB_MEDICAL);
  EXPECT_EQ(player.mCrew[5]->mJob, JOB_MEDICAL);
  GetPageSelection().mIndex[SEL_UNIT] = 100;
  EXPECT_EQ(SelectedCrewMember(), nullptr);
  GetPageSelection().mIndex[SEL_UNIT] = -1;
  EXPECT_EQ(SelectedCrewMember(), nullptr);
  EXPECT_EQ(job.Current(), -1);
}

}  // namespace

namespace {

// Ninety days of a new campaign through the real game at normal speed. The
// story that wakes the first crew and starts research is not built: the
// player's cryo command wakes the twelve in cryo, and the research flag is
// set on day 17 as the base's launch sets it. Then the staff work: research
// runs, the engineers repair the wearing modules with scrap, morale follows
// the crew day by day, and the forecast reads the game's clock.
TEST_F(PlayerCampaignTest, NinetyDaysOfANewCampaignMoveTheBase) {
  CPlayer& player = CPlayer::Get();
  GameCalendar& calendar = GameCalendar::Get();
  ASSERT_EQ(CountState(CS_AWAKE), 0);
  ASSERT_FALSE(player.IsFlag(5));
  TechItem* scrap = TechAt(FindTechIndex("Scrap"));
  ASSERT_NE(scrap, nullptr);
  const float scrapBefore = scrap->mStock;
  ASSERT_GT(scrapBefore, 0.0f);
  const float moraleBefore = player.mMorale.mValue;
  const uint32_t historyBefore = player.mMorale.mHistoryIndex;
  auto progressed = [] {
    int n = 0;
    for (const TechItem* item : GetTechList()) n += item->mResearchProgress > 0.0f;
    return n;
  };
  const int progressBefore = progressed();

  GetPageSelection().mKind = 0;
  for (int i = 0; i < player.CrewCount(); ++i)
    if (player.mCrew[i]->mState == CS_CRYO) {
      Post(259, i);
      Post(CRYO_THAW, -1);
    }
  const int startDay = calendar.GetDay();
  auto runTo = [&](int day) {
    for (int frames = 0; calendar.GetDay() < day && frames < 80000; ++frames) RunFrames(3, 1);
    ASSERT_EQ(calendar.GetDay(), day);
  };
  runTo(startDay + 10);
  EXPECT_EQ(CountState(CS_AWAKE), 12);
  EXPECT_EQ(CountState(CS_CRYO), 0);
  // Awake researchers do nothing while the research flag is clear.
  EXPECT_EQ(progressed(), progressBefore);

  player.SetFlag(5);
  runTo(startDay + 90);
  EXPECT_EQ(calendar.mMonthIndex, 3);  // day 97 is in April
  EXPECT_GT(progressed(), progressBefore);
  int researched = 0;
  for (const TechItem* item : GetTechList())
    researched += item->mResearched && item->mResearchedAtDay > float(startDay + 10);
  EXPECT_GE(researched, 1);
  // Repairs paid in scrap hold the modules well above the unrepaired wear
  // of 1 / (1 + 0.01 x 90) = 0.53.
  EXPECT_LT(scrap->mStock, scrapBefore);
  EXPECT_GT(scrap->mStock, 0.0f);
  // (The base's own engineers may have just mended a module whole: the
  // scrap spent above shows the wear they paid for.)
  for (int id : {39, 40}) {
    EXPECT_LE(player.ModuleById(id)->mCondition, 1.0f) << id;
    EXPECT_GT(player.ModuleById(id)->mCondition, 0.6f) << id;
  }
  EXPECT_EQ(player.ModuleById(58)->mCondition, 1.0f);
  // One history sample an ended day: 89 of the 90 calendar days have ended.
  EXPECT_EQ(EndedDays(90, kNormalDayStep), 89);
  EXPECT_EQ(player.mMorale.mHistoryIndex, historyBefore + 89u);
  EXPECT_NE(player.mMorale.mValue, moraleBefore);
  ASSERT_NE(ForecastLinks::Get(), nullptr);
  EXPECT_EQ(ForecastLinks::Get()->RealTime(), GameClock::RealTime());
  EXPECT_GT(GameClock::RealTime(), 5000.0);
}

}  // namespace

namespace {

// The cryo badge counts the unwounded crew in cryo: neither the wounded
// sleepers nor the awake.
TEST_F(PlayerCampaignTest, TheCryoBadgeLeavesTheWoundedOut) {
  CPlayer& player = CPlayer::Get();
  std::vector<CUnit*> sleepers;
  for (CUnit* unit : player.mCrew)
    if (unit->mState == CS_CRYO) sleepers.push_back(unit);
  ASSERT_EQ(sleepers.size(), 12u);
  for (CUnit* unit : sleepers) ASSERT_EQ(unit->mWounds, 0u);
  player.RefreshCounters();
  EXPECT_EQ(player.mStatus[0], 12);
  sleepers[2]->SetWound(kFirstLimbSlot + 1, false);
  sleepers[7]->SetWound(kFirstLimbSlot + 3, false);
  sleepers[9]->SetState(CS_AWAKE, true);
  sleepers[10]->SetState(CS_AWAKE, true);
  sleepers[11]->SetState(CS_AWAKE, true);
  player.RefreshCounters();
  EXPECT_EQ(player.mStatus[0], 7);  // 9 still asleep, 2 of them wounded
}

}  // namespace

namespace {

// TEST_MEDICAL: of the awake crew counted 1, 2, 3, ..., the odd ones drop to
// maximum health x (0.01 + r x 0.000027161472712840954) with r the game's
// next rand value; the third gets two wounds; the even ones keep their health.
TEST_F(PlayerCampaignTest, TheMedicalTestHurtsEveryOtherAwakeMember) {
  CPlayer& player = CPlayer::Get();
  std::vector<CUnit*> awake;
  for (CUnit* unit : player.mCrew)
    if (unit->mState == CS_CRYO && awake.size() < 4) {
      unit->SetState(CS_AWAKE, true);
      awake.push_back(unit);
    }
  ASSERT_EQ(awake.size(), 4u);
  std::vector<float> health;
  for (CUnit* unit : awake) {
    unit->mStats[ST_HEALTH].Current() = unit->mStats[ST_MAXHP].Current();
    health.push_back(unit->mStats[ST_HEALTH].Current());
  }
  ASSERT_GT(health[0], 1.0f);
  // The same draws the command makes: r for the first, r and two wounds for the third.
  os::CSRand(1234);
  const int r1 = os::CRand();
  const int r3 = os::CRand();
  os::CSRand(1234);
  Post(TEST_MEDICAL, 0);
  const float k = 0.000027161472712840954f;
  EXPECT_FLOAT_EQ(awake[0]->mStats[ST_HEALTH].Current(), awake[0]->mStats[ST_MAXHP].Current() * (0.01f + r1 * k));
  EXPECT_EQ(awake[1]->mStats[ST_HEALTH].Current(), health[1]);
  EXPECT_FLOAT_EQ(awake[2]->mStats[ST_HEALTH].Current(), awake[2]->mStats[ST_MAXHP].Current() * (0.01f + r3 * k));
  EXPECT_EQ(awake[3]->mStats[ST_HEALTH].Current(), health[3]);
  EXPECT_EQ(awake[0]->mWounds, 0u);
  EXPECT_NE(awake[2]->mWounds, 0u);
  EXPECT_EQ(awake[1]->mWounds | awake[3]->mWounds, 0u);
}

}  // namespace
