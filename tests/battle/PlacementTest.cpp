// Free cells near a point and the places a squad takes at a destination.

#include <gtest/gtest.h>

#include <vector>

#include "battle/ActorBrain.h"
#include "battle/Formations.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/TacticalInput.h"
#include "terrain/CCubeMap.h"

namespace {

class PlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mArena = RArena::Get();
    mArena->mTerrainFlag = 1;
    mArena->mMap.Resize(GridSize{16, 12});
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) mArena->mMap.CellAt(x, y).Elevation = 0.25f * float(x);
  }
  void TearDown() override {
    for (RActor* unit : mUnits) delete unit;
    mArena->mMap.Resize(GridSize{0, 0});
    for (int s = 0; s < RBattlefield::kSquadCount; ++s) {
      int32_t(&row)[4] = RBattlefield::SquadRow(s);
      row[0] = 3, row[1] = 6, row[2] = 8, row[3] = 6;
    }
  }
  void Block(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) mArena->mMap.CellAt(x, y).Type = kCellRockWall;
  }
  // Walking enemies: no crew, so no squad but their own stance and spread.
  std::vector<RActor*> Squad(int n) {
    std::vector<RActor*> squad;
    for (int i = 0; i < n; ++i) {
      mUnits.push_back(new RActor(0, nullptr));
      mUnits.back()->mBrain->mDestination = Vec3{-50.0f - float(i), 7.0f, 3.0f};
      squad.push_back(mUnits.back());
    }
    return squad;
  }

  RArena* mArena = nullptr;
  std::vector<RActor*> mUnits;
};

TEST_F(PlacementTest, TheNearestOpenCellWinsRowsFirstAndNothingLiesBeyondTheWindow) {
  Vec3 out{0, 0, 0};
  // An open cell is its own answer, the point unchanged.
  ASSERT_TRUE(NearestFreeCell(Vec3{5.3f, 6.6f, 1.0f}, 3, out));
  EXPECT_EQ(out.x, 5.3f);
  EXPECT_EQ(out.y, 6.6f);
  // Walled in at distance 1: (6, 5) below comes before (5, 6) and (7, 6).
  Block(5, 5, 7, 7);
  mArena->mMap.CellAt(6, 6).Type = kCellWater;
  ASSERT_TRUE(NearestFreeCell(Vec3{6.5f, 6.5f, 0.0f}, 3, out));
  EXPECT_EQ(out.x, 6.5f);
  EXPECT_EQ(out.y, 4.5f);
  EXPECT_EQ(out.z, 0.0f);
  // The window stops short of cx + r: with radius 1 only row 5 and column 5
  // are scanned, all walls.
  EXPECT_FALSE(NearestFreeCell(Vec3{6.5f, 6.5f, 0.0f}, 1, out));
  // Off the map there is no cell at all.
  EXPECT_FALSE(NearestFreeCell(Vec3{-2.0f, 3.0f, 0.0f}, 3, out));
  EXPECT_FALSE(NearestFreeCell(Vec3{3.0f, 12.5f, 0.0f}, 3, out));
  // In the open field every point is free.
  mArena->mTerrainFlag = 0;
  ASSERT_TRUE(NearestFreeCell(Vec3{-2.0f, 3.0f, 0.0f}, 3, out));
  EXPECT_EQ(out.x, -2.0f);
}

TEST_F(PlacementTest, CoverDrawsThePointByTheWeightAndClaimedCellsAreSkipped) {
  // From the cell (6, 5): a cover cell two away, a walled-in cell four away.
  mArena->mMap.CellAt(8, 5).EdgeCode = 0x11;
  mArena->mMap.CellAt(6, 9).EdgeCode = 255;
  std::vector<int32_t> none;
  struct Case {
    float weight;
    float x, y, z;  // where the point (6.5, 5.5, 2) ends
  } const cases[] = {
      {0.0f, 6.5f, 5.5f, 2.0f},  // no cover wanted: an open cell stays
      {1.5f, 6.5f, 5.5f, 2.0f},  // both truncate to 0: the own cell, found first, stays
      {3.0f, 6.5f, 9.5f, 0.0f},  // 1 for the cover cell, 2 for the walled-in cell
  };
  for (const Case& c : cases) {
    Vec3 p{6.5f, 5.5f, 2.0f};
    BestFreeCellNear(p, 8, none, c.weight);
    EXPECT_EQ(p.x, c.x) << c.weight;
    EXPECT_EQ(p.y, c.y) << c.weight;
    EXPECT_EQ(p.z, c.z) << c.weight;
  }
  // Claimed, the walled-in cell gives way to the cover cell.
  std::vector<int32_t> claimed{6 + 9 * 16};
  Vec3 p{6.5f, 5.5f, 2.0f};
  BestFreeCellNear(p, 8, claimed, 3.0f);
  EXPECT_EQ(p.x, 8.5f);
  EXPECT_EQ(p.y, 5.5f);
}

