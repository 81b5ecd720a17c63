// The rule engine: term counts of every source kind, the three ways a result
// is applied, the "AI IQ" re-entry guard and bonus texts.

#include <gtest/gtest.h>

#include <algorithm>

#include "strategy/rules/Rule.h"
#include "strategy/rules/RuleBonus.h"
#include "support/RuleWorld.h"

using testsupport::Bit;
using testsupport::FakeCrew;
using testsupport::FakeWorld;
using testsupport::TechListBuilder;

namespace {

// Builds a small game world for every test: five tech items, three of them researched, a crew and
// modules that start empty, and a fresh rule registry. A test adds terms to rules by name,
// directly or from bonus text, and then evaluates the rule through a handle against a query. A
// term contributes its amount times the count of its source, read from the world and the tech list
// at that moment. The results are a flat sum, a percent sum and a compounded multiplier, which the
// handle applies to a base value.
class RuleEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mArmour = &mTech.Add("Plate", TT_ARMOR);
    mArmour->mResearched = true;
    mDrill = &mTech.Add("Drill", TT_WEAPON);
    mDrill->mResearched = true;
    // Stays unresearched, so a term on it counts 0 until a test sets the flag. The laboratory is
    // unresearched too, yet its module terms count, because they look at built modules and not at
    // research.
    mUnknown = &mTech.Add("Unknown", TT_WEAPON);
    mLab = &mTech.Add("Laboratory", TT_MODULE);
    mSage = &mTech.Add("Sage Core", TT_UNIT_EQUIP, Bit(TF_INT));
    mSage->mResearched = true;
    // A new registry for each test keeps the terms added by one test out of the sums of the next.
    mRegistry = std::make_unique<RuleRegistry>();
  }
  // Binds a new handle by name on every call, so each evaluation looks the rule up in the registry
  // of that moment. The default query is valid but names no crew member and has no job filter.
  RuleResult Eval(const char* rule, const RuleQuery& q = RuleQuery()) {
    RuleHandle handle(rule);
    return handle.Evaluate(q);
  }

  FakeWorld mWorld;
  TechListBuilder mTech;
  TechItem *mArmour, *mDrill, *mUnknown, *mLab, *mSage;
  // Declared last and therefore destroyed first, while the world and the tech items its terms
  // refer to still exist.
  std::unique_ptr<RuleRegistry> mRegistry;
};

TEST_F(RuleEngineTest, EmptyRuleIsTheIdentityAndInvalidQueriesKeepTheBase) {
  const RuleResult r = Eval("Nothing Registered Here");
  EXPECT_FLOAT_EQ(r.mAdd, 0.0f);
  EXPECT_FLOAT_EQ(r.mPercent, 0.0f);
  EXPECT_FLOAT_EQ(r.mMultiplier, 1.0f);
  RuleHandle handle("Nothing Registered Here");
  EXPECT_FLOAT_EQ(handle.Apply(10.0f, RuleQuery()), 10.0f);

  AddRuleBonus("Visibility", RTK_TECH, mDrill->mIndex, RTF_FLAT, 7, 1);
  RuleQuery invalid;
  // Invalidity overrides the terms: the +7 is registered, yet 3 stays 3 and the percent fraction
  // is 0. The same rule under a valid query gives 3 + 7 = 10.
  invalid.mValid = 0;
  RuleHandle visibility("Visibility");
  EXPECT_FLOAT_EQ(visibility.Apply(3.0f, invalid), 3.0f);
  EXPECT_FLOAT_EQ(visibility.ApplyCompound(3.0f, invalid), 3.0f);
  EXPECT_FLOAT_EQ(visibility.PercentFraction(invalid), 0.0f);
  EXPECT_FLOAT_EQ(visibility.Apply(3.0f, RuleQuery()), 10.0f);
}

