// Insights: loading the sheet, the match test in both forms, bonuses and
// multipliers, level commands, the level table and the flashes.

#include <gtest/gtest.h>

#include <memory>

#include "core/DataFixture.h"
#include "core/data/CSLibrary.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "research/RResearch.h"
#include "strategy/insights/Insight.h"
#include "strategy/links/CampaignLinks.h"
#include "support/FakePlayer.h"
#include "support/RuleWorld.h"

using testsupport::Bit;
using testsupport::FakeActor;
using testsupport::FakePlayer;
using testsupport::FakeWorld;

namespace {

// A tech list and an insight sheet of the test's own.
class InsightTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    std::string tech = "UID,Name,Type,Flags,Agro\n0,Ormhold,Resource,,\n1,Carbine,Weapon,KINETIC,90\n"
                       "2,Frag Grenade,Weapon,EXPLOSIVE,50\n3,Plasma Lance,Weapon,ENERGY,10\n"
                       "4,Medkit,UnitEquip,MED,50\n5,Hull Plate,Armor,,50\n";
    WriteData("SortedTech.csv", tech);
    WriteData("Words/ResText.txt", "");
    // Rows out of file order, to show the sheet is read by row number.
    std::string sheet = "UID,Name,NamePretty,Icon,MinBonus,MaxBonus,Depth,MaxLevel,X,Y,Section,Tip,Aquire\n";
    for (int i = kInsightCount - 1; i >= 0; --i) {
      std::string acquire, bonus = "100,100", level = "4";
      if (i == 1) acquire = "Carbine", bonus = "100,150", level = "5";
      if (i == 2) acquire = "Armor";
      if (i == 3) acquire = "AUTOFAC";
      if (i == 4) acquire = "KINETIC|ENERGY", bonus = "110,130";
      if (i == 5) acquire = "EXPLOSIVE";
      if (i == 9) acquire = "KINETIC", bonus = "100,200";
      if (i == 10) acquire = "ENERGY";
      if (i == 21 || i == 20) bonus = "100,200";
      sheet += std::to_string(i) + ",Insight" + std::to_string(i) + ",Pretty " + std::to_string(i) + ",," + bonus +
               ",1," + level + "," + std::to_string(i * 10) + ",5,Combat,Line one\\nLine two," + acquire + "\n";
    }
    WriteData("Insight.csv", sheet);
    mLibrary = std::make_unique<CSLibrary>();
    mResearch = std::make_unique<RResearch>();
    LoadInsights();
  }
  void TearDown() override {
    ClearInsights();
    mResearch.reset();
    mLibrary.reset();
    DataFixture::TearDown();
  }
  static TechItem& Item(const char* name) { return *TechAt(FindTechIndex(name)); }
  void SetLevel(int id, int level) { mResearch->mInsightLevels[id] = level; }

  std::unique_ptr<CSLibrary> mLibrary;
  std::unique_ptr<RResearch> mResearch;
};

}  // namespace

TEST_F(InsightTest, LoadsThirtyOneRecordsByRowNumberWithTheirSpecs) {
  ASSERT_EQ(GetInsights().size(), 31u);
  const Insight& one = GetInsights()[1];
  EXPECT_EQ(one.mId, 1);
  EXPECT_EQ(one.mName, "Insight1");
  EXPECT_EQ(one.mItem, FindTechIndex("Carbine"));
  EXPECT_EQ(one.mMaxBonus, 150);
  EXPECT_EQ(one.mMaxLevel, 5);
  EXPECT_FLOAT_EQ(one.mX, 10.0f);
  EXPECT_EQ(one.mTip, "Line one\nLine two");
  EXPECT_EQ(GetInsights()[2].mType, TT_ARMOR);
  EXPECT_EQ(GetInsights()[3].mModuleKind, 1);
  EXPECT_EQ(GetInsights()[4].mFlagMask, Bit(TF_KINETIC) | Bit(TF_ENERGY));
  // An explosive rule also covers kinetic and energy.
  EXPECT_EQ(GetInsights()[5].mFlagMask, Bit(TF_EXPLOSIVE) | Bit(TF_KINETIC) | Bit(TF_ENERGY));
  EXPECT_EQ(GetInsights()[6].mFlagMask, 0u);
  EXPECT_EQ(GetInsights()[6].mItem, -1);
  EXPECT_EQ(GetInsights()[6].mType, -1);
}

