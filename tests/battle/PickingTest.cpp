// The unit under the cursor: the nearest to the cursor ray within 3 is
// hovered, and a release on a hovered friend with nothing focused selects it.

#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "battle/TacticalInput.h"

namespace {

using battletest::BattleTest;

class Picking : public BattleTest {};

TEST_F(Picking, TheUnitNearestToTheRayWithinThreeIsPicked) {
  // A ray straight down through (10, 10) from 50 up.
  const Vec3 eye(10.0f, 10.0f, 50.0f), down(0.0f, 0.0f, -1.0f);
  RActor* far = Add(2, Vec3(13.5f, 10.0f, 0.0f));    // 3.5 off the ray
  RActor* edge = Add(1, Vec3(10.0f, 13.0f, 0.0f));   // exactly 3 off
  EXPECT_EQ(Field().PickUnitOnRay(eye, down, 3.0f), edge);
  RActor* near = Add(2, Vec3(11.0f, 11.0f, 4.0f));   // 1.41 off
  RActor* follower = Add(1, Vec3(10.25f, 10.0f, 0.0f), 100.0f, 1);
  follower->mInactive = true;                          // off the field: passed over
  EXPECT_EQ(Field().PickUnitOnRay(eye, down, 3.0f), near);
  follower->mInactive = false;
  EXPECT_EQ(Field().PickUnitOnRay(eye, down, 3.0f), follower);
  // A slanted ray of any length: distance from the line, not from the eye.
  EXPECT_EQ(Field().PickUnitOnRay(Vec3(13.5f, 10.0f, 30.0f), Vec3(0.0f, 0.0f, -7.0f), 3.0f), far);
  // Behind the eye counts from the eye itself.
  EXPECT_EQ(Field().PickUnitOnRay(Vec3(10.0f, 13.0f, -2.0f), Vec3(0.0f, 0.0f, -1.0f), 3.0f), edge);
  EXPECT_EQ(Field().PickUnitOnRay(Vec3(10.0f, 13.0f, -4.0f), Vec3(0.0f, 0.0f, -1.0f), 3.0f), nullptr);
  // No direction, no pick.
  EXPECT_EQ(Field().PickUnitOnRay(eye, Vec3(0.0f, 0.0f, 0.0f), 3.0f), nullptr);
}

TEST_F(Picking, AReleaseSelectsOnlyAHoveredFriendWhileNothingIsFocused) {
  RActor* friendUnit = Add(1, Vec3(5.0f, 5.0f, 0.0f));
  RActor* enemy = Add(2, Vec3(9.0f, 5.0f, 0.0f));
  RActor* other = Add(1, Vec3(7.0f, 5.0f, 0.0f));
  struct Case {
    RActor* hovered;
    RActor* focused;
    bool select;
  };
  for (const Case& c : {Case{friendUnit, nullptr, true}, Case{enemy, nullptr, false}, Case{nullptr, nullptr, false},
                        Case{friendUnit, other, false}, Case{friendUnit, friendUnit, false}}) {
    EXPECT_EQ(IsSelectClick(c.hovered, c.focused), c.select)
        << (c.hovered == enemy ? "enemy" : c.hovered ? "friend" : "none") << " focused " << (c.focused != nullptr);
  }
}

// The ray from the eye to the cursor stops at the first sample under the
// ground, strictly under: a sample on the ground goes on.
TEST_F(Picking, TheCursorRayGoesOnWhileASampleLiesOnTheGround) {
  RArena* arena = RArena::Get();
  arena->mMap.Resize(GridSize{8, 8});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) arena->mMap.CellAt(x, y).Elevation = 2.0f;
  arena->mTerrainFlag = 1;
  // The eye stands on the ground; the first sample past it is under it.
  const Vec3 hit = CursorGroundPoint(Vec3(1.0f, 1.0f, 2.0f), Vec3(5.0f, 1.0f, -98.0f));
  EXPECT_NEAR(hit.x, 1.04f, 1e-4f);
  EXPECT_NEAR(hit.z, 1.0f, 1e-4f);
}

}  // namespace
