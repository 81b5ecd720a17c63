// The player's base on a small tech list: content codes, selection, counters
// and flags, jobs, slot placement, staff rates, work shares, cryo, wear and
// repair, monthly operations, experience and warnings.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/math/Random.h"
#include "gui/pages/ProtoPage.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/PlayerUtilities.h"
#include "strategy/crew/CUnit.h"
#include "strategy/insights/Insight.h"
#include "support/ClearPlayer.h"
#include "support/RuleWorld.h"
#include "worldmap/Lander.h"

using testsupport::Bit;
using testsupport::TechListBuilder;

namespace {

// Drives the one live player through its rules, on a tech list that each test builds for itself.
// CPlayer::Get returns the same object to all of them, so the fixture clears it before and after
// each test and empties the shared insight list afterwards. Crew and Module put members and
// finished modules into that player. The tests then call its step methods directly with an amount
// of time or work and compare the state with figures worked out by hand. The tests of item codes
// and trial weapons need no player.
class PlayerBaseTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override {
    Clear();
    GetInsights().clear();
  }
  static void Clear() { testsupport::ClearPlayer(); }
  static CUnit& Crew(int job, int state = CS_AWAKE, float skill = 50.0f) {
    CPlayer& p = CPlayer::Get();
    // The first argument is three times the list position, so a mix-up of the two would show from
    // the second member on.
    auto* unit = new CUnit(static_cast<int>(p.mCrew.size()) * 3, -1);
    unit->mJob = job;
    // With true the state holds at once. With false SetState only sets a target, and the member
    // changes when the cryo work is done, as the cryo tests rely on.
    unit->SetState(state, true);
    unit->mStats[ST_MAXHP].Current() = 100.0f;
    unit->mStats[ST_HEALTH].Current() = 100.0f;
    for (int s : {ST_MEDICAL, ST_ENGINEERING, ST_RESEARCH, ST_LIGHT}) unit->mStats[s].Current() = skill;
    unit->mName = "Crew " + std::to_string(p.mCrew.size());
    p.mCrew.push_back(unit);
    // The list holds pointers, so this reference stays good when later members make the list grow.
    return *unit;
  }
  RModule& Module(int id, const char* name, uint64_t flags = 0) {
    TechItem& item = mTech.Add(name, TT_MODULE, flags);
    // The reference points into the player, so what a test changes on it is what TickModules and
    // the repairs work on.
    RModule& module = *CPlayer::Get().ModuleById(id);
    module.mTarget = item.mIndex;
    module.mDone = true;
    return module;
  }
  TechListBuilder mTech;
};

TEST(ItemRef, EncodesAndDecodes) {
  // A code is kind x 1000 + index, so kind 0 is the bare index and 2005 is kind 2, index 5. A
  // negative kind or index gives -1, and -1 decodes to -1 in both fields.
  EXPECT_EQ(ItemRef::Encode(0, 5), 5);
  EXPECT_EQ(ItemRef::Encode(2, -1), -1);
  EXPECT_EQ(ItemRef::Encode(-1, 3), -1);
  const ItemRef perk = ItemRef::Decode(2005);
  EXPECT_EQ(perk.mKind, 2);
  EXPECT_EQ(perk.mIndex, 5);
  const ItemRef empty = ItemRef::Decode(-1);
  EXPECT_EQ(empty.mKind, -1);
  EXPECT_EQ(empty.mIndex, -1);
  ItemRef ref;
  ref.SetKind1(7);
  EXPECT_EQ(ref.Code(), 1007);
  ref.SetPerk(3);
  EXPECT_EQ(ref.Code(), 2003);
  EXPECT_STREQ(PageShortName(0), "Cryo");
  EXPECT_STREQ(PageShortName(28), "Decoy");
  EXPECT_STREQ(PageShortName(29), "");
}