TEST_F(InsightTest, MatchingDiffersBetweenAcquiringAndDamage) {
  const Insight& flags = GetInsights()[4];  // KINETIC|ENERGY
  EXPECT_TRUE(flags.AppliesTo(Item("Frag Grenade"), false));  // explosive counts as both when hitting
  EXPECT_FALSE(flags.AppliesTo(Item("Frag Grenade"), true));
  EXPECT_FALSE(flags.AppliesTo(Item("Carbine"), true));  // acquiring drops kinetic and energy
  EXPECT_TRUE(GetInsights()[9].AppliesTo(Item("Carbine"), true));  // but the kinetic insight keeps its own
  EXPECT_FALSE(GetInsights()[9].AppliesTo(Item("Plasma Lance"), true));
  EXPECT_TRUE(GetInsights()[10].AppliesTo(Item("Plasma Lance"), true));
  EXPECT_TRUE(GetInsights()[2].AppliesTo(Item("Hull Plate"), true));
  EXPECT_TRUE(GetInsights()[1].AppliesTo(Item("Carbine"), false));
  TechItem untyped;
  untyped.mType = -1;
  EXPECT_FALSE(GetInsights()[6].AppliesTo(untyped, false));

  AcquireInsightsForItem(FindTechIndex("Carbine"));
  EXPECT_EQ(mResearch->mInsightMask, Bit(1) | Bit(9));
  AcquireInsightsForItem(FindTechIndex("Frag Grenade"));
  EXPECT_EQ(mResearch->mInsightMask, Bit(1) | Bit(5) | Bit(9));
}

TEST_F(InsightTest, BonusAndMultiplierFollowTheLevel) {
  SetLevel(1, 2);  // 100 .. 150 over 5 levels
  EXPECT_FLOAT_EQ(GetInsights()[1].Bonus(), 120.0f);
  EXPECT_FLOAT_EQ(GetInsights()[1].BonusFraction(), 0.8f);
  // Carbine matches insights 1 (item, 1.2), 4 (KINETIC, 1.1 at level 0) and 9 (KINETIC, 1.0),
  // and no unit gives no behaviour term. An insight not acquired counts at its level-0 value.
  EXPECT_NEAR(InsightMultiplier(Item("Carbine"), nullptr), 1.2f * 1.1f, 1e-5f);
  FakeWorld world;
  FakeActor enemy;
  enemy.mSide = 1;
  EXPECT_FLOAT_EQ(InsightMultiplier(Item("Carbine"), enemy.Actor()), 1.0f);
}

namespace {
class TacticWorld : public FakeWorld {
 public:
  int TacticOffset(const RActor&, int which) const override { return which == 0 ? mAgro : 1; }
  float Susceptibility(const RActor&, int k) const override { return k == 0 ? mKinetic : 0.0f; }
  int mAgro = 1;
  float mKinetic = 0.0f;
};
}  // namespace

TEST_F(InsightTest, BehaviourTermsAndDamageTypeFactors) {
  TacticWorld world;
  FakeActor ours;
  SetLevel(21, 2);  // 100 .. 200 over 4: 150
  world.mAgro = 3;  // n = 2: the second insight of the pair (21)
  // Carbine's Agro 90: b = (40 / 50) x 0.3 x 2 x 1.5 = 0.72.
  EXPECT_NEAR(InsightMultiplier(Item("Carbine"), ours.Actor()), 1.1f * 1.72f, 1e-5f);
  world.mAgro = -2;  // n = -3, insight 20 at level 0 (1.0): b = -0.72, held at 0.75
  EXPECT_NEAR(InsightMultiplier(Item("Carbine"), ours.Actor()), 1.1f * 0.75f, 1e-5f);
  EXPECT_NEAR(InsightMultiplier(Item("Hull Plate"), ours.Actor()), 1.0f, 1e-6f);  // armour has no term

  // Kinetic insight 9 matches the carbine; insight 0 at 100/100 gives a = 1 on an enemy.
  FakeActor enemy;
  enemy.mSide = 2;
  world.mKinetic = 1.0f;
  EXPECT_FLOAT_EQ(InsightSideMultiplier(Item("Carbine"), enemy.Actor()), 2.0f);
  world.mKinetic = -1.0f;
  EXPECT_FLOAT_EQ(InsightSideMultiplier(Item("Carbine"), enemy.Actor()), 0.25f);
  world.mKinetic = 0.0f;
  EXPECT_FLOAT_EQ(InsightSideMultiplier(Item("Carbine"), enemy.Actor()), 1.0f);
  EXPECT_FLOAT_EQ(InsightSideMultiplier(Item("Medkit"), enemy.Actor()), 1.0f);
}

