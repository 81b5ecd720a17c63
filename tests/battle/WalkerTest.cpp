#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "app/clock/GameClock.h"
#include "battle/MotorFixture.h"
#include "battle/RMotorVO.h"
#include "core/math/Random.h"

namespace {

using battletest::MotorBattle;

class Walker : public MotorBattle {
 protected:
  static RMotorVO& VO(RActor* unit) { return *static_cast<RMotorVO*>(unit->mMotor); }
  static Vec3 LastPoint(RActor* unit) { return VO(unit).mPath.points[VO(unit).mPath.count - 1]; }
};

TEST_F(Walker, SetPositionPutsItOnTheGround) {
  RActor* unit = AddMover(1, AMK_WALK, Vec3(7.25f, 9.5f, 40.0f));
  ExpectNear(At(unit), Vec3(7.25f, 9.5f, 0.7f));
  Vec3 shown;
  unit->mMotor->GetSmoothedPosition(shown);
  ExpectNear(shown, Vec3(7.25f, 9.5f, 0.7f));
  unit->SetPosition(Vec3(12.5f, 3.0f, -8.0f));
  ExpectNear(At(unit), Vec3(12.5f, 3.0f, 1.2f));
  unit->mMotor->GetSmoothedPosition(shown);
  ExpectNear(shown, Vec3(7.25f, 9.5f, 0.7f));
}

TEST_F(Walker, FarTargetsDashNearOnesAskForARoute) {
  struct Case {
    float distance;
    bool dash;
    float spotOut;  // how far out the spot ends
  };
  // A dash goes half-way, at least 4 cells; under 6 cells the route search runs.
  for (const Case& c : {Case{10.0f, true, 5.0f}, Case{8.0f, true, 4.0f}, Case{7.0f, true, 4.0f},
                        Case{5.0f, false, 5.0f}, Case{3.0f, false, 3.0f}}) {
    Field().ClearActors();
    RActor* unit = AddMover(1, AMK_WALK, Vec3(5.5f, 5.5f, 0.0f));
    // At the walker's own height (cell 5's 0.5), so the distance is flat.
    unit->mMotor->SetTarget(Vec3(5.5f + c.distance, 5.5f, 0.5f), false);
    RMotorVO& vo = VO(unit);
    SCOPED_TRACE(c.distance);
    EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.x, 5.5f + c.spotOut);
    EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.y, 5.5f);
    EXPECT_EQ(vo.mRouteCooldown, c.dash ? 0.0f : 2.0f);
    if (c.dash) {
      ASSERT_EQ(vo.mPath.count, 2);
      EXPECT_FLOAT_EQ(vo.mPath.points[0].x, 5.5f);
      EXPECT_FLOAT_EQ(vo.mPath.points[1].x, std::floor(5.5f + c.spotOut) + 0.5f);
    } else {
      ASSERT_GE(vo.mPath.count, 2);
      EXPECT_FLOAT_EQ(LastPoint(unit).x, 5.5f + c.distance);
    }
  }
}

TEST_F(Walker, ASecondOrderWithinTwoSecondsKeepsTheRouteUnlessOrdered) {
  RActor* unit = AddMover(1, AMK_WALK, Vec3(5.5f, 5.5f, 0.0f));
  unit->mMotor->SetTarget(Vec3(10.5f, 5.5f, 0.0f), false);
  unit->mMotor->Update(0.5f);
  unit->mMotor->SetTarget(Vec3(5.5f, 10.5f, 0.0f), false);
  EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.y, 10.5f);
  EXPECT_FLOAT_EQ(LastPoint(unit).x, 10.5f);
  EXPECT_FLOAT_EQ(LastPoint(unit).y, 5.5f);
  unit->mMotor->SetTarget(Vec3(5.5f, 10.5f, 0.0f), true);
  EXPECT_FLOAT_EQ(LastPoint(unit).x, 5.5f);
  EXPECT_FLOAT_EQ(LastPoint(unit).y, 10.5f);
  EXPECT_EQ(VO(unit).mRouteCooldown, 2.0f);
}

