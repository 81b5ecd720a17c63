// The auto-play driver: how many of an item it produces, the job targets and
// the squad it picks, the forced and gameplay sources' priorities and the
// pacing rule, and the controller's synchronous and per-frame runs.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "devtools/autoplay/AutoAction.h"
#include "devtools/autoplay/AutoPlay.h"
#include "devtools/autoplay/AutoPlayHost.h"
#include "devtools/autoplay/AutoProduction.h"
#include "devtools/autoplay/AutoRoutines.h"
#include "devtools/autoplay/AutoStaffing.h"
#include "devtools/autoplay/GameplayActions.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/crew/CUnit.h"
#include "strategy/links/CampaignLinks.h"
#include "app/commands/Observers.h"
#include "battle/BattleStats.h"
#include "devtools/autoplay/AutoReports.h"
#include "support/ClearPlayer.h"
#include "support/ScratchFolder.h"
#include "support/RuleWorld.h"
#include "support/ShipHull.h"
#include "worldmap/WorldFixture.h"

using testsupport::Bit;
using testsupport::TechListBuilder;

namespace {

// ---- the player's base on a small tech list

class AutoBase : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ClearPlayer();
    TechListBuilder::Clear();
    BriefLinks::Install(&mHull);
  }
  void TearDown() override {
    testsupport::ClearPlayer();
    TechListBuilder::Clear();
    BriefLinks::Install(nullptr);
  }
  // A crew member, awake and fit, with one skill for each job.
  static CUnit& Crew(int job, float skill, const std::string& name) {
    CPlayer& p = CPlayer::Get();
    auto* unit = new CUnit(static_cast<int>(p.mCrew.size()), -1);
    unit->SetState(CS_AWAKE, true);
    unit->mJob = job;
    unit->mStats[ST_MAXHP].Current() = 100.0f;
    unit->mStats[ST_HEALTH].Current() = 100.0f;
    for (int s : {ST_LIGHT, ST_SCAVENGING, ST_ENGINEERING, ST_RESEARCH, ST_MEDICAL})
      for (int v : {6, 7}) unit->mStats[s][v] = skill;
    unit->mName = name;
    p.mCrew.push_back(unit);
    return *unit;
  }
  // A resource in stock and an item made of one unit of it.
  TechItem& Craftable(const std::string& name, int type, int stock, uint64_t flags = 0) {
    TechItem& resource = mTech.Add(name + " Ore", TT_RESOURCE);
    resource.mStock = static_cast<float>(stock);
    TechItem& item = mTech.Add(name, type, flags);
    item.mIngredients.push_back({resource.mIndex, 1.0f});
    item.mResearched = item.mAvailable = true;
    return item;
  }
  TechListBuilder mTech;
  testsupport::ShipHull mHull;
};

using AutoProductionTest = AutoBase;

