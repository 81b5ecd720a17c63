// One battle step: the clock, the units' timers and ticks, the side damage
// factors, the sudden death of simulated battles, and the set-up after the
// map is built.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/ActorStats.h"
#include "battle/BattleFixture.h"
#include "battle/view/Weather.h"
#include "gui/pages/ProtoPage.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "support/RuleWorld.h"

namespace {

using battletest::BattleTest;
using testsupport::TechListBuilder;

// Drives single battle steps over a handful of units placed by hand and checks the exact numbers
// they leave behind. Each test writes state straight into units, the arena, the player's base or
// the clocks, calls UpdateActors, Tick, Prepare or Begin, and reads the same state back. Much of
// that state is static and outlives a test, so TearDown resets the game delta, the simulation flag
// and the tech list. Tests that touch the frame clock or the map put those back themselves at
// their end.
class BattleStep : public BattleTest {
 protected:
  void TearDown() override {
    GameClock::SetGameDelta(0.0f);
    RArena::Get()->mSimulationFlag = 0;
    TechListBuilder::Clear();
    BattleTest::TearDown();
  }
};

TEST_F(BattleStep, SideFactorsAreTheProductOverTheLivingOnTheField) {
  // Items whose effect adds to the damage the whole side takes, in percent.
  TechListBuilder techs;
  // The order matters: AddEffect below picks an item by its index in this list, so 0 is +50, 1 is
  // +20, 2 is -40 and 3 is +100 percent.
  for (float percent : {50.0f, 20.0f, -40.0f, 100.0f}) {
    TechItem& item = techs.Add("Mark " + std::to_string(int(percent)), TT_RESOURCE);
    item.mEffectModifiers = {{AS_SIDE_DAMAGE_TAKEN, percent}};
  }
  RActor* p1 = Add(1, Vec3(1, 1, 0));
  RActor* p2 = Add(1, Vec3(2, 1, 0));
  RActor* e1 = Add(2, Vec3(9, 9, 0));
  RActor* gone = Add(2, Vec3(8, 9, 0));
  RActor* dead = Add(2, Vec3(7, 9, 0));
  // Both excluded units carry the +100 item. Counting either one would double side 2's factor from
  // 0.6 to 1.2, so a missed check on either flag shows up.
  gone->mInactive = true;
  dead->mAlive = false;
  p1->mStats->AddEffect(nullptr, 0, 1.0f, 1.0f);
  p2->mStats->AddEffect(nullptr, 1, 1.0f, 1.0f);
  e1->mStats->AddEffect(nullptr, 2, 1.0f, 1.0f);
  gone->mStats->AddEffect(nullptr, 3, 1.0f, 1.0f);
  dead->mStats->AddEffect(nullptr, 3, 1.0f, 1.0f);

  GameClock::SetGameDelta(0.05f);
  Field().UpdateActors();
  // Each effect becomes a factor of 1 + percent / 100, and the factors multiply: +50 and +20 give
  // 1.8, where adding the percentages would give 1.7. Index 0 holds side 1.
  EXPECT_FLOAT_EQ(Field().mSideDamage[0], 1.5f * 1.2f);
  EXPECT_FLOAT_EQ(Field().mSideDamage[1], 0.6f);
  // Damage to a unit of side 1 now counts 1.8 times.
  p2->ChangeHealth(-10.0f);
  // The loss of 10 is scaled to 18, taken from a starting health of 100.
  EXPECT_FLOAT_EQ(p2->mHealth, 82.0f);
}

TEST_F(BattleStep, TimersCountDownOnlyWhileTheGameRuns) {
  RActor* a = Add(1, Vec3(1, 1, 0));
  RActor* b = Add(2, Vec3(9, 9, 0));
  RActor* off = Add(2, Vec3(8, 8, 0));
  off->mInactive = true;
  a->mBrain->mReplanTimer = 0.3f;
  // Shorter than the 0.1 s step used below, so this delay has to stop at 0 instead of reaching
  // -0.08.
  a->mBrain->mAlertDelay = 0.02f;
  b->mBrain->mReplanTimer = -0.5f;
  b->mBrain->mAlertDelay = 1.0f;
  off->mBrain->mReplanTimer = 0.3f;

  GameClock::SetGameDelta(0.0f);
  Field().UpdateActors();
  EXPECT_FLOAT_EQ(a->mBrain->mReplanTimer, 0.3f) << "paused";

  GameClock::SetGameDelta(0.1f);
  Field().UpdateActors();
  EXPECT_FLOAT_EQ(a->mBrain->mReplanTimer, 0.2f);
  EXPECT_FLOAT_EQ(a->mBrain->mAlertDelay, 0.0f);
  EXPECT_FLOAT_EQ(b->mBrain->mReplanTimer, -0.5f) << "a negative timer stays";
  EXPECT_FLOAT_EQ(b->mBrain->mAlertDelay, 0.9f);
  EXPECT_FLOAT_EQ(off->mBrain->mReplanTimer, 0.3f) << "units off the field are not stepped";
}

TEST_F(BattleStep, ThePlayersUnitsOnTheFieldCountTheirBarkCooldownsInRealTime) {
  RActor* first = Add(1, Vec3(1, 1, 0));
  RActor* second = Add(1, Vec3(2, 1, 0));
  RActor* follower = Add(1, Vec3(3, 1, 0), 100.0f, 1);
  RActor* enemy = Add(2, Vec3(9, 9, 0));
  follower->mInactive = true;
  first->mVoice.mCooldown = 1.0f;
  // Less than the 0.05 s frame, to reach the lower limit within one update.
  second->mVoice.mCooldown = 0.03f;
  follower->mVoice.mCooldown = 1.0f;
  enemy->mVoice.mCooldown = 1.0f;
  // A real frame of 0.05 s while the game is paused.
  GameClock::Reset();
  GameClock::SetSpeedLevel(1);
  // Step takes milliseconds. The first call after Reset gives the starting time, and the second,
  // 50 ms later, makes the 0.05 s frame.
  GameClock::Step(1000, false, false);
  GameClock::Step(1050, false, false);
  ASSERT_FLOAT_EQ(GameClock::FrameDelta(), 0.05f);
  // With the game delta at 0, any change in a cooldown can only come from the frame delta.
  GameClock::SetGameDelta(0.0f);
  Field().UpdateActors();
  EXPECT_FLOAT_EQ(first->mVoice.Cooldown(), 0.95f);
  EXPECT_FLOAT_EQ(second->mVoice.Cooldown(), 0.0f) << "not below 0";
  EXPECT_FLOAT_EQ(follower->mVoice.Cooldown(), 1.0f) << "off the field";
  EXPECT_FLOAT_EQ(enemy->mVoice.Cooldown(), 1.0f) << "the enemy's side";
  GameClock::Reset();
}

TEST_F(BattleStep, SimulatedBattlesBleedAfterNinetySeconds) {
  RActor* p = Add(1, Vec3(1, 1, 0), 80.0f);
  RActor* e = Add(2, Vec3(9, 9, 0), 60.0f);
  RActor* off = Add(2, Vec3(8, 8, 0), 50.0f);
  off->mInactive = true;
  BattleClock::Zero();
  // Half a second short of the limit, so that one Tick of 0.5 lands exactly on 90.0.
  BattleClock::sElapsed = 89.5f;
  Field().Tick(0.5f, false);
  EXPECT_FLOAT_EQ(BattleClock::sElapsed, 90.0f);
  EXPECT_FLOAT_EQ(p->mHealth, 80.0f) << "not a simulation";

  RArena::Get()->mSimulationFlag = 1;
  // Wound back so that the simulated battle meets the same boundary. The limit is exclusive:
  // bleeding needs more than 90 s.
  BattleClock::sElapsed = 89.5f;
  Field().Tick(0.5f, false);
  EXPECT_FLOAT_EQ(p->mHealth, 80.0f) << "at 90.0 s nothing bleeds yet";
  // Index 1 is side 2. The factor set here already counts in the Tick that follows.
  Field().mSideDamage[1] = 2.0f;
  Field().Tick(0.2f, false);
  // 5 x 0.2 s is 1 point for side 1. Side 2 loses twice that, 60 to 58.
  EXPECT_FLOAT_EQ(p->mHealth, 79.0f);
  EXPECT_FLOAT_EQ(e->mHealth, 58.0f) << "5 x dt, scaled by the side factor";
  EXPECT_FLOAT_EQ(off->mHealth, 50.0f);
}

TEST_F(BattleStep, PrepareSetsDirectionAndTheSlotsFromTheBase) {
  TechListBuilder techs;
  techs.Add("Rock", TT_RESOURCE);
  techs.Add("Mega-Bomb", TT_BASE_DEFENSE);
  techs.Add("EMP", TT_BASE_DEFENSE);
  CPlayer& player = CPlayer::Get();
  // A module's target is an index into the tech list above: 1 is Mega-Bomb, 2 is EMP. Modules 59
  // and 66 give the two bombs and 62 the one EMP, while 58 and 67 lie just outside the device
  // slots and add nothing.
  player.ModuleById(59)->mTarget = 1;
  player.ModuleById(62)->mTarget = 2;
  player.ModuleById(66)->mTarget = 1;
  player.ModuleById(58)->mTarget = 1;  // not a device slot
  player.ModuleById(67)->mTarget = 2;
  player.SetFlag(12);

  RArena* arena = RArena::Get();
  arena->mPlayerMain = Vec3(15, 15, 0);
  arena->mEnemyMain = Vec3(45, 55, 9);
  *Field().GetActionSlot(ACT_EVAC) = 0;
  Field().Prepare();
  EXPECT_FLOAT_EQ(arena->mEnemyMain.z, 4.0f) << "open-field ground";
  // The way from the player's main to the enemy's is (30, 40), 50 long. Scaled to length 2 it
  // becomes (1.2, 1.6), and the height difference is left out.
  EXPECT_FLOAT_EQ(RBattlefield::sAttackDirection.x, 1.2f);
  EXPECT_FLOAT_EQ(RBattlefield::sAttackDirection.y, 1.6f);
  EXPECT_FLOAT_EQ(RBattlefield::sAttackDirection.z, 0.0f);
  EXPECT_EQ(*Field().GetActionSlot(ACT_MEGA_BOMB), 2);
  EXPECT_EQ(*Field().GetActionSlot(ACT_EMP), 1);
  // The slot was zeroed before Prepare, so the 1 is set by that call.
  EXPECT_EQ(*Field().GetActionSlot(ACT_EVAC), 1);
}

// The device items are found by name at every Prepare that has not found
// them yet, and found again when the table moved them.
TEST_F(BattleStep, PrepareFindsTheDevicesOnceTheTechTableLoadsOrMovesThem) {
  CPlayer& player = CPlayer::Get();
  // These targets stay the same through all three calls of Prepare; only the table changes, so
  // each new count comes from where the names are found.
  player.ModuleById(60)->mTarget = 1;
  player.ModuleById(61)->mTarget = 1;
  player.ModuleById(65)->mTarget = 2;
  TechListBuilder::Clear();
  Field().Prepare();  // before the table loads
  EXPECT_EQ(*Field().GetActionSlot(ACT_MEGA_BOMB), 0);
  EXPECT_EQ(*Field().GetActionSlot(ACT_EMP), 0);

  TechListBuilder techs;
  techs.Add("Rock", TT_RESOURCE);
  techs.Add("EMP", TT_BASE_DEFENSE);
  techs.Add("Mega-Bomb", TT_BASE_DEFENSE);
  Field().Prepare();
  // EMP now sits at index 1, which two modules target, and Mega-Bomb at 2, which one targets.
  EXPECT_EQ(*Field().GetActionSlot(ACT_MEGA_BOMB), 1);
  EXPECT_EQ(*Field().GetActionSlot(ACT_EMP), 2);

  // A reload that swaps the two items.
  TechListBuilder::Clear();
  techs.Add("Rock", TT_RESOURCE);
  techs.Add("Mega-Bomb", TT_BASE_DEFENSE);
  techs.Add("EMP", TT_BASE_DEFENSE);
  Field().Prepare();
  // The counts trade places with the items. An index kept from the previous Prepare without
  // checking its name would still give 1 and 2.
  EXPECT_EQ(*Field().GetActionSlot(ACT_MEGA_BOMB), 2);
  EXPECT_EQ(*Field().GetActionSlot(ACT_EMP), 1);
}

TEST_F(BattleStep, BeginEmptiesTheFieldAndMarksTheEnemyCamp) {
  RArena* arena = RArena::Get();
  arena->mMap.Resize(GridSize{20, 20});
  // Occupied and Occupants are separate fields of a cell: Begin clears the first here, and writes
  // the second to mark the camp.
  arena->mMap.CellAt(15, 15).Occupied = 1;
  arena->mTerrainFlag = 1;
  arena->mEnemyMain = Vec3(3.6f, 2.6f, 0);
  Add(1, Vec3(1, 1, 0));
  Field().AddCloudZone(Vec3(5, 5, 0), 2.0f, 10.0f, 2);
  BattleClock::sElapsed = 50.0f;
  BattleClock::sPhase[1] = 3.0f;

  // Wind bands faded and scrolled, the lightning's countdown running.
  Weather::WindState& wind = Weather::Wind();
  wind.opacity[0] = 0.2f;
  wind.opacity[1] = 0.4f;
  wind.scroll[3] = 0.5f;
  wind.haveEye = true;
  Weather::Strikes().timer = 0.3f;

  // Cleared first, so that a dirty page afterwards must come from Begin.
  ClearPageDirty();
  Field().Begin(false);
  EXPECT_TRUE(IsPageDirty()) << "the HUD's pages are rebuilt for the new battle";
  ClearPageDirty();
  EXPECT_TRUE(Field().List(0).empty());
  EXPECT_TRUE(Field().List(1).empty());
  EXPECT_FLOAT_EQ(BattleClock::sElapsed, 0.0f);
  EXPECT_FLOAT_EQ(BattleClock::sPhase[1], 0.0f);
  EXPECT_EQ(arena->mMap.CellAt(15, 15).Occupied, 0);
  // int(3.6 - 0.5) = 3 and int(2.6 - 0.5) = 2: cells 0..9 by 0..8.
  EXPECT_EQ(arena->mMap.CellAt(0, 0).Occupants, 1);
  // The marked block ends 6 cells past (3, 2) on both axes, and on the low side it starts at the
  // map's edge. This is its last corner; the next two checks lie one cell outside it.
  EXPECT_EQ(arena->mMap.CellAt(9, 8).Occupants, 1);
  EXPECT_EQ(arena->mMap.CellAt(10, 8).Occupants, 0);
  EXPECT_EQ(arena->mMap.CellAt(9, 9).Occupants, 0);
  EXPECT_EQ(Field().Clouds().size(), 1u) << "only a full start clears the clouds";
  EXPECT_FLOAT_EQ(wind.opacity[0], 0.2f) << "and resets the weather";
  EXPECT_FLOAT_EQ(Weather::Strikes().timer, 0.3f);

  Field().mGauge = 0.7f;
  Field().mGaugeRate = 0.2f;
  Field().AddTracer(Vec3(0, 0, 0), Vec3(1, 1, 0), 2.0f, 0);
  // Differs from both the 0.01 s settling step and the final 0, so a delta left over from before
  // would be noticed.
  GameClock::SetGameDelta(0.05f);
  Field().Begin(true);
  EXPECT_TRUE(Field().Clouds().empty());
  EXPECT_TRUE(Field().Tracers().empty());
  EXPECT_FLOAT_EQ(Field().mGauge, -1.0f);
  EXPECT_FLOAT_EQ(Field().mGaugeRate, 0.0f);
  // The clock is zeroed before the settling step, so only that step remains on it.
  EXPECT_FLOAT_EQ(BattleClock::sElapsed, 0.01f) << "one settling step of 0.01 s";
  EXPECT_FLOAT_EQ(GameClock::GameDelta(), 0.0f);
  // The weather as a battle begins: both bands at full opacity, unscrolled,
  // no camera eye remembered, the lightning's countdown at 0.
  EXPECT_FLOAT_EQ(wind.opacity[0], 1.0f);
  EXPECT_FLOAT_EQ(wind.opacity[1], 1.0f);
  EXPECT_FLOAT_EQ(wind.scroll[3], 0.0f);
  EXPECT_FALSE(wind.haveEye);
  EXPECT_FLOAT_EQ(Weather::Strikes().timer, 0.0f);
  arena->mTerrainFlag = 0;
  // The arena outlives the test, so the map goes back to no cells for the tests that follow.
  arena->mMap.Resize(GridSize{0, 0});
}

}  // namespace
