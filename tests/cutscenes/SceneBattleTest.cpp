// The coded scenes' hands on the battle, in a Game that installs its links
// as the program does: a walk that gets to its point ends there at rest,
// the terrain's build tells the current scene, the scenes' own enemy groups
// fill or join a battle, the launch outro takes the won battle's units off
// the field, and the base's arrival resolves a pending lander intercept.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/AppFixture.h"
#include "app/game/Game.h"
#include "battle/ActorBrain.h"
#include "battle/MotorFixture.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "battle/RMotorVO.h"
#include "battle/SceneSpawn.h"
#include "battle/Spawning.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/PlayScript.h"
#include "cutscenes/SceneActors.h"
#include "terrain/GenCtx.h"
#include "terrain/view/Foliage.h"
#include "terrain/view/RTerrain.h"
#include "worldmap/Lander.h"

namespace {

// ---- the walk

class SceneWalkTest : public battletest::MotorBattle {
 protected:
  static RMotorVO& VO(RActor* unit) { return *static_cast<RMotorVO*>(unit->mMotor); }
};

TEST_F(SceneWalkTest, AWalkThatGetsThereStopsAtRestFacingThePoint) {
  struct Case {
    float dx, dy;       // the point from the walker at (10.5, 10.5)
    float timer;        // the brain's current state timer
    int state;          // the brain's state after the call
    bool arrived;
  };
  const Case cases[] = {
      {0.3f, 0.2f, 4.0f, BS_ENGAGE_B, true},    // within 0.5: arrived
      {-0.1f, -0.4f, 9.5f, BS_ENGAGE_B, true},  // still under 10
      {3.0f, 1.0f, 4.0f, BS_SPRINT, false},     // sent on its way
      {0.3f, 0.2f, 10.0f, BS_APPROACH, false},  // a timer of 10 leaves it alone
  };
  for (const Case& c : cases) {
    Field().ClearActors();
    RActor* unit = AddMover(1, AMK_WALK, Vec3(10.5f, 10.5f, 0.0f));
    RMotorVO& vo = VO(unit);
    // Walking with a path and a velocity from its last steering step, facing -y.
    unit->mMotor->SetTarget(Vec3(22.5f, 10.5f, 0.0f), false);
    vo.mVelocity = Vec3(1.2f, 0.4f, 0.0f);
    unit->mMotor->SetFacing(Vec3(0.0f, -1.0f, 0.0f));
    unit->mBrain->mState = BS_APPROACH;
    unit->mBrain->mStateTimer[BS_APPROACH] = c.timer;
    const Vec3 point(10.5f + c.dx, 10.5f + c.dy, 0.0f);
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << " at " << c.timer);
    WalkActorTo(*unit, point);
    EXPECT_EQ(unit->mBrain->mState, c.state);
    if (c.arrived) {
      EXPECT_TRUE(vo.mPath.Empty());
      EXPECT_FLOAT_EQ(vo.mVelocity.x, 0.0f);
      EXPECT_FLOAT_EQ(vo.mVelocity.y, 0.0f);
      EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.x, point.x);
      EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.y, point.y);
      Vec3 facing;
      unit->mMotor->GetFacing(facing);
      const float length = std::hypot(c.dx, c.dy);
      EXPECT_NEAR(facing.x, c.dx / length, 1e-4f);
      EXPECT_NEAR(facing.y, c.dy / length, 1e-4f);
      // At rest it neither walks on nor shows itself walking.
      const Vec3 before = At(unit);
      unit->mMotor->Move(0.05f);
      ExpectNear(At(unit), before);
      EXPECT_FALSE(unit->mMotor->IsManoeuvring());
    } else if (c.state == BS_SPRINT) {
      EXPECT_GE(unit->mBrain->mStateTimer[BS_SPRINT], 11.0f);
      EXPECT_LT(unit->mBrain->mStateTimer[BS_SPRINT], 11.5f);
      EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.x, point.x);
      EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.y, point.y);
    } else {
      // Untouched: still walking its old path with its velocity.
      EXPECT_FALSE(vo.mPath.Empty());
      EXPECT_FLOAT_EQ(vo.mVelocity.x, 1.2f);
    }
  }
}

// ---- the scenes in a Game

class SceneBattleTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    EnterScratchRunFolder();
    ASSERT_FALSE(HasFatalFailure());
    mGame = std::make_unique<Game>();
    Field().ClearActors();
  }
  void TearDown() override {
    StartCutscene(-1);
    Field().ClearActors();
    Lander::Live() = Lander();
    mGame.reset();
    AppTest::TearDown();
  }
  static RBattlefield& Field() { return *RBattlefield::Get(); }
  static int CountSide(int side, int classIndex, bool leadersOnly = false) {
    int n = 0;
    for (const RActor* unit : Field().List(side))
      n += unit->mClassIndex == classIndex && (!leadersOnly || unit->mGroupRole == 0);
    return n;
  }
  std::unique_ptr<Game> mGame;
};

