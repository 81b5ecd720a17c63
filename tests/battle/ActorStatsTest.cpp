// A unit's timed effects: how they sum into the stats, when they expire, how
// strength, rules and damage types scale them, and the status text.

#include <gtest/gtest.h>

#include "StatusFixture.h"
#include "battle/ActorStats.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "strategy/rules/RuleBonus.h"

using testsupport::Bit;

namespace {

// Each test builds items that carry effects in the fixture's table, applies them to a fresh
// ActorStats by table index, and moves time only through explicit Tick calls. AddEffect turns an
// item, a source, a strength and a duration factor into an entry whose magnitude and duration are
// fixed at that moment. Tick sums the entries into the block that Get and IsSet read, ages the
// timed ones and drops those past their duration. The sums therefore lag an application by one
// tick, while LastEffect, Effects and StatusText follow the entries at once.
class ActorStatsTest : public StatusFixture {
 protected:
  // Every stat after one tick, for comparing whole blocks.
  static std::vector<float> All(const ActorStats& stats) {
    // Comparing the whole block with one == also catches an amount that lands in a stat the effect
    // doesn't name.
    std::vector<float> values;
    for (int i = 0; i < AS_COUNT; ++i) values.push_back(stats.Get(i));
    return values;
  }
};

TEST_F(ActorStatsTest, EffectsSumIntoTheirStatsFromTheNextTick) {
  const TechItem& haste = Effect("Quickstep", 0, {{7, 50}, {4, 40}});
  // haste is read again after this call, so the fixture's table must keep its items in place as it
  // grows. Both items name stat 4, which proves the amounts are summed (40 - 50 = -10) and not
  // overwritten by the later effect.
  const TechItem& stun = Effect("Daze", 0, {{11, 1}, {13, 1}, {4, -50}, {26, 12.5f}});
  ActorStats stats(Target());
  EXPECT_EQ(stats.LastEffect(), -1);
  stats.AddEffect(nullptr, haste.mIndex, 1.0f, 1.0f);
  stats.AddEffect(nullptr, stun.mIndex, 1.0f, 1.0f);
  EXPECT_EQ(All(stats), std::vector<float>(AS_COUNT, 0.0f));  // not counted before the tick
  EXPECT_EQ(stats.LastEffect(), stun.mIndex);

  stats.Tick(0.1f);
  std::vector<float> expected(AS_COUNT, 0.0f);
  expected[7] = 50;
  expected[4] = 40 - 50;
  expected[11] = 1;
  expected[13] = 1;
  expected[26] = 12.5f;
  EXPECT_EQ(All(stats), expected);
  EXPECT_TRUE(stats.IsSet(AS_INCAPACITATED));
  EXPECT_FALSE(stats.IsSet(AS_STUNNED));
  // Past the 27 stats there is nothing to read.
  for (int i : {-1, 27, 28}) EXPECT_EQ(stats.Get(i), 0.0f) << i;

  // The stats are rebuilt, not accumulated, every tick.
  stats.Tick(0.1f);
  EXPECT_EQ(All(stats), expected);
  stats.ClearStats();
  EXPECT_EQ(All(stats), std::vector<float>(AS_COUNT, 0.0f));
}

// An entry goes only when its elapsed time is strictly greater than its duration, and it still
// counts in the tick that drops it. The 2-second venom therefore contributes through 2.5 seconds
// of these steps.
TEST_F(ActorStatsTest, AnEffectCountsUntilTheFrameAfterItsDurationIsPassed) {
  const TechItem& venom = Effect("Sting", 2, {{17, 20}});
  const TechItem& held = Effect("Grip", 3, {{13, 1}});
  ActorStats stats(Target());
  stats.AddEffect(nullptr, venom.mIndex, 1.0f, 1.0f);
  stats.AddEffect(nullptr, held.mIndex, 1.0f, 1.0f);
  // The steps are exact in binary, so the elapsed times land on exactly 2 and 3. Steps such as 0.1
  // would gather rounding and blur the boundary rows.
  struct Step {
    float dt;
    float venom, held;
    size_t left;  // entries after the tick
  };
  const Step steps[] = {
      {1.0f, 20, 1, 2},
      {1.0f, 20, 1, 2},  // elapsed 2 = duration: still running
      {0.5f, 20, 1, 1},  // elapsed 2.5: counted in this frame, then dropped
      {0.5f, 0, 1, 1},   // elapsed 3 for the grip
      {0.25f, 0, 1, 0},
      {0.25f, 0, 0, 0},
  };
  for (const Step& step : steps) {
    stats.Tick(step.dt);
    EXPECT_EQ(stats.Get(17), step.venom);
    EXPECT_EQ(stats.Get(13), step.held);
    ASSERT_EQ(stats.Effects().size(), step.left);
  }
  // The timer runs on after the list is empty: 1 + 1 + 0.5 + 0.5 + 0.25 + 0.25 = 3.5 since both
  // effects were added.
  EXPECT_FLOAT_EQ(stats.SinceLastEffect(), 3.5f);
}

TEST_F(ActorStatsTest, ExpiryKeepsTheOrderOfTheRest) {
  const TechItem& a = Effect("Short", 1, {{0, 1}});
  const TechItem& b = Effect("Long", 0, {{0, 2}});
  const TechItem& c = Effect("Mid", 4, {{0, 4}});
  ActorStats stats(Target());
  // The short effect sits once in the middle and once at the end, so one tick has to close a gap
  // and also trim the tail. The amounts 1, 2 and 4 make the sum of 8 show that both short entries
  // counted before they went.
  for (const TechItem* item : {&b, &a, &c, &a}) stats.AddEffect(nullptr, item->mIndex, 1.0f, 1.0f);
  stats.Tick(2.0f);
  EXPECT_EQ(stats.Get(0), 2 + 1 + 4 + 1);
  ASSERT_EQ(stats.Effects().size(), 2u);
  EXPECT_EQ(stats.Effects()[0]->mItem, b.mIndex);
  EXPECT_EQ(stats.Effects()[1]->mItem, c.mIndex);
}

TEST_F(ActorStatsTest, DurationZeroOrNegativeLastsTheWholeBattle) {
  const TechItem& battle = Effect("Resolve", 0, {{8, 10}});
  const TechItem& timed = Effect("Blink", 5, {{9, -5}});
  ActorStats stats(Target());
  stats.AddEffect(nullptr, battle.mIndex, 1.0f, 1.0f);
  // The item's 5 seconds times -1 gives -5, which must be read as endless, not as already expired.
  stats.AddEffect(nullptr, timed.mIndex, 1.0f, -1.0f);  // a negative factor gives duration -5
  EXPECT_EQ(stats.Effects()[1]->mDuration, -5.0f);
  // 100 ticks of 60 seconds make 6000 seconds, far beyond the 5 that the timed item would have
  // had.
  for (int i = 0; i < 100; ++i) stats.Tick(60.0f);
  EXPECT_EQ(stats.Get(8), 10);
  EXPECT_EQ(stats.Get(9), -5);
  EXPECT_EQ(stats.Effects().size(), 2u);
  EXPECT_EQ(stats.Effects()[0]->mElapsed, 0.0f);  // never aged
}

// Magnitude is strength times power scale, 2 x 1.5 = 3, so the stats get 5 x 3 = 15 and -10 x 3 =
// -30. Duration is 3 x 0.5 = 1.5: a strength passed by the caller doesn't lengthen the effect.
TEST_F(ActorStatsTest, StrengthAndPowerScaleMultiplyTheAmountsAndTheFactorTheDuration) {
  TechItem& dart = Effect("Needle", 3, {{18, 5}, {4, -10}});
  dart.mPowerScale = 1.5f;
  ActorStats stats(Target());
  stats.AddEffect(nullptr, dart.mIndex, 2.0f, 0.5f);
  ASSERT_EQ(stats.Effects().size(), 1u);
  EXPECT_FLOAT_EQ(stats.Effects()[0]->mMagnitude, 3.0f);
  EXPECT_FLOAT_EQ(stats.Effects()[0]->mDuration, 1.5f);
  stats.Tick(0.5f);
  EXPECT_FLOAT_EQ(stats.Get(18), 15.0f);
  EXPECT_FLOAT_EQ(stats.Get(4), -30.0f);
  // The same weapon again stacks: two entries, twice the loss per second.
  stats.AddEffect(nullptr, dart.mIndex, 2.0f, 0.5f);
  stats.Tick(0.5f);
  EXPECT_EQ(stats.Effects().size(), 2u);
  EXPECT_FLOAT_EQ(stats.Get(18), 30.0f);
}

TEST_F(ActorStatsTest, AnItemWithoutPairsAddsNothing) {
  const TechItem& rifle = mTech.Add("Rifle", TT_WEAPON);
  const TechItem& venom = Effect("Sting", 2, {{17, 20}});
  ActorStats stats(Target());
  stats.AddEffect(nullptr, venom.mIndex, 1.0f, 1.0f);
  // This tick moves the timer to 0.25, so a rejected item that wrongly reset it would show at the
  // end of the test.
  stats.Tick(0.25f);
  stats.AddEffect(Player(), rifle.mIndex, 1.0f, 1.0f);
  // An index below or beyond the table is turned away like an item without pairs: no entry, and
  // neither LastEffect nor the timer changes.
  stats.AddEffect(Player(), -1, 1.0f, 1.0f);
  stats.AddEffect(Player(), 999, 1.0f, 1.0f);
  EXPECT_EQ(stats.Effects().size(), 1u);
  EXPECT_EQ(stats.LastEffect(), venom.mIndex);
  EXPECT_FLOAT_EQ(stats.SinceLastEffect(), 0.25f);
}

TEST_F(ActorStatsTest, ThePlayersRulesStrengthenAndLengthenEffectsOfItsUnits) {
  TechItem& boost = Effect("Rally", 10, {{8, 10}}, Bit(TF_BUFF));
  TechItem& trance = Effect("Lull", 4, {{12, 1}}, Bit(TF_TRANCE) | Bit(TF_BUFF));
  boost.mResearched = true;
  // All three bonuses hang on boost as their tech, yet they reach the trance as well. The flags of
  // the applied item decide which ones count, so only the trance gets the doubling.
  AddRuleBonus("Buff Impact", RTK_TECH, boost.mIndex, RTF_PERCENT, 20, 1);
  AddRuleBonus("Buff Duration", RTK_TECH, boost.mIndex, RTF_PERCENT, 50, 1);
  AddRuleBonus("Impact of Trances", RTK_TECH, boost.mIndex, RTF_PERCENT, 100, 1);

  struct Case {
    const char* what;
    const RActor* source;
    const TechItem* item;
    float magnitude, duration;
  };
  // Half of the rule strength s carries over into the duration: 15 x 1.1 = 16.5 for the boost and
  // 6 x 1.7 = 10.2 for the trance. A source that isn't the player's leaves s at 1 and the duration
  // as it was.
  const Case cases[] = {
      // s = 1.2; duration 10 x 1.5 x (0.5 x 1.2 + 0.5)
      {"player's source", Player(), &boost, 1.2f, 16.5f},
      // s = 2 x 1.2; duration 4 x 1.5 x (0.5 x 2.4 + 0.5)
      {"player's trance", Player(), &trance, 2.4f, 10.2f},
      {"enemy source", OtherEnemy(), &boost, 1.0f, 10.0f},
      {"no source", nullptr, &boost, 1.0f, 10.0f},
  };
  for (const Case& c : cases) {
    ActorStats stats(Target());
    stats.AddEffect(c.source, c.item->mIndex, 1.0f, 1.0f);
    ASSERT_EQ(stats.Effects().size(), 1u) << c.what;
    EXPECT_NEAR(stats.Effects()[0]->mMagnitude, c.magnitude, 1e-5f) << c.what;
    EXPECT_NEAR(stats.Effects()[0]->mDuration, c.duration, 1e-4f) << c.what;
  }
}

TEST_F(ActorStatsTest, AFriendCannotRaiseTheDamageTypeFactorAboveOne) {
  EnableBioInsight();
  const TechItem& gas = Effect("Miasma", 6, {{18, 5}}, Bit(TF_BIO));
  struct Case {
    const char* what;
    float susceptibility;
    const RActor* source;
    float magnitude, duration;
  };
  // The damage type factor g scales the magnitude by g and the duration by 0.5 g + 0.5. A friend's
  // g is capped at 1 but not raised to it, so resistance still cuts a friendly effect to 0.25.
  const Case cases[] = {
      {"hostile on a susceptible unit", 1.0f, Player(), 2.0f, 9.0f},  // g = 2: 6 x 1.5
      {"friendly on a susceptible unit", 1.0f, OtherEnemy(), 1.0f, 6.0f},
      {"hostile on a resistant unit", -1.0f, Player(), 0.25f, 3.75f},  // 6 x 0.625
      {"friendly on a resistant unit", -1.0f, OtherEnemy(), 0.25f, 3.75f},
  };
  for (const Case& c : cases) {
    mWorld.mBioSusceptibility = c.susceptibility;
    ActorStats stats(Target());
    stats.AddEffect(c.source, gas.mIndex, 1.0f, 1.0f);
    ASSERT_EQ(stats.Effects().size(), 1u) << c.what;
    EXPECT_FLOAT_EQ(stats.Effects()[0]->mMagnitude, c.magnitude) << c.what;
    EXPECT_FLOAT_EQ(stats.Effects()[0]->mDuration, c.duration) << c.what;
  }
}

TEST_F(ActorStatsTest, StatusTextListsEachColouredEffectOnceInOrderOfFirstApplication) {
  TechItem& haste = Effect("Haste", 0, {{7, 50}}, 0, static_cast<int32_t>(0xFF0088FFu));
  TechItem& smoke = Effect("Smoke Grenade", 8, {{11, 1}});  // no colour
  TechItem& venom = Effect("Venom", 4, {{17, 20}}, 0, static_cast<int32_t>(0xFF00FF00u));
  haste.mIcon = 17;
  smoke.mIcon = 18;
  venom.mIcon = 302;
  ActorStats stats(Target());
  // The old content shows that StatusText replaces the string, and that without effects it writes
  // no heading either.
  std::string text = "left over";
  stats.StatusText(text);
  EXPECT_EQ(text, "");
  // The smoke comes first but has no colour, so it is left out. The second venom adds no line,
  // which leaves Venom before Haste. No tick is needed, as the text comes from the entries and not
  // from the sums.
  for (const TechItem* item : {&smoke, &venom, &haste, &venom, &smoke})
    stats.AddEffect(nullptr, item->mIndex, 1.0f, 1.0f);
  stats.StatusText(text);
  EXPECT_EQ(text, "\n" + UIColourTag(3) + "<b1>Status:\n\n<b0><#>" + "  " + MakeColourTag(0xFF00FF00u) +
                      MakeSmallIconTag(302) + "  Venom\n\n" + "  " + MakeColourTag(0xFF0088FFu) +
                      MakeSmallIconTag(17) + "  Haste\n\n");
}

TEST_F(ActorStatsTest, AReadyMadeEffectCountsFromTheNextTick) {
  const TechItem& cloak = Effect("Veil", 0, {{23, 1}, {4, 120}});
  ActorStats stats(Target());
  auto effect = std::make_unique<StatusEffect>();
  effect->mItem = cloak.mIndex;
  effect->mDuration = 1.0f;
  effect->mMagnitude = 0.5f;
  // Ownership moves into the stats, and the magnitude and duration are used as given. This path
  // leaves LastEffect at -1, and a null effect is ignored.
  stats.AppendEffect(std::move(effect));
  stats.AppendEffect(nullptr);
  EXPECT_EQ(stats.LastEffect(), -1);
  ASSERT_EQ(stats.Effects().size(), 1u);
  stats.Tick(0.75f);
  EXPECT_FLOAT_EQ(stats.Get(23), 0.5f);
  EXPECT_FLOAT_EQ(stats.Get(4), 60.0f);
  // Elapsed is now 1.5, past the duration of 1, so the entry goes.
  stats.Tick(0.75f);
  EXPECT_TRUE(stats.Effects().empty());
}

}  // namespace