TEST_F(AutoProductionTest, AWeaponIsMadeUpToTheSquadSizeCappedByTheRootOfWhatCanBeMade) {
  const struct {
    int tier, carried, stock, craftable, expected;
  } cases[] = {
      // A weapon at tier 2 with 4 carried, 1 in stock and 36 craftable: min(8, 6) = 6, need 1.
      {2, 4, 1, 36, 1},
      // Tier 3 wants 12; the root of 100 is 10: need 10 - 2 - 3 = 5.
      {3, 2, 3, 100, 5},
      // Tier 0 wants 6; the root of 9 caps it at 3, and 3 are owned.
      {0, 1, 2, 9, 0},
      // Tier 1 wants 6 with nothing owned and 2 craftable: root 1, need 1.
      {1, 0, 0, 2, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    mHull.mTier = c.tier;
    TechItem& rifle = Craftable("Rifle", TT_WEAPON, c.craftable);
    rifle.mStock = static_cast<float>(c.stock);
    for (int i = 0; i < c.carried; ++i) {
      CUnit& crew = Crew(JOB_SOLDIER, 10.0f, "Carrier " + std::to_string(i));
      crew.mSlots[0].mContent = rifle.mIndex;
    }
    ASSERT_EQ(rifle.MaxCraftable(), c.craftable);
    EXPECT_EQ(ProductionQuantity(rifle), c.expected) << "tier " << c.tier << ", " << c.carried << " carried";
  }
}

TEST_F(AutoProductionTest, TargetsByTypeAndModuleName) {
  mHull.mTier = 2;
  const struct {
    const char* name;
    int type;
    uint64_t flags;
    int expected;
  } cases[] = {
      {"Armour", TT_ARMOR, 0, 8},          {"Scanner", TT_UNIT_EQUIP, 0, 8},
      {"Drone", TT_DRONE, 0, 2},           {"Hound", TT_CREATURE, 0, 2},
      {"Factory", TT_MODULE, 0, 4},        {"Laboratory", TT_MODULE, 0, 3},
      {"Biodome", TT_MODULE, 0, 2},        {"Bunks", TT_MODULE, Bit(TF_QUARTERS), 4},
      {"Vault Core", TT_MODULE, Bit(TF_UNIQUE) | Bit(TF_ADV), 1},
      {"Deep Lab", TT_MODULE, Bit(TF_ADV), 3},
      {"Turret", TT_BASE_DEFENSE, 0, 2},   {"Jet", TT_VEHICLE_UPGRADES, 0, 1},
      {"Tactic", TT_TACTIC, 0, 0},         {"Ore", TT_RESOURCE, 0, 0},
  };
  std::vector<TechItem*> items;
  for (const auto& c : cases) {
    TechItem& item = mTech.Add(c.name, c.type, c.flags);
    // A group of several slots (21..38) for modules, so only the flags and names decide.
    item.mSlotClass = 21;
    items.push_back(&item);
  }
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(ProductionTarget(*items[i]), cases[i].expected) << cases[i].name;
  // A module alone in its group (the ship's slot 58) wants one.
  TechItem& single = mTech.Add("Bridge", TT_MODULE);
  single.mSlotClass = 58;
  EXPECT_EQ(ProductionTarget(single), 1);
  // A ship is wanted only when it is a bigger hull than the one flown, and never from tier 0.
  TechItem& hull = mTech.Add("Big Hull", TT_SHIP);
  hull.mPrimary = 3;
  EXPECT_EQ(ProductionTarget(hull), 1);
  hull.mPrimary = 2;
  EXPECT_EQ(ProductionTarget(hull), 0);
  mHull.mTier = 0;
  hull.mPrimary = 3;
  EXPECT_EQ(ProductionTarget(hull), 0);
}

TEST_F(AutoProductionTest, ModulesAreBuiltOnlyIntoEmptySlotsOnceTheBaseMayBuild) {
  // Defences take slots 50..57: two hold other items, six are empty.
  TechItem& turret = Craftable("Turret", TT_BASE_DEFENSE, 30);
  turret.mSlotClass = 50;
  CPlayer& player = CPlayer::Get();
  EXPECT_EQ(ProductionQuantity(turret), 0) << "without the build flag there is no slot to fill";
  player.SetFlag(12);
  TechItem& other = mTech.Add("Wall", TT_BASE_DEFENSE);
  player.ModuleById(50)->mTarget = other.mIndex;
  player.ModuleById(51)->mTarget = turret.mIndex;
  // Wants 2, owns 1 in its group: 1 more.
  EXPECT_EQ(ProductionQuantity(turret), 1);
  InstallInGroup(turret);
  EXPECT_EQ(player.ModuleById(52)->mTarget, turret.mIndex) << "the first empty slot of the group";
  EXPECT_EQ(ProductionQuantity(turret), 0);
}

// A researched module the base holds no copy of holds its research sphere
// back: with every base slot taken it replaces the last second copy of
// another module, never a module held once, and a module already held gets
// no second copy that way.
TEST_F(AutoProductionTest, AModuleTheBaseLacksTakesTheSlotOfASecondCopyWhenTheSlotsAreFull) {
  TechItem& lab = Craftable("Lab", TT_MODULE, 40);
  TechItem& bay = Craftable("Bay", TT_MODULE, 40);
  TechItem& dock = Craftable("Dock", TT_MODULE, 40);
  TechItem& temple = Craftable("Temple", TT_MODULE, 40);
  for (TechItem* item : {&lab, &bay, &dock, &temple}) item->mSlotClass = 21;
  CPlayer& player = CPlayer::Get();
  player.SetFlag(12);
  // Base slots 21..38: the lab in 21..35, the bay's one copy in 36, the
  // lab again in 37 and the temple's one copy in 38.
  for (int id = 21; id <= 35; ++id) player.ModuleById(id)->mTarget = lab.mIndex;
  player.ModuleById(36)->mTarget = bay.mIndex;
  player.ModuleById(37)->mTarget = lab.mIndex;
  player.ModuleById(38)->mTarget = temple.mIndex;
  EXPECT_EQ(ProductionQuantity(bay), 0) << "a module held once gets no second copy in a full base";
  ASSERT_EQ(ProductionQuantity(dock), 1);
  ProduceOne(dock);
  EXPECT_EQ(player.ModuleById(37)->mTarget, dock.mIndex) << "the last slot holding a second copy";
  EXPECT_EQ(player.ModuleById(36)->mTarget, bay.mIndex);
  EXPECT_EQ(player.ModuleById(38)->mTarget, temple.mIndex);
  EXPECT_EQ(ProductionQuantity(dock), 0) << "once one is built the plain rule holds";
  // Down to one lab, nothing is left to give way.
  for (int id = 22; id <= 35; ++id) player.ModuleById(id)->mTarget = id % 2 ? dock.mIndex : temple.mIndex;
  TechItem& academy = Craftable("Academy", TT_MODULE, 40);
  academy.mSlotClass = 21;
  EXPECT_EQ(ProductionQuantity(academy), 1) << "docks and temples are held more than once";
  for (int id = 22; id <= 35; ++id) player.ModuleById(id)->mTarget = mTech.Add("Distinct " + std::to_string(id), TT_MODULE).mIndex;
  player.ModuleById(37)->mTarget = mTech.Add("Distinct 37", TT_MODULE).mIndex;
  EXPECT_EQ(ProductionQuantity(academy), 0) << "every module held once: no slot gives way";
}

TEST_F(AutoProductionTest, TheFirstItemInListOrderIsProducedInFull) {
  mHull.mTier = 0;
  TechItem& pistol = Craftable("Pistol", TT_WEAPON, 36);
  TechItem& vest = Craftable("Vest", TT_ARMOR, 36);
  (void)vest;
  NormalGameplayActions::AdvanceProduction action;
  ASSERT_TRUE(action.IsAvailable());
  EXPECT_EQ(action.mItem, pistol.mIndex);
  EXPECT_EQ(action.mQuantity, 6);
  // An item marked to be kept back is passed over.
  pistol.mEquipMark = true;
  ASSERT_TRUE(action.IsAvailable());
  EXPECT_EQ(action.mItem, vest.mIndex);
}

// ---- staffing

TEST(AutoJobTargets, SharesByDemandThenTheEngineersSplitFiftyTwentyThirty) {
  const struct {
    std::array<int, 3> weights;
    int workers;
    std::array<int, 5> targets;  // jobs 0..4
  } cases[] = {
      // 7 workers over 1, 1, 1: shares 2, 2, 3; the 2 engineers split 1, 0, 1.
      {{1, 1, 1}, 7, {1, 0, 1, 3, 2}},
      {{2, 1, 1}, 10, {1, 0, 1, 3, 5}},
      {{0, 4, 0}, 5, {2, 1, 2, 0, 0}},
      {{1, 1, 1}, 2, {0, 0, 1, 1, 0}},
      // No demand at all: everyone goes to research as the remainder.
      {{0, 0, 0}, 3, {0, 0, 0, 3, 0}},
  };
  for (const auto& c : cases) {
    const std::array<int, 5> got = JobTargets(c.weights, c.workers);
    EXPECT_EQ(got, c.targets) << c.workers << " workers over " << c.weights[0] << ", " << c.weights[1] << ", "
                              << c.weights[2];
  }
}

using AutoSquadTest = AutoBase;

TEST_F(AutoSquadTest, SixAreTakenInThePatternOfJobsThenSeatedInJobOrder) {
  mHull.mTier = 0;
  // Ten fit candidates, two of each job, the better one named to show.
  const int jobs[] = {JOB_MEDICAL, JOB_SOLDIER, JOB_RESEARCH, JOB_SCAVENGER, JOB_ENGINEER,
                      JOB_SOLDIER, JOB_MEDICAL, JOB_SCAVENGER, JOB_ENGINEER, JOB_RESEARCH};
  const float skills[] = {30, 20, 40, 35, 50, 60, 10, 25, 15, 45};
  for (int i = 0; i < 10; ++i) Crew(jobs[i], skills[i], "Crew " + std::to_string(i));
  // One more who may not go: wounded.
  CUnit& hurt = Crew(JOB_SOLDIER, 99.0f, "Hurt");
  hurt.mWounds = 1;
  PickSquad();
  CPlayer& player = CPlayer::Get();
  // Picks: soldier 5 (60), scavenger 3 (35), medic 0 (30), soldier 1 (20),
  // scavenger 7 (25), medic 6 (10); seated by job, then by crew id.
  const int seated[] = {1, 5, 3, 7, 0, 6};
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(player.SquadSlotContent(kFirstSquadId + k), 1000 + seated[k]) << "slot " << kFirstSquadId + k;
  EXPECT_EQ(FreeSquadSlot(), -1) << "tier 0 unlocks six squad slots";
  EXPECT_FALSE(hurt.mDeployed);
  EXPECT_TRUE(player.Unit(5)->mDeployed);
  EXPECT_FALSE(player.Unit(2)->mDeployed) << "the pattern reaches research only as its seventh pick";
}

TEST_F(AutoSquadTest, AnEmptyJobListIsSkippedAndTheSquadIsNoBiggerThanTheCandidates) {
  mHull.mTier = 0;
  Crew(JOB_RESEARCH, 10.0f, "A");
  Crew(JOB_ENGINEER, 20.0f, "B");
  Crew(JOB_RESEARCH, 30.0f, "C");
  CPlayer& player = CPlayer::Get();
  player.SetSquadSlot(kFirstSquadId + 4, 1000 + 1);  // an old seat is cleared first
  PickSquad();
  // Jobs 0, 1, 4 are empty: research 2 (30), then engineer 1, then research 0; seated engineer first.
  EXPECT_EQ(player.SquadSlotContent(kFirstSquadId), 1001);
  EXPECT_EQ(player.SquadSlotContent(kFirstSquadId + 1), 1000);
  EXPECT_EQ(player.SquadSlotContent(kFirstSquadId + 2), 1002);
  EXPECT_EQ(player.SquadSlotContent(kFirstSquadId + 3), -1);
  EXPECT_EQ(player.SquadSlotContent(kFirstSquadId + 4), -1);
  EXPECT_EQ(FreeSquadSlot(), kFirstSquadId + 3);
}

TEST_F(AutoSquadTest, JobsAreDealtTurnByTurnToTheBestOfThoseWhoCanWork) {
  CPlayer& player = CPlayer::Get();
  // Demand: medical 0, engineers 2 (a claimed site of kind 2), researchers 2
  // (one of kind 5). Five workers: shares 0, 2, 3; the engineers' 2 split 1, 0, 1.
  player.mClaimedSites[2] = 1;
  player.mClaimedSites[5] = 1;
  ASSERT_EQ(player.mStaff[1]->Capacity(), 2);
  ASSERT_EQ(player.mStaff[2]->Capacity(), 2);
  CUnit& a = Crew(JOB_MEDICAL, 10.0f, "A");
  CUnit& asleep = Crew(JOB_SCAVENGER, 90.0f, "Asleep");
  asleep.SetState(CS_CRYO, true);
  CUnit& e = Crew(JOB_MEDICAL, 50.0f, "E");
  CUnit& c = Crew(JOB_SOLDIER, 30.0f, "C");
  CUnit& d = Crew(JOB_RESEARCH, 40.0f, "D");
  CUnit& b = Crew(JOB_ENGINEER, 20.0f, "B");
  AssignJobs();
  // Turn 1 a soldier (the best, E); job 1 wants none, so turn 2 an engineer
  // (D); then research takes C, and the turns of the full jobs pass to it: B, A.
  EXPECT_EQ(e.mJob, JOB_SOLDIER);
  EXPECT_EQ(d.mJob, JOB_ENGINEER);
  EXPECT_EQ(c.mJob, JOB_RESEARCH);
  EXPECT_EQ(b.mJob, JOB_RESEARCH);
  EXPECT_EQ(a.mJob, JOB_RESEARCH);
  EXPECT_EQ(asleep.mJob, JOB_SCAVENGER) << "asleep in cryo: no job is given";
}

TEST_F(AutoSquadTest, FirstAidGoesToTheWorstUntreatedLivingCrewFirst) {
  BattleStats& stats = CurrentBattleStats();
  const std::vector<BattleUnitRecord> saved = stats.mRecords;
  CUnit& healthy = Crew(JOB_SOLDIER, 1.0f, "Healthy");
  CUnit& wounded = Crew(JOB_SOLDIER, 1.0f, "Wounded");
  CUnit& critical = Crew(JOB_SOLDIER, 1.0f, "Critical");
  CUnit& treated = Crew(JOB_SOLDIER, 1.0f, "Treated");
  CUnit& dead = Crew(JOB_SOLDIER, 1.0f, "Dead");
  healthy.mWoundGrade = healthy.mFinalGrade = 3;
  wounded.mWoundGrade = wounded.mFinalGrade = 2;
  critical.mWoundGrade = critical.mFinalGrade = 1;
  treated.mWoundGrade = 0;
  treated.mFinalGrade = 1;  // already given an action
  dead.mWoundGrade = dead.mFinalGrade = 0;
  dead.SetState(CS_DEAD, true);
  stats.mRecords.clear();
  for (CUnit* crew : {&healthy, &wounded, &treated, &dead, &critical}) {
    BattleUnitRecord r;
    r.mCrew = crew;
    stats.mRecords.push_back(r);
  }
  BattleUnitRecord enemy;
  enemy.mCrew = &critical;
  enemy.mEnemy = 1;
  stats.mRecords.insert(stats.mRecords.begin(), enemy);
  // Records: 0 enemy, 1 healthy, 2 wounded, 3 treated, 4 dead, 5 critical.
  EXPECT_EQ(NextInjuredCombatant(), 5) << "grade 1 before grade 2; the treated and the dead are passed over";
  critical.mFinalGrade = 2;
  EXPECT_EQ(NextInjuredCombatant(), 2);
  wounded.mFinalGrade = 3;
  EXPECT_EQ(NextInjuredCombatant(), -1);
  stats.mRecords = saved;
}

// ---- encounters and the forced source

class AutoWorld : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    testsupport::ClearPlayer();
    gEncountersFinished = 0;
    GameCalendar::Get().Init();
  }
  void TearDown() override {
    gEncountersFinished = 0;
    testsupport::ClearPlayer();
    WorldTest::TearDown();
  }
  // An encounter on a site of its own cell with the flags given.
  int32_t Encounter(uint32_t cellFlags, bool active = true) {
    const int32_t cell = 100 + static_cast<int32_t>(mTable.mRows.size()) * 3;
    Site site;
    site.mIndex = static_cast<int32_t>(SiteList().size());
    site.mCell = cell;
    SiteList().push_back(site);
    worldtest::FakeEncounter e;
    e.site = site.mIndex;
    e.active = active;
    mTable.mRows.push_back(e);
    Map().Cell(cell).mFlags |= cellFlags;
    return static_cast<int32_t>(mTable.mRows.size()) - 1;
  }
};