TEST_F(SceneBattleTest, TheTerrainsBuildTellsTheCurrentScene) {
  // Only a first-mission scene clears the plants round the ship's crash
  // site (60.54, 67.38) when a map is built under it.
  const struct {
    int scene;
    bool cleared;
  } rows[] = {{-1, false}, {kCutIntro1, false}, {kCutO1Arrive, true}};
  for (const auto& row : rows) {
    StartCutscene(row.scene);
    SCOPED_TRACE(row.scene);
    Foliage& foliage = Foliage::Get();
    foliage.mPlants.clear();
    // Near and of a cleared kind; near but of kind 6; of kind 2 but 8.5 away.
    foliage.mPlants.push_back(FoliageItem{Vec3(63.5f, 69.4f, 1.5f), 0, 2});
    foliage.mPlants.push_back(FoliageItem{Vec3(58.0f, 66.0f, 1.25f), 0, 5});
    foliage.mPlants.push_back(FoliageItem{Vec3(61.0f, 64.0f, 1.0f), 0, 6});
    foliage.mPlants.push_back(FoliageItem{Vec3(69.0f, 67.0f, 0.75f), 0, 2});
    GenCtx open;
    open.Terrain = false;
    RTerrain::Get().Build(open);
    ASSERT_EQ(foliage.mPlants.size(), 4u);
    EXPECT_FLOAT_EQ(foliage.mPlants[0].position.z, row.cleared ? -100.0f : 1.5f);
    EXPECT_FLOAT_EQ(foliage.mPlants[1].position.z, row.cleared ? -100.0f : 1.25f);
    EXPECT_FLOAT_EQ(foliage.mPlants[2].position.z, 1.0f);
    EXPECT_FLOAT_EQ(foliage.mPlants[3].position.z, 0.75f);
  }
  Foliage::Get().mPlants.clear();
}

void ThreeSkitterGroups() { SpawnActorGroups(3, 2, 0, 0); }
void FourRaiderGroups() { SpawnActorGroups(4, 2, 5, 2); }

TEST_F(SceneBattleTest, AScenesSpawnFillsTheEnemySideOrJoinsARunningBattle) {
  RArena* arena = RArena::Get();
  ASSERT_NE(arena, nullptr);
  {
    const ScopedSceneSpawn spawn(&FourRaiderGroups);
    RBattle fill;
    fill.mEncounter = 0;
    fill.Populate();
    // Four groups of a leader and two followers, in place of the encounter's.
    EXPECT_EQ(static_cast<int>(Field().List(2).size()), 12);
    EXPECT_EQ(CountSide(2, 5), 12);
    EXPECT_EQ(CountSide(2, 5, true), 4);
  }
  EXPECT_EQ(CurrentSceneSpawn(), nullptr);
  Field().ClearActors();
  RBattle fill;
  fill.mEncounter = 0;
  fill.Populate();
  EXPECT_EQ(CountSide(2, 5), 0);

  // Joined to a battle that runs on: its own units stay as they are.
  Field().ClearActors();
  SpawnActorGroups(1, 1, 0, 0);
  ThreeSkitterGroups();
  const std::vector<RActor*> before = Field().List(0);
  for (RActor* unit : before) unit->mHealth = 37.0f;
  arena->mEnemyMain = Vec3(40.5f, 44.5f, 0.0f);
  arena->mPlayerMain = Vec3(12.5f, 9.5f, 0.0f);
  const std::vector<RActor*> joined = JoinSceneGroups(&FourRaiderGroups);
  ASSERT_EQ(joined.size(), 12u);
  const std::vector<RActor*>& all = Field().List(0);
  ASSERT_EQ(all.size(), before.size() + 12);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(all[i], before[i]);
    EXPECT_FLOAT_EQ(all[i]->mHealth, 37.0f);
  }
  for (size_t i = 0; i < joined.size(); ++i) {
    const RActor* unit = joined[i];
    EXPECT_EQ(unit, all[before.size() + i]);
    EXPECT_EQ(unit->mClassIndex, 5);
    EXPECT_TRUE(unit->mEnemy);
    // Placed for battle: at the enemy's main point, heading for the player's.
    EXPECT_FLOAT_EQ(unit->Position().x, 40.5f);
    EXPECT_FLOAT_EQ(unit->Position().y, 44.5f);
    EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.x, 12.5f);
    EXPECT_FLOAT_EQ(unit->mBrain->mOrderPoint.y, 9.5f);
    EXPECT_TRUE(unit->mStatsReady);
  }
}

