// A battle unit's presentation state: its model kind and textures, the
// clocks and floating counters its tick keeps, the flashes, the hover bob
// of its draw position and the muzzle points its shots leave from.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/clock/GameClock.h"
#include "battle/ActorVisual.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/RMotor.h"
#include "strategy/crew/CUnit.h"

namespace {

// A unit of the class with a turret motor, which keeps its point exactly.
std::unique_ptr<RActor> Unit(int cls, uint32_t motor = AMK_TURRET, Vec3 at = Vec3(10, 20, 5)) {
  auto unit = std::make_unique<RActor>(cls, nullptr);
  unit->CreateMotor(motor);
  unit->SetPosition(at);
  return unit;
}

void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

}  // namespace

TEST(UnitVisual, ModelKindsOfCrewArmourAndOfClasses) {
  struct Row {
    int icon, kind;
  };
  // An armour icon the list does not name gives the default body.
  for (Row r : {Row{0, 35}, Row{686, 35}, Row{687, 36}, Row{706, 36}, Row{710, 36}, Row{780, 36}, Row{704, 6},
                Row{779, 6}, Row{711, 37}, Row{712, 38}, Row{781, 38}, Row{713, 35}, Row{2, 35}, Row{-5, 35}})
    EXPECT_EQ(CrewModelKind(r.icon), r.kind) << r.icon;
  for (Row r : {Row{0, 21}, Row{3, 1}, Row{9, 10}, Row{15, 13}, Row{28, 4}, Row{29, 40}, Row{31, 40}, Row{32, 0},
                Row{35, 14}, Row{38, 18}, Row{39, -1}, Row{-1, -1}})
    EXPECT_EQ(ClassModelKind(r.icon), r.kind) << "class " << r.icon;
  // Slots and the stand-by of empty character slots.
  for (Row r : {Row{1, 1}, Row{3, 3}, Row{20, 20}, Row{17, 13}, Row{0, 6}, Row{10, 6}, Row{36, 36}})
    EXPECT_EQ(ModelKindSlot(r.icon), r.kind) << "kind " << r.icon;
  for (Row r : {Row{21, 3}, Row{23, 1}, Row{29, 5}, Row{32, 11}, Row{35, 6}, Row{40, 6}, Row{20, -1}})
    EXPECT_EQ(StandbyModelKind(r.icon), r.kind) << "kind " << r.icon;
}

TEST(UnitVisual, CrewWithoutArmourWearsTheNoArmourBody) {
  CUnit crew(0, -1);
  RActor unit(33, &crew);
  EXPECT_EQ(unit.mVisual->mModelKind, 35);
  EXPECT_EQ(unit.mVisual->mDiffuseName, "Models/chars/33_noarmor/noarmor_color.png");
  EXPECT_EQ(unit.mVisual->mNormalName, "Models/chars/33_noarmor/ambient_normals.png");
  // Without a crew member the class decides: class 33 is kind 6.
  RActor creature(33, nullptr);
  EXPECT_EQ(creature.mVisual->mModelKind, 6);
  EXPECT_EQ(creature.mVisual->mDiffuseName, "Models/MidSoldierCol.BMP");
  EXPECT_EQ(creature.mVisual->mNormalName, "Models/MidSoldier_H.BMP");
  creature.mVisual->PickTextures(11);
  EXPECT_EQ(creature.mVisual->mDiffuseName, "Models/MdlBlankCol.BMP");
  creature.mVisual->PickTextures(30);
  EXPECT_EQ(creature.mVisual->mDiffuseName, "Models/chars/19_black knight/black_knight_color.png");
  EXPECT_EQ(creature.mVisual->mNormalName, "Models/chars/19_black knight/ambient_normals.png");
}

TEST(UnitVisual, DisplayScaleAndMarkerHeightByKind) {
  RActor unit(33, nullptr);
  ActorVisual& v = *unit.mVisual;
  struct Row {
    int kind;
    float scale, marker;
  };
  for (Row r : {Row{11, 1.5f, 3}, Row{12, 1.5f, 3}, Row{5, 1.25f, 3}, Row{1, 3, 2.75f}, Row{3, 2, 2.75f},
                Row{13, 1, 0}, Row{35, 1, 2.75f}}) {
    v.mModelKind = r.kind;
    EXPECT_FLOAT_EQ(v.DisplayScale(), r.scale) << r.kind;
    EXPECT_FLOAT_EQ(v.MarkerHeight(), r.marker) << r.kind;
  }
}