TEST_F(Walker, WaypointsAdvanceAndTheLastLegEndsOnTheSpot) {
  WayPoints path;
  path.count = 3;
  path.points[0] = Vec3(1.5f, 1.5f, 0.0f);
  path.points[1] = Vec3(3.5f, 1.5f, 0.0f);
  path.points[2] = Vec3(5.5f, 1.5f, 0.0f);
  const Vec3 spot(5.8f, 1.9f, 0.0f);
  struct Case {
    const char* what;
    int cursor;
    Vec3 at;
    int cursorAfter, countAfter;
    Vec3 out;
  };
  const Case cases[] = {
      {"far from the first waypoint", 0, Vec3(-1.0f, 1.5f, 0), 0, 3, Vec3(1.5f, 1.5f, 0)},
      {"within 1.5 of it: on to the next", 0, Vec3(0.2f, 1.5f, 0), 1, 3, Vec3(3.5f, 1.5f, 0)},
      {"on the last leg the aim is the spot", 2, Vec3(3.0f, 1.5f, 0), 2, 3, spot},
      {"within 1.5 but not 0.5 of the spot", 2, Vec3(4.8f, 1.5f, 0), 2, 3, spot},
      {"within 0.5 of the spot: done", 2, Vec3(5.5f, 1.6f, 0), 0, 0, spot},
  };
  for (const Case& c : cases) {
    WayPoints p = path;
    p.cursor = c.cursor;
    Vec3 out;
    RMotorVO::NextWaypoint(c.at, out, spot, p);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(p.cursor, c.cursorAfter);
    EXPECT_EQ(p.count, c.countAfter);
    ExpectNear(out, c.out);
  }
}

TEST_F(Walker, WalksItsRouteAroundAWallToTheSpot) {
  Draw({
      "............",
      "............",
      "............",
      "......#.....",
      "......#.....",
      "......#.....",
      "......#.....",
      "......#.....",
      "............",
      "............",
  });
  RActor* unit = AddMover(1, AMK_WALK, Vec3(2.5f, 5.5f, 0.0f), 3.0f);
  const Vec3 spot(9.7f, 5.2f, 0.0f);
  unit->mMotor->SetTarget(spot, true);
  unit->mBrain->mState = BS_APPROACH;
  const CCubeMap& map = RArena::Get()->mMap;
  int frames = 0;
  while (!VO(unit).mPath.Empty() && frames < 600) {
    unit->mMotor->Update(0.05f);
    EXPECT_FALSE(map.CircleHitsCells(Vec2{At(unit).x, At(unit).y}, 0.0f)) << frames;
    ++frames;
  }
  EXPECT_LT(frames, 600);
  EXPECT_LT(std::hypot(At(unit).x - spot.x, At(unit).y - spot.y), 0.5f);
  EXPECT_NEAR(At(unit).z, map.HeightAt(At(unit)), 1e-5f);
  // Standing still in a cell, the dwell time grows and the walk animation ends.
  for (int i = 0; i < 30; ++i) unit->mMotor->Update(0.05f);
  EXPECT_GT(VO(unit).mDwellTime, 1.0f);
  EXPECT_FALSE(unit->mMotor->IsManoeuvring());
}

TEST_F(Walker, OutsideTheMovingStatesItStands) {
  RActor* unit = AddMover(1, AMK_WALK, Vec3(5.5f, 5.5f, 0.0f));
  unit->mMotor->SetTarget(Vec3(15.5f, 5.5f, 0.0f), true);
  for (int state : {BS_INITIAL, BS_ENGAGE_A, BS_ENGAGE_B, BS_AIR_IDLE}) {
    unit->mBrain->mState = state;
    VO(unit).mMoving = 1;
    unit->mMotor->Update(0.05f);
    EXPECT_FLOAT_EQ(At(unit).x, 5.5f) << state;
  }
  // Its first steps go toward the first waypoint, before the steering rule
  // has run once.
  unit->mBrain->mState = BS_SPRINT;
  unit->mAvoidTimer = 0.5f;
  unit->mMotor->Update(0.05f);
  EXPECT_GT(At(unit).x, 5.5f);
}