TEST_F(PlayerBaseTest, SelectionCountersAndFlags) {
  CPlayer& p = CPlayer::Get();
  p.SelectUnit(3);
  EXPECT_EQ(p.mSelected, -1);  // no crew
  for (int i = 0; i < 100; ++i) Crew(JOB_SOLDIER);
  // Requests are clamped to the list: below -1 becomes -1, for no selection, and 500 becomes 99,
  // the last of 100 members.
  for (auto [asked, got] : {std::pair{-2, -1}, {-1, -1}, {500, 99}, {42, 42}}) {
    p.SelectUnit(asked);
    EXPECT_EQ(p.mSelected, got) << asked;
  }
  p.BumpCounter(7);
  // The counters grow on demand: raising number 7 makes eight entries. A number past the end, such
  // as 50 below, reads as 0.
  EXPECT_EQ(p.mCounters.size(), 8u);
  EXPECT_EQ(p.Counter(7), 1);
  for (int i = 0; i < 100; ++i) p.BumpCounter(7);
  // This is the 101st raise, so the counter stops at 100.
  EXPECT_EQ(p.Counter(7), 100);
  EXPECT_EQ(p.Counter(50), 0);
  p.SetFlag(9);
  EXPECT_TRUE(p.IsFlag(9));
  EXPECT_TRUE(p.IsFlag(9) && !p.IsFlag(8));
  p.ClearFlag(9);
  EXPECT_FALSE(p.IsFlag(9));
  // The top bit needs a 64-bit shift; a plain int would be too narrow for it.
  p.SetFlag(63);
  EXPECT_EQ(p.mFlags, uint64_t{1} << 63);
}

TEST_F(PlayerBaseTest, JobsAreDealtByTheRoundWithEngineersForScavengersInTheThirdRound) {
  for (int i = 0; i < 15; ++i) Crew(JOB_NONE);
  CPlayer::Get().AllocateJobs();
  int jobs[5] = {};
  for (const CUnit* unit : CPlayer::Get().mCrew) ++jobs[unit->mJob];
  // Fifteen members make three rounds over five jobs, which would be 3 each. In the third round
  // the scavenger's place (job 1) goes to an engineer (job 2), hence 2 and 4.
  const int expected[5] = {3, 2, 4, 3, 3};
  for (int job = 0; job < 5; ++job) EXPECT_EQ(jobs[job], expected[job]) << job;
}

TEST_F(PlayerBaseTest, PlacementFollowsSlotClassesAndTheHull) {
  CPlayer& p = CPlayer::Get();
  TechItem& cedar = mTech.Add("Cedar", TT_SHIP);
  cedar.mPrimary = 0;
  TechItem& quarters = mTech.Add("Bunks", TT_MODULE);
  quarters.mSlotClass = 42;
  // Slots 42 to 45 share the class 42, the number of their first slot; the neighbours 41 and 46
  // refuse the module.
  for (int id : {41, 42, 44, 45, 46}) EXPECT_EQ(CanPlaceInSlot(id, quarters.mIndex, 0.0f), id >= 42 && id <= 45) << id;
  EXPECT_EQ(SlotClassOf(44), 42);
  EXPECT_EQ(SlotClassOf(65), 59);
  EXPECT_TRUE(CanPlaceInSlot(kTrashSlotId, quarters.mIndex, 0.0f));
  // With this ship the squad slots are open up to 83, while decoy slot 99 is open as well.
  EXPECT_TRUE(p.IsSlotUnlocked(83));
  EXPECT_FALSE(p.IsSlotUnlocked(84));
  EXPECT_FALSE(p.IsSlotUnlocked(90));
  EXPECT_FALSE(p.IsSlotUnlocked(59));
  EXPECT_TRUE(p.IsSlotUnlocked(99));

  for (int i = 0; i < 8; ++i) Crew(JOB_SOLDIER);
  const int32_t seven = ItemRef::Encode(IK_CREW, 7);
  EXPECT_TRUE(CanPlaceInSlot(83, seven, 0.0f));
  EXPECT_FALSE(CanPlaceInSlot(84, seven, 0.0f));  // closed by the hull
  EXPECT_FALSE(CanPlaceInSlot(40, seven, 0.0f));
  p.SetSquadSlot(83, seven);
  EXPECT_TRUE(p.mCrew[7]->mDeployed);
  // A member has one place at a time: entering slot 80 empties slot 83.
  p.SetSquadSlot(80, seven);
  EXPECT_EQ(p.SquadSlotContent(83), -1);
  EXPECT_EQ(p.SquadSlotContent(80), seven);
  p.SetSquadSlot(95, seven);  // a decoy slot takes it out of the squad
  EXPECT_EQ(p.SquadSlotContent(80), -1);
  EXPECT_FALSE(p.mCrew[7]->mDeployed);
  p.SetSquadSlot(78, ItemRef::Encode(IK_CREW, 2));
  p.mCrew[2]->SetWound(16, false);  // a wounded member leaves the squad
  EXPECT_EQ(p.SquadSlotContent(78), -1);
  EXPECT_FALSE(IsSlotRemovable(17));
  EXPECT_FALSE(IsSlotRemovable(58));
  EXPECT_TRUE(IsSlotRemovable(3));
}