TEST_F(PlacementTest, ASingleMemberStandsOnTheBasePoint) {
  TacticalInput::Get().mPlacementFound = false;
  std::vector<RActor*> one = Squad(1);
  // A player's unit of squad 9 with Caution, a walled-in cell beside it: a
  // squad would take cover there, a single member does not.
  one[0]->mEnemy = false;
  RBattlefield::SquadRow(9)[0] = 2;
  mArena->mMap.CellAt(11, 4).EdgeCode = 255;
  PlaceFormation(Vec3{10.25f, 4.75f, 9.0f}, Vec3{0, 3, 0}, one, false);
  EXPECT_TRUE(TacticalInput::Get().mPlacementFound);
  const Vec3& d = one[0]->mBrain->mDestination;
  EXPECT_EQ(d.x, 10.25f);
  EXPECT_EQ(d.y, 4.75f);
  EXPECT_FLOAT_EQ(d.z, 2.5f);  // the ground under it
}

TEST_F(PlacementTest, ACrewMemberGivenFlightIsPlacedAsAFlyer) {
  // A crew member walks by its class; with a flight item it flies. Its
  // destination is then the point itself, even over a wall, 2 above the ground.
  Block(9, 3, 11, 5);
  mUnits.push_back(new RActor(33, nullptr));
  RActor* flyer = mUnits.back();
  flyer->CreateMotor(AMK_FLY);
  ASSERT_FALSE(flyer->IsAirborne()) << "the crew class does not fly";
  TacticalInput::Get().mPlacementFound = false;
  PlaceFormation(Vec3{10.25f, 4.75f, 0.0f}, Vec3{0, 1, 0}, {flyer}, false);
  EXPECT_TRUE(TacticalInput::Get().mPlacementFound);
  const Vec3& d = flyer->mBrain->mDestination;
  EXPECT_EQ(d.x, 10.25f);
  EXPECT_EQ(d.y, 4.75f);
  EXPECT_FLOAT_EQ(d.z, 2.5f + 2.0f);
}

TEST_F(PlacementTest, ASquadSpreadsAcrossTheFacingAtTheSpacingOfItsAttack) {
  // Squad 9 (allies without crew) in a line; attack "Balanced" (1.25),
  // style "Aggression" (no cover).
  RBattlefield::SquadRow(9)[0] = 4;
  RBattlefield::SquadRow(9)[1] = 6;
  RBattlefield::SquadRow(9)[3] = 4;
  std::vector<RActor*> squad = Squad(3);
  for (RActor* unit : squad) unit->mEnemy = false;
  PlaceFormation(Vec3{8.5f, 6.5f, 0.0f}, Vec3{0, 2, 0}, squad, false);
  ASSERT_TRUE(TacticalInput::Get().mPlacementFound);
  const float xs[] = {8.5f, 11.0f, 6.0f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(squad[i]->mBrain->mDestination.x, xs[i]) << i;
    EXPECT_FLOAT_EQ(squad[i]->mBrain->mDestination.y, 6.5f) << i;
  }
  // Facing +x: the line turns across it, its right side towards -y.
  PlaceFormation(Vec3{8.5f, 6.5f, 0.0f}, Vec3{5, 0, 0}, squad, false);
  EXPECT_FLOAT_EQ(squad[1]->mBrain->mDestination.x, 8.5f);
  EXPECT_FLOAT_EQ(squad[1]->mBrain->mDestination.y, 4.0f);
}

