// Whole battles fought headless on the generated maps of many locations:
// each ends by an end rule within its time limit, with every number finite
// and every walker on open ground, and the same seed fights the same battle.

#include <gtest/gtest.h>

#include <vector>

#include "battle/DeedSet.h"
#include "research/TechItem.h"
#include "support/HeadlessBattle.h"

namespace {

using testsupport::BattleGroup;
using testsupport::BattleResult;
using testsupport::HeadlessBattle;

constexpr float kTimeLimit = 300.0f;

// Groups the battles draw from: raiders, riders, engineers and creatures,
// walkers, hoverers and flyers, with pistols, shotguns, rifles, launchers,
// lasers and bites among them.
const BattleGroup kGroups[] = {{5, 0}, {5, 1}, {5, 2}, {7, 0}, {7, 1}, {20, 0}, {20, 1}, {0, 1}, {1, 0},
                               {3, 0}, {6, 1}, {12, 1}, {13, 0}, {11, 1}, {CritterClass::kCrew, -1, "Rifle"},
                               {CritterClass::kCrew, -1, "Shotgun"}, {CritterClass::kCrew, -1, "Grenade Launcher"}};
constexpr int kGroupCount = sizeof(kGroups) / sizeof(kGroups[0]);

// Crew members fight on the player's side only.
std::vector<BattleGroup> Pick(uint32_t seed, int count, int salt) {
  std::vector<BattleGroup> out;
  for (int i = 0; out.size() < size_t(count); ++i) {
    const BattleGroup& g = kGroups[(seed * 7 + uint32_t(i) * 5 + uint32_t(salt) * 3) % kGroupCount];
    if (!g.crewWeapon || salt == 0) out.push_back(g);
  }
  return out;
}

class FightProperty : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mBattle.Load()) << "no packed data in " << testsupport::RunFolder(); }
  void TearDown() override { mBattle.Unload(); }
  HeadlessBattle mBattle;
};

TEST_F(FightProperty, FiftyBattlesEndByAnEndRuleWithSoundNumbersOnOpenGround) {
  int decided = 0;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    const int location = int(seed * 13 % 120);
    const int size = 2 + int(seed % 3);
    const BattleResult r = HeadlessBattle::Fight(location, seed, Pick(seed, size, 0), Pick(seed, size, 1), kTimeLimit);
    EXPECT_LE(r.elapsed, kTimeLimit + 0.051f) << "seed " << seed;
    EXPECT_TRUE(r.sideGone || r.elapsed >= kTimeLimit) << "seed " << seed;
    EXPECT_TRUE(r.finite) << "seed " << seed;
    EXPECT_TRUE(r.onOpenCells) << "seed " << seed << " location " << location;
    if (r.sideGone) ++decided;
  }
  // The battles are fights: most end with one side gone, not by the clock.
  EXPECT_GE(decided, 40);
}

TEST_F(FightProperty, ArmedCrewFightRaidersToAnEnd) {
  const std::vector<BattleGroup> crew = {{CritterClass::kCrew, -1, "Rifle"}, {CritterClass::kCrew, -1, "Rifle"},
                                         {CritterClass::kCrew, -1, "Shotgun"}};
  const BattleResult r = HeadlessBattle::Fight(10, 5, crew, {{5, 0}, {5, 1}}, kTimeLimit);
  EXPECT_TRUE(r.sideGone);
  EXPECT_TRUE(r.finite);
  int leaders = 0;
  for (RActor* unit : RBattlefield::Get()->List(1)) {
    if (unit->mGroupRole != 0) continue;
    ++leaders;
    // A carried weapon, the sidearm and the medkit, and the jacket worn.
    EXPECT_GE(unit->mBrain->mDeeds->mDeeds.size(), 2u);
    EXPECT_GT(unit->mArmourDurabilityMax, 0.0f);
    EXPECT_NE(unit->mBrain->mDeeds->BestWeapon(), nullptr);
  }
  EXPECT_EQ(leaders, 3);
}

TEST_F(FightProperty, EveryWeaponEffectOfTheItemTableHasItsRow) {
  const FXMgr* fx = FXMgr::Get();
  ASSERT_NE(fx, nullptr);
  int styles = 0;
  for (const TechItem* item : GetTechList()) {
    if (item->mFX < 1) continue;
    ++styles;
    EXPECT_TRUE(fx->HasRow(item->mFX)) << item->mName << ": " << FXTypeName(item->mFX);
    EXPECT_GT(fx->Params(item->mFX)->mRL, 0.0f) << item->mName;
  }
  EXPECT_GT(styles, 40);
  // The effect items the battle defines are all in the table.
  EXPECT_EQ(InitEffectDefinitions(), 0);
}

TEST_F(FightProperty, TheSameSeedFightsTheSameBattle) {
  for (uint32_t seed : {3u, 17u}) {
    const BattleResult a = HeadlessBattle::Fight(40, seed, Pick(seed, 3, 0), Pick(seed, 3, 1), kTimeLimit);
    const BattleResult b = HeadlessBattle::Fight(40, seed, Pick(seed, 3, 0), Pick(seed, 3, 1), kTimeLimit);
    EXPECT_EQ(a.elapsed, b.elapsed) << seed;
    EXPECT_EQ(a.survivors[0], b.survivors[0]) << seed;
    EXPECT_EQ(a.survivors[1], b.survivors[1]) << seed;
    EXPECT_EQ(a.checksum, b.checksum) << seed;
  }
}

}  // namespace