TEST_F(PlayerBaseTest, StaffRatesCountTheBaseAndTaperAboveCapacity) {
  // Each worker above capacity adds 0.075 less than the one before: 0.75 + 0.675 + 0.6 = 2.025 for
  // three. The tenth adds the last 0.075, and from there the bonus stays at 4.125, where the plain
  // sum would begin to fall.
  EXPECT_FLOAT_EQ(StaffGroup::OverCapacityBonus(1), 0.75f);
  EXPECT_FLOAT_EQ(StaffGroup::OverCapacityBonus(3), 2.025f);
  EXPECT_FLOAT_EQ(StaffGroup::OverCapacityBonus(10), 4.125f);
  EXPECT_FLOAT_EQ(StaffGroup::OverCapacityBonus(14), 4.125f);
  CPlayer& p = CPlayer::Get();
  EXPECT_FLOAT_EQ(p.mStaff[1]->Update(), 1.0f);  // the base alone: one worker of skill 50
  p.mClaimedSites[3] = 1;                        // capacity 2, so c = 3
  for (int i = 0; i < 6; ++i) Crew(JOB_ENGINEER);
  Crew(JOB_MEDICAL);
  float ratio = 0.0f;
  // The count leaves out the worker that the base itself provides; Update adds it to the staff and
  // to the capacity. Six engineers thus make m = 7 against c = 2 + 1.
  EXPECT_EQ(p.mStaff[1]->Count(&ratio), 6);
  EXPECT_FLOAT_EQ(ratio, 1.0f);
  EXPECT_EQ(p.mStaff[1]->Capacity(), 2);
  EXPECT_FLOAT_EQ(p.mStaff[1]->Update(), 3.0f + 2.55f);  // m = 7: 3 + bonus(4)
  EXPECT_EQ(p.mStaff[0]->Count(), 1);
  EXPECT_FLOAT_EQ(p.mStaff[0]->Update(), 1.75f);  // m = 2 over c = 1
}

TEST_F(PlayerBaseTest, RepairSharesGoToTheWorstFirst) {
  CPlayer& p = CPlayer::Get();
  // The modules are set up out of order on purpose of the check: the shares must follow the
  // condition and not the slot or the order of entry.
  RModule& bad = Module(22, "Lab");
  RModule& worse = Module(21, "Mill");
  RModule& fair = Module(23, "Dock");
  bad.mCondition = 0.5f;
  worse.mCondition = 0.3f;
  fair.mCondition = 0.9f;
  p.mRepairs.mRate = 400.0f;
  p.mRepairs.Distribute();
  // amount x 0.025 / 10 at level 1
  EXPECT_FLOAT_EQ(worse.mCondition, 0.3f + (0.5f / 3 + 0.5f) * 400.0f * 0.0025f);
  EXPECT_FLOAT_EQ(bad.mCondition, 0.5f + (0.2f / 3 + 0.3f) * 400.0f * 0.0025f);
  EXPECT_FLOAT_EQ(fair.mCondition, std::min(0.9f + (0.1f / 3 + 0.1f) * 400.0f * 0.0025f, 1.0f));
  EXPECT_EQ(p.mRepairs.mEntries.size(), 3u);
}