TEST_F(AutoWorld, ReadyNeedsAShownCellWithinReachAndAnOpenEncounter) {
  const int32_t ready = Encounter(CELL_SHOWN | CELL_EXPLORED);
  const int32_t far = Encounter(CELL_SHOWN);
  const int32_t hidden = Encounter(CELL_EXPLORED);
  const int32_t inactive = Encounter(CELL_SHOWN | CELL_EXPLORED, false);
  const int32_t queued = Encounter(CELL_SHOWN | CELL_EXPLORED);
  mTable.mRows[static_cast<size_t>(queued)].queued = true;
  const int32_t done = Encounter(CELL_SHOWN | CELL_EXPLORED);
  mTable.mRows[static_cast<size_t>(done)].finished = true;
  const struct {
    int32_t e;
    bool ready, outOfRange, pending;
  } cases[] = {
      {ready, true, false, false},    {far, false, true, false},   {hidden, false, false, false},
      {inactive, false, false, false}, {queued, false, false, true}, {done, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncounterSiteReady(c.e), c.ready) << "encounter " << c.e;
    EXPECT_EQ(EncounterOutOfRange(c.e), c.outOfRange) << "encounter " << c.e;
    EXPECT_EQ(EncounterPending(c.e), c.pending) << "encounter " << c.e;
  }
  EXPECT_EQ(FirstReadyEncounter(), ready);
}

