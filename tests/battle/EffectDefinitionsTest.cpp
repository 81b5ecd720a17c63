// The effect lists the named items get once the tech table is loaded, the
// duration their tooltips show, and the look-up by name.

#include <gtest/gtest.h>

#include <cstdint>

#include "StatusFixture.h"
#include "battle/EffectDefinitions.h"
#include "research/PackedResearchFixture.h"
#include "research/TechItem.h"
#include "strategy/rules/RuleBonus.h"

using testsupport::Bit;

namespace {

using Pairs = std::vector<std::pair<int32_t, float>>;

class EffectDefinitionsTest : public StatusFixture {};

TEST_F(EffectDefinitionsTest, NamedItemsGetTheirDurationColourAndPairsInOrder) {
  TechItem& plain = mTech.Add("Pistol", TT_WEAPON);
  TechItem& stop = mTech.Add("Stop Time", TT_ABILITY);
  TechItem& smoke = mTech.Add("Smoke Grenade", TT_UNIT_EQUIP);
  TechItem& phase = mTech.Add("Phase", TT_ABILITY);
  TechItem& hallucinations = mTech.Add("Hallucinations", TT_ABILITY);
  TechItem& boots = mTech.Add("Sprint Boots", TT_UNIT_EQUIP);
  TechItem& spit = mTech.Add("Poison Spit", TT_WEAPON);
  mTech.Add("stop time", TT_ABILITY);  // names match exactly

  for (int run = 0; run < 2; ++run) {  // a second run gives the same lists
    EXPECT_EQ(InitEffectDefinitions(), 35 - 6);
    struct Case {
      const TechItem* item;
      float duration;
      uint32_t colour;
      Pairs pairs;
    };
    const Case cases[] = {
        {&stop, 8, 0xFFFF0000u, {{11, 1}, {13, 1}, {9, 50}, {8, -50}, {4, -75}}},
        {&smoke, 8, 0, {{11, 1}}},
        {&phase, 16, 0xFFDDDDFFu, {{20, 1}, {4, 75}, {9, -50}}},
        {&hallucinations, 1.5f, 0xFFFF0000u, {{11, 1}, {16, 5}}},
        {&boots, 0, 0, {{6, 10}, {4, 75}}},
        {&spit, 3, 0xFF00FF00u, {{18, 5}}},
        {&plain, 0, 0, {}},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(c.item->mEffectDuration, c.duration) << c.item->mName;
      EXPECT_EQ(static_cast<uint32_t>(c.item->mEffectColour), c.colour) << c.item->mName;
      EXPECT_EQ(c.item->mEffectModifiers, c.pairs) << c.item->mName;
    }
  }
  EXPECT_TRUE(GetTechList().back()->mEffectModifiers.empty());
}

// Every row of the effect definitions: duration (0 lasts the battle), colour
// and the pairs in the order they are appended.
TEST_F(EffectDefinitionsTest, AllThirtyFiveItemsGetTheirRows) {
  struct Row {
    const char* name;
    float duration;
    uint32_t colour;
    Pairs pairs;
  };
  const Row rows[] = {
      {"Focus", 0.0f, 0xFF0088FFu, {{0, 25}}},
      {"Haste", 0.0f, 0xFF0088FFu, {{7, 50}, {4, 40}}},
      {"Hero", 0.0f, 0xFF0088FFu, {{8, 10}, {9, -5}, {10, -2}}},
      {"Confuse", 4.0f, 0xFFFF0000u, {{12, 1}, {15, 1}, {16, 8}, {4, -60}}},
      {"Slow", 12.0f, 0xFFFF0000u, {{7, -50}, {4, -120}}},
      {"Venom", 4.0f, 0xFF00FF00u, {{17, 20}}},
      {"Illusions", 1.0f, 0xFFFF0000u, {{12, 1}, {15, 1}, {16, 5}}},
      {"Hallucinations", 1.5f, 0xFFFF0000u, {{11, 1}, {16, 5}}},
      {"Terror", 4.0f, 0xFFFF0000u, {{14, 1}, {15, 1}}},
      {"Plague", 3.0f, 0xFF00FF00u, {{18, 5}}},
      {"Phase", 16.0f, 0xFFDDDDFFu, {{20, 1}, {4, 75}, {9, -50}}},
      {"Squall", 2.0f, 0u, {{11, 1}}},
      {"Cyclone", 1.0f, 0u, {{11, 1}}},
      {"Lightning Strike", 2.0f, 0u, {{11, 1}, {13, 1}}},
      {"Lightning Storm", 1.0f, 0u, {{11, 1}, {13, 1}}},
      {"Storm Staff", 0.0f, 0u, {{25, 50}, {26, 100}}},
      {"Chrono-Jolt", 6.0f, 0xFFFF0000u, {{13, 1}, {15, 1}, {7, -50}}},
      {"Timeshift", 25.0f, 0xFFDDDDFFu, {{21, 1}, {9, -75}, {4, 95}}},
      {"Stop Time", 8.0f, 0xFFFF0000u, {{11, 1}, {13, 1}, {9, 50}, {8, -50}, {4, -75}}},
      {"Bezerk", 0.0f, 0xFF0088FFu, {{5, 50}, {8, 25}, {9, -25}}},
      {"Medkit", 0.0f, 0xFF0088FFu, {{19, 1}}},
      {"Poison Dart", 3.0f, 0xFF00FF00u, {{18, 5}}},
      {"Poison Spit", 3.0f, 0xFF00FF00u, {{18, 5}}},
      {"MedShot", 0.0f, 0xFF0088FFu, {{19, 2}}},
      {"Tactical Nano Medic", 0.0f, 0xFF0088FFu, {{19, 3}}},
      {"Smoke Grenade", 8.0f, 0u, {{11, 1}}},
      {"Stun Dart", 8.0f, 0xFFFF0000u, {{11, 1}, {13, 1}, {4, -50}, {9, 25}}},
      {"Gas Grenade", 6.0f, 0xFF00FF00u, {{18, 5}}},
      {"Stun Grenade", 8.0f, 0xFFFF0000u, {{11, 1}, {13, 1}, {4, -50}, {9, 25}}},
      {"Binoculars", 0.0f, 0u, {{2, 1}}},
      {"Tactical Radio", 0.0f, 0u, {{1, 1}, {10, -5}}},
      {"Vision X Goggles", 0.0f, 0u, {{3, 1}, {0, 20}}},
      {"Sprint Boots", 0.0f, 0u, {{6, 10}, {4, 75}}},
      {"Cloak", 0.0f, 0u, {{23, 1}, {4, 120}}},
      {"EMP", 8.0f, 0xFFFF0000u, {{24, 1}, {16, 10}, {11, 1}, {13, 1}}},
  };
  for (const Row& r : rows) mTech.Add(r.name, TT_ABILITY);
  EXPECT_EQ(InitEffectDefinitions(), 0) << "every named item is in the table";
  for (const Row& r : rows) {
    const TechItem* item = TechItemByName(r.name);
    ASSERT_NE(item, nullptr) << r.name;
    EXPECT_EQ(item->mEffectDuration, r.duration) << r.name;
    EXPECT_EQ(static_cast<uint32_t>(item->mEffectColour), r.colour) << r.name;
    EXPECT_EQ(item->mEffectModifiers, r.pairs) << r.name;
  }
}

TEST_F(EffectDefinitionsTest, TechItemByNameFindsExactNamesOnly) {
  mTech.Add("Medkit", TT_UNIT_EQUIP);
  TechItem& haste = mTech.Add("Haste", TT_ABILITY);
  EXPECT_EQ(TechItemByName("Haste"), &haste);
  EXPECT_EQ(TechItemByName("haste"), nullptr);
  EXPECT_EQ(TechItemByName(""), nullptr);
}

TEST_F(EffectDefinitionsTest, TooltipDurationFollowsThePlayersRules) {
  TechItem& rally = Effect("Rally", 12, {{8, 10}}, Bit(TF_BUFF));
  TechItem& lull = Effect("Lull", 3, {{12, 1}}, Bit(TF_TRANCE));
  TechItem& forever = Effect("Resolve", 0, {{8, 10}}, Bit(TF_BUFF));
  TechItem& armour = mTech.Add("Plate", TT_ARMOR);
  armour.mEffectDuration = 7.9f;  // a duration without pairs shows none
  rally.mResearched = true;
  EXPECT_EQ(EffectDurationForItem(rally), 12);
  EXPECT_EQ(EffectDurationForItem(lull), 3);

  AddRuleBonus("Buff Impact", RTK_TECH, rally.mIndex, RTF_PERCENT, 20, 1);
  AddRuleBonus("Buff Duration", RTK_TECH, rally.mIndex, RTF_PERCENT, 50, 1);
  AddRuleBonus("Impact of Trances", RTK_TECH, rally.mIndex, RTF_PERCENT, 100, 1);
  const struct {
    const TechItem* item;
    int seconds;
  } cases[] = {
      {&rally, 19},  // 12 x 1.5 = 18, x (0.5 x 1.2 + 0.5) = 19.8
      {&lull, 4},    // no buff: 3 x (0.5 x 2 + 0.5) = 4.5
      {&forever, 0},
      {&armour, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(EffectDurationForItem(*c.item), c.seconds) << c.item->mName;
}

// Perk sheets feed the rule bonuses: bonuses that stack up to a vast
// duration show the longest one there is, not a wrapped number.
TEST_F(EffectDefinitionsTest, TooltipDurationOfAVastRuleStaysTheLongestWholeNumber) {
  TechItem& rally = Effect("Rally", 12, {{8, 10}}, Bit(TF_BUFF));
  rally.mResearched = true;
  for (const char* rule : {"Buff Impact", "Buff Duration"})
    for (int stack = 0; stack < 2; ++stack) AddRuleBonus(rule, RTK_TECH, rally.mIndex, RTF_PERCENT, 2000000000, 1);
  EXPECT_EQ(EffectDurationForItem(rally), INT32_MAX);
}

// The starter tech table as the game loads it.
class StarterEffectsTest : public PackedResearchFixture {};

TEST_F(StarterEffectsTest, LoadingTheTechTableFillsTheEffectItems) {
  const TechItem* medkit = TechItemByName("Medkit");
  ASSERT_NE(medkit, nullptr);
  EXPECT_EQ(medkit->mEffectModifiers, (Pairs{{19, 1}}));
  EXPECT_EQ(static_cast<uint32_t>(medkit->mEffectColour), 0xFF0088FFu);
  const TechItem* gas = TechItemByName("Gas Grenade");
  ASSERT_NE(gas, nullptr);
  EXPECT_EQ(gas->mEffectDuration, 6.0f);
  EXPECT_EQ(gas->mEffectModifiers, (Pairs{{18, 5}}));
  const TechItem* radio = TechItemByName("Tactical Radio");
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->mEffectModifiers, (Pairs{{1, 1}, {10, -5}}));
  EXPECT_EQ(radio->mEffectColour, 0);
  EXPECT_EQ(mLog, "");
}

}  // namespace
