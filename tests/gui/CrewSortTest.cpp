// The crew sort orders, the job and role choosers on a small crew, and
// perks shown in slots.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/pages/ComboButton.h"
#include "gui/pages/Slots.h"
#include "gui/pages/Sortable.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/PerkList.h"
#include "support/FakePlayer.h"

namespace {

using Groups = std::vector<std::pair<int, std::vector<int>>>;

// Five members with distinct jobs, levels, experience, names and states.
class CrewSortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct Row {
      const char* name;
      int job, level, state;
      float xp;
      bool squad;
    } rows[] = {{"Okoro", JOB_SOLDIER, 3, CS_AWAKE, 30000, true},
                {"Brandt", JOB_ENGINEER, 6, CS_CRYO, 90000, false},
                {"Vance", JOB_SOLDIER, 1, CS_DEAD, 5000, true},
                {"Ashby", JOB_MEDICAL, 3, CS_RESERVE, 20000, false},
                {"Marsh", JOB_ENGINEER, 3, CS_AWAKE, 45000, false}};
    for (const Row& r : rows) {
      auto& u = *mCrew.emplace_back(std::make_unique<CUnit>(int(mCrew.size()), -1));
      u.mName = r.name, u.mJob = r.job, u.mLevel = r.level, u.mState = r.state, u.mXp = r.xp, u.mDeployed = r.squad;
      u.mStats[ST_HEALTH].Current() = u.mStats[ST_MAXHP].Current() = 100;
    }
    // Job skills are (2 x current + maximum) / 3; current and maximum alike here.
    SetSkill(0, ST_LIGHT, 70);  // exactly grade 5 ("A") for soldiers
    SetSkill(2, ST_HEAVY, 34.9f);
    SetSkill(1, ST_ENGINEERING, 120);
    SetSkill(4, ST_ENGINEERING, 45);
    SetSkill(3, ST_MEDICAL, 100);
    SetSkill(3, ST_ENGINEERING, 50);
    SetSkill(1, ST_LIGHT, 110);
    mCrew[4]->mSlots[kFirstPerkSlot].mContent = 2000;  // its one perk slot filled
  }
  void SetSkill(int member, int stat, float v) {
    AttrBase& skill = mCrew[size_t(member)]->mStats[stat];
    skill[6] = skill[7] = v;
  }

  // The order's groups over the fixture crew, as the list builder makes them.
  Groups Build(Sortable* order) {
    auto& typed = dynamic_cast<SortableType<CUnit>&>(*order);
    class OnCrew : public Sortable {
     public:
      OnCrew(SortableType<CUnit>& o, std::vector<std::unique_ptr<CUnit>>& c)
          : Sortable(o.mName, o.mIcon), mOrder(o), mCrew(c) {}
      int GroupCount() override { return mOrder.GroupCount(); }
      int GroupOf(int e) override { return mOrder.GroupOfEntry(*mCrew[size_t(e)]); }
      bool Less(int a, int b) override { return mOrder.LessEntry(*mCrew[size_t(a)], *mCrew[size_t(b)]); }
      SortableType<CUnit>& mOrder;
      std::vector<std::unique_ptr<CUnit>>& mCrew;
    } adapter(typed, mCrew);
    Groups groups;
    BuildSortedGroups(adapter, int(mCrew.size()),
                      [&](int g, const std::vector<int>& e) { groups.emplace_back(g, e); });
    return groups;
  }

  std::vector<std::unique_ptr<CUnit>> mCrew;
};