TEST_F(AutoWorld, TheForcedSourceTakesAReadyEncounterBeforeAPendingStory) {
  StoryDB db;
  StoryEntry* late = db.AddEntry(0, 0, "late", "", "");
  late->mName = "LATE";
  late->mStatus = STORY_INTRO_QUEUED;
  late->mNumber = 9;
  StoryEntry* running = db.AddEntry(0, 1, "running", "", "");
  running->mStatus = STORY_RUNNING;  // waits for its battle: not forced
  running->mNumber = 1;
  StoryEntry* early = db.AddEntry(0, 2, "early", "", "");
  early->mName = "EARLY";
  early->mStatus = STORY_OUTCOME_QUEUED;
  early->mNumber = 4;
  Encounter(CELL_SHOWN);  // out of range: never forced
  const int32_t ready = Encounter(CELL_SHOWN | CELL_EXPLORED);
  Encounter(CELL_SHOWN | CELL_EXPLORED);
  {
    const std::unique_ptr<AutoAction> action(NextForcedAction());
    const auto* enc = dynamic_cast<const ActionEnc*>(action.get());
    ASSERT_NE(enc, nullptr);
    EXPECT_EQ(enc->mEncounter, ready);
  }
  for (auto& row : mTable.mRows) row.finished = true;
  {
    const std::unique_ptr<AutoAction> action(NextForcedAction());
    const auto* story = dynamic_cast<const ActionStory*>(action.get());
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->mEntry, early) << "the smallest queue number among statuses 1, 2 and 4";
    EXPECT_EQ(story->Describe(), "Advance Story: EARLY");
  }
  early->mStatus = late->mStatus = STORY_DONE;
  EXPECT_EQ(std::unique_ptr<AutoAction>(NextForcedAction()), nullptr);
}