// A squad with Caution weighs cover by 3: its leader leaves the open cell
// (6, 5) for the walled-in cell four away, worth -4 + 3 + 3. Balanced (1.5)
// keeps it where it is.
TEST_F(PlacementTest, CautionWeighsCoverByThree) {
  mArena->mMap.CellAt(8, 5).EdgeCode = 0x11;
  mArena->mMap.CellAt(6, 9).EdgeCode = 255;
  struct Case {
    int32_t style;
    float y;
  };
  for (const Case& c : {Case{2, 9.5f}, Case{3, 5.5f}}) {
    RBattlefield::SquadRow(9)[0] = c.style;
    std::vector<RActor*> squad = Squad(2);
    for (RActor* unit : squad) unit->mEnemy = false;
    PlaceFormation(Vec3{6.5f, 5.5f, 0.0f}, Vec3{0, 1, 0}, squad, false);
    ASSERT_TRUE(TacticalInput::Get().mPlacementFound);
    EXPECT_EQ(squad[0]->mBrain->mDestination.x, 6.5f) << c.style;
    EXPECT_EQ(squad[0]->mBrain->mDestination.y, c.y) << c.style;
  }
}

// Unless the squad is aggressive (stance under 0.9), each member claims the
// cell it takes, so the next one cannot take it too. Two Focused members
// 3 apart have one walled-in cell between them: the Balanced leader takes
// it, and the second keeps its own cell.
TEST_F(PlacementTest, MembersBelowAggressionClaimTheirCells) {
  mArena->mMap.CellAt(6, 7).EdgeCode = 255;
  RBattlefield::SquadRow(9)[1] = 7;  // Focused: spacing 0.75, the second 3 behind
  RBattlefield::SquadRow(9)[0] = 3;  // Balanced: cover 1.5, claims
  std::vector<RActor*> squad = Squad(2);
  for (RActor* unit : squad) unit->mEnemy = false;
  PlaceFormation(Vec3{6.5f, 5.5f, 0.0f}, Vec3{0, 1, 0}, squad, false);
  ASSERT_TRUE(TacticalInput::Get().mPlacementFound);
  EXPECT_EQ(squad[0]->mBrain->mDestination.y, 7.5f) << "the leader takes the cover";
  EXPECT_EQ(squad[1]->mBrain->mDestination.x, 6.5f);
  EXPECT_EQ(squad[1]->mBrain->mDestination.y, 8.5f) << "claimed: the second keeps its own cell";
}

TEST_F(PlacementTest, ABlockedDestinationMovesNobodyAndClearsTheFlag) {
  Block(1, 1, 11, 10);
  std::vector<RActor*> squad = Squad(3);
  for (const Vec3& destination : {Vec3{6.5f, 5.5f, 0.0f}, Vec3{40.0f, 5.0f, 0.0f}}) {
    TacticalInput::Get().mPlacementFound = true;
    PlaceFormation(destination, Vec3{0, 1, 0}, squad, false);
    EXPECT_FALSE(TacticalInput::Get().mPlacementFound);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(squad[i]->mBrain->mDestination.x, -50.0f - float(i));
      EXPECT_EQ(squad[i]->mBrain->mDestination.z, 3.0f);
    }
  }
  // Nobody to place: no placement either.
  TacticalInput::Get().mPlacementFound = true;
  PlaceFormation(Vec3{14.5f, 10.5f, 0.0f}, Vec3{0, 1, 0}, {}, false);
  EXPECT_FALSE(TacticalInput::Get().mPlacementFound);
}

// The ground rises a quarter per column; the ray from the eye first dips
// under it in column 8, a hundredth of the way at a time.
TEST_F(PlacementTest, TheCursorRayStopsWhereItFirstGoesUnderTheGround) {
  const Vec3 eye{0.3f, 5.5f, 10.0f}, cursor{10.3f, 5.5f, 0.5f};
  const Vec3 hit = CursorGroundPoint(eye, cursor);
  EXPECT_NEAR(hit.x, 8.8f, 1e-4f);
  EXPECT_NEAR(hit.z, 1.925f, 1e-4f);
  // A ray that stays above the ground, and the open field, give the cursor point.
  for (const Vec3& end : {Vec3{10.3f, 5.5f, 3.0f}, cursor}) {
    if (end.z == cursor.z) mArena->mTerrainFlag = 0;
    const Vec3 p = CursorGroundPoint(eye, end);
    EXPECT_EQ(p.x, end.x);
    EXPECT_EQ(p.z, end.z);
  }
}

}  // namespace