TEST(CrewSortOrders, TheListsOfferTheOrdersInTheirFixedOrder) {
  const SortOrderList crew = GetUnitSortOrders(false);
  const SortOrderList cryo = GetUnitSortOrders(true);
  ASSERT_EQ(crew.count, 14);
  ASSERT_EQ(cryo.count, 15);
  EXPECT_EQ(cryo.orders[0]->mName, "Cryo");
  EXPECT_EQ(cryo.orders[0]->mIcon, 101);
  EXPECT_EQ(cryo.orders[0]->GroupCount(), 3);
  const struct {
    const char* name;
    int icon, groups;
  } expected[14] = {{"Job", 103, 12},      {"Perk", 40, 3},         {"Squad", 874, 2},        {"A-Z", 653, 1},
                    {"XP", 654, 1},        {"Soldier", 847, 12},    {"Light", 934, 12},       {"Heavy", 928, 12},
                    {"Energy", 909, 12},   {"Psi", 961, 12},        {"Scavenger", 875, 12},   {"Engineer", 866, 12},
                    {"Research", 837, 12}, {"Medical", 1006, 12}};
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(crew.orders[i], cryo.orders[i + 1]) << i;
    EXPECT_EQ(crew.orders[i]->mName, expected[i].name) << i;
    EXPECT_EQ(crew.orders[i]->mIcon, expected[i].icon) << i;
    EXPECT_EQ(crew.orders[i]->GroupCount(), expected[i].groups) << i;
  }
  EXPECT_EQ(crew.orders[0]->GroupLabel(4), "Medical");
  EXPECT_EQ(crew.orders[1]->GroupLabel(2), "No Perks");
  EXPECT_EQ(crew.orders[2]->GroupLabel(1), "Base");
  EXPECT_EQ(crew.orders[5]->GroupLabel(0), "Soldier\t\t <r>AAAAA");
  EXPECT_EQ(crew.orders[5]->GroupLabel(6), "Soldier\t\t <r>A");
  EXPECT_EQ(crew.orders[9]->GroupLabel(11), "Psi\t\t <r>F");
  // No crew list outside the player's base: nothing is listed.
  EXPECT_LT(crew.orders[0]->GroupOf(0), 0);
}

TEST_F(CrewSortTest, OrdersGroupAndSortTheCrew) {
  const SortOrderList crew = GetUnitSortOrders(false);
  const struct {
    int order;
    Groups groups;
  } cases[] = {
      // Job: soldiers by soldier skill, engineers by engineering.
      {0, {{0, {0, 2}}, {2, {1, 4}}, {4, {3}}}},
      // Perk: level 1 has no perk slots; job ascending, then more experience.
      {1, {{0, {0, 1, 3}}, {1, {4}}, {2, {2}}}},
      // Squad, then job and skill.
      {2, {{0, {0, 2}}, {1, {1, 4, 3}}}},
      {3, {{0, {3, 1, 4, 0, 2}}}},
      {4, {{0, {1, 4, 0, 3, 2}}}},
      // Soldier skill 110 is grade 7 (group 4), 70 grade 5 (group 6), 34.9 and 0 grade 0.
      {5, {{4, {1}}, {6, {0}}, {11, {2, 3, 4}}}},
      // Engineer skills 120, 50, 45: grades 8, 4 and 3.
      {11, {{3, {1}}, {7, {3}}, {8, {4}}, {11, {0, 2}}}},
  };
  for (const auto& c : cases) {
    Groups got = Build(crew.orders[c.order]);
    // Members of equal skill in the last group (0 and 0) may come in either order.
    if (c.order == 5) std::sort(got.back().second.begin() + 1, got.back().second.end());
    if (c.order == 11) std::sort(got.back().second.begin(), got.back().second.end());
    EXPECT_EQ(got, c.groups) << crew.orders[c.order]->mName;
  }
}

TEST_F(CrewSortTest, SkillOrdersGradeTheStatAndCryoLeavesOutTheReserve) {
  mCrew[0]->mStats[ST_LIGHT].Current() = 100;  // grade 6
  mCrew[4]->mStats[ST_LIGHT].Current() = 49.9f;  // grade 3
  Groups light = Build(GetUnitSortOrders(false).orders[6]);
  ASSERT_EQ(light.size(), 4u);
  std::sort(light[3].second.begin(), light[3].second.end());  // two of grade 0
  EXPECT_EQ(light, (Groups{{4, {1}}, {5, {0}}, {8, {4}}, {11, {2, 3}}}));  // 110 is grade 7

  // Cryo, morgue, active; the reserve member (state 2) is not listed.
  mCrew[0]->mTimeOnDuty = 10;  // the longer time on duty before the name
  for (const char* name : {"Able", "Cole"}) {
    CUnit& u = *mCrew.emplace_back(std::make_unique<CUnit>(int(mCrew.size()), -1));
    u.mName = name, u.mJob = JOB_SOLDIER, u.mState = CS_AWAKE;
    u.mStats[ST_HEALTH].Current() = u.mStats[ST_MAXHP].Current() = 100;
  }
  mCrew[6]->mStats[ST_HEALTH].Current() = 50;  // less fit: after the others despite its time
  mCrew[6]->mTimeOnDuty = 99;
  const Groups cryo = Build(GetUnitSortOrders(true).orders[0]);
  EXPECT_EQ(cryo, (Groups{{0, {1}}, {1, {2}}, {2, {0, 5, 6, 4}}}));
}