TEST_F(AutoWorld, EncounterTextNamesTheFactionLetterAndSequence) {
  const int32_t e = Encounter(CELL_SHOWN);
  mTable.mRows[static_cast<size_t>(e)].faction = 2;
  EXPECT_EQ(AutoPlay::EncounterText(e).rfind("Enc: 0 [", 0), 0u);
  EXPECT_EQ(AutoPlay::EncounterText(e).back(), ']');
  EXPECT_EQ(AutoPlay::StoryText(nullptr), "Story: ");
}

// ---- the gameplay source

class AutoGameplay : public AutoWorld {
 protected:
  void SetUp() override {
    AutoWorld::SetUp();
    BriefLinks::Install(&mHull);
    TechListBuilder::Clear();
    ResetGameplayRepeats();
    AutoPlayHost host;
    host.currentScreen = [] { return sScreen; };
    host.canAdvanceToEvent = [] { return true; };
    SetAutoPlayHost(host);
    sScreen = -1;
  }
  void TearDown() override {
    SetAutoPlayHost({});
    BriefLinks::Install(nullptr);
    TechListBuilder::Clear();
    AutoWorld::TearDown();
  }
  static std::string Next() {
    const std::unique_ptr<AutoAction> action(ChooseGameplayAction());
    return action ? action->Describe() : "none";
  }
  static void FitCrew(int n) {
    CPlayer& p = CPlayer::Get();
    for (int i = 0; i < n; ++i) {
      auto* unit = new CUnit(static_cast<int>(p.mCrew.size()), -1);
      unit->SetState(CS_AWAKE, true);
      unit->mJob = JOB_SOLDIER;
      unit->mStats[ST_MAXHP].Current() = 100.0f;
      unit->mStats[ST_HEALTH].Current() = 100.0f;
      unit->mName = "Fit " + std::to_string(i);
      p.mCrew.push_back(unit);
    }
  }
  static inline int sScreen = -1;
  testsupport::ShipHull mHull;
  TechListBuilder mTech;
};

TEST_F(AutoGameplay, TheVaultIsClosedBeforeAnythingElse) {
  FitCrew(2);
  Encounter(CELL_SHOWN | CELL_EXPLORED);
  EXPECT_EQ(Next(), "Fill a squad slot");
  sScreen = kVaultScreen;
  EXPECT_EQ(Next(), "Close the vault");
}

TEST_F(AutoGameplay, PacingHoldsBackTheNextEncounterButNotTheBase) {
  const int32_t ready = Encounter(CELL_SHOWN | CELL_EXPLORED);
  GameCalendar& calendar = GameCalendar::Get();
  // Day 100 of 3284 is 0.030; 7 of 200 encounters is 0.035: ahead.
  calendar.mDay = 100.0f;
  gEncountersFinished = 7;
  EXPECT_TRUE(CampaignAheadOfSchedule());
  EXPECT_EQ(Next(), "Wait for the calendar");
  // A free squad slot and an idle crew member come before the pacing rule.
  FitCrew(1);
  EXPECT_EQ(Next(), "Fill a squad slot");
  CPlayer::Get().SetSquadSlot(kFirstSquadId, 1000);
  EXPECT_EQ(Next(), "Wait for the calendar");
  // 6 of 200 is 0.030 against 100 / 3284 = 0.0304: behind, the lander goes.
  gEncountersFinished = 6;
  EXPECT_FALSE(CampaignAheadOfSchedule());
  EXPECT_EQ(Next(), "Send the lander to encounter " + std::to_string(ready));
  float completion = 0, time = 0;
  ProgressMeter(completion, time, kCampaignDays);
  EXPECT_FLOAT_EQ(completion, 0.03f);
  EXPECT_FLOAT_EQ(time, 100.0f / 3284.0f);
}

