// The balance queue: the order in which it steps its tests, the triggers it
// silences while it holds any, the encounter test's line, the weapon sweep
// run through its command with its table, loadouts and switch, and the
// visibility the switch changes in battle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/RArena.h"
#include "battle/WeaponState.h"
#include "battle/encounters/EncTable.h"
#include "core/DataFixture.h"
#include "core/data/DebugOpts.h"
#include "devtools/trials/BalanceQueue.h"
#include "devtools/trials/BalanceTests.h"
#include "devtools/trials/TestLoadout.h"
#include "devtools/trials/TrialCommands.h"
#include "devtools/trials/TrialMgr.h"
#include "devtools/trials/UTrial.h"
#include "events/EventCodes.h"
#include "events/TriggerRegistry.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "support/ClearPlayer.h"
#include "support/RuleWorld.h"

namespace {

// A test that begins `runs` runs, writing "name:n" to the log at each step
// and "name line" at each result.
class LoggedTest : public BalanceTest {
 public:
  // The log is held by reference, so it must outlive the test object, whose destructor still
  // writes to it.
  LoggedTest(std::string name, int runs, std::vector<std::string>& log) : mName(std::move(name)), mRuns(runs), mLog(log) {}
  ~LoggedTest() override { mLog.push_back(mName + " deleted"); }
  // Logs the count before raising it and returns false once the runs are used up, so n runs take n
  // + 1 steps. With 2 runs, the calls log 0, 1 and 2 and return true, true, false; with 0 runs,
  // the first call already returns false.
  bool Step() override {
    mLog.push_back(mName + ":" + std::to_string(mStep++));
    return mStep <= mRuns;
  }
  void WriteResult(const std::string&) override { mLog.push_back(mName + " line"); }
  std::string mName;
  int mRuns, mStep = 0;
  std::vector<std::string>& mLog;
};

// Gives each test its own trigger registry, a cleared player and an arena with no simulation
// running. The queue, its starter, the test switch and the debug option outlive a test, so
// TearDown has to put them back.
class Queue : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    testsupport::ClearPlayer();
    RArena::SetCurrent(0);
    RArena::Get()->mSimulationFlag = 0;
    mRegistry = std::make_unique<TriggerRegistry>();
    // Read before EnableDeveloperCodes, so that TearDown restores the setting from before the
    // test.
    mSavedKeys = DebugOptValue(DBG_ENABLE_DEBUG_KEYS);
    EnableDeveloperCodes();
  }
  void TearDown() override {
    // The queue goes first, while the registry it mutes and the arena it watches are still in
    // place.
    BalanceQueue::Get().Clear();
    BalanceQueue::Starter() = mSavedStarter;
    TestSwitchArmed = TestSwitchValue = false;
    SetDebugOpt(DBG_ENABLE_DEBUG_KEYS, mSavedKeys);
    RArena::Get()->mSimulationFlag = 0;
    mRegistry.reset();
    testsupport::ClearPlayer();
    EncTable::Get().Clear();
    DataFixture::TearDown();
  }
  // A crew member of the player; soldiers may use every equipment slot.
  static CUnit& Crew(bool inSquad) {
    CPlayer& player = CPlayer::Get();
    // The crew count is read before the push, so it does not include the new unit.
    auto* unit = new CUnit(player.CrewCount(), -1);
    unit->mJob = JOB_SOLDIER;
    unit->mDeployed = inSquad;
    player.mCrew.push_back(unit);
    return *unit;
  }
  // Taken when the fixture is constructed, before a test body can put its own starter in place.
  BalanceQueue::RunStarter mSavedStarter = BalanceQueue::Starter();
  std::unique_ptr<TriggerRegistry> mRegistry;
  int32_t mSavedKeys = 1;
};