// Healed by 0.5 and damaged by 3 within 2 s shows heal 0.5 and damage 3;
// 2.1 s later both are 0. Tiny amounts and criticals do not restart the hold.
TEST(UnitVisual, CountersHoldTwoSecondsAfterTheLastChange) {
  auto unit = Unit(33);
  ActorVisual& v = *unit->mVisual;
  v.Tick(5.0f);
  v.AddHealing(0.5f);
  v.Tick(1.0f);
  v.AddDamage(3.0f);
  v.AddCritical(2.0f);
  v.Tick(1.5f);
  EXPECT_FLOAT_EQ(v.mHealCounter, 0.5f);
  EXPECT_FLOAT_EQ(v.mDamageCounter, 3.0f);
  EXPECT_FLOAT_EQ(v.mCritCounter, 2.0f);
  v.AddHealing(1e-10f);
  v.AddDamage(0.0f);
  v.AddCritical(1.0f);
  v.Tick(0.6f);
  EXPECT_FLOAT_EQ(v.mHealCounter, 0.0f);
  EXPECT_FLOAT_EQ(v.mDamageCounter, 0.0f);
  EXPECT_FLOAT_EQ(v.mCritCounter, 0.0f);
}

TEST(UnitVisual, ClocksRecoilAndFlashes) {
  auto unit = Unit(33);
  ActorVisual& v = *unit->mVisual;
  v.mIdleClock = 359.5f;
  v.mFireTimer = 0.25f;
  v.Tick(1.0f);
  EXPECT_NEAR(v.mIdleClock, 0.5f, 1e-3f);  // wraps at 360
  EXPECT_FLOAT_EQ(v.mFireTimer, 0.0f);     // not below 0
  EXPECT_FLOAT_EQ(v.mDeathClock, 0.0f);
  // A dead unit's idle clock stops and its death clock stops at 60.
  unit->mAlive = false;
  v.Tick(59.0f);
  v.Tick(2.0f);
  EXPECT_NEAR(v.mIdleClock, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(v.mDeathClock, 60.0f);

  v.ShieldFlash();
  EXPECT_EQ(v.mFlashColour, 0xFF88DDFFu);
  EXPECT_FLOAT_EQ(v.mFlash, 1.0f);
  v.CastFlash(7);
  EXPECT_FLOAT_EQ(v.mCastFlash, 1.0f);
  EXPECT_EQ(v.mCastKind, 7);
  v.OnHit();
  EXPECT_FLOAT_EQ(v.mSinceHit, 0.0f);
  v.Tick(0.3f);
  EXPECT_FLOAT_EQ(v.mSinceHit, 0.3f);
}

// The hover bob at battle time 1.5 of a unit with serial 2 standing at
// (10, 20, 5): amplitudes (1, 1, 3) for class 1, (0.5, 0.5, 1) for hover
// and (0.25, 0.25, 0.25) for fly units; none for walkers.
TEST(UnitVisual, DrawPositionBobsFlyersByTheirSerialAndBattleTime) {
  const float saved = BattleClock::sElapsed;
  BattleClock::sElapsed = 1.5f;
  struct Row {
    int cls;
    uint32_t kind;
    Vec3 expected;
  };
  for (Row r : {Row{1, AMK_TURRET, Vec3(9.3876f, 20.9369f, 10.4994f)},
                Row{5, AMK_TURRET | AMK_HOVER, Vec3(9.6938f, 20.4684f, 6.8331f)},
                Row{5, AMK_TURRET | AMK_FLY, Vec3(9.8469f, 20.2342f, 5.4583f)},
                Row{5, AMK_TURRET, Vec3(10, 20, 5)}}) {
    auto unit = Unit(r.cls);
    unit->mSerial = 2;
    unit->mKindFlags = r.kind;
    Vec3 p;
    unit->mVisual->GetDrawPosition(p);
    ExpectNear(p, r.expected, ("class " + std::to_string(r.cls)).c_str());
  }
  BattleClock::sElapsed = saved;
}

TEST(UnitVisual, MuzzlePointsOfTurretsWalkersAndTheTwoGunModel) {
  // Class 35 fires alternately from two points 0.8 x aimDir apart.
  auto twin = Unit(35);
  ActorVisual& t = *twin->mVisual;
  t.mHome = Vec3(1, 2, 3);
  t.mAimDir = Vec3(0, 0.5f, 1);
  t.mGunSide = 0;
  Vec3 a, b;
  t.MuzzlePoint(a, 0.1f);
  t.MuzzlePoint(b, 0.1f);
  ExpectNear(a, Vec3(1, 1.8f, 2.6f), "first barrel");
  ExpectNear(b, Vec3(1, 2.2f, 3.4f), "second barrel");
  auto single = Unit(34);
  single->mVisual->mHome = Vec3(4, 5, 6);
  single->mVisual->MuzzlePoint(a, 0.1f);
  ExpectNear(a, Vec3(4, 5, 6), "class 34");

  // A walker facing +x at (10, 20, 0): 0.6 x (2.554 forward, 0.487 right, 3.294 up).
  RArena::SetCurrent(0);
  auto walker = Unit(5, AMK_WALK, Vec3(10, 20, 0));
  walker->mMotor->SetFacing(Vec3(1, 0, 0));
  Vec3 shown;
  walker->mMotor->GetSmoothedPosition(shown);
  ActorVisual& w = *walker->mVisual;
  w.mModelKind = 24;
  w.MuzzlePoint(a, 0.7f);
  ExpectNear(a, Vec3(shown.x + 1.5324f, shown.y - 0.2922f, shown.z + 1.9764f), "walker");
  EXPECT_FLOAT_EQ(w.mRecoilSide, 1.0f);
  EXPECT_FLOAT_EQ(w.mRecoilAmount, 0.5f);
  EXPECT_FLOAT_EQ(w.mFireTimer, 0.25f);  // the shot value stays the two-gun model's

  // Model kind 5 alternates its two guns and kicks to the firing side.
  w.mModelKind = 5;
  w.mGunSide = 1;
  w.MuzzlePoint(a, 0.7f);
  ExpectNear(a, Vec3(shown.x + 0.453f, shown.y - 1.0392f, shown.z + 2.1522f), "left gun");
  EXPECT_FLOAT_EQ(w.mRecoilSide, 4.0f);
  EXPECT_FLOAT_EQ(w.mRecoilAmount, 1.0f);
  EXPECT_FLOAT_EQ(w.mShotValue, 0.7f);
  EXPECT_FLOAT_EQ(w.mFireTimer, 0.7f);
  w.MuzzlePoint(b, 0.7f);
  ExpectNear(b, Vec3(shown.x + 1.0746f, shown.y + 0.5538f, shown.z + 2.3694f), "right gun");
  EXPECT_FLOAT_EQ(w.mRecoilSide, -4.0f);
}

// The unit's own step runs its visual's, with the unit's scaled game step;
// healing reaches the counter the floating numbers read.
TEST(UnitVisual, TheUnitStepsItsVisualAndCountsItsHealing) {
  RArena::SetCurrent(0);
  auto unit = Unit(33);
  unit->mHealth = 50.0f;
  unit->mHealthMax = 100.0f;
  unit->ChangeHealth(5.0f, false);
  EXPECT_FLOAT_EQ(unit->mVisual->mHealCounter, 5.0f);
  unit->ChangeHealth(5.0f, true);  // a quiet change is not shown
  EXPECT_FLOAT_EQ(unit->mVisual->mHealCounter, 5.0f);
  unit->mAlive = false;
  GameClock::SetGameDelta(0.5f);
  unit->Tick();
  unit->Tick();
  GameClock::SetGameDelta(0.0f);
  EXPECT_FLOAT_EQ(unit->mVisual->mDeathClock, 1.0f);
}

// A shot of speed 5 from the origin meets a target 3 ahead moving across at
// 4 after 1 s at (3, 4, 0); a target running away faster is never met.
TEST(UnitVisual, InterceptPointOfAMovingTarget) {
  Vec3 out;
  ASSERT_TRUE(InterceptPoint(Vec3(0, 0, 0), Vec3(3, 0, 0), Vec3(0, 4, 0), 5.0f, out));
  ExpectNear(out, Vec3(3, 4, 0), "across");
  ASSERT_TRUE(InterceptPoint(Vec3(1, 1, 1), Vec3(11, 1, 1), Vec3(-5, 0, 0), 5.0f, out));
  ExpectNear(out, Vec3(6, 1, 1), "towards at the shot's speed");
  EXPECT_FALSE(InterceptPoint(Vec3(0, 0, 0), Vec3(3, 0, 0), Vec3(6, 0, 0), 5.0f, out));
  ExpectNear(out, Vec3(3, 0, 0), "away");
}
