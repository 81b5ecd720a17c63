// The scenery round the open-field arena: the lander's trail width from the
// game's hull and hangar, and the developer trigger that moves the animation
// editor's aim target.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/AppFixture.h"
#include "app/game/Game.h"
#include "battle/view/ArenaScenery.h"
#include "core/math/Random.h"
#include "core/tweaks/Tweaks.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"
#include "support/ShipHull.h"
#include "worldmap/MissionBrief.h"

namespace {

class ArenaSceneryTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    EnterScratchRunFolder();
    mGame = std::make_unique<Game>();  // the tech table
    mOld = BriefLinks::Get();
    BriefLinks::Install(&mHull);
  }
  void TearDown() override {
    BriefLinks::Install(mOld);
    mGame.reset();
    AppTest::TearDown();
  }
  std::unique_ptr<Game> mGame;
  testsupport::ShipHull mHull;
  BriefLinks* mOld = nullptr;
};

// The width rule itself is ArenaScene::TrailWidth's; here, that the trails
// read the hull's tier and the hangar's "Cedar" from the game.
TEST_F(ArenaSceneryTest, TrailsReadTheHullAndTheCedarFromTheGame) {
  RModule* hangar = CPlayer::Get().ModuleById(58);
  ASSERT_NE(hangar, nullptr);
  hangar->mTarget = -1;
  mHull.mTier = 3;
  EXPECT_FLOAT_EQ(ArenaScenery::TrailWidth(), 2.0f);
  const int cedar = FindTechIndex("Cedar");
  ASSERT_GE(cedar, 0);
  hangar->mTarget = cedar;
  EXPECT_FLOAT_EQ(ArenaScenery::TrailWidth(), 3.0f);
}

TEST_F(ArenaSceneryTest, ThePickTriggerPutsTheAimTargetNearAndAboveItsBase) {
  ArenaScenery::RegisterTweaks();
  TweakVal* pick = Tweaks::Get().Find("arena.PickRandomTarget");
  ASSERT_NE(pick, nullptr) << "the page registers its trigger";
  ArenaScenery& s = ArenaScenery::Get();
  s.mAimBase = Vec3(10, 20, 30);
  s.mAimTarget = Vec3(0, 0, 0);
  for (int seed = 1; seed <= 8; ++seed) {
    SeedGameRand(seed);
    pick->Activate(0);
    const Vec3 t = s.mAimTarget;
    EXPECT_LE(std::fabs(t.x - 10.0f), 6.0f) << seed;
    EXPECT_LE(std::fabs(t.y - 20.0f), 6.0f) << seed;
    EXPECT_GE(t.z, 30.0f) << "never below the base";
    EXPECT_LE(t.z, 36.0f);
    EXPECT_FALSE(t.x == 10.0f && t.y == 20.0f && t.z == 30.0f) << "the trigger moved it";
  }
  s.mAimBase = s.mAimTarget = Vec3(0, 0, 0);
}

}  // namespace
