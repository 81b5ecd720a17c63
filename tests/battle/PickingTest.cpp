// The unit under the cursor: the nearest to the cursor ray within 3 is
// hovered, and a release on a hovered friend with nothing focused selects it.

#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "battle/ActorVisual.h"
#include "battle/BattlePicking.h"
#include "battle/TacticalInput.h"
#include "effects/weapons/FXMgr.h"

#include <algorithm>

namespace {

using battletest::BattleTest;

class Picking : public BattleTest {};

TEST_F(Picking, TheUnitNearestToTheRayStrictlyWithinThreeIsPicked) {
  // A ray straight down through (10, 10) from 50 up.
  const Vec3 eye(10.0f, 10.0f, 50.0f), down(0.0f, 0.0f, -1.0f);
  RActor* far = Add(2, Vec3(13.5f, 10.0f, 0.0f));    // 3.5 off the ray
  RActor* edge = Add(1, Vec3(10.0f, 13.0f, 0.0f));   // exactly 3 off: not picked
  EXPECT_EQ(Field().PickUnitOnRay(eye, down, 3.0f), nullptr);
  RActor* inside = Add(1, Vec3(10.0f, 12.9f, 0.0f));
  EXPECT_EQ(Field().PickUnitOnRay(eye, down, 3.0f), inside);
  RActor* near = Add(2, Vec3(11.0f, 11.0f, 4.0f));   // 1.41 off
  RActor* follower = Add(1, Vec3(10.25f, 10.0f, 0.0f), 100.0f, 1);
  follower->mInactive = true;                          // off the field: passed over
  EXPECT_EQ(Field().PickUnitOnRay(eye, down, 3.0f), near);
  follower->mInactive = false;
  EXPECT_EQ(Field().PickUnitOnRay(eye, down, 3.0f), follower);
  // A slanted ray of any length: distance from the line, not from the eye.
  EXPECT_EQ(Field().PickUnitOnRay(Vec3(13.5f, 10.0f, 30.0f), Vec3(0.0f, 0.0f, -7.0f), 3.0f), far);
  // The whole line counts, behind the eye too.
  EXPECT_EQ(Field().PickUnitOnRay(Vec3(10.0f, 13.0f, -4.0f), Vec3(0.0f, 0.0f, -1.0f), 3.0f), edge);
  // No direction, no pick.
  EXPECT_EQ(Field().PickUnitOnRay(eye, Vec3(0.0f, 0.0f, 0.0f), 3.0f), nullptr);
}

TEST_F(Picking, PicksFilterBySideAndPassOverTheLongDeadAndTiesKeepTheEarlier) {
  RActor* mine = Add(1, Vec3(20.0f, 21.0f, 0.0f));   // 1 off a ray along x at y 20
  RActor* theirs = Add(2, Vec3(30.0f, 19.0f, 0.0f)); // 1 off, later in the list
  RActor* dead = Add(2, Vec3(25.0f, 20.0f, 0.0f));   // on the ray, dead 2 s
  dead->mVisual->mDeathClock = 2.0f;
  // The chest, 1 above the position, is what the ray must pass near.
  const Ray ray{Vec3(0.0f, 20.0f, 1.0f), Vec3(1.0f, 0.0f, 0.0f)};
  const std::vector<RActor*>& all = Field().List(0);
  auto index = [&](RActor* u) { return int(std::find(all.begin(), all.end(), u) - all.begin()); };
  struct Case {
    int filter;
    int want;
  } cases[] = {{0, index(mine)}, {1, index(mine)}, {2, index(theirs)}};
  for (const Case& c : cases) EXPECT_EQ(PickActorOnRay(all, ray, c.filter), c.want) << c.filter;
  dead->mVisual->mDeathClock = 1.9f;
  EXPECT_EQ(PickActorOnRay(all, ray, 0), index(dead)) << "dying, still picked";
  EXPECT_EQ(PickActorOnRay(all, Ray{Vec3(0.0f, 20.0f, 4.5f), Vec3(1.0f, 0.0f, 0.0f)}, 0), -1)
      << "3.5 above the chests";
}

TEST(PointSegment, DistancesAndTheSegmentWithoutLength) {
  struct Case {
    Vec3 a, b, p;
    float distance;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}, 3.0f},   // over the middle
      {{0, 0, 0}, {10, 0, 0}, {-3, 4, 0}, 5.0f},  // beyond a
      {{0, 0, 0}, {10, 0, 0}, {13, 0, 4}, 5.0f},  // beyond b
      {{2, 2, 2}, {2, 2, 2}, {2, 5, 6}, 5.0f},    // no length: the distance to a, not NaN
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(PointSegmentDistance(c.a, c.b, c.p), c.distance);
  EXPECT_TRUE(SegmentNearPoint(Vec3(2, 2, 2), Vec3(2, 2, 2), Vec3(2, 5, 6), 5.0f));
  EXPECT_FALSE(SegmentNearPoint(Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(5, 3, 0), 2.99f));
  Box2 box{1, 2, 3, 4};
  box.Grow(0.5f);
  EXPECT_FLOAT_EQ(box.minX, 0.5f);
  EXPECT_FLOAT_EQ(box.minY, 1.5f);
  EXPECT_FLOAT_EQ(box.maxX, 3.5f);
  EXPECT_FLOAT_EQ(box.maxY, 4.5f);
}

TEST(PreviewChoices, EffectsSkipThePlainControllersAndSoundsWrap) {
  FXMgr mgr;
  DevFxIndex = 3;
  EXPECT_EQ(CyclePreviewEffect(1)->mType, 2) << "DONUT";
  DevFxIndex = 1;
  EXPECT_EQ(CyclePreviewEffect(1)->mType, 38) << "past 0 to LIGHTNING_NATURAL";
  DevFxIndex = 25;
  EXPECT_EQ(CyclePreviewEffect(0)->mType, 28) << "past MINE and EXPLODE_CITY";
  DevSoundIndex = 1;
  EXPECT_EQ(DevMenuPreviewEntries(), "\n</102>FX: SPELL_VOLGAR_BUFF<!>\n</103>SFX: CursorOver<!>");
  DevSoundIndex = 0;
  EXPECT_EQ(CyclePreviewSound(1), 377);
  EXPECT_EQ(CyclePreviewSound(0), 0);
  DevFxIndex = 3;
  DevSoundIndex = 1;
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

// The cursor's ground point on the plane z = -2: the view ray straight
// down from (0, 0, 1) meets it at (0, 0, -2); a slanted ray further along;
// a ray along the plane never does and leaves the point as it was.
TEST(CursorGround, TheViewRayMeetsThePlaneTwoBelowZero) {
  struct Case {
    Ray ray;
    bool meets;
    Vec3 point;
  };
  const Case cases[] = {
      {Ray{Vec3(0, 0, 1), Vec3(0, 0, -1)}, true, Vec3(0, 0, -2)},
      {Ray{Vec3(4, 6, 8), Vec3(1, -0.5f, -1)}, true, Vec3(14, 1, -2)},
      {Ray{Vec3(4, 6, 8), Vec3(1, 0, 0)}, false, Vec3(7, 7, 7)},
  };
  for (const Case& c : cases) {
    Vec3 out(7, 7, 7);
    EXPECT_EQ(CursorGroundPoint(c.ray, out), c.meets) << c.ray.origin.x;
    EXPECT_FLOAT_EQ(out.x, c.point.x);
    EXPECT_FLOAT_EQ(out.y, c.point.y);
    EXPECT_FLOAT_EQ(out.z, c.point.z);
  }
}

}  // namespace
