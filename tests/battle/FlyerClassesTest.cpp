// Flyers keep apart from the units of flying classes, read from the shipped
// creature tables.

#include <gtest/gtest.h>

#include "battle/ActorBrain.h"
#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/RMotorFly.h"
#include "research/PackedResearchFixture.h"

namespace {

class FlyerClasses : public PackedResearchFixture {
 protected:
  void LoadMore() override {
    CritterClass::LoadAll();
    CritterUnit::LoadAll();
  }
  void UnloadMore() override {
    RBattlefield::Get()->ClearActors();
    RArena::Get()->mMap.Resize(GridSize{0, 0});
    CritterUnit::FreeAll();
    CritterClass::FreeAll();
  }

  RActor* Add(int classIndex, uint32_t kind, Vec3 p, uint8_t variation) {
    RActor* unit = new RActor(classIndex, nullptr);
    unit->mEnemy = true;
    unit->CreateMotor(kind);
    unit->mVariation = variation;
    unit->mMotor->Teleport(p);
    if (RMotorFly* fly = unit->mMotor->AsFlyer()) fly->mPosition = fly->mShownPosition = p;
    RBattlefield::Get()->AddActor(unit);
    return unit;
  }
};

TEST_F(FlyerClasses, FlyersPushOffOtherFlyingClassesOnly) {
  ASSERT_TRUE(CritterClass::Get(3) && CritterClass::Get(3)->HasFlag(CF_FLY));
  ASSERT_TRUE(CritterClass::Get(15) && CritterClass::Get(15)->HasFlag(CF_HOVER));
  RArena::SetCurrent(0);
  RBattlefield::Get()->ClearActors();
  RArena::Get()->mMap.Resize(GridSize{40, 40});
  RArena::Get()->mTerrainFlag = 1;

  // A flyer at height 6 with a hover drone 4 to its east and a walking crew
  // member 2 to its north.
  RActor* hawk = Add(3, AMK_FLY, Vec3(20.0f, 20.0f, 6.0f), 10);
  RActor* drone = Add(15, AMK_HOVER, Vec3(24.0f, 20.0f, 6.0f), 20);
  Add(CritterClass::kCrew, AMK_TURRET, Vec3(20.0f, 22.0f, 6.0f), 30);

  RMotor::FlyerCursorReset();
  EXPECT_EQ(RMotor::NextFlyer(), hawk);
  EXPECT_EQ(RMotor::NextFlyer(), drone);
  EXPECT_EQ(RMotor::NextFlyer(), nullptr);

  hawk->mMotor->Update(0.05f);
  // q = 16: 80 / 16 = 5, and within 7: w = 1 - (4 - 3) x 0.25 = 0.75 gives
  // 40 w = 30 more; the lower random byte under height 8 adds 5 w upward.
  const Vec3& force = hawk->mMotor->AsFlyer()->mSeparationForce;
  EXPECT_NEAR(force.x, -35.0f, 1e-3f);
  EXPECT_NEAR(force.y, 0.0f, 1e-3f);
  EXPECT_NEAR(force.z, 3.75f, 1e-3f);

  // The drone feels the hawk where it is shown, which has begun to climb:
  // pushed east and a little down, with no lift of its own (higher byte).
  drone->mMotor->Update(0.05f);
  const Vec3& back = drone->mMotor->AsFlyer()->mSeparationForce;
  EXPECT_NEAR(back.x, 35.0f, 0.5f);
  EXPECT_LT(back.z, 0.0f);
}

}  // namespace
