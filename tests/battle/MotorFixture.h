#pragma once
// Units of every motor kind on a battle map drawn as text (see
// terrain/GridFixture.h), with ground heights that rise along x.

#include "battle/ActorBrain.h"
#include "battle/BattleFixture.h"
#include "battle/CritterClass.h"
#include "battle/RMotor.h"
#include "core/tweaks/TweakVal.h"
#include "core/tweaks/Tweaks.h"
#include "terrain/GridFixture.h"

namespace battletest {

class MotorBattle : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Draw({"........................................"});
  }
  void TearDown() override {
    BattleTest::TearDown();
    RArena::Get()->mMap.Resize(GridSize{0, 0});
  }

  // The map from rows of text, 40 rows of the first row's pattern when one
  // row is given; heights 0.1 per column.
  void Draw(std::initializer_list<const char*> rows) {
    CCubeMap& map = RArena::Get()->mMap;
    if (rows.size() == 1) {
      const char* row = *rows.begin();
      terraintest::DrawGrid(map, {row, row, row, row, row, row, row, row, row, row, row, row, row, row,
                                  row, row, row, row, row, row, row, row, row, row, row, row, row, row,
                                  row, row, row, row, row, row, row, row, row, row, row, row});
    } else {
      terraintest::DrawGrid(map, rows);
    }
    for (int y = 0; y < map.mHeight; ++y)
      for (int x = 0; x < map.mWidth; ++x) map.CellAt(x, y).Elevation = 0.1f * float(x);
    RArena::Get()->mTerrainFlag = 1;
  }

  // A unit of side 1 or 2 with the given motor kind at p.
  RActor* AddMover(int side, uint32_t kind, Vec3 p, float speed = 4.0f) {
    RActor* unit = new RActor(CritterClass::kCrew, nullptr);
    unit->mEnemy = side != 1;
    unit->CreateMotor(kind);
    unit->mMoveSpeed = speed;
    unit->mHealth = unit->mHealthMax = 100.0f;
    unit->mGroupRole = 0;
    unit->mMotor->Teleport(p);
    Field().AddActor(unit);
    return unit;
  }

  static void ExpectNear(const Vec3& v, const Vec3& want, float tol = 1e-4f) {
    EXPECT_NEAR(v.x, want.x, tol);
    EXPECT_NEAR(v.y, want.y, tol);
    EXPECT_NEAR(v.z, want.z, tol);
  }

  static Vec3 At(const RActor* unit) {
    Vec3 p;
    unit->GetPosition(p);
    return p;
  }
};

}  // namespace battletest