TEST_F(PlayerBaseTest, CryoTakesTwoUnitsToWakeAndTenToRevive) {
  CPlayer& p = CPlayer::Get();
  CUnit& sleeper = Crew(JOB_SOLDIER, CS_CRYO);
  CUnit& dead = Crew(JOB_SOLDIER, CS_DEAD);
  sleeper.SetState(CS_AWAKE, false);
  dead.SetState(CS_AWAKE, false);
  // The stamp records the order of the requests, so the later one has the greater stamp.
  EXPECT_GT(dead.mTransitionStamp, sleeper.mTransitionStamp);
  // Two steps of 0.999 make 1.998 units, just short of the 2 that waking takes; the next 0.01
  // completes it. The dead member gets the same 1.998, then 8 more, and needs the last 0.01 to
  // pass 10.
  for (int i = 0; i < 2; ++i) p.mCryo.Advance(0, 0.999f), p.mCryo.Advance(1, 0.999f);
  EXPECT_EQ(sleeper.mState, CS_CRYO);
  p.mCryo.Advance(0, 0.01f);
  EXPECT_EQ(sleeper.mState, CS_AWAKE);
  EXPECT_EQ(dead.mState, CS_DEAD);
  for (int i = 0; i < 8; ++i) p.mCryo.Advance(1, 1.0f);
  EXPECT_EQ(dead.mState, CS_DEAD);  // 9.998 units so far
  p.mCryo.Advance(1, 0.01f);
  EXPECT_EQ(dead.mState, CS_AWAKE);
  CUnit& other = Crew(JOB_SOLDIER, CS_CRYO);
  p.CryoAction(2, nullptr);
  p.mCryo.Advance(2, 1.0f);
  std::string label;
  // With a string the call only writes the label and leaves the transition alone. With null it
  // acts, and here it cancels: the target goes back to cryo and the work already done is lost.
  p.CryoAction(2, &label);
  EXPECT_NE(label.find(" Cancel"), std::string::npos);
  p.CryoAction(2, nullptr);
  EXPECT_EQ(other.mState, CS_CRYO);
  EXPECT_EQ(other.mTargetState, CS_CRYO);
  EXPECT_EQ(other.mTransition, 0.0f);
}

TEST_F(PlayerBaseTest, ModulesWearAndRepairsSpendScrap) {
  CPlayer& p = CPlayer::Get();
  TechItem& scrap = mTech.Add("Scrap", TT_RESOURCE);
  RModule& module = Module(21, "Mill", Bit(TF_RES));
  RModule& lander = Module(60, "Hold");
  p.mStaff[1]->mRate = 0.0f;
  p.TickModules(1.0f);
  // Wear slows as the module decays. Both figures fit 0.01 x condition squared: 1 loses 0.01, and
  // 0.5 loses 0.0025.
  EXPECT_FLOAT_EQ(module.mCondition, 0.99f);
  EXPECT_EQ(lander.mCondition, 1.0f);
  EXPECT_TRUE(p.IsFlag(15));
  module.mCondition = 0.5f;
  p.TickModules(1.0f);
  EXPECT_FLOAT_EQ(module.mCondition, 0.4975f);

  // Without scrap a tenth of the work repairs, and nothing is billed.
  p.mStaff[1]->mRate = 100.0f;
  module.mCondition = 0.5f;
  p.TickModules(1.0f);
  // The same tick also wears the module from 0.5 to 0.4975, so the repair is measured from there.
  // A tenth of 100 is 10, and 10 x 0.0025 gives 0.025.
  const float poor = module.mCondition - 0.4975f;
  EXPECT_NEAR(poor, 10.0f * 0.0025f, 1e-5f);
  scrap.mStock = 1000.0f;
  module.mCondition = 0.5f;
  p.TickModules(1.0f);
  EXPECT_NEAR(module.mCondition - 0.4975f, 100.0f * 0.0025f, 1e-4f);
  // The repair of 0.25 costs 0.25 x 10 x 2.834, about 7.09 scrap. That is more than the single
  // unit left in the next step, so the stock ends at 0 and not below.
  EXPECT_NEAR(scrap.mStock, 1000.0f - 100.0f * 0.0025f * 10.0f * 2.8341994f, 1e-2f);
  scrap.mStock = 1.0f;  // the bill never exceeds the stock
  module.mCondition = 0.2f;
  p.TickModules(1.0f);
  EXPECT_EQ(scrap.mStock, 0.0f);
}