TEST_F(AutoGameplay, TheLanderLaunchesOnceEverySlotIsFilledOrNobodyIsLeft) {
  Lander::Live().mState = LANDER_LAUNCHING;
  FitCrew(7);
  // Six slots free at tier 0: the squad fills first.
  EXPECT_EQ(Next(), "Fill a squad slot");
  for (int k = 0; k < 6; ++k) CPlayer::Get().SetSquadSlot(kFirstSquadId + k, 1000 + k);
  EXPECT_EQ(Next(), "Launch the lander");
  // Fewer crew than slots: the lander does not wait for a seventh who never comes.
  for (int k = 0; k < 6; ++k) CPlayer::Get().SetSquadSlot(kFirstSquadId + k, -1);
  CPlayer::Get().Unit(6)->mWounds = 1;
  for (int k = 0; k < 5; ++k) CPlayer::Get().SetSquadSlot(kFirstSquadId + k, 1000 + k);
  CPlayer::Get().Unit(5)->SetState(CS_CRYO, true);
  EXPECT_EQ(Next(), "Launch the lander");
}

TEST_F(AutoGameplay, AnActionThatChangesNothingGivesWayInTheEnd) {
  // The squad action is chosen but never taken, as if the game refused it.
  FitCrew(1);
  Encounter(CELL_SHOWN | CELL_EXPLORED);
  GameCalendar::Get().mDay = 500.0f;
  std::vector<std::string> chosen;
  for (int i = 0; i <= kStuckRepeats + 1; ++i) chosen.push_back(Next());
  for (int i = 0; i < kStuckRepeats; ++i) ASSERT_EQ(chosen[static_cast<size_t>(i)], "Fill a squad slot") << i;
  EXPECT_EQ(chosen[kStuckRepeats], "Send the lander to encounter 0") << "the refused action gives way";
  // Once something else has been done it is tried again.
  EXPECT_EQ(chosen[kStuckRepeats + 1], "Fill a squad slot");
}


TEST_F(AutoWorld, TheGotoRunEndsAtItsTagOrWhenTheTagCanNeverComeUp) {
  StoryDB db;
  StoryEntry* other = db.AddEntry(0, 0, "other", "", "");
  other->mName = "O4";
  other->mStatus = STORY_INTRO_QUEUED;
  other->mNumber = 2;
  StoryEntry* tagged = db.AddEntry(0, 1, "tagged", "", "");
  tagged->mName = "D10";
  AutoStrategyComponents::TerminateOnTag lifetime;
  lifetime.mTag = "D10";
  const struct {
    int status, number;
    const char* name;
    bool over;
  } cases[] = {
      {STORY_LOCKED, -1, "D10", false},        // another entry comes first; D10 may come later
      {STORY_INTRO_QUEUED, 5, "D10", false},   // queued after O4
      {STORY_INTRO_QUEUED, 1, "D10", true},    // next: the run is over
      {STORY_INTRO_READ, 1, "d10", true},      // no entry named D10 at all: it never comes
      {STORY_DONE, -1, "D10", true},           // D10 finished already
  };
  for (const auto& c : cases) {
    tagged->mName = c.name;
    tagged->mStatus = c.status;
    tagged->mNumber = c.number;
    EXPECT_EQ(lifetime.IsOver(), c.over) << c.name << " status " << c.status << " number " << c.number;
  }
}

TEST(AutoReports, TheDamageRecordListsDealtThenAbsorbedForEachSide) {
  testsupport::ScratchFolder folder;
  ASSERT_TRUE(folder.MakeAndEnter("autoplay-damage"));
  TechListBuilder tech;
  TechListBuilder::Clear();
  TechItem& rifle = tech.Add("Rifle", TT_WEAPON);
  TechItem& vest = tech.Add("Vest", TT_ARMOR);
  // Dealt by side 0, by side 1; absorbed for side 0, for side 1.
  rifle.AddFlow(false, 0, 12.5f);
  rifle.AddFlow(false, 1, 3.25f);
  vest.AddFlow(true, 0, 7.0f);
  vest.AddFlow(true, 1, 1.125f);
  WriteDamageRecord();
  WriteDamageRecord();  // written afresh, not appended
  std::ifstream in("Out/DamageRecord.csv");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "TECH,Atk0,Pro0,Atk1,Pro1,\nRifle,12.50,0.00,3.25,0.00\nVest,0.00,7.00,0.00,1.12\n");
  TechListBuilder::Clear();
}