TEST_F(Walker, TwoWalkersPassEachOtherWithoutMeeting) {
  // Head-on along one row of cells.
  RActor* a = AddMover(1, AMK_WALK, Vec3(4.5f, 20.5f, 0.0f), 3.0f);
  RActor* b = AddMover(1, AMK_WALK, Vec3(20.5f, 20.5f, 0.0f), 3.0f);
  a->mMotor->SetTarget(Vec3(24.5f, 20.5f, 0.0f), true);
  b->mMotor->SetTarget(Vec3(0.5f, 20.5f, 0.0f), true);
  a->mBrain->mState = b->mBrain->mState = BS_APPROACH;
  float closest = 100.0f;
  for (int i = 0; i < 200; ++i) {
    a->mMotor->Update(0.05f);
    b->mMotor->Update(0.05f);
    closest = std::min(closest, std::hypot(At(a).x - At(b).x, At(a).y - At(b).y));
  }
  // They have swapped sides and kept more than a body radius apart.
  EXPECT_GT(At(a).x, 15.0f);
  EXPECT_LT(At(b).x, 10.0f);
  EXPECT_GT(closest, 1.0f);
}

TEST_F(Walker, TheShownPositionDriftsOffAnotherUnitUpToOneAndAHalf) {
  GameClock::Reset();
  GameClock::SetSpeedLevel(1);
  GameClock::Step(1000, false, false);
  GameClock::Step(1050, false, false);
  ASSERT_GT(GameClock::FrameDelta(), 0.0f);
  RActor* standing = AddMover(1, AMK_WALK, Vec3(10.5f, 10.5f, 0.0f));
  RActor* onTop = AddMover(1, AMK_WALK, Vec3(10.6f, 10.5f, 0.0f));
  standing->mBrain->mState = onTop->mBrain->mState = BS_ENGAGE_A;
  float drift = 0.0f;
  for (int i = 0; i < 400; ++i) {
    onTop->mMotor->Update(0.05f);
    Vec3 shown;
    onTop->mMotor->GetSmoothedPosition(shown);
    drift = std::hypot(shown.x - 10.6f, shown.y - 10.5f);
    EXPECT_LE(drift, 1.5f + 1e-4f);
  }
  EXPECT_GT(drift, 0.2f);
  // It drifts away from the other, along +x; the real positions stay.
  Vec3 shown;
  onTop->mMotor->GetSmoothedPosition(shown);
  EXPECT_GT(shown.x, 10.6f);
  ExpectNear(At(onTop), Vec3(10.6f, 10.5f, 1.0f));
  ExpectNear(At(standing), Vec3(10.5f, 10.5f, 1.0f));
  GameClock::Reset();
}

}  // namespace

namespace {

TEST_F(Walker, RandomPointNearPicksAnOpenUnreservedCellOnTheLattice) {
  // Around cell (5, 5) with radius 2 the lattice is columns and rows 3, 5, 7.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> open;  // the only open cells
    std::vector<std::pair<int, int>> reserved;
    Vec3 want;
  };
  const Vec3 stay(5.25f, 5.75f, 0.5f);
  const Case cases[] = {
      {"one open lattice cell", {{7, 3}}, {}, Vec3(7.5f, 3.5f, 0.0f)},
      {"open only between the lattice", {{4, 4}, {6, 5}}, {}, stay},
      {"the open cell is reserved", {{3, 7}}, {{3, 7}}, stay},
      {"a reserved and a free one", {{3, 7}, {5, 5}}, {{3, 7}}, Vec3(5.5f, 5.5f, 0.0f)},
  };
  for (const Case& c : cases) {
    Field().ClearActors();
    Draw({"########"});
    CCubeMap& map = RArena::Get()->mMap;
    for (auto [x, y] : c.open) map.CellAt(x, y).Type = kCellOpen;
    for (auto [x, y] : c.reserved) map.CellAt(x, y).Occupied = 1;
    RActor* unit = AddMover(1, AMK_WALK, stay);
    Vec3 out;
    unit->mMotor->RandomPointNear(out, 2);
    SCOPED_TRACE(c.what);
    ExpectNear(out, c.want);
  }
}