TEST_F(PlayerBaseTest, MonthlyOperationsDeliverByClaimedSitesAndInsight) {
  CPlayer& p = CPlayer::Get();
  TechItem& scrap = mTech.Add("Scrap", TT_RESOURCE);
  scrap.mTotalOps = 1000;
  TechItem& polymers = mTech.Add("Polymers", TT_RESOURCE);
  polymers.mTotalOps = 1000;
  p.mClaimedSites[2] = 1;
  p.MonthlyOps(22.5f);
  EXPECT_EQ(scrap.mStock, 0.0f);  // no insight for warehouses: no bonus
  Insight warehouse;
  // Insight kind 0 goes with entry 2 of the claimed sites, and kind 3 below with entry 5. The
  // bonus is a percentage: 50 counts as 0.5.
  warehouse.mModuleKind = 0;
  warehouse.mMinBonus = 50;
  GetInsights().push_back(warehouse);
  p.MonthlyOps(22.5f);
  // f = 1 x 2 x rate 1 x 22.5 / capacity 2; (1000 / 40 x 2) x 0.5 x f / 2376
  EXPECT_NEAR(scrap.mStock, 50.0f * 0.5f * 22.5f / 2376.0f, 1e-5f);
  EXPECT_EQ(polymers.mStock, 0.0f);  // not before 50 finished encounters
  p.PreviewOps();
  // The preview puts the same amount into the forecast fields, so the two calculations have to
  // stay in step.
  EXPECT_NEAR(scrap.mForecastAmount, 50.0f * 0.5f * 22.5f / 2376.0f, 1e-5f);
  EXPECT_EQ(scrap.mForecastKind, 2);
  Insight arcology;
  arcology.mModuleKind = 3;
  arcology.mMinBonus = 100;
  GetInsights().push_back(arcology);
  p.mClaimedSites[5] = 2;  // researchers' capacity 4
  p.MonthlyOps(22.5f);
  EXPECT_NEAR(p.mStoredResearch, 2.0f * 2.0f * 22.5f / 4.0f, 1e-4f);
}

TEST_F(PlayerBaseTest, CrewExperienceRunsFromHalfToWholeBySkill) {
  CPlayer& p = CPlayer::Get();
  CUnit& weak = Crew(JOB_SOLDIER, CS_AWAKE, 20.0f);
  CUnit& strong = Crew(JOB_SOLDIER, CS_AWAKE, 70.0f);
  CUnit& alone = Crew(JOB_RESEARCH, CS_AWAKE, 40.0f);
  CUnit& asleep = Crew(JOB_RESEARCH, CS_CRYO, 40.0f);
  p.CrewExperience(100.0f);
  // Within a job the least skilled member gets half and the most skilled gets all. A job with a
  // single awake member has no spread to divide by and must give the whole amount. The sleeping
  // researcher gets nothing.
  EXPECT_FLOAT_EQ(weak.mXp, 50.0f);
  EXPECT_FLOAT_EQ(strong.mXp, 100.0f);
  EXPECT_FLOAT_EQ(alone.mXp, 100.0f);
  EXPECT_EQ(asleep.mXp, 0.0f);
}

TEST_F(PlayerBaseTest, WarningsForHousingFoodAndRepairs) {
  CPlayer& p = CPlayer::Get();
  p.mStats.mAwake = 12;
  p.mStats.mHousing = 12;
  p.mStats.mFood = 12;
  // Exactly enough is no warning; it takes 11 places for 12 awake members. The text may be null
  // when only the icon is wanted.
  EXPECT_EQ(p.BaseWarnings(1, nullptr), -1);
  p.mStats.mHousing = 11;
  p.mStats.mFood = 10;
  std::string text;
  // Both shortages appear in the text, housing first, but only one icon number comes back.
  EXPECT_EQ(p.BaseWarnings(1, &text), 399);
  const size_t housing = text.find("Need More Housing"), food = text.find("Need More Food");
  ASSERT_NE(housing, std::string::npos);
  ASSERT_NE(food, std::string::npos);
  EXPECT_LT(housing, food);
  EXPECT_NE(text.find("  <b1>Need More Food<b0><#>\n\n"), std::string::npos);
  Module(21, "Mill").mCondition = 0.4f;
  Module(22, "Lab").mCondition = 0.55f;
  EXPECT_EQ(p.BaseWarnings(2, nullptr), 401);
  p.ModuleById(22)->mCondition = 0.7f;
  // The Mill is still at 0.4, so one worn module is not enough for the warning. The mean of the
  // two rose from 0.475 to 0.55.
  EXPECT_EQ(p.BaseWarnings(2, nullptr), -1);
}