TEST_F(AutoGameplay, MessagesAreAnsweredWithTheFirstChoiceOrPagedThenClosed) {
  static int taps = 0, chosen = -1, paged = 0;
  static bool choices = false, ready = false, moves = true;
  taps = paged = 0;
  chosen = -1;
  UIEventObservers::AddFn(TAP_EXIT, [] { ++taps; });
  AutoPlayHost host;
  host.currentScreen = [] { return kMessageScreen; };
  host.messageHasChoices = [] { return choices; };
  host.firstChoiceReady = [] { return ready; };
  host.chooseOption = [](int option) { chosen = option; };
  host.nextPage = [] {
    ++paged;
    return moves;
  };
  SetAutoPlayHost(host);
  auto take = [] {
    const std::unique_ptr<AutoAction> action(ChooseGameplayAction());
    action->Act();
    return action->Describe();
  };
  // An enabled first choice is taken.
  choices = ready = true;
  EXPECT_EQ(take(), "Answer the message");
  EXPECT_EQ(chosen, 0);
  // Pages go forward while there are pages.
  ready = false;
  EXPECT_EQ(take(), "Page the message");
  EXPECT_EQ(paged, 1);
  EXPECT_EQ(taps, 0);
  // At the end a message without choices is closed at once.
  choices = false;
  moves = false;
  EXPECT_EQ(take(), "Page the message");
  EXPECT_EQ(taps, 1);
  // One whose first choice never comes up is closed after the wait.
  choices = true;
  for (int i = 0; i < 240; ++i) take();
  EXPECT_EQ(taps, 1);
  take();
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(chosen, 0);
  UIEventObservers::Get().ListFor(TAP_EXIT).DeleteAll();
}

// The first mission's lift-off waits for the Evac its combat controls
// offer: auto-play presses it first, as the player's click posts it, and
// goes on to the message once it is gone.
TEST_F(AutoGameplay, TheOfferedEvacIsPressedBeforeAnythingElse) {
  static int evacs = 0, otherActions = 0;
  static bool offered = true;
  evacs = otherActions = 0;
  UIEventObservers::AddFn(COMBAT_ACTION, [] { ++evacs; });
  AutoPlayHost host;
  host.currentScreen = [] { return kMessageScreen; };
  host.messageHasChoices = [] { return true; };
  host.firstChoiceReady = [] { return true; };
  host.chooseOption = [](int) { ++otherActions; };
  host.evacOffered = [] { return offered; };
  SetAutoPlayHost(host);
  auto take = [] {
    const std::unique_ptr<AutoAction> action(ChooseGameplayAction());
    action->Act();
    return action->Describe();
  };
  EXPECT_EQ(take(), "Press Evac");
  EXPECT_EQ(evacs, 1);
  EXPECT_EQ(otherActions, 0);
  offered = false;
  EXPECT_EQ(take(), "Answer the message");
  EXPECT_EQ(evacs, 1);
  UIEventObservers::Get().ListFor(COMBAT_ACTION).DeleteAll();
}

TEST_F(AutoGameplay, AnAuxiliarySlotTakesADroneInStock) {
  mHull.mTier = 1;
  mTech.Add("Cedar", TT_SHIP).mPrimary = 1;  // the hull flown: one auxiliary slot
  TechItem& empty = mTech.Add("Empty Drone", TT_DRONE);
  TechItem& drone = mTech.Add("Drone", TT_DRONE);
  drone.mStock = 2.0f;
  (void)empty;
  EXPECT_EQ(PickAuxItem(), drone.mIndex) << "the one in stock, from any start";
  EXPECT_EQ(FreeAuxSlot(), kFirstAuxId);
  EXPECT_EQ(Next(), "Fill an auxiliary slot");
}

// ---- the controller

struct Counting : AutoStrategyComponents::ChooseAction {
  int chosen = 0, taken = 0;
  int limit = 1 << 30;  // actions it has to give
  AutoAction* Choose() override;
};

struct CountedAction : AutoAction {
  explicit CountedAction(Counting& c) : counter(c) {}
  void Force() override { ++counter.taken; }
  void Act() override { ++counter.taken; }
  Counting& counter;
};

AutoAction* Counting::Choose() {
  ++chosen;
  return taken < limit ? new CountedAction(*this) : nullptr;
}

struct UntilLimit : AutoStrategyComponents::Lifetime {
  Counting* counter = nullptr;
  bool IsOver() override { return counter->taken >= counter->limit; }
};

class AutoController : public ::testing::Test {
 protected:
  void SetUp() override {
    AutoPlayHost host;
    host.keepAwake = [](bool on) { sAwake = on; };
    SetAutoPlayHost(host);
    mPlay = std::make_unique<AutoPlay>();
    mStrategy.mChooser = &mCounter;
    mStrategy.mTaker = &AutoStrategyComponents::ForcedTaker();
    mStrategy.mLifetime = &AutoStrategyComponents::ForeverLifetime();
    mStrategy.mContext = &AutoStrategyComponents::SkipAllContext();
  }
  void TearDown() override {
    mPlay.reset();
    SetAutoPlayHost({});
    ImmediateStory = false;
    GameClock::SetSpeedLevel(1);
  }
  static inline bool sAwake = false;
  std::unique_ptr<AutoPlay> mPlay;
  Counting mCounter;
  AutoStrategyImp mStrategy;
};

