// The grid the neighbour walks look through: it hands every unit that may
// stand in a box, in list order, however the units straddle its squares;
// the separation pass offers the same pushes in the same order with it as
// over the whole list; and crowded battles fought with it end exactly as
// the same battles fought by walking the whole list.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/CritterClass.h"
#include "battle/RMotor.h"
#include "battle/UnitGrid.h"
#include "support/HeadlessBattle.h"

namespace {

using battletest::BattleTest;
using testsupport::BattleGroup;
using testsupport::BattleResult;
using testsupport::HeadlessBattle;

// Points on and beside the squares' edges (multiples of 4), off the map on
// every side, and at no finite place.
std::vector<Vec3> CrowdPoints() {
  std::vector<Vec3> points;
  const float xs[] = {0.0f, 3.999f, 4.0f, 4.001f, 7.5f, 8.0f, 11.25f, 12.0f, 15.999f, 19.5f};
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; j += 3) points.emplace_back(xs[i], xs[(i + j) % 10] + 0.5f * float(j % 2), 0.0f);
  for (const Vec3& off : {Vec3(-0.001f, 5.0f, 0.0f), Vec3(5.0f, -3.0f, 0.0f), Vec3(20.0f, 6.0f, 0.0f),
                          Vec3(6.0f, 23.5f, 0.0f), Vec3(1e9f, 1e9f, 0.0f)})
    points.push_back(off);
  points.emplace_back(std::numeric_limits<float>::quiet_NaN(), 4.0f, 0.0f);
  return points;
}

class NeighbourGrid : public BattleTest {
 protected:
  void TearDown() override {
    RBattlefield::sNeighbourGrid = true;
    RArena::Get()->mTerrainFlag = 0;
    RArena::Get()->mMap.Resize(GridSize{0, 0});
    BattleTest::TearDown();
  }
  // The walk the grid stands in for: every unit in the box, in list order.
  static std::vector<uint32_t> InBox(const std::vector<RActor*>& units, float x0, float y0, float x1, float y1) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < units.size(); ++i) {
      const Vec3 p = units[i]->Position();
      if (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1) out.push_back(i);
    }
    return out;
  }
};

TEST_F(NeighbourGrid, HandsEveryUnitInTheBoxInListOrderAndFollowsMovedUnits) {
  for (const Vec3& p : CrowdPoints()) Add(2, p);
  const std::vector<RActor*>& units = Field().List(0);
  UnitGrid grid;
  std::vector<uint32_t> near;
  EXPECT_FALSE(grid.Collect(0.0f, 0.0f, 4.0f, 4.0f, near)) << "not built";
  grid.Build(units, 18, 22);  // 5 by 6 squares, the last ones partly off the map
  struct Box {
    float x0, y0, x1, y1;
  };
  const Box boxes[] = {{0.0f, 0.0f, 4.0f, 4.0f},        {3.999f, 3.999f, 4.001f, 4.001f}, {4.0f, 4.0f, 8.0f, 8.0f},
                       {-10.0f, -10.0f, -1.0f, -1.0f},  {7.5f, 0.0f, 7.5f, 30.0f},         {15.0f, 15.0f, 40.0f, 40.0f},
                       {11.25f, 11.25f, 11.25f, 11.25f}, {-1e30f, -1e30f, 1e30f, 1e30f}};
  auto check = [&](const char* when) {
    for (const Box& b : boxes) {
      ASSERT_TRUE(grid.Collect(b.x0, b.y0, b.x1, b.y1, near));
      EXPECT_TRUE(std::is_sorted(near.begin(), near.end())) << when;
      EXPECT_EQ(std::adjacent_find(near.begin(), near.end()), near.end()) << when << ": a unit handed twice";
      for (uint32_t i : InBox(units, b.x0, b.y0, b.x1, b.y1))
        EXPECT_TRUE(std::binary_search(near.begin(), near.end(), i))
            << when << ": unit " << i << " missed in the box from " << b.x0 << ", " << b.y0;
    }
  };
  check("built");
  // Units move across squares, onto and off the map; the grid follows each
  // one it is told of, and takes in a unit added to the list.
  units[0]->SetPosition(Vec3(16.5f, 20.5f, 0.0f));
  units[5]->SetPosition(Vec3(-4.0f, 2.0f, 0.0f));
  units[units.size() - 2]->SetPosition(Vec3(4.0f, 4.0f, 0.0f));  // from far off onto a corner
  for (size_t i : {size_t(0), size_t(5), units.size() - 2}) grid.Refresh(units[i]);
  Add(1, Vec3(8.0f, 8.0f, 0.0f));
  grid.Sync();
  check("moved");
  ASSERT_TRUE(grid.Collect(16.0f, 20.0f, 17.0f, 21.0f, near));
  EXPECT_TRUE(std::binary_search(near.begin(), near.end(), 0u));
  ASSERT_TRUE(grid.Collect(8.0f, 8.0f, 8.0f, 8.0f, near));
  EXPECT_TRUE(std::binary_search(near.begin(), near.end(), uint32_t(units.size() - 1)));
  // A box far from the moved unit's old square no longer hands it, though
  // the spilt units still come.
  ASSERT_TRUE(grid.Collect(0.0f, 0.0f, 0.5f, 0.5f, near));
  EXPECT_FALSE(std::binary_search(near.begin(), near.end(), 0u));
  EXPECT_TRUE(std::binary_search(near.begin(), near.end(), 5u));
}