TEST_F(PlayerBaseTest, RecalcBaseCountsTheCrewAndStaffsModules) {
  CPlayer& p = CPlayer::Get();
  Crew(JOB_SOLDIER);
  Crew(JOB_ENGINEER);
  Crew(JOB_ENGINEER);
  Crew(JOB_SOLDIER, CS_CRYO);
  Crew(JOB_SOLDIER, CS_DEAD);
  p.RecalcBase();
  EXPECT_EQ(p.mStats.mAwake, 3);
  EXPECT_EQ(p.mStats.mInCryo, 1);
  EXPECT_EQ(p.mStats.mDead, 1);
  // No module is set up here, so the 12 for housing and food is what the base has by itself.
  EXPECT_EQ(p.mStats.mHousing, 12);
  EXPECT_EQ(p.mStats.mFood, 12);
  EXPECT_EQ(p.mStats.mStaffCount[1], 3);  // the awake soldier works with the engineers
  EXPECT_EQ(p.mStats.mSupportedBound, 12);
}

TEST_F(PlayerBaseTest, UpgradeStepsTakeAQuarterThenThreeQuartersOfTheTime) {
  CPlayer& p = CPlayer::Get();
  RModule& module = Module(21, "Mill");
  module.Tech()->mProdTime = 200.0f;
  const float time = module.Tech()->GetScaledCost(3);
  ASSERT_TRUE(module.StartUpgradeStep());
  EXPECT_EQ(module.mStepProgress, 0.0f);
  EXPECT_FALSE(module.StartUpgradeStep());  // one step at a time
  EXPECT_FLOAT_EQ(module.UpgradeTime(), (time + 600.0f) * 0.25f);
  EXPECT_EQ(p.mMods.Key(0), 0);  // an early sequence counts as 0
  module.AdvanceUpgrade(module.UpgradeTime() * 0.5f);
  EXPECT_FLOAT_EQ(module.mStepProgress, 0.5f);
  EXPECT_FLOAT_EQ(module.UpgradeValue(), 15.0f);
  // Half the step was left and a whole step's work arrives. The progress stops at 1, the level
  // rises by one, and the surplus does not start the next step; the key of -1 says nothing is
  // waiting.
  module.AdvanceUpgrade(module.UpgradeTime());
  EXPECT_EQ(module.mLevel, 2);
  EXPECT_EQ(module.mStepProgress, 1.0f);
  EXPECT_EQ(module.Tech()->mModificationCount, 1);
  EXPECT_EQ(p.mMods.Key(0), -1);
  ASSERT_TRUE(module.StartUpgradeStep());
  EXPECT_FLOAT_EQ(module.UpgradeTime(), (time + 600.0f) * 0.75f);
  // However much work comes in, one step raises one level.
  module.AdvanceUpgrade(1e6f);
  EXPECT_EQ(module.mLevel, 3);
  EXPECT_FALSE(module.StartUpgradeStep());  // the top level
}

TEST_F(PlayerBaseTest, TheDecoyMissionTakesOnlyTheDecoySlots) {
  CPlayer& p = CPlayer::Get();
  TechItem& cedar = mTech.Add("Cedar", TT_SHIP);
  cedar.mPrimary = 0;
  for (int i = 0; i < 4; ++i) Crew(JOB_SOLDIER);
  p.SetSquadSlot(78, ItemRef::Encode(IK_CREW, 0));
  p.SetSquadSlot(94, ItemRef::Encode(IK_CREW, 1));
  // Slots 94 and 99 are decoy slots and 78 is a squad slot, while member 2 has no slot. Only
  // members 1 and 3 may be lost.
  p.SetSquadSlot(99, ItemRef::Encode(IK_CREW, 3));
  EXPECT_FALSE(p.mCrew[1]->mDeployed);  // a decoy slot never deploys
  EXPECT_TRUE(p.HandleCommand(216, 0, 1));
  EXPECT_EQ(p.mCrew[0]->mState, CS_AWAKE);
  EXPECT_EQ(p.mCrew[1]->mState, CS_DEAD);
  EXPECT_EQ(p.mCrew[2]->mState, CS_AWAKE);
  EXPECT_EQ(p.mCrew[3]->mState, CS_DEAD);
  EXPECT_EQ(p.mCrew[3]->mStats[ST_HEALTH].Current(), 0.0f);
}

