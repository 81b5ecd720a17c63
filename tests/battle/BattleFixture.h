#pragma once
// A battle in arena 0 built in code: units of both sides at chosen points,
// crew members behind the player's units when a test needs a voice, and
// everything emptied again when the test ends.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/ActorStats.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "core/math/Random.h"
#include "strategy/crew/CUnit.h"
#include "support/ClearPlayer.h"

namespace battletest {

// Arena 0 as a test finds it in a fresh process: current, in the open field,
// its grid empty. Tests in one process leave maps and flags behind; a test
// that reads the arena's ground starts from here.
inline void ResetArena() {
  RArena::SetCurrent(0);
  RArena* arena = RArena::Get();
  arena->mTerrainFlag = 0;
  arena->mMap.Resize(GridSize{0, 0});
}

class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetArena();
    // The gameplay stream as a fresh process starts it: units draw their
    // velocities and timers from it, so no test sees what earlier ones drew.
    SeedGameRand(static_cast<int32_t>(MTRand::kDefaultSeed));
    Field().ClearActors();
    Field().ResetSettings();
    Field().mSideDamage[0] = Field().mSideDamage[1] = 1.0f;
    Field().mClouds.clear();
    Field().mTracers.clear();
    RActor::SetFocused(nullptr, true);
    testsupport::ClearPlayer();
  }
  void TearDown() override {
    Field().ClearActors();
    mCrew.clear();
  }

  static RBattlefield& Field() { return *RBattlefield::Get(); }

  // A unit of side 1 or 2 at p with the given health; turret motors keep the point exactly.
  RActor* Add(int side, Vec3 p, float health = 100.0f, int groupRole = 0, bool withCrew = false) {
    CUnit* crew = nullptr;
    if (withCrew) {
      mCrew.push_back(std::make_unique<CUnit>(static_cast<int>(mCrew.size()), -1));
      crew = mCrew.back().get();
      crew->mJob = JOB_SOLDIER;
    }
    RActor* unit = new RActor(33, crew);
    unit->mEnemy = side != 1;
    unit->CreateMotor(AMK_TURRET);
    unit->SetPosition(p);
    unit->mHealth = health;
    unit->mHealthMax = 100.0f;
    unit->mGroupRole = groupRole;
    Field().AddActor(unit);
    return unit;
  }

  // Stat i of the unit until its stats block ticks again.
  static void SetStat(RActor* unit, int i, float value) { unit->mStats->AddToStat(i, value - unit->mStats->Get(i)); }

  std::vector<std::unique_ptr<CUnit>> mCrew;
};

}  // namespace battletest
