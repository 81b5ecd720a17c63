// The battlefield's separation pass: the pushes it offers the motors of
// walking units that stand too close, and the push away from nearby walls.

#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleFixture.h"
#include "battle/CritterClass.h"
#include "battle/RMotor.h"

namespace {

using battletest::BattleTest;

// A motor that stands still and keeps what the pass offers it.
class RecordingMotor : public RMotor {
 public:
  void GetPosition(Vec3& out) const override { out = mAt; }
  void SetPosition(const Vec3& p) override { mAt = p; }
  void SetFacing(const Vec3&) override {}
  void RandomPointNear(Vec3& out, int) override { out = mAt; }
  void UpdatePose(float) override {}
  void Tick(float) override {}
  void ResetPush(const Vec3&) override { ++mResets; }
  void AddPush(const Vec3& v) override { mPushes.push_back(v); }
  void AddWallPush(const Vec3& v) override { mWallPushes.push_back(v); }

  Vec3 mAt{0.0f, 0.0f, 0.0f};
  int mResets = 0;
  std::vector<Vec3> mPushes, mWallPushes;
};

class Separation : public BattleTest {
 protected:
  RecordingMotor* Walker(Vec3 p, uint32_t flags = CF_WALK) {
    RActor* u = Add(2, p);
    delete u->mMotor;
    auto* m = new RecordingMotor;
    m->mOwner = u;
    m->mAt = p;
    u->mMotor = m;
    u->mKindFlags = flags;
    return m;
  }
  void TearDown() override {
    RArena::Get()->mTerrainFlag = 0;
    RArena::Get()->mMap.Resize(GridSize{0, 0});
    BattleTest::TearDown();
  }
};

TEST_F(Separation, CloseWalkersArePushedApartByTheEarlierOne) {
  RecordingMotor* a = Walker(Vec3(10, 10, 0));
  RecordingMotor* b = Walker(Vec3(10.6f, 10.8f, 5));  // 1 away
  RecordingMotor* c = Walker(Vec3(14, 10, 0));        // 4 from a: too far
  RecordingMotor* flyer = Walker(Vec3(10, 10.5f, 0), CF_FLY);
  RecordingMotor* same = Walker(Vec3(14, 10, 0));     // on top of c: no direction
  Field().SeparateActors();
  for (RecordingMotor* m : {a, b, c, flyer, same}) EXPECT_EQ(m->mResets, 1);
  ASSERT_EQ(a->mPushes.size(), 1u);
  EXPECT_NEAR(a->mPushes[0].x, -0.6f * 0.75f, 1e-5f);
  EXPECT_NEAR(a->mPushes[0].y, -0.8f * 0.75f, 1e-5f);
  EXPECT_FLOAT_EQ(a->mPushes[0].z, 0.0f);
  // b is pushed from c and from the unit on top of it: 3.4 x 0.8 apart, about 3.49.
  ASSERT_EQ(b->mPushes.size(), 2u);
  EXPECT_LT(b->mPushes[0].x, 0.0f);
  EXPECT_FLOAT_EQ(b->mPushes[1].y, b->mPushes[0].y);
  EXPECT_TRUE(c->mPushes.empty());
  EXPECT_TRUE(flyer->mPushes.empty());
  EXPECT_TRUE(same->mPushes.empty());
  EXPECT_TRUE(a->mWallPushes.empty()) << "no walls in the open field";
}

TEST_F(Separation, WallsPushWithinThreeCellsOrTenForLargeUnits) {
  RArena* arena = RArena::Get();
  arena->mMap.Resize(GridSize{8, 8});
  arena->mTerrainFlag = 1;
  GridCell& near = arena->mMap.CellAt(2, 3);
  near.Clearance = 1;
  near.Gradient = Vec2{0.6f, 0.8f};
  GridCell& open = arena->mMap.CellAt(6, 6);
  open.Clearance = 5;
  open.Gradient = Vec2{1.0f, 0.0f};
  RecordingMotor* small = Walker(Vec3(2.5f, 3.5f, 0));
  RecordingMotor* large = Walker(Vec3(6.5f, 6.5f, 0), CF_WALK | CF_LARGE);
  RecordingMotor* roomy = Walker(Vec3(6.2f, 6.9f, 0));  // a small unit where there is room
  RecordingMotor* away = Walker(Vec3(-13.0f, 6.9f, 0));  // off the map
  Field().SeparateActors();
  ASSERT_EQ(small->mWallPushes.size(), 1u);
  EXPECT_FLOAT_EQ(small->mWallPushes[0].x, 0.6f * (2.0f * 2.0f / 3.0f));
  EXPECT_FLOAT_EQ(small->mWallPushes[0].y, 0.8f * (2.0f * 2.0f / 3.0f));
  ASSERT_EQ(large->mWallPushes.size(), 1u);
  EXPECT_FLOAT_EQ(large->mWallPushes[0].x, 5.0f * 2.0f / 10.0f);
  EXPECT_TRUE(roomy->mWallPushes.empty());
  EXPECT_TRUE(away->mWallPushes.empty());
}

}  // namespace