// A new campaign's player sends the last campaign's lander home, its
// target gone.
TEST_F(PlayerBaseTest, ANewPlayerBringsTheLanderHome) {
  Lander::Live().mState = LANDER_TRAVELLING;
  Lander::Live().mTargetCell = 1234;
  CPlayer::Get().NewPlayer(true);
  EXPECT_EQ(Lander::Live().mState, LANDER_HOME);
  EXPECT_EQ(Lander::Live().mTargetCell, -1);
  // The lander is shared beyond this test, so it is set back by hand.
  Lander::Live() = Lander{};
}

TEST_F(PlayerBaseTest, SurgeryFinishesWhenTheWorkCoversWhatRemains) {
  CPlayer& p = CPlayer::Get();
  TechItem& arm = mTech.Add("Steel Arm", TT_ROBOTICS);
  arm.mProdTime = 10.0f;
  arm.mSlotClass = 17;
  const float d = arm.GetScaledCost(3);
  CUnit& patient = Crew(JOB_SOLDIER);
  patient.StoreInSlot(17, arm.mIndex);
  ASSERT_EQ(patient.mSlots[17].mProgress, 0.0f);
  EXPECT_EQ(p.mAugs.Key(17), patient.mSlots[17].mStamp);
  // Setting up the patient may have marked the pages already, so the mark is cleared before the
  // surgery is watched.
  ClearPageDirty();
  p.mAugs.Advance(17, d * 0.25f);
  EXPECT_FLOAT_EQ(patient.mSlots[17].mProgress, 0.25f);
  EXPECT_FALSE(IsPageDirty()) << "only the finished surgery marks the pages";
  // 0.25 + 0.75 covers the full cost. Finishing sets the progress to exactly 1, counts the arm as
  // built, raises flag 21 and takes the slot out of the queue.
  p.mAugs.Advance(17, d * 0.75f);
  EXPECT_EQ(patient.mSlots[17].mProgress, 1.0f);
  EXPECT_TRUE(IsPageDirty());
  EXPECT_EQ(arm.mBuiltCount, 1);
  EXPECT_TRUE(p.IsFlag(21));
  EXPECT_EQ(p.mAugs.Key(17), -1);
}

TEST_F(PlayerBaseTest, RemainingCryoAndSurgeryWorkForTheHud) {
  CPlayer& p = CPlayer::Get();
  Crew(JOB_SOLDIER, CS_CRYO);
  EXPECT_EQ(CryoTimeLeft(p), -1.0f);  // nobody in transition
  EXPECT_EQ(SurgeryTimeLeft(p), -1.0f);

  CUnit& sleeper = Crew(JOB_SOLDIER, CS_CRYO);
  CUnit& dead = Crew(JOB_SOLDIER, CS_DEAD);
  sleeper.SetState(CS_AWAKE, false);
  dead.SetState(CS_AWAKE, false);
  sleeper.mTransition = 0.25f;
  dead.mTransition = 0.5f;
  // Waking takes 2 units and reviving 10, each times the part still open: 1.5 + 5 = 6.5. The first
  // member has no target state and adds nothing.
  EXPECT_FLOAT_EQ(CryoTimeLeft(p), 0.75f * 2.0f + 0.5f * 10.0f);

  ProductionQueue queue;
  queue.SetBase(&p);
  // All groups get the same rate, so the result does not hang on which of them does the surgery.
  for (auto& group : p.mStaff) group->mRate = 4.0f;
  TechItem& arm = mTech.Add("Steel Arm", TT_ROBOTICS);
  arm.mProdTime = 10.0f;
  arm.mSlotClass = 17;
  TechItem& leg = mTech.Add("Spring Leg", TT_ROBOTICS);
  leg.mProdTime = 30.0f;
  leg.mSlotClass = 18;
  CUnit& patient = Crew(JOB_SOLDIER);
  patient.StoreInSlot(17, arm.mIndex);
  patient.StoreInSlot(18, leg.mIndex);
  patient.mSlots[17].mProgress = 0.25f;
  patient.mSlots[18].mProgress = 1.0f;  // finished: not counted
  patient.mSlots[19].mContent = 1000 + arm.mIndex;  // a crew reference: not an item
  patient.mSlots[19].mProgress = 0.0f;
  EXPECT_FLOAT_EQ(SurgeryTimeLeft(p), arm.GetScaledCost(3) * 0.75f / 4.0f);
}