TEST_F(Queue, TestsRunFrontFirstOnlyWhileNoTrialRuns) {
  std::vector<std::string> log;
  BalanceQueue& queue = BalanceQueue::Get();
  queue.Append(std::make_unique<LoggedTest>("A", 2, log));
  queue.Append(std::make_unique<LoggedTest>("B", 0, log));
  queue.Append(std::make_unique<LoggedTest>("C", 1, log));
  queue.Start();
  EXPECT_TRUE(mRegistry->mMuted) << "no campaign trigger fires during the tests";
  ASSERT_NE(queue.mTimer, nullptr);
  EXPECT_STREQ(queue.mTimer->mName, "Balance");

  // A trial runs: the queue waits.
  RArena::Get()->mSimulationFlag = 1;
  // The set flag holds the queue back: Start has begun nothing, and this update does not step A
  // either.
  BalanceQueue::Update();
  EXPECT_TRUE(log.empty());
  RArena::Get()->mSimulationFlag = 0;
  BalanceQueue::Update();
  EXPECT_EQ(log, (std::vector<std::string>{"A:0"}));
  // Its run ends with its line; the next update begins its second run.
  BalanceQueue::WriteFrontResult();
  BalanceQueue::Update();
  // A done, and B with no run, go in the same update that begins C's run.
  BalanceQueue::WriteFrontResult();
  // A's third step returns false, so A is deleted and the queue goes on to B at once. B refuses on
  // its first step and goes too; C's first step returns true, which ends the update.
  BalanceQueue::Update();
  EXPECT_EQ(log, (std::vector<std::string>{"A:0", "A line", "A:1", "A line", "A:2", "A deleted", "B:0",
                                           "B deleted", "C:0"}));
  EXPECT_TRUE(queue.Busy());
  EXPECT_TRUE(mRegistry->mMuted);
  // C has written no line, yet it is stepped again: the queue waits on the simulation flag, not on
  // a result. C's second step returns false, and with no test left the queue drops its timer and
  // unmutes the triggers.
  BalanceQueue::Update();
  EXPECT_FALSE(queue.Busy());
  EXPECT_EQ(log.back(), "C deleted");
  EXPECT_FALSE(mRegistry->mMuted) << "the triggers fire again";
  EXPECT_EQ(queue.mTimer, nullptr);
}

TEST_F(Queue, TheBalanceCodesAreRefusedWhileTheDeveloperSwitchIsOff) {
  // SetUp has enabled the codes; the value 1 is not enough for them, so each command below returns
  // false.
  SetDebugOpt(DBG_ENABLE_DEBUG_KEYS, 1);
  CUnit& inSquad = Crew(true);
  for (int code : {BALANCE_THREAT, UNIVERSAL_TRIALS, SINGLE_TRIAL}) {
    EXPECT_FALSE(TrialCommand(code)) << code;
    EXPECT_FALSE(BalanceQueue::Get().Busy()) << code;
    EXPECT_FALSE(TrialMgr::Running()) << code;
  }
  // A refusal must come before any side effect: the squad keeps its automatic equipment, the
  // triggers stay live and neither result file gets any text.
  EXPECT_TRUE(inSquad.mAutoEquip);
  EXPECT_FALSE(mRegistry->mMuted);
  EXPECT_EQ(ReadDisk("Out/Balance/Detail.csv"), "");
  EXPECT_EQ(ReadDisk("Out/Balance/Items.csv"), "");
}

TEST_F(Queue, TheStartTakesTheSquadOffTheAutomaticEquipment) {
  CUnit& inSquad = Crew(true);
  CUnit& resting = Crew(false);
  // No test has been appended, so the change to the squad comes from Start itself.
  BalanceQueue::Get().Start();
  EXPECT_FALSE(inSquad.mAutoEquip);
  EXPECT_TRUE(resting.mAutoEquip) << "only the squad's members";
}