TEST_F(Walker, StopHoldsTheSpotWhereItStands) {
  RActor* unit = AddMover(1, AMK_WALK, Vec3(5.5f, 5.5f, 0.0f));
  unit->mMotor->SetTarget(Vec3(15.5f, 5.5f, 0.0f), true);
  unit->mBrain->mState = BS_APPROACH;
  for (int i = 0; i < 10; ++i) unit->mMotor->Update(0.05f);
  const Vec3 here = At(unit);
  unit->mMotor->Stop();
  EXPECT_TRUE(VO(unit).mPath.Empty());
  EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.x, here.x);
  EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.y, here.y);
  for (int i = 0; i < 10; ++i) unit->mMotor->Update(0.05f);
  EXPECT_NEAR(At(unit).x, here.x, 0.05f);
}

}  // namespace

namespace {

TEST_F(Walker, ASpotOffTheMapGivesNoPathToTheCorner) {
  RActor* unit = AddMover(1, AMK_WALK, Vec3(2.5f, 3.5f, 0.0f));
  unit->mMotor->SetTarget(Vec3(-4.0f, 3.5f, 0.0f), true);
  EXPECT_TRUE(VO(unit).mPath.Empty());
  EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.x, -4.0f);
  unit->mBrain->mState = BS_APPROACH;
  for (int i = 0; i < 40; ++i) unit->mMotor->Update(0.05f);
  // West until the map's edge holds it; never off toward the origin.
  EXPECT_LT(At(unit).x, 1.0f);
  EXPECT_NEAR(At(unit).y, 3.5f, 0.2f);
}

}  // namespace

namespace {

// The open field has no grid, and the ground steps find every point of an
// empty grid blocked: a walker in a moving state there holds its place
// rather than jumping to the world origin.
TEST_F(Walker, InTheOpenFieldAMovingWalkerHoldsItsPlace) {
  RArena::Get()->mTerrainFlag = 0;
  RArena::Get()->mMap.Resize(GridSize{0, 0});
  RActor* unit = AddMover(1, AMK_WALK, Vec3(20.5f, 30.5f, 0.0f));
  unit->mBrain->mState = BS_CLOSE_IN;
  unit->mBrain->SetOrderPoint(Vec3(40.5f, 30.5f, 0.0f));
  for (int i = 0; i < 10; ++i) unit->mMotor->Update(0.05f);
  const Vec3 p = At(unit);
  EXPECT_FLOAT_EQ(p.x, 20.5f);
  EXPECT_FLOAT_EQ(p.y, 30.5f);
}

}  // namespace

namespace {

TEST_F(Walker, ANeighbourWithTheGreaterRandomBytePushesHalfAsHard) {
  RActor* self = AddMover(1, AMK_WALK, Vec3(5.5f, 5.5f, 0.0f));
  RActor* other = AddMover(1, AMK_WALK, Vec3(6.0f, 5.5f, 0.0f));
  struct Case {
    uint8_t self, other;
    float weight;
  };
  for (const Case& c : {Case{10, 200, 0.5f}, Case{200, 10, 1.0f}, Case{77, 77, 1.0f}}) {
    self->mVariation = c.self;
    other->mVariation = c.other;
    EXPECT_EQ(RMotorVO::NeighbourWeight(*self, *other), c.weight) << int(c.self) << " " << int(c.other);
  }
}

}  // namespace