TEST_F(InsightTest, StatFractionsByStatType) {
  SetLevel(26, 4);  // all 100/100: a fraction of 1 whatever the level
  EXPECT_FLOAT_EQ(InsightStatFraction(25, 1), 1.0f);
  GetInsights()[26].mMinBonus = 50;
  GetInsights()[27].mMinBonus = 50;
  SetLevel(26, 2);
  EXPECT_FLOAT_EQ(InsightStatFraction(25, 6), 0.75f);
  EXPECT_FLOAT_EQ(InsightStatFraction(25, 7), 0.5f);
  EXPECT_FLOAT_EQ(InsightStatFraction(25, 2), 0.625f);
  EXPECT_FLOAT_EQ(InsightStatFraction(25, 3), 1.0f);
}

TEST_F(InsightTest, CommandsRaiseAndLowerAcquiredInsightsOnly) {
  FakePlayer player;
  player.mPoints = 0.5f;
  InsightCommand(1, 1);  // not acquired
  EXPECT_EQ(mResearch->mInsightLevels[1], 0);
  Insight::Acquire(1);
  InsightCommand(1, 1);  // half a point is not enough
  EXPECT_EQ(mResearch->mInsightLevels[1], 0);
  InsightCommand(1, 4);  // nothing to lower
  EXPECT_EQ(player.mPoints, 0.5f);
  player.mPoints = 2.5f;
  // The flash starts where the insight page drew the next level's pip.
  SetInsightNextLevelPoint(10.0f, 7.0f);
  InsightCommand(1, 1);
  EXPECT_EQ(mResearch->mInsightLevels[1], 1);
  EXPECT_FLOAT_EQ(player.mPoints, 1.5f);
  ASSERT_EQ(GetInsightFlashes().size(), 1u);
  EXPECT_FLOAT_EQ(GetInsightFlashes()[0].mX, 10.0f);
  EXPECT_FLOAT_EQ(GetInsightFlashes()[0].mY, 7.0f);
  EXPECT_EQ(InsightUpgradePotential(), 4);
  EXPECT_EQ(InsightUpgradesAvailable(), 1);
  InsightCommand(1, 4);
  EXPECT_EQ(mResearch->mInsightLevels[1], 0);
  EXPECT_FLOAT_EQ(player.mPoints, 2.5f);
  EXPECT_GE(player.mDirty, 2);
  // Flashes age by twice the frame step; a paused frame leaves them.
  InsightFlashTick(0.0f);
  EXPECT_EQ(GetInsightFlashes().size(), 1u);
  InsightFlashTick(0.25f);
  EXPECT_EQ(GetInsightFlashes().size(), 1u);
  InsightFlashTick(0.25f);
  EXPECT_TRUE(GetInsightFlashes().empty());
}

TEST_F(InsightTest, TheLevelTableRoundsBetweenLevelsToFives) {
  Insight& insight = GetInsights()[7];
  insight.mMinBonus = 100;
  insight.mMaxBonus = 150;
  insight.mMaxLevel = 4;
  SetLevel(7, 2);
  const std::string text = insight.DescribeLevels();
  std::vector<std::string> values;
  for (size_t at = text.find("<r>"); at != std::string::npos; at = text.find("<r>", at + 1))
    values.push_back(text.substr(at + 3, text.find('%', at) - at - 3));
  EXPECT_EQ(values, (std::vector<std::string>{"100", "110", "125", "135", "150"}));
  EXPECT_NE(text.find(" Initial"), std::string::npos);
  EXPECT_NE(text.find(" Level 4"), std::string::npos);
  // The current level in colour 5, the levels below in 4, above in 7.
  const size_t level2 = text.find(" Level 2");
  EXPECT_EQ(text.rfind(MakeColourTag(GetUIColour(5)), level2), text.rfind("<#", level2));
}