TEST_F(Queue, TheEncounterCommandQueuesOneTestPerEncounterAndItsLines) {
  // Encounter 0: the Cursed (row 7, counted as Volgar, row 2), a boss;
  // encounter 1: the Mechanists (row 3).
  EncTable& table = EncTable::Get();
  table.Clear();
  std::vector<EncSlot> slots;
  EncTable::Layout(slots);
  table.Instantiate(slots);
  ASSERT_EQ(table.Size(), EncTable::kSlotCount);
  table.At(0)->mFaction = 7;
  table.At(0)->mBoss = 1;
  table.At(1)->mFaction = 3;
  table.At(1)->mBoss = 0;
  CUnit& inSquad = Crew(true);
  // Set to another value first, so that the 2 checked below must come from the command.
  UTrialMode = 0;
  ASSERT_TRUE(TrialCommand(UNIVERSAL_TRIALS));
  BalanceQueue& queue = BalanceQueue::Get();
  EXPECT_EQ(UTrialMode, 2) << "five chapter saves of ten repeats";
  ASSERT_EQ(queue.mTests.size(), size_t(EncTable::kSlotCount)) << "one per encounter of the table";
  for (int i = 0; i < EncTable::kSlotCount; ++i)
    EXPECT_EQ(static_cast<BalanceEnc&>(*queue.mTests[size_t(i)]).mEncounter, i);
  EXPECT_EQ(ReadDisk("Out/Balance/Items.csv"), "");
  EXPECT_TRUE(mRegistry->mMuted);
  EXPECT_FALSE(inSquad.mAutoEquip);

  // The utility trial's result and column text make the line.
  queue.mResultSlot->mResult = 6543.9f;
  queue.mColumnText = "61,58,70,";
  // Writes the front test's line and marks that test done, which is why its next Step returns
  // false.
  BalanceQueue::WriteFrontResult();
  EXPECT_TRUE(static_cast<BalanceEnc&>(*queue.mTests[0]).mDone);
  EXPECT_FALSE(queue.mTests[0]->Step()) << "a done test begins no run";
  // Line only builds the text: it adds no line break and writes nothing, so the file checked next
  // holds encounter 0's line alone. The two spaces before the column text stay even when that text
  // is empty.
  EXPECT_EQ(BalanceEnc::Line(1, 4000.2f, ""), "1,GREY,GREY,0,4000,  ");
  EXPECT_EQ(ReadDisk("Out/Balance/Items.csv"), "0,SPLINTERV,GREEN,1,6543,  61,58,70,\n");
}

// What the sweep's runs found when they began.
struct SweepRun {
  bool armed, value;
  int32_t first[3];   // slot 0 of each crew member
  int32_t armour[3];  // slot 2
  int32_t goggles[3]; // slot 5
};
// Global because the starter is a plain function with no state of its own; a test that uses it
// clears the list first.
std::vector<SweepRun> gRuns;

// Stands in for the starter of a real run: it notes the switch and the crew's slots at the moment
// a run begins. It leaves the simulation flag alone, so the next update can step the queue at
// once.
bool RecordRun(BalanceResultSlot& slot) {
  // The arrays start at 0, which is also a valid item index; an empty slot reads -1. With fewer
  // than three crew members, the entries left over therefore look like item 0.
  SweepRun run{TestSwitchArmed, TestSwitchValue, {}, {}, {}};
  const std::vector<CUnit*>& crew = CPlayer::Get().mCrew;
  for (size_t i = 0; i < 3 && i < crew.size(); ++i) {
    run.first[i] = crew[i]->mSlots[0].mContent;
    run.armour[i] = crew[i]->mSlots[2].mContent;
    run.goggles[i] = crew[i]->mSlots[5].mContent;
  }
  gRuns.push_back(run);
  slot.mResult = 0.0f;
  return true;
}

