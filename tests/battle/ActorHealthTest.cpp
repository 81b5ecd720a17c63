// A unit's health: damage, healing, death at below zero, the damage factors
// of the unit and its side, the base-defence floor and the barks on the way.

#include <gtest/gtest.h>

#include <cstdio>

#include "app/audio/SoundCues.h"
#include "battle/BattleFixture.h"
#include "core/DataFixture.h"
#include "core/data/DebugOpts.h"

namespace {

using battletest::BattleTest;

class ActorHealth : public BattleTest {};

TEST_F(ActorHealth, DeathNeedsHealthBelowZero) {
  RActor* unit = Add(2, Vec3(10, 10, 0), 30.0f);
  unit->ChangeHealth(-30.0f);
  EXPECT_FLOAT_EQ(unit->mHealth, 0.0f);
  EXPECT_TRUE(unit->mAlive) << "exactly 0 health stays alive";
  unit->ChangeHealth(-0.5f);
  EXPECT_FLOAT_EQ(unit->mHealth, 0.0f);
  EXPECT_FALSE(unit->mAlive);
  unit->ChangeHealth(50.0f);
  EXPECT_FLOAT_EQ(unit->mHealth, 0.0f) << "healing the dead does nothing";
}

TEST_F(ActorHealth, HealingIsCappedAtMaximum) {
  RActor* unit = Add(1, Vec3(10, 10, 0), 70.0f);
  unit->ChangeHealth(12.5f);
  EXPECT_FLOAT_EQ(unit->mHealth, 82.5f);
  unit->ChangeHealth(40.0f);
  EXPECT_FLOAT_EQ(unit->mHealth, 100.0f);
}

TEST_F(ActorHealth, DamageIsScaledByItsOwnSidesFactor) {
  RActor* player = Add(1, Vec3(10, 10, 0));
  RActor* enemy = Add(2, Vec3(20, 10, 0));
  Field().mSideDamage[0] = 1.5f;
  Field().mSideDamage[1] = 0.25f;
  player->ChangeHealth(-10.0f);
  enemy->ChangeHealth(-10.0f);
  EXPECT_FLOAT_EQ(player->mHealth, 85.0f);
  EXPECT_FLOAT_EQ(enemy->mHealth, 97.5f);
  // A negative factor cannot turn damage into healing.
  Field().mSideDamage[1] = -2.0f;
  enemy->ChangeHealth(-10.0f);
  EXPECT_FLOAT_EQ(enemy->mHealth, 97.5f);
}

TEST_F(ActorHealth, BarksOnceBelowHalfAndOnDeath) {
  RActor* unit = Add(1, Vec3(10, 10, 0), 100.0f, 0, true);
  unit->ChangeHealth(-49.0f);
  EXPECT_TRUE(unit->mVoice.mArmed[BARK_EXERT]) << "51 is not below half";
  unit->ChangeHealth(-2.0f);
  EXPECT_FALSE(unit->mVoice.mArmed[BARK_EXERT]);
  EXPECT_TRUE(unit->mVoice.mArmed[BARK_DEATH]);
  unit->ChangeHealth(-60.0f);
  EXPECT_FALSE(unit->mAlive);
  EXPECT_FALSE(unit->mVoice.mArmed[BARK_DEATH]);
}

TEST_F(ActorHealth, KillLeavesHealthAlone) {
  RActor* unit = Add(2, Vec3(10, 10, 0), 64.0f);
  unit->Kill();
  EXPECT_FALSE(unit->mAlive);
  EXPECT_FLOAT_EQ(unit->mHealth, 64.0f);
}

class HarmSwitch : public DataFixture {
 protected:
  void TearDown() override {
    std::remove("mods/debugopts.txt");
    LoadDebugOpts();
    DataFixture::TearDown();
  }
};

TEST_F(HarmSwitch, WithHarmActorsOffNobodyDies) {
  RActor unit(33, nullptr);
  unit.mHealth = unit.mHealthMax = 100.0f;
  WriteData("DebugOpts.txt", "HARM_ACTORS 0\n");
  LoadDebugOpts();
  unit.ChangeHealth(-500.0f);
  EXPECT_FLOAT_EQ(unit.mHealth, 1.0f);
  EXPECT_TRUE(unit.mAlive);
  std::remove("mods/debugopts.txt");
  LoadDebugOpts();
  unit.ChangeHealth(-1.5f);
  EXPECT_FALSE(unit.mAlive);
}

TEST(DefenceHealth, DamageShrinksWithFewDefendersAndStopsAtTheSerialFloor) {
  struct Case {
    float health, delta;
    int defenders;
    int32_t serial;
    float expected;
  } cases[] = {
      {80, -30, 12, 0, 50},     // ten or more standing: the full damage
      {80, -30, 5, 0, 65},      // five standing: half of it
      {80, -30, 4, 0, 68},      // four: 0.4 of it, and no floor yet
      {80, -30, 4, 5, 68},
      {20, -100, 3, 0, 0},      // three: (serial / 3) mod 3 = 0 stops at 0
      {20, -100, 3, 4, 10},     // serial 4: k = 1, 10 % of 100
      {20, -100, 2, 7, 20},     // serial 7: k = 2, 20 %
      {5, -100, 1, 9, 0},       // serial 9: k = 0 again
      {5, -1, 3, 8, 20},        // the floor also lifts a unit already below it
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(DefenceHealthAfter(c.health, c.delta, c.defenders, c.serial, 100.0f), c.expected)
        << c.defenders << " defenders, serial " << c.serial;
}

TEST_F(ActorHealth, SerialsCountUpWithEveryUnit) {
  RActor* a = Add(1, Vec3(1, 1, 0));
  RActor* b = Add(2, Vec3(2, 2, 0));
  RActor* c = Add(2, Vec3(3, 3, 0));
  EXPECT_EQ(b->mSerial, a->mSerial + 1);
  EXPECT_EQ(c->mSerial, a->mSerial + 2);
}

}  // namespace