TEST_F(RuleEngineTest, ResearchedItemsCountOnceEach) {
  AddRuleBonus("Visibility", RTK_TECH, mArmour->mIndex, RTF_FLAT, 5, 1);
  AddRuleBonus("Visibility", RTK_TECH, mDrill->mIndex, RTF_FLAT, 5, 1);
  AddRuleBonus("Visibility", RTK_TECH, mUnknown->mIndex, RTF_FLAT, 100, 1);  // not researched
  AddRuleBonus("Visibility", RTK_TACTIC, mDrill->mIndex, RTF_FLAT, 1000, 1);  // a tactic's own index counts 0
  EXPECT_FLOAT_EQ(Eval("Visibility").mAdd, 10.0f);
  // The term was added while the item was unresearched. Only the flag changes here, and the next
  // evaluation already gives 5 + 5 + 100 = 110, so counts must not be cached when a term is added.
  mUnknown->mResearched = true;
  EXPECT_FLOAT_EQ(Eval("Visibility").mAdd, 110.0f);
}

TEST_F(RuleEngineTest, ModuleTermsCountModulesAtExactlyTheirLevel) {
  // A module term packs two numbers into its source: the item index times 65536 plus the level,
  // here level 2.
  AddRuleBonus("Research Speed", RTK_MODULE, mLab->mIndex * 65536 + 2, RTF_PERCENT, 20, 1);
  mWorld.mModules[21] = {mLab->mIndex, 2, true};
  mWorld.mModules[30] = {mLab->mIndex, 2, true};
  mWorld.mModules[31] = {mLab->mIndex, 3, true};   // another level
  mWorld.mModules[32] = {mLab->mIndex, 2, false};  // not active
  mWorld.mModules[33] = {mDrill->mIndex, 2, true};  // another type
  const RuleResult r = Eval("Research Speed");
  EXPECT_FLOAT_EQ(r.mPercent, 40.0f);
  // Slots 21 and 30 match, so the count is 2. The percent sum is 2 * 20 = 40, which takes 10 to
  // 14, while the multiplier compounds to 1.2 * 1.2 = 1.44, which takes 10 to 14.4.
  EXPECT_NEAR(r.mMultiplier, 1.44f, 1e-5f);
  RuleHandle handle("Research Speed");
  EXPECT_NEAR(handle.Apply(10.0f, RuleQuery()), 14.0f, 1e-5f);
  EXPECT_NEAR(handle.ApplyCompound(10.0f, RuleQuery()), 14.4f, 1e-4f);
  EXPECT_NEAR(handle.PercentFraction(RuleQuery()), 0.4f, 1e-6f);
  // This count ignores the level: slots 21, 30 and 31 are included, while the inactive module and
  // the other type are not.
  EXPECT_EQ(CountActiveModulesOfType(mLab->mIndex), 3);
  mWorld.mModules[55] = {mLab->mIndex, 1, true};  // a lander slot
  EXPECT_EQ(CountActiveModulesOfType(mLab->mIndex), 4);
  // Slot 55 raises the overall count to 4 but is left out of the base count.
  EXPECT_EQ(CountActiveBaseModulesOfType(mLab->mIndex), 3);
}

