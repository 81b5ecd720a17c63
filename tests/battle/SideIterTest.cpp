// Walking the sides of a battle with the iterator's filters, and the side
// questions built on it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/BattleFixture.h"

namespace {

using battletest::BattleTest;

// Player: a single unit, a dead one, one outside any group. Enemy: a leader
// with a deployed first follower and an undeployed second, a dead single.
class SideWalk : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    p0 = Add(1, Vec3(10, 10, 0), 80.0f, 0);
    p1 = Add(1, Vec3(12, 10, 0), 0.0f, 0);
    p1->mAlive = false;
    p2 = Add(1, Vec3(14, 10, 0), 40.0f, -1);
    e0 = Add(2, Vec3(50, 50, 0), 90.0f, 0);
    e1 = Add(2, Vec3(52, 50, 0), 1.0f, 1);
    e2 = Add(2, Vec3(54, 50, 0), 60.0f, 2);
    e2->mInactive = true;
    e3 = Add(2, Vec3(56, 50, 0), 0.0f, 0);
    e3->mAlive = false;
    e0->mGroup[1] = e1;
    e0->mGroup[2] = e2;
    e1->mGroup[0] = e2->mGroup[0] = e0;
  }

  // The walk as a string of unit names.
  std::string Walk(int flags, int side) {
    std::string out;
    SideIter it;
    it.Begin(flags, side);
    while (RActor* unit = it.Next()) out += Name(unit);
    return out;
  }
  std::string Name(const RActor* u) const {
    const RActor* all[] = {p0, p1, p2, e0, e1, e2, e3};
    const char* names[] = {"p0 ", "p1 ", "p2 ", "e0 ", "e1 ", "e2 ", "e3 "};
    for (int i = 0; i < 7; ++i)
      if (all[i] == u) return names[i];
    return "? ";
  }

  RActor *p0, *p1, *p2, *e0, *e1, *e2, *e3;
};

TEST_F(SideWalk, FiltersPickTheirUnitsInListOrder) {
  struct Case {
    int flags, side;
    const char* expected;
  } cases[] = {
      {0, 0, "p0 p1 p2 e0 e1 e2 e3 "},
      {0, 1, "p0 p1 p2 "},
      {0, 2, "e0 e1 e2 e3 "},
      {SIF_LIVING, 0, "p0 p2 e0 e1 e2 "},
      {SIF_INACTIVE, 2, "e2 "},
      {SIF_ACTIVE, 2, "e0 e1 e3 "},
      {SIF_NOT_FIRST_FOLLOWER, 2, "e0 e2 e3 "},
      {SIF_GROUP_HEAD, 1, "p0 p1 "},  // the ungrouped unit has group role -1
      {SIF_GROUP_HEAD, 2, "e0 e3 "},
      {SIF_LIVING | SIF_ACTIVE | SIF_NOT_FIRST_FOLLOWER, 2, "e0 "},
      {SIF_LIVING | SIF_ACTIVE, 0, "p0 p2 e0 e1 "},
  };
  for (const Case& c : cases) EXPECT_EQ(Walk(c.flags, c.side), c.expected) << "flags " << c.flags << " side " << c.side;
}

TEST_F(SideWalk, SideQueries) {
  EXPECT_EQ(BattleSideCountActive(1), 2);
  EXPECT_EQ(BattleSideCountActive(2), 1);
  // Player: living health 120 of a maximum of 300 over the three.
  EXPECT_FLOAT_EQ(BattleSideDamageRatio(1), 1.0f - 120.0f / 300.0f);
  // Enemy, without first followers: e0 (90) and the dead e3 on the field, e2 off it.
  EXPECT_FLOAT_EQ(BattleSideDamageRatio(2), 1.0f - 90.0f / 200.0f);
  EXPECT_FLOAT_EQ(BattleSideMeanBravery(2), 1.0f);
}

TEST_F(SideWalk, NearestUnitWithinRadius) {
  // Radius 0 finds only a unit standing exactly on the point.
  EXPECT_EQ(BattleSideNearestUnit(1, Vec3(14, 10, 7), 0.0f), p2);
  EXPECT_EQ(BattleSideNearestUnit(1, Vec3(14.01f, 10, 0), 0.0f), nullptr);
  // The dead p1 is passed over for p0 and p2, which tie at 2: the later wins.
  EXPECT_EQ(BattleSideNearestUnit(1, Vec3(12, 10, 0), 2.0f), p2);
  EXPECT_EQ(BattleSideNearestUnit(1, Vec3(12, 10, 0), 1.99f), nullptr);
  // The undeployed e2 is skipped; the first follower counts.
  EXPECT_EQ(BattleSideNearestUnit(2, Vec3(54, 50, 0), 5.0f), e1);
  EXPECT_EQ(BattleSideNearestUnit(0, Vec3(30, 30, 0), 100.0f), p2);
}

TEST_F(SideWalk, KillAllTakesEveryUnitOfTheSide) {
  BattleSideKillAll(2);
  for (RActor* u : {e0, e1, e2, e3}) {
    EXPECT_FALSE(u->mAlive);
    EXPECT_FLOAT_EQ(u->mHealth, 0.0f);
  }
  EXPECT_TRUE(p0->mAlive);
  EXPECT_EQ(BattleSideCountActive(2), 0);
}

TEST_F(BattleTest, EmptySidesAnswerWithTheirDefaults) {
  EXPECT_EQ(BattleSideCountActive(1), 0);
  EXPECT_FLOAT_EQ(BattleSideDamageRatio(2), 1.0f);
  EXPECT_FLOAT_EQ(BattleSideMeanBravery(1), 1.0f);
  EXPECT_EQ(BattleSideNearestUnit(0, Vec3(0, 0, 0), 1e6f), nullptr);
  Vec3 centre;
  float radius = 0.0f;
  EXPECT_FALSE(Field().BoundsOf(0, centre, radius));
}

TEST_F(SideWalk, BoundsOfTheLivingOnTheField) {
  Vec3 centre;
  float radius = 0.0f;
  ASSERT_TRUE(Field().BoundsOf(0, centre, radius));
  // p0 (10, 10) .. e1 (52, 50); the dead and the undeployed do not count.
  EXPECT_FLOAT_EQ(centre.x, 31.0f);
  EXPECT_FLOAT_EQ(centre.y, 30.0f);
  EXPECT_FLOAT_EQ(radius, 0.5f * std::sqrt(42.0f * 42.0f + 40.0f * 40.0f));
  ASSERT_TRUE(Field().BoundsOf(SIF_NOT_FIRST_FOLLOWER, centre, radius));
  EXPECT_FLOAT_EQ(centre.x, 30.0f);  // p0 .. e0 (50, 50)
  EXPECT_FLOAT_EQ(radius, 0.5f * std::sqrt(40.0f * 40.0f + 40.0f * 40.0f));
}

}  // namespace