TEST_F(AutoController, RunStepsTakesTheCountAndAtLeastOneStep) {
  const struct {
    int count, steps;
  } cases[] = {{0, 1}, {1, 1}, {10, 10}, {3, 3}};
  for (const auto& c : cases) {
    mCounter = Counting{};
    mPlay->RunSteps(&mStrategy, c.count);
    EXPECT_EQ(mCounter.taken, c.steps) << "count " << c.count;
    EXPECT_EQ(mPlay->Running(), nullptr);
    EXPECT_FALSE(sAwake);
  }
  // Steps that find nothing to do still count as steps.
  mCounter = Counting{};
  mCounter.limit = 4;
  mPlay->RunSteps(&mStrategy, 10);
  EXPECT_EQ(mCounter.chosen, 10);
  EXPECT_EQ(mCounter.taken, 4);
}

TEST_F(AutoController, ACountBelowZeroRunsUntilTheLifetimeEnds) {
  UntilLimit lifetime;
  lifetime.counter = &mCounter;
  mStrategy.mLifetime = &lifetime;
  mCounter.limit = 7;
  mPlay->RunSteps(&mStrategy, -1);
  EXPECT_EQ(mCounter.taken, 7);
  EXPECT_EQ(mCounter.chosen, 7);
  // The skipping context is restored when the run ends.
  EXPECT_FALSE(ImmediateStory);
  EXPECT_EQ(GameClock::SpeedLevel(), 3);
}

TEST_F(AutoController, APerFrameRunStepsOncePerFrameAndANewRunReplacesIt) {
  mPlay->Begin(&mStrategy);
  EXPECT_TRUE(sAwake);
  EXPECT_TRUE(ImmediateStory);
  EXPECT_EQ(GameClock::SpeedLevel(), 5);
  EXPECT_EQ(mCounter.taken, 0) << "nothing happens before the first frame";
  for (int frame = 0; frame < 3; ++frame) AutoPlay::Step();
  EXPECT_EQ(mCounter.taken, 3);
  // The next run's context takes over after the old one is restored.
  AutoStrategyImp plain;
  plain.mChooser = &mCounter;
  plain.mTaker = &AutoStrategyComponents::GameplayTaker();
  plain.mLifetime = &AutoStrategyComponents::OnceLifetime();
  mPlay->Begin(&plain);
  EXPECT_FALSE(ImmediateStory);
  EXPECT_EQ(GameClock::SpeedLevel(), 3);
  AutoPlay::Step();
  EXPECT_EQ(mCounter.taken, 4) << "one step, then the run is over";
  EXPECT_EQ(mPlay->Running(), nullptr);
  EXPECT_FALSE(sAwake);
  AutoPlay::Step();
  EXPECT_EQ(mCounter.taken, 4);
}

TEST_F(AutoController, TheCommandsReachTheirPresets) {
  // STEP_AUTOPLAY waits for the next frame; MACRO_EXPANSION has run whole.
  PostUIEvent(UIEvent{STEP_AUTOPLAY, 0}, 1);
  EXPECT_EQ(mPlay->Running(), AutoPlay::Preset(STEP_AUTOPLAY));
  AutoPlay::Step();
  EXPECT_EQ(mPlay->Running(), nullptr);
  PostUIEvent(UIEvent{GOTO_EXPANSION, 0}, 1);
  // No story database: the tag never comes up, so the first frame ends the run.
  EXPECT_EQ(mPlay->Running(), AutoPlay::Preset(GOTO_EXPANSION));
  AutoPlay::Step();
  EXPECT_EQ(mPlay->Running(), nullptr);
  EXPECT_EQ(AutoPlay::Preset(SHOW_MENU), nullptr);
}

TEST_F(AutoController, TheCampaignRunPausesAndWritesTheDamageRecordWhenItStops) {
  testsupport::ScratchFolder folder;
  ASSERT_TRUE(folder.MakeAndEnter("autoplay-full"));
  PostUIEvent(UIEvent{FULL_AUTOPLAY, 0}, 1);
  EXPECT_EQ(mPlay->Running(), AutoPlay::Preset(FULL_AUTOPLAY));
  EXPECT_EQ(GameClock::SpeedLevel(), 5);
  EXPECT_TRUE(sAwake);
  EXPECT_FALSE(std::ifstream("Out/DamageRecord.csv").good());
  AutoPlay::Stop();
  EXPECT_EQ(GameClock::SpeedLevel(), 1);
  EXPECT_FALSE(sAwake);
  std::ifstream in("Out/DamageRecord.csv");
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "TECH,Atk0,Pro0,Atk1,Pro1,");
}

TEST(AutoAction, IsDeletedThroughItsBase) {
  EXPECT_TRUE(std::has_virtual_destructor_v<AutoAction>);
  EXPECT_TRUE(std::has_virtual_destructor_v<AutoStrategy>);
}

TEST(AutoRandom, TheStreamStaysInRangeAndRepeatsFromItsSeed) {
  SeedAutoRandom(5489);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(AutoRandomIndex(7));
  for (int v : first) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 7);
  }
  SeedAutoRandom(5489);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(AutoRandomIndex(7), first[static_cast<size_t>(i)]);
  // The Mersenne Twister's first word for 5489 is 3499211612: 7 x 0.8147 = 5.7.
  SeedAutoRandom(5489);
  EXPECT_EQ(AutoRandomIndex(7), 5);
  EXPECT_EQ(AutoRandomIndex(0), 0);
}

}  // namespace
