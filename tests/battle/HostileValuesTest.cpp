// Values at the ends of their types handed to the battle's public functions:
// radii and reaches near INT_MAX, cells far off the map, command codes no
// button sends. Run under the sanitizers they must stay defined.

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "battle/MotorFixture.h"

namespace {

using battletest::MotorBattle;

class HostileValues : public MotorBattle {};

TEST_F(HostileValues, AVastRadiusPicksFromTheWholeMap) {
  // One open cell of the search lattice near the far corner of an otherwise walled 40 x 40 map: the
  // whole grid is searched, and only that cell can come out.
  Draw({"########################################"});
  RArena::Get()->mMap.CellAt(38, 38).Type = kCellOpen;
  RActor* unit = AddMover(1, AMK_WALK, Vec3(1.5f, 1.5f, 0.0f));
  for (int radius : {INT_MAX, INT_MAX - 1, 1 << 30}) {
    Vec3 out;
    unit->mMotor->RandomPointNear(out, radius);
    SCOPED_TRACE(radius);
    ExpectNear(out, Vec3(38.5f, 38.5f, 0.0f));
  }
  // A negative radius is radius 0: only the unit's own cell, which is walled.
  Vec3 out;
  unit->mMotor->RandomPointNear(out, INT_MIN);
  ExpectNear(out, At(unit));
}

TEST_F(HostileValues, AVastReachCoversTheMapAndFarCellsAreHeldToIt) {
  // On the first and the last cell's corner, which the held bounds include.
  RActor* a = AddMover(1, AMK_TURRET, Vec3(0.0f, 0.0f, 0.0f));
  RActor* b = AddMover(2, AMK_TURRET, Vec3(39.0f, 39.0f, 0.0f));
  struct Case {
    int x, y, reach;
    std::set<RActor*> want;
  };
  const Case cases[] = {
      {20, 20, INT_MAX, {a, b}},
      {INT_MAX, INT_MAX, 0, {b}},          // pulled onto the last cell
      {INT_MIN, INT_MIN, 0, {a}},          // pulled onto cell 0
      {INT_MAX, INT_MAX, INT_MAX, {a, b}},
      {20, 20, INT_MIN, {a}},              // bounds crossed: the low one pulled onto the high one, 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.reach);
    Field().RegionBegin(c.x, c.y, c.reach);
    std::set<RActor*> seen;
    while (RActor* u = Field().RegionNext()) seen.insert(u);
    EXPECT_EQ(seen, c.want);
  }
}

TEST_F(HostileValues, OnlyTheTwoCameraModesAreStored) {
  Field().UseCommand(999);
  EXPECT_EQ(*Field().GetActionSlot(ACT_CAMERA), 0);
  Field().UseCommand(1);
  for (int code : {999, 18, INT_MAX}) {
    Field().UseCommand(code);
    EXPECT_EQ(*Field().GetActionSlot(ACT_CAMERA), 1) << code;
  }
  Field().SetCameraMode(2);
  EXPECT_EQ(*Field().GetActionSlot(ACT_CAMERA), 1);
  // A negative code still toggles.
  Field().UseCommand(INT_MIN);
  EXPECT_EQ(*Field().GetActionSlot(ACT_CAMERA), 0);
}

}  // namespace