namespace {

// A shown position far from the real one is first pulled to 1.5 from it,
// then eased a further 4 dt of the way back.
TEST_F(Walker, TheShownPositionIsHeldWithinOneAndAHalf) {
  RActor* unit = AddMover(1, AMK_WALK, Vec3(10.5f, 10.5f, 0.0f));
  RMotorVO& vo = VO(unit);
  vo.mShownPosition = Vec3(14.5f, 10.5f, vo.mPosition.z);
  unit->mMotor->Update(0.05f);
  EXPECT_NEAR(std::hypot(vo.mShownPosition.x - 10.5f, vo.mShownPosition.y - 10.5f), 1.5f * (1.0f - 0.2f), 1e-4f);
  EXPECT_NEAR(vo.mShownPosition.y, 10.5f, 1e-5f);
}

// The walker turns toward its facing by 2 dt of the difference a step, twice
// as fast while it walks to a side's gathering point.
TEST_F(Walker, ItTurnsTwiceAsFastTowardAGatheringPoint) {
  for (int orderKind : {0, 1}) {
    Field().ClearActors();
    RActor* unit = AddMover(1, AMK_WALK, Vec3(10.5f, 10.5f, 0.0f));
    RMotorVO& vo = VO(unit);
    unit->mBrain->mOrderKind = orderKind;
    unit->mBrain->mOrderPoint = Vec3(10.5f, 0.5f, 0.0f);  // facing -y: a target angle of 90 degrees
    vo.mAngle.current = 0.0f;
    unit->mMotor->Update(0.05f);
    const float degrees = vo.mAngle.current * 180.0f / 3.14159265f;
    EXPECT_NEAR(degrees, orderKind ? 18.0f : 9.0f, 1e-3f) << orderKind;
  }
}

}  // namespace

namespace {

// A group's followers wait off the field where the battle placed them, in
// lines of three across the spawn points, until they join in. A walker
// setting off from there steers exactly as it would with nobody about; the
// same followers on the field turn it aside.
TEST_F(Walker, FollowersOffTheFieldAreNoBodiesInTheWay) {
  Draw({
      "######################",
      "######################",
      "######################",
      "......................",
      "......................",
      "......................",
      "......................",
      "......................",
      "######################",
      "######################",
  });
  const Vec3 start(2.5f, 5.5f, 0.0f), spot(14.5f, 5.5f, 0.0f);
  // The walker's track over two seconds, with the followers about it on the
  // field, off it, or none.
  enum Followers { kNone, kOffField, kOnField };
  const auto track = [&](Followers followers) {
    Field().ClearActors();
    SeedGameRand(7);  // the walker's random byte, which seeds its movement noise
    RActor* walker = AddMover(1, AMK_WALK, start, 3.0f);
    if (followers != kNone)
      for (const float dx : {1.2f, 2.4f})
        for (const float dy : {-0.75f, 0.0f, 0.75f}) {
          RActor* waiting = AddMover(1, AMK_WALK, Vec3(start.x + dx, start.y + dy, 0.0f), 3.0f);
          waiting->mGroupRole = dy == 0.0f ? 0 : 1;
          waiting->mInactive = followers == kOffField;
        }
    VO(walker).mVelocity = Vec3(1.0f, 0.0f, 0.0f);
    walker->mMotor->SetTarget(spot, true);
    walker->mBrain->mState = BS_APPROACH;
    std::vector<Vec3> points;
    for (int i = 0; i < 40; ++i) {
      walker->mMotor->Update(0.05f);
      points.push_back(At(walker));
    }
    return points;
  };
  const std::vector<Vec3> alone = track(kNone);
  const std::vector<Vec3> offField = track(kOffField);
  const std::vector<Vec3> onField = track(kOnField);
  ASSERT_GT(alone.back().x, start.x + 4.0f) << "the walker sets off";
  for (size_t i = 0; i < alone.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(offField[i], alone[i], 0.0f);
  }
  float apart = 0.0f;
  for (size_t i = 0; i < alone.size(); ++i) apart = std::max(apart, std::hypot(onField[i].x - alone[i].x, onField[i].y - alone[i].y));
  EXPECT_GT(apart, 0.1f) << "followers on the field are bodies the walker steers round";
}

}  // namespace