TEST_F(SceneBattleTest, TheFightBuildsItsBattleWithItsOwnCreatures) {
  RArena* arena = RArena::Get();
  ASSERT_NE(arena, nullptr);
  // Started away from the first mission's site, with a battle request in
  // hand: the mission's start builds that battle, its enemy side the
  // fight's ten groups of skitters (class 0), each a leader and two.
  StartEncounterOnce(-1);
  arena->mRequest = RBattle();
  arena->mRequest.mState = 0;
  arena->mBattle = &arena->mRequest;
  StartCutscene(kCutO1Fight);
  EXPECT_NE(arena->mEncounterIndex, -1);
  EXPECT_EQ(static_cast<int>(Field().List(2).size()), 30);
  EXPECT_EQ(CountSide(2, 0), 30);
  EXPECT_EQ(CountSide(2, 0, true), 10);
  for (const RActor* unit : Field().List(2)) EXPECT_TRUE(unit->mStatsReady);
  EXPECT_EQ(CurrentSceneSpawn(), nullptr);
  arena->mRequest.mState = -1;
  arena->mBattle = nullptr;
}

TEST_F(SceneBattleTest, TheLaunchOutroTakesEveryUnitOffTheFieldTheMissionsLaunchNone) {
  RArena* arena = RArena::Get();
  ASSERT_NE(arena, nullptr);
  const struct {
    int scene;
    bool off;
  } rows[] = {{kCutLaunchOutro, true}, {kCutLaunchMission, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.scene);
    Field().ClearActors();
    // The won battle of encounter 3, whose site the launch starts at.
    arena->mEncounterIndex = 3;
    SpawnActorGroups(2, 1, 0, 0);
    SpawnActorGroups(1, 2, 6, 0);
    for (RActor* unit : Field().List(0)) unit->mInactive = false;
    StartCutscene(row.scene);
    ASSERT_EQ(Field().List(0).size(), 9u);
    for (const RActor* unit : Field().List(0)) EXPECT_EQ(unit->mInactive, row.off);
  }
}

TEST_F(SceneBattleTest, AWonBattlesGradeStaysWhenASceneTakesItsUnitsOffTheField) {
  RArena* arena = RArena::Get();
  ASSERT_NE(arena, nullptr);
  // Two groups of ours at half health, one of theirs dead: half the
  // player's side lost is a challenging victory.
  SpawnActorGroups(2, 1, 0, 0);
  SpawnActorGroups(1, 2, 6, 0);
  for (RActor* unit : Field().List(0)) {
    unit->mInactive = false;
    unit->mHealth = unit->mHealthMax = 100.0f;
    if (!unit->mEnemy) unit->mHealth = 50.0f;
    else unit->mAlive = false;
  }
  arena->mRequest = RBattle();
  arena->mRequest.mState = 3;
  arena->mRequest.mResult = BR_VICTORY;
  arena->mBattle = &arena->mRequest;
  EXPECT_EQ(RBattle::GradeText(), "Challenging Victory");
  arena->mRequest.Complete();
  // The launch outro or the raid takes them off the field as the report is read.
  for (RActor* unit : Field().List(0)) unit->mInactive = true;
  EXPECT_EQ(RBattle::GradeText(), "Challenging Victory");
  // A new battle grades its own field again.
  arena->mRequest.SetState(0);
  arena->mRequest.mResult = BR_VICTORY;
  EXPECT_EQ(RBattle::GradeText(), "Pyrrhic Victory");
  arena->mRequest.mState = -1;
  arena->mBattle = nullptr;
}

TEST_F(SceneBattleTest, TheBasesArrivalResolvesAPendingInterceptElseEndsTheTrip) {
  const struct {
    bool intercepted;
    int state, target;
  } rows[] = {{true, LANDER_TRAVELLING, 7}, {false, LANDER_HOME, -1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.intercepted);
    Lander& lander = Lander::Live();
    lander = Lander();
    lander.mState = LANDER_TRAVELLING;
    lander.mTargetCell = 7;
    lander.mInterceptArmed = lander.mInterceptTriggered = row.intercepted;
    StartCutscene(kCutOrmholdArrive);
    EXPECT_FALSE(lander.IsIntercepted());
    EXPECT_EQ(lander.mInterceptResolved, row.intercepted);
    EXPECT_EQ(lander.mState, row.state);
    if (row.intercepted) EXPECT_EQ(lander.mTargetCell, row.target);
  }
}

}  // namespace