TEST_F(Queue, TheSweepFightsEveryWeaponWithTheSwitchOffAndOn) {
  testsupport::TechListBuilder techs;
  TechItem& rifle = techs.Add("Rifle", TT_WEAPON);
  rifle.mSlotClass = 0;
  rifle.mPrimary = 45;
  techs.Add("Microplate", TT_ARMOR).mSlotClass = 2;
  techs.Add("Sniper Rifle", TT_WEAPON).mSlotClass = 0;
  techs.Add("Vision X Goggles", TT_UNIT_EQUIP).mSlotClass = 3;
  // The comma and the quotes in the name test the quoting: the name is wrapped in quotes and its
  // inner quotes are doubled.
  TechItem& odd = techs.Add("Plasma, \"Mk 2\"", TT_WEAPON);
  odd.mSlotClass = 0;
  // Four digits are more than the damage table's three significant ones, so 1234 comes out as
  // 1.23e+003, while the rifle's 45 stays 45.
  odd.mPrimary = 1234;
  // A weapon of slot class 1, which the sweep passes over: the runs and both tables hold just the
  // three weapons of class 0.
  techs.Add("Pistol", TT_WEAPON).mSlotClass = 1;
  Crew(true);
  Crew(true);
  Crew(false);
  gRuns.clear();
  BalanceQueue::Starter() = &RecordRun;

  ASSERT_TRUE(TrialCommand(SINGLE_TRIAL));
  BalanceQueue& queue = BalanceQueue::Get();
  // Each run, as the utility trial would: its result, then its line.
  for (int run = 0; run < 10 && queue.Busy(); ++run) {
    BalanceQueue::Update();
    // The seventh update begins no run and empties the queue, so there is no result to write.
    if (!queue.Busy()) break;
    // Gives each run its own score, by table row (run / 3) and column (run % 3). Run 4 gets 1000 *
    // 2 + 10 * 1 + 0.75 = 2010.75, which the table shows as 2010 in row 1 under the second weapon.
    queue.mResultSlot->mResult = float(1000 * (run / 3 + 1) + 10 * (run % 3)) + 0.75f;
    BalanceQueue::WriteFrontResult();
  }
  EXPECT_FALSE(queue.Busy());
  EXPECT_FALSE(mRegistry->mMuted);
  ASSERT_EQ(gRuns.size(), 6u) << "three weapons, the switch off and on";

  // The file's column header stays above the table.
  EXPECT_EQ(ReadDisk("Out/Balance/Detail.csv"),
            "Item,Score,Rank,SHOTS,HITS,AFTER_EVADE,BASE_DAMAGE,AFTER_CRIT,AFTER_DEFENSE,AFTER_TWEAK,ACTUAL_DMG,"
            "OVERKILL,SHOTS_SECONDARY,P_DMG,P_HEAT,P_KINETIC,P_ENERGY,P_ARCANE,P_AFTER_SHIELD,E_DMG,E_HEAT,"
            "E_KINETIC,E_ENERGY,E_ARCANE,E_AFTER_SHIELD,\n"
            ",\"Rifle\",\"Sniper Rifle\",\"Plasma, \"\"Mk 2\"\"\",\n"
            "0,1000,1010,1020,\n"
            "1,2000,2010,2020,\n");

  // Item indexes follow the order of the Add calls above, counted from 0.
  const int32_t weapons[3] = {0, 2, 4}, microplate = 1, goggles = 3;
  for (size_t i = 0; i < gRuns.size(); ++i) {
    const SweepRun& run = gRuns[i];
    // Even the switch's first value arms it: enemies see worse in both lines.
    EXPECT_TRUE(run.armed) << i;
    // The weapons form the inner loop: runs 0 to 2 take all three with the switch off, runs 3 to 5
    // repeat them with it on.
    EXPECT_EQ(run.value, i >= 3) << i;
    for (int m = 0; m < 2; ++m) {
      EXPECT_EQ(run.first[m], weapons[i % 3]) << "run " << i << " member " << m;
      EXPECT_EQ(run.armour[m], microplate) << i;
      EXPECT_EQ(run.goggles[m], goggles) << i;
    }
    EXPECT_EQ(run.first[2], -1) << "the crew member outside the squad keeps his slots";
  }
  // The weapons' damage table, names quoted.
  EXPECT_EQ(ReadDisk("Out/Balance/DPS.csv"),
            "Item,DPS,APS,DPA\n\"Rifle\",45.,0.,0.\n\"Sniper Rifle\",0.,0.,0.\n\"Plasma, \"\"Mk 2\"\"\",1.23e+003,0.,0.\n");
}