TEST_F(CrewSortTest, RoleScoresPickTheBestRoleThePlayerHas) {
  CUnit& u = *mCrew[0];
  for (int s = 0; s < ST_COUNT; ++s) u.mStats[s].Current() = 0;
  u.mStats[ST_LIGHT].Current() = 60, u.mStats[ST_ENERGY].Current() = 40, u.mStats[ST_PSI].Current() = 90;
  EXPECT_FLOAT_EQ(RoleScore(u, 0), 80);  // Light + Energy / 2
  EXPECT_FLOAT_EQ(RoleScore(u, 7), 40);  // Energy + Heavy / 2
  EXPECT_FLOAT_EQ(RoleScore(u, 8), 90);  // Psi + Strength / 2
  EXPECT_FLOAT_EQ(RoleScore(u, 9), 90);  // Psi + Intelligence / 2
  EXPECT_TRUE(IsBestRole(u, 8));
  EXPECT_TRUE(IsBestRole(u, 9));
  EXPECT_FALSE(IsBestRole(u, 0));

  EXPECT_EQ(ComboButtonRole::RoleChoiceCount(), 8);
  EXPECT_EQ(BestRoleOf(u), 0);
  {
    testsupport::FakePlayer player;
    player.SetFlag(9);
    EXPECT_EQ(ComboButtonRole::RoleChoiceCount(), 9);
    EXPECT_EQ(BestRoleOf(u), 8);
    player.mFlags = uint64_t(1) << 10;
    EXPECT_EQ(ComboButtonRole::RoleChoiceCount(), 10);
    EXPECT_EQ(BestRoleOf(u), 8);  // the tie with role 9 keeps the lower role
  }

  // Dexterity and intelligence alike: scout and sniper tie, the scout stays.
  CUnit& t = *mCrew[1];
  for (int s = 0; s < ST_COUNT; ++s) t.mStats[s].Current() = 0;
  t.mStats[ST_DEX].Current() = 40, t.mStats[ST_INT].Current() = 40;
  EXPECT_EQ(BestRoleOf(t), 1);
}

TEST_F(CrewSortTest, JobChoicesMarkTheBestJobAndWaitForASelectedMember) {
  EXPECT_TRUE(IsBestJob(*mCrew[3], JOB_MEDICAL));  // 100 over engineering 50
  EXPECT_FALSE(IsBestJob(*mCrew[3], JOB_ENGINEER));
  EXPECT_TRUE(IsBestJob(*mCrew[1], JOB_ENGINEER));  // 120 over light 110
  EXPECT_FALSE(IsBestJob(*mCrew[1], JOB_SOLDIER));

  ComboButtonJob job;
  ComboButtonRole role;
  EXPECT_EQ(job.Title(), "Job");
  EXPECT_EQ(job.OptionCount(), 5);
  EXPECT_EQ(job.OptionLabel(3), "Research");
  EXPECT_EQ(role.Title(), "Role");
  EXPECT_EQ(role.OptionLabel(9), "Priest");
  // No member selected: no current choice and selecting changes nothing.
  EXPECT_EQ(job.Current(), -1);
  EXPECT_EQ(role.Current(), -1);
  job.Select(2);
  role.Select(2);
  EXPECT_EQ(job.Current(), -1);
}

TEST(CrewSlots, APerkInASlotShowsThePerksIconAndName) {
  EXPECT_EQ(SlotContentIcon(2001), -1);  // no crew manager yet
  CrewManager manager;                   // no crew data here: the perk list stays ours
  for (Perk* p : manager.mPerks) delete p;
  manager.mPerks.clear();
  for (const auto& [name, icon] : {std::pair{"Steady Hands", 612}, std::pair{"Night Owl", 733}}) {
    Perk* p = manager.mPerks.emplace_back(new Perk);
    p->mName = name, p->mIcon = icon;
  }
  EXPECT_EQ(SlotContentIcon(2001), 733);
  EXPECT_EQ(SlotContentName(2001), "Night Owl");
  EXPECT_EQ(SlotContentName(2000), "Steady Hands");
  EXPECT_EQ(SlotContentIcon(2002), -1);   // past the list
  EXPECT_EQ(SlotContentIcon(1001), -1);   // a crew member shows no icon
  EXPECT_EQ(SlotContentName(1001), "");
}

}  // namespace