TEST(TrialWeapons, EliteUnitsLeanToTheSecondWeapon) {
  TrialWeaponTable table;
  for (int c = 0; c < kTrialUnitClasses; ++c) {
    // The hundreds tell the column and the last digits the class, so 204 can only be the second
    // weapon of class 4.
    table.mFirst[c] = 100 + c;
    table.mSecond[c] = 200 + c;
    table.mExtra[c] = 300 + c;
  }
  // A fixed seed makes the random picks, and so the counts below, the same in every run.
  SeedGameRand(5);
  int seconds[2] = {};  // elite without the flag, others
  for (int i = 0; i < 3000; ++i) {
    // Bit 0x40 gives an elite unit the second weapon every time. The next pick sets all the lower
    // bits without it and stays random; the third shows that a unit that is not elite gains
    // nothing from the bit.
    const TrialWeapons flagged = TrialWeaponPick(table, 4, true, 0x40 | 0x3);
    EXPECT_EQ(flagged.mWeapon, 204);
    EXPECT_EQ(flagged.mExtra, 304);
    const TrialWeapons elite = TrialWeaponPick(table, 7, true, 0x3F);
    EXPECT_TRUE(elite.mWeapon == 107 || elite.mWeapon == 207);
    seconds[0] += elite.mWeapon == 207;
    const TrialWeapons plain = TrialWeaponPick(table, 2, false, 0x40);
    EXPECT_TRUE(plain.mWeapon == 102 || plain.mWeapon == 202);
    EXPECT_EQ(plain.mExtra, 302);
    seconds[1] += plain.mWeapon == 202;
  }
  // The margin of 120 is more than four standard deviations (about 26 and 27) for 3000 picks.
  EXPECT_NEAR(seconds[0], 1000, 120);  // one time in three
  EXPECT_NEAR(seconds[1], 1500, 120);  // one time in two
  // Class 10 lies outside the table, or this call would return 210.
  const TrialWeapons none = TrialWeaponPick(table, 10, true, 0x40);
  EXPECT_EQ(none.mWeapon, -1);
  EXPECT_EQ(none.mExtra, -1);
}

TEST_F(PlayerBaseTest, TheMedicalTestWoundsEveryOtherSettledMember) {
  CPlayer& p = CPlayer::Get();
  for (int i = 0; i < 8; ++i) Crew(JOB_SOLDIER);
  p.mCrew[2]->SetState(CS_CRYO, false);  // pending: not counted
  RModule& module = Module(21, "Mill");
  p.HandleCommand(119, 0, 1);
  // Counted 1..7 over members 0, 1, 3, 4, ...: odd counts are members 0, 3, 5, 7.
  for (int i : {0, 3, 5, 7}) {
    // The bound sits a little under 0.01 to leave room for float rounding.
    EXPECT_GE(p.mCrew[i]->HealthRatio(), 0.0099f) << i;
    EXPECT_LE(p.mCrew[i]->HealthRatio(), 0.9f) << i;
  }
  for (int i : {1, 2, 4, 6}) EXPECT_EQ(p.mCrew[i]->HealthRatio(), 1.0f) << i;
  EXPECT_NE(p.mCrew[3]->mWounds, 0u);  // count 3
  EXPECT_EQ(p.mCrew[0]->mWounds, 0u);
  EXPECT_GE(module.mCondition, 0.0f);
  EXPECT_LE(module.mCondition, 1.0f);
}

}  // namespace