TEST_F(Queue, ASweepWithoutWeaponsKeepsItsHeaderAndBeginsNoRun) {
  testsupport::TechListBuilder techs;
  techs.Add("Microplate", TT_ARMOR).mSlotClass = 2;
  Crew(true);
  gRuns.clear();
  BalanceQueue::Starter() = &RecordRun;
  ASSERT_TRUE(TrialCommand(SINGLE_TRIAL));
  // The one update finds no weapon to fight with, so the test ends without calling the starter.
  BalanceQueue::Update();
  EXPECT_FALSE(BalanceQueue::Get().Busy());
  EXPECT_TRUE(gRuns.empty());
  const std::string detail = ReadDisk("Out/Balance/Detail.csv");
  EXPECT_EQ(detail.rfind("Item,Score,Rank,SHOTS,", 0), 0u) << detail;
  // These 18 characters are the end of the column header and a name row with no names; no score
  // row follows.
  EXPECT_EQ(detail.substr(detail.size() - 18), "E_AFTER_SHIELD,\n,\n");
  EXPECT_EQ(ReadDisk("Out/Balance/DPS.csv"), "Item,DPS,APS,DPA\n");
}

TEST_F(Queue, TestItemsAreDealtRoundTheSquadAndAnEmptyListOnlyEmpties) {
  testsupport::TechListBuilder techs;
  const int32_t a = techs.Add("Knife", TT_UNIT_EQUIP).mIndex;
  const int32_t b = techs.Add("Medkit", TT_UNIT_EQUIP).mIndex;
  CUnit& first = Crew(true);
  Crew(false);
  CUnit& second = Crew(true);
  // The whole item group 3..6: four slots each, dealt a, b, a, b, ...
  EquipTestItems({a, b, -7}, 3, true);
  // The -7 is left out of the dealing: counted as a third item, it would have taken slot 5's turn
  // and left slot 6 with a.
  EXPECT_EQ(first.mSlots[3].mContent, a);
  EXPECT_EQ(first.mSlots[4].mContent, b);
  // Slot 5 stays empty but still uses up its turn, a's second, so slot 6 gets b.
  EXPECT_EQ(first.mSlots[5].mContent, -1) << "no goggles in this table";
  EXPECT_EQ(first.mSlots[6].mContent, b);
  EXPECT_EQ(second.mSlots[3].mContent, a) << "the count runs on over the squad";
  EXPECT_EQ(second.mSlots[4].mContent, b);
  // One slot only.
  EquipTestItems({b}, 3, false);
  EXPECT_EQ(first.mSlots[3].mContent, b);
  // The call empties the whole group before it deals, so slot 4 loses the b from the first call
  // although only slot 3 is filled.
  EXPECT_EQ(first.mSlots[4].mContent, -1);
  EquipTestItems({}, 3, false);
  EXPECT_EQ(first.mSlots[3].mContent, -1);
  EXPECT_EQ(second.mSlots[3].mContent, -1);
}

// The test switch is global and outlives the battle, so it is cleared here even when a check fails
// midway.
class SwitchVisibility : public battletest::BattleTest {
 protected:
  void TearDown() override {
    TestSwitchArmed = TestSwitchValue = false;
    BattleTest::TearDown();
  }
};

TEST_F(SwitchVisibility, ArmedEnemiesAndSetPlayersSeeAtThreeQuarters) {
  RActor* player = Add(1, Vec3(1, 1, 0));
  RActor* enemy = Add(2, Vec3(9, 9, 0));
  // The cases build on each other and must stay in this order: the first, with index -1, checks
  // the untouched switch, and the others set it. Value 0 already arms the switch and dims the
  // enemy; value 1 dims the player as well.
  const struct {
    int index;
    bool armed, value;
    float player, enemy;
  } cases[] = {{-1, false, false, 1.0f, 1.0f}, {0, true, false, 1.0f, 0.75f}, {1, true, true, 0.75f, 0.75f}};
  for (const auto& c : cases) {
    if (c.index >= 0) SetTestSwitch(c.index, 2);
    EXPECT_EQ(TestSwitchArmed, c.armed);
    EXPECT_EQ(TestSwitchValue, c.value);
    EXPECT_FLOAT_EQ(Visibility(player, nullptr), c.player) << c.index;
    EXPECT_FLOAT_EQ(Visibility(enemy, nullptr), c.enemy) << c.index;
  }
  // The reset has to disarm the switch too, not just clear its value, since arming alone holds the
  // enemy at 0.75.
  ResetTestLoadout();
  EXPECT_FALSE(TestSwitchArmed);
  EXPECT_FLOAT_EQ(Visibility(enemy, nullptr), 1.0f);
}

}  // namespace