// A motor that stands still and keeps the pushes the separation pass offers.
class PushLog : public RMotor {
 public:
  void GetPosition(Vec3& out) const override { out = mAt; }
  void SetPosition(const Vec3& p) override { mAt = p; }
  void SetFacing(const Vec3&) override {}
  void RandomPointNear(Vec3& out, int) override { out = mAt; }
  void UpdatePose(float) override {}
  void Tick(float) override {}
  void AddPush(const Vec3& v) override { mPushes.push_back(v); }
  Vec3 mAt{0.0f, 0.0f, 0.0f};
  std::vector<Vec3> mPushes;
};

TEST_F(NeighbourGrid, SeparationOffersTheSamePushesInTheSameOrderAsTheWholeList) {
  RArena* arena = RArena::Get();
  arena->mMap.Resize(GridSize{18, 22});
  arena->mTerrainFlag = 1;
  std::vector<PushLog*> motors;
  for (const Vec3& p : CrowdPoints()) {
    RActor* u = Add(2, p);
    delete u->mMotor;
    auto* m = new PushLog;
    m->mOwner = u;
    m->mAt = p;
    u->mMotor = m;
    u->mKindFlags = CF_WALK;
    motors.push_back(m);
  }
  std::vector<std::vector<Vec3>> pushes[2];
  for (int useGrid = 0; useGrid < 2; ++useGrid) {
    RBattlefield::sNeighbourGrid = useGrid == 1;
    for (PushLog* m : motors) m->mPushes.clear();
    Field().SeparateActors();
    for (PushLog* m : motors) pushes[useGrid].push_back(m->mPushes);
  }
  size_t offered = 0;
  for (size_t i = 0; i < motors.size(); ++i) {
    ASSERT_EQ(pushes[1][i].size(), pushes[0][i].size()) << "unit " << i;
    offered += pushes[0][i].size();
    for (size_t k = 0; k < pushes[0][i].size(); ++k) {
      EXPECT_EQ(pushes[1][i][k].x, pushes[0][i][k].x) << "unit " << i << " push " << k;
      EXPECT_EQ(pushes[1][i][k].y, pushes[0][i][k].y) << "unit " << i << " push " << k;
    }
  }
  EXPECT_GT(offered, 50u) << "the crowd stands close";
}

// Both sides repeated: crowds of walkers on the first story mission's map
// size, many squares of the grid full and units crossing their edges.
std::vector<BattleGroup> Repeated(const std::vector<BattleGroup>& side, int times) {
  std::vector<BattleGroup> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), side.begin(), side.end());
  return out;
}

TEST(NeighbourGridBattles, CrowdedBattlesEndExactlyAsOverTheWholeList) {
  HeadlessBattle battle;
  ASSERT_TRUE(battle.Load()) << "no packed data in " << testsupport::RunFolder();
  const std::vector<BattleGroup> crew = Repeated({{CritterClass::kCrew, -1, "Rifle"},
                                                  {CritterClass::kCrew, -1, "Shotgun"},
                                                  {CritterClass::kCrew, -1, "Grenade Launcher"}, {7, 0}},
                                                 4);
  const std::vector<BattleGroup> raiders = Repeated({{5, 0}, {5, 1}, {5, 2}, {20, 0}}, 4);
  for (uint32_t seed : {2u, 5u, 9u}) {
    BattleResult r[2];
    for (int useGrid = 0; useGrid < 2; ++useGrid) {
      RBattlefield::sNeighbourGrid = useGrid == 1;
      r[useGrid] = HeadlessBattle::Fight(40 + int(seed % 7), seed, crew, raiders, 60.0f);
    }
    RBattlefield::sNeighbourGrid = true;
    EXPECT_GT(r[0].elapsed, 5.0f) << seed;
    EXPECT_EQ(r[1].elapsed, r[0].elapsed) << seed;
    EXPECT_EQ(r[1].survivors[0], r[0].survivors[0]) << seed;
    EXPECT_EQ(r[1].survivors[1], r[0].survivors[1]) << seed;
    EXPECT_EQ(r[1].sideGone, r[0].sideGone) << seed;
    EXPECT_EQ(r[1].checksum, r[0].checksum) << seed;
  }
  battle.Unload();
}

}  // namespace