TEST_F(RuleEngineTest, DiminishedCountsApproachTwoSources) {
  EXPECT_FLOAT_EQ(RuleDiminish(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(RuleDiminish(2.0f), 1.5f);
  // Each further source adds half of what the one before it added: 1 + 0.5 + 0.25 = 1.75.
  EXPECT_FLOAT_EQ(RuleDiminish(3.0f), 1.75f);
  for (int id : {21, 22, 23}) mWorld.mModules[id] = {mLab->mIndex, 1, true};
  AddRuleBonus("Healing Rate", RTK_MODULE, mLab->mIndex * 65536 + 1, RTF_PERCENT, 20, 1);
  RuleHandle handle("Healing Rate");
  // Three laboratories diminish to a count of 1.75, so 20 % becomes 35 % and 100 becomes 135. The
  // plain form takes the full count, 3 * 20 = 60 %.
  EXPECT_NEAR(handle.ApplyDiminished(100.0f, RuleQuery()), 135.0f, 1e-4f);
  EXPECT_NEAR(handle.Apply(100.0f, RuleQuery()), 160.0f, 1e-4f);
}

TEST_F(RuleEngineTest, PerkTermsFollowTheCrewMemberOrTheJobFilter) {
  mWorld.mCrew.resize(4);
  mWorld.mCrew[0].mDuty = 6;  // researcher
  mWorld.mCrew[0].mPerks[3] = 2;
  mWorld.mCrew[1].mDuty = 6;
  mWorld.mCrew[1].mPerks[3] = 1;
  mWorld.mCrew[2].mDuty = 5;  // engineer in a squad
  mWorld.mCrew[2].mInSquad = true;
  mWorld.mCrew[2].mPerks[3] = 4;
  mWorld.mCrew[3].mDuty = 9;
  mWorld.mCrew[3].mPerks[3] = 8;
  AddRuleBonus("Research / Turn", RTK_PERK_STAFF, 3, RTF_FLAT, 1, 1);
  AddRuleBonus("Morale", RTK_PERK_SELF, 3, RTF_FLAT, 10, 1);

  RuleQuery q;
  EXPECT_FLOAT_EQ(Eval("Research / Turn", q).mAdd, 0.0f);  // job filter -1
  q.mJobFilter = 6;
  // The count is the sum of perk levels, not of people: 2 + 1 from the two members on duty 6.
  EXPECT_FLOAT_EQ(Eval("Research / Turn", q).mAdd, 3.0f);
  q.mJobFilter = 9;  // squads: duty 9 and everyone flagged in a squad
  // The engineer counts through the squad flag although the duty is 5: 4 + 8 = 12.
  EXPECT_FLOAT_EQ(Eval("Research / Turn", q).mAdd, 12.0f);

  RuleQuery self;
  EXPECT_FLOAT_EQ(Eval("Morale", self).mAdd, 0.0f);
  self.SetCrewMember(mWorld.mCrew[2].Unit());
  // The member's perk level 4 times the amount 10. Without a member in the query the term counts
  // 0.
  EXPECT_FLOAT_EQ(Eval("Morale", self).mAdd, 40.0f);
}

TEST_F(RuleEngineTest, IntelligenceItemsScaleThroughAiIqWithoutReentering) {
  // The Sage Core is flagged INT: its own terms, also the one on "AI IQ",
  // are scaled by "AI IQ", which evaluates its terms as written.
  AddRuleBonus("AI IQ", RTK_TECH, mSage->mIndex, RTF_PERCENT, 50, 1);
  AddRuleBonus("Damage", RTK_TECH, mSage->mIndex, RTF_FLAT, 10, 1);
  AddRuleBonus("Damage", RTK_TECH, mDrill->mIndex, RTF_FLAT, 10, 1);  // no INT flag: as written
  // The INT item gives 10 * 1.5 = 15 and the drill its plain 10.
  EXPECT_FLOAT_EQ(Eval("Damage").mAdd, 25.0f);
  // The outer evaluation scales the item's own 50 by the nested result, 50 * 1.5 = 75. The nested
  // one takes 50 as written; without that guard the rule would call itself without end.
  EXPECT_FLOAT_EQ(Eval("AI IQ").mPercent, 75.0f);
}

TEST_F(RuleEngineTest, ConditionsSilenceTheirRuleAndItsSubRules) {
  static int sAllowed;
  // Set here and not only at the definition, because the static keeps its value if the test runs
  // again in the same process.
  sAllowed = 1;
  Rule* outer = new Rule("Outer", [](const RuleQuery&) { return sAllowed != 0; });
  // The 4 after the condition is handed to it as n at evaluation, so this rule speaks only for
  // item 4.
  Rule* inner = new Rule("Inner", [](const RuleQuery& q, int n) { return q.mItem == n; }, 4);
  Rule* plain = new Rule("Plain");
  outer->AddSubRule(inner);
  outer->AddSubRule(plain);
  AddRuleBonus("Inner", RTK_TECH, mDrill->mIndex, RTF_FLAT, 1, 1);
  AddRuleBonus("Plain", RTK_TECH, mDrill->mIndex, RTF_FLAT, 10, 1);
  RuleQuery q;
  EXPECT_FLOAT_EQ(Eval("Outer", q).mAdd, 10.0f);
  q.mItem = 4;
  EXPECT_FLOAT_EQ(Eval("Outer", q).mAdd, 11.0f);
  sAllowed = 0;
  // The closed outer condition also silences Plain, which has no condition of its own.
  EXPECT_FLOAT_EQ(Eval("Outer", q).mAdd, 0.0f);
  EXPECT_FLOAT_EQ(Eval("Inner", q).mAdd, 1.0f);  // a sub-rule asked alone keeps its own condition only
}

TEST_F(RuleEngineTest, NamesAreExactAndMisspeltOnesMakeEmptyRules) {
  const int count = mRegistry->Count();
  const int id = mRegistry->FindOrCreate("DamageAgg");
  EXPECT_EQ(mRegistry->RuleName(id), "DamageAgg");
  // The count does not move because a fresh registry already holds this rule.
  EXPECT_EQ(mRegistry->Count(), count);
  AddBonusesFromText(RTK_TECH, mDrill->mIndex, "+50% DamageAgg ");
  // The trailing space in the text is kept as part of the name, so the 50 % lands in a new rule
  // and "DamageAgg" gets nothing.
  EXPECT_EQ(mRegistry->Count(), count + 1);
  EXPECT_FLOAT_EQ(Eval("DamageAgg").mPercent, 0.0f);
  EXPECT_FLOAT_EQ(Eval("DamageAgg ").mPercent, 50.0f);
  EXPECT_EQ(mRegistry->FindOrCreate("DamageAgg "), mRegistry->Find("DamageAgg "));
}

// The sign is optional, a percent sign directly after the number sets the flag, and the rest is
// the name, which may be empty. Text that does not start with an amount fails and leaves zeros,
// and an oversized number is clamped to 1000000000 instead of overflowing.
TEST(RuleBonusText, ParsesAmountsPercentsAndNames) {
  struct Case {
    const char* mText;
    bool mOk;
    int mAmount;
    bool mPercent;
    const char* mNames;
  } cases[] = {
      {"+15% Laser Damage", true, 15, true, "Laser Damage"},
      {"-2 Armor Weight", true, -2, false, "Armor Weight"},
      {"12 Hold Space", true, 12, false, "Hold Space"},
      {"+5", true, 5, false, ""},
      {"-30%", true, -30, true, ""},
      {"Speed +10", false, 0, false, ""},
      {"", false, 0, false, ""},
      {"+99999999999999 Morale", true, 1000000000, false, "Morale"},
  };
  for (const Case& c : cases) {
    const BonusText b = ParseBonusText(c.mText);
    EXPECT_EQ(b.mOk, c.mOk) << c.mText;
    EXPECT_EQ(b.mAmount, c.mAmount) << c.mText;
    EXPECT_EQ(b.mPercent, c.mPercent) << c.mText;
    EXPECT_EQ(b.mNames, c.mNames) << c.mText;
  }
}

TEST(RuleBonusText, SkillGroupsExpandToTheirRules) {
  using V = std::vector<std::string>;
  EXPECT_EQ(ExpandRuleGroup("Combat Skills Development"),
            (V{"Light Weapons Development", "Heavy Weapons Development", "Energy Weapons Development",
               "Psi Development"}));
  EXPECT_EQ(ExpandRuleGroup("Skills in Crisis"),
            (V{"Light Weapons in Crisis", "Heavy Weapons in Crisis", "Energy Weapons in Crisis", "Psi in Crisis"}));
  // The ending selects the members as well as being copied onto them: "in Crisis" gives the four
  // combat skills, "in Deserts" all eight.
  EXPECT_EQ(ExpandRuleGroup("Skills in Deserts").size(), 8u);
  EXPECT_EQ(ExpandRuleGroup("Skills in Deserts")[7], "Scavenging in Deserts");
  EXPECT_EQ(ExpandRuleGroup("Weapon Skills when Outnumbered"),
            (V{"Light Weapons when Outnumbered", "Heavy Weapons when Outnumbered", "Energy Weapons when Outnumbered"}));
  EXPECT_EQ(ExpandRuleGroup("Other Skills"),
            (V{"Heavy Weapons", "Psi", "Medical", "Engineering", "Research", "Scavenging"}));
  // One more than the six of plain "Other Skills", so the two lists cannot be shared.
  EXPECT_EQ(ExpandRuleGroup("Other Skills Development").size(), 7u);
  EXPECT_EQ(ExpandRuleGroup("Non-Combat Skills"), (V{"Medical", "Engineering", "Research", "Scavenging"}));
  // A name that is no group comes back unchanged as a single rule.
  EXPECT_EQ(ExpandRuleGroup("Two Lowest Skills"), (V{"Two Lowest Skills"}));
}

TEST_F(RuleEngineTest, BonusLinesBecomeFlatOrPercentTerms) {
  AddBonusesFromText(RTK_TECH, mDrill->mIndex, "+15% Laser Damage");
  AddBonusesFromText(RTK_TECH, mDrill->mIndex, "-2 Armor Weight");
  AddBonusesFromText(RTK_TECH, mDrill->mIndex, "Hardens the hull");
  const Rule* laser = mRegistry->RuleAt(mRegistry->Find("Laser Damage"));
  ASSERT_EQ(laser->mTerms.size(), 1u);
  EXPECT_EQ(laser->mTerms[0]->mFlags, RTF_PERCENT);
  EXPECT_EQ(laser->mTerms[0]->mAmount, 15);
  const Rule* weight = mRegistry->RuleAt(mRegistry->Find("Armor Weight"));
  ASSERT_EQ(weight->mTerms.size(), 1u);
  EXPECT_EQ(weight->mTerms[0]->mFlags, RTF_FLAT);
  EXPECT_EQ(weight->mTerms[0]->mAmount, -2);
  // Text without an amount adds no term and creates no rule. Find reports that with -1, where
  // FindOrCreate would have made the rule.
  EXPECT_EQ(mRegistry->Find("Hardens the hull"), -1);
  EXPECT_EQ(mRegistry->DescribeTerm(*laser->mTerms[0]), "Drill: +15%");
}

TEST_F(RuleEngineTest, HandlesRebindWhenANewRegistryReplacesTheOld) {
  // Static, so the handle outlives the registry it first bound to.
  static RuleHandle site("Visibility");
  AddRuleBonus("Visibility", RTK_TECH, mDrill->mIndex, RTF_FLAT, 3, 1);
  EXPECT_FLOAT_EQ(site.Evaluate(RuleQuery()).mAdd, 3.0f);
  // The old registry goes before the new one is made, so the handle must notice the change and
  // look its name up again instead of using a rule that is gone.
  mRegistry.reset();
  mRegistry = std::make_unique<RuleRegistry>();
  EXPECT_FLOAT_EQ(site.Evaluate(RuleQuery()).mAdd, 0.0f);
}

}  // namespace

namespace {

TEST_F(RuleEngineTest, BonusDumpNamesEveryRuleThatContributes) {
  AddRuleBonus("Laser Accuracy", RTK_TECH, mDrill->mIndex, RTF_PERCENT, 12, 1);
  AddRuleBonus("Accuracy", RTK_TECH, mArmour->mIndex, RTF_FLAT, 3, 1);
  const std::vector<std::string> lines = mRegistry->DescribeBonuses(RuleQuery());
  // "AccuracyRule" with its sub-rules, "Accuracy" itself, then "AccuracyRule" once more.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "AccuracyRule");
  // A rule's line gives its flat and percent sums; the indented line per term names the source
  // item.
  EXPECT_EQ(lines[1], "  Accuracy: +3, +0%");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "AccuracyRule"), 2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Plate: +3"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Laser Accuracy"), lines.end());  // no laser in the query
}

}  // namespace
