// The trait and perk files: every line kind, the effect terms they register,
// the tidied texts, the requirements and the perk page's category groups.

#include <gtest/gtest.h>

#include <memory>

#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "research/TechItem.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/PerkList.h"
#include "strategy/rules/Rule.h"
#include "support/RuleWorld.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

using testsupport::FakeCrew;
using testsupport::FakeWorld;

namespace {

// Feeds perk file lines one at a time to a PerkReader and checks the perks it builds and the rule
// terms their effect lines register. The reader keeps its place between lines: a category line
// covers the records after it, and the lines below a numbered record belong to that record. Effect
// texts and terms are there as soon as the lines are read, while the tests of descriptions and
// requirements call FinishPerks after the last line. The later tests check requirements against a
// unit and the flags for the perk page's groups.
class PerkGrammar : public ::testing::Test {
 protected:
  void SetUp() override { mRegistry = std::make_unique<RuleRegistry>(); }
  void TearDown() override {
    // The reader allocates the perks and leaves them to the owner of the list. TearDown runs
    // before the members are destroyed, so the registry still stands while the perks go.
    for (Perk* p : mList) delete p;
  }
  void Lines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) mReader.PerkFileLine(line);
  }
  float Percent(const char* rule, const RuleQuery& q) {
    RuleHandle handle(rule);
    return handle.Evaluate(q).mPercent;
  }
  std::vector<Perk*> mList;
  // The reader fills this very list, so mList must be declared, and thus constructed, before it.
  PerkReader mReader{mList};
  std::unique_ptr<RuleRegistry> mRegistry;
  FakeWorld mWorld;
};

TEST_F(PerkGrammar, EveryLineKind) {
  Lines({"x",  // one character: skipped
         "*MEDICAL", "1 Steady_Hands & Co", "!SKULL", "@LEV 3", "@Med 40", "Keeps calm. Works fast.", "Never tires",
         "2 Sniper", "!NO_SUCH_ICON", "@PERK Steady Hands & Co", "@PROJ 12", "@TECHFLAG PSI|BIO", "@Strength 60",
         "*MISC", "3 Drifter"});
  FinishPerks(mList);
  ASSERT_EQ(mList.size(), 3u);
  const Perk& a = *mList[0];
  EXPECT_EQ(a.mId, 0);
  EXPECT_EQ(a.mName, "Steady Hands & Co");  // "&" is on the keep list
  EXPECT_EQ(a.mCategory, "MEDICAL");
  EXPECT_EQ(a.mIcon, 2);
  EXPECT_EQ(a.mJob, 4);
  EXPECT_EQ(a.mRequiredLevel, 3);
  EXPECT_EQ(a.mRequiredStat, ST_MEDICAL);
  EXPECT_EQ(a.mRequiredStatValue, 40);
  // Each full stop inside the text becomes "\n\r" and the space after it stays, hence the blank
  // before "Works".
  EXPECT_EQ(a.mDescription, "Keeps calm\n\r Works fast\n\rNever tires");

  const Perk& b = *mList[1];
  // A "!" line with an unknown name leaves -1, and the category's icon does not step in. Drifter
  // below has no "!" line at all and gets 40.
  EXPECT_EQ(b.mIcon, -1);
  EXPECT_EQ(b.mRequiredPerk, 0);
  EXPECT_EQ(b.mRequiredProjects, 12);
  // The names between the bars are looked up one by one, and each sets the bit of its own number.
  EXPECT_EQ(b.mRequiredTechFlags, static_cast<int32_t>((1u << TF_PSI) | (1u << TF_BIO)));
  EXPECT_EQ(b.mRequiredStat, -1);  // the full name is no short name
  // The 60 is stored although no stat was matched, so the value means nothing without a look at
  // mRequiredStat.
  EXPECT_EQ(b.mRequiredStatValue, 60);

  const Perk& c = *mList[2];
  EXPECT_EQ(c.mIcon, 40);
  EXPECT_EQ(c.mJob, 255);
  EXPECT_EQ(c.mRequiredPerk, -1);
  EXPECT_TRUE(c.mDescription.empty());
  EXPECT_EQ(FindPerkIn(mList, "Drifter"), 2);
  EXPECT_EQ(FindPerkIn(mList, "drifter"), -1);
}

TEST_F(PerkGrammar, LinesBeforeTheFirstRecordChangeNothing) {
  // These kinds of line write to the current perk. With no record read yet there is none, and they
  // must not create one.
  Lines({"!SKULL", ".I+5 Psi", "@LEV 3", "A stray description."});
  EXPECT_TRUE(mList.empty());
}

TEST_F(PerkGrammar, StaffScopeRegistersPercentTermsOnEveryCombatSkill) {
  Lines({"*COMBAT", "1 Drill", ".S+10% Combat Skills Development"});
  FakeCrew& crew = mWorld.mCrew.emplace_back();
  crew.mDuty = 5;
  // mPerks counts how often the member holds each perk. One holding of perk 0 on duty 5 gives 1 x
  // 10% to a query that filters on 5; the filter 6 further down matches nobody and gives 0.
  crew.mPerks[0] = 1;
  RuleQuery q;
  q.mJobFilter = 5;
  // Each development rule answers for its own skill (the query's item).
  const std::pair<const char*, int> rules[] = {{"Light Weapons Development", ST_LIGHT},
                                               {"Heavy Weapons Development", ST_HEAVY},
                                               {"Energy Weapons Development", ST_ENERGY},
                                               {"Psi Development", ST_PSI},
                                               {"Medical Development", ST_MEDICAL}};
  for (const auto& [rule, skill] : rules) {
    q.mItem = skill;
    EXPECT_FLOAT_EQ(Percent(rule, q), skill == ST_MEDICAL ? 0.0f : 10.0f) << rule;
  }
  q.mItem = ST_PSI;
  q.mJobFilter = 6;
  EXPECT_EQ(Percent("Psi Development", q), 0.0f);
  const std::string& effects = mList[0]->mEffects;
  EXPECT_EQ(effects, MakeMiniIconTag(397) + " " + MakeColourTag(GetUIColour(10)) + "+10% Combat Skills Development<#>");
}

TEST_F(PerkGrammar, OwnScopeCountsTheHoldersPerksAndMarksShow) {
  Lines({"*MISC", "1 Lucky", ".I^+4 Two Lowest Skills", ".I-10% Evade", ".I-100% Chance to Cripple a Limb",
         ".+5 Psi"});
  FakeCrew crew;
  crew.mPerks[0] = 2;
  RuleQuery q;
  q.mCrew = crew.Unit();
  RuleHandle lowest("Two Lowest Skills");
  // The member holds the perk twice, so both terms double: 2 x 4 = 8 here and 2 x -10 = -20 for
  // Evade.
  EXPECT_FLOAT_EQ(lowest.Evaluate(q).mAdd, 8.0f);
  EXPECT_FLOAT_EQ(Percent("Evade", q), -20.0f);
  // No scope letter: the first character goes and the terms never count.
  RuleHandle psi("Psi");
  EXPECT_EQ(psi.Evaluate(q).mAdd, 0.0f);
  const std::string bad = MakeColourTag(GetUIColour(9)), good = MakeColourTag(GetUIColour(10));
  // Only the first of the three ".I" lines carries icon 398; the last line has no such scope and
  // gets 397. The colour follows the meaning and not the sign: a minus is bad for Evade but good
  // for the chance to cripple. The "^" is not shown.
  EXPECT_EQ(mList[0]->mEffects, MakeMiniIconTag(398) + " " + good + "+4 Two Lowest Skills<#>\n\n " + bad +
                                    "-10% Evade<#>\n\n " + good + "-100% Chance to Cripple a Limb<#>\n\n" +
                                    MakeMiniIconTag(397) + " " + good + "5 Psi<#>");
}

TEST(PerkText, CleanTextFoldsAndMaps) {
  // The literal is split after \xF1 because a hex escape takes in every hex digit that follows,
  // and the "e" of "ez" would become part of it. Without a keep list "&" turns into "+".
  EXPECT_EQ(CleanText("Jos\xE9 N\xFA\xF1" "ez_Ortiz & Sons", nullptr), "Jose Nunez Ortiz + Sons");
  EXPECT_EQ(CleanText("Lil\x92 \xC7" "a \xD6" "l \xDC" "ber", nullptr), "Lil' Ca Ol Uber");
  EXPECT_EQ(CleanText("A#B~C", kPerkKeepList), "A#B~C");  // anything else stays as it is
  EXPECT_EQ(PerkCategoryIcon("PSI"), 961);
  EXPECT_EQ(PerkCategoryJob("SCAVENGER"), 1);
  EXPECT_EQ(PerkCategoryIcon("HOBBY"), 40);
  EXPECT_EQ(PerkCategoryJob("HOBBY"), 255);
}

TEST(PerkText, ReadsAWindowsFileWithCrLfEndings) {
  testsupport::ScratchFolder folder;
  ASSERT_TRUE(folder.MakeAndEnter("perks"));
  std::filesystem::create_directories(folder.Path() / "mods");
  testsupport::WriteFile(folder.Path() / "mods" / "Perks.txt",
                         "*RESEARCH\r\n1 Bookish\r\n.I+2 Research\r\nReads\x92 everything. Twice.\r\n");
  std::vector<Perk*> list;
  PerkReader reader(list);
  // The bare name is found under "mods" in the current folder, which is why the test has to enter
  // the scratch folder first.
  reader.ReadFile("Perks.txt");
  FinishPerks(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->mName, "Bookish");
  EXPECT_EQ(list[0]->mJob, 3);
  EXPECT_EQ(list[0]->mDescription, "Reads' everything\n\r Twice");
  delete list[0];
}

class Requirements : public ::testing::Test {
 protected:
  CUnit mUnit{0, -1};
  testsupport::TechListBuilder mTech;
};

TEST_F(Requirements, EachCheckOnItsOwn) {
  Perk none;
  EXPECT_TRUE(PerkRequirementMet(none, mUnit, 0, 0));

  Perk level;
  level.mRequiredLevel = 3;
  mUnit.mLevel = 2;
  EXPECT_FALSE(PerkRequirementMet(level, mUnit, 0, 0));
  mUnit.mLevel = 3;
  EXPECT_TRUE(PerkRequirementMet(level, mUnit, 0, 0));

  Perk strong;
  strong.mRequiredStat = ST_STR;
  strong.mRequiredStatValue = 60;
  // The limit itself is enough, and the stat is not rounded up to it: 59.9 fails and 60 passes.
  mUnit.mStats[ST_STR].Current() = 59.9f;
  EXPECT_FALSE(PerkRequirementMet(strong, mUnit, 0, 0));
  mUnit.mStats[ST_STR].Current() = 60.0f;
  EXPECT_TRUE(PerkRequirementMet(strong, mUnit, 0, 0));

  Perk follow;
  follow.mRequiredPerk = 4;
  EXPECT_FALSE(PerkRequirementMet(follow, mUnit, 0, 0));
  // Slot content 2004 is the code for perk 4: kind 2 x 1000 + 4.
  mUnit.mSlots[11].mContent = 2004;
  EXPECT_TRUE(PerkRequirementMet(follow, mUnit, 0, 0));

  Perk flags;
  flags.mRequiredTechFlags = 0b1010;
  EXPECT_FALSE(PerkRequirementMet(flags, mUnit, 0b0101, 0));
  // One shared bit is enough. 1010 and 0100'0010 have bit 1 in common, while 1010 and 0101 above
  // share none.
  EXPECT_TRUE(PerkRequirementMet(flags, mUnit, 0b0100'0010, 0));

  Perk projects;
  projects.mRequiredProjects = 10;
  EXPECT_FALSE(PerkRequirementMet(projects, mUnit, 0, 9));
  EXPECT_TRUE(PerkRequirementMet(projects, mUnit, 0, 10));
}

TEST_F(Requirements, CategoryGroupsOfThePerkPage) {
  std::vector<Perk*> list;
  PerkReader reader(list);
  // A new group starts wherever the category changes, so the second COMBAT is a group of its own.
  // "@LEV 5" belongs to C, which is perk 3. The calls below start at perk 1 and so leave the trait
  // out.
  for (const char* line : {"*STR", "1 Trait", "*COMBAT", "2 A", "3 B", "*MEDICAL", "4 C", "@LEV 5", "5 D", "*MISC",
                           "6 E", "*COMBAT", "7 F"})
    reader.PerkFileLine(line);
  FinishPerks(list);
  uint8_t flags[kPerkCategoryGroups];
  PerkCategoryFlags(list, 1, nullptr, 0, 0, flags);
  // Without a unit the whole table is set to 1, also the entries past the four groups of this
  // list.
  for (uint8_t f : flags) EXPECT_EQ(f, 1);

  mUnit.mJob = JOB_SOLDIER;
  PerkCategoryFlags(list, 1, &mUnit, 0, 0, flags);
  // COMBAT (A, B), MEDICAL (D; C is not met), MISC, COMBAT again.
  const uint8_t expected[] = {1, 0, 1, 1, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(flags[i], expected[i]) << i;

  mUnit.mJob = JOB_MEDICAL;
  PerkCategoryFlags(list, 1, &mUnit, 0, 0, flags);
  EXPECT_EQ(flags[0], 0);
  // One perk that can be taken opens the group: D has no requirement, so C's level does not
  // matter.
  EXPECT_EQ(flags[1], 1);

  std::vector<CUnit*> crew = {&mUnit};
  mUnit.mSlots[11].mContent = 2003;
  mUnit.mSlots[12].mContent = 2003;
  mUnit.mDeployed = true;
  CountPerkHolders(list, crew);
  // Holders are counted by slot and not by member: one unit with perk 3 in two slots makes 2.
  EXPECT_EQ(list[3]->mHolders, 2);
  EXPECT_EQ(list[3]->mDeployedHolders, 2);
  EXPECT_EQ(list[0]->mHolders, 0);
  for (Perk* p : list) delete p;
}

// More than 20 groups for one crew member: the table stops at 20.
TEST_F(Requirements, CategoryGroupsStopAtTheTable) {
  std::vector<Perk*> list;
  PerkReader reader(list);
  // The category changes at each step, so every perk opens a group and 30 groups meet a table of
  // 20. Even groups are COMBAT and closed to a researcher, odd ones are MISC and open, which is
  // why entry 19 must be 1.
  for (int i = 0; i < 30; ++i) {
    reader.PerkFileLine(i % 2 ? "*MISC" : "*COMBAT");
    reader.PerkFileLine(("1 P" + std::to_string(i)).c_str());
  }
  FinishPerks(list);
  uint8_t flags[kPerkCategoryGroups + 4] = {};
  // A marker just behind the table: it changes if the flags are written past entry 19.
  flags[kPerkCategoryGroups] = 0xAB;
  mUnit.mJob = JOB_RESEARCH;
  PerkCategoryFlags(list, 0, &mUnit, 0, 0, flags);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[19], 1);
  EXPECT_EQ(flags[kPerkCategoryGroups], 0xAB);
  for (Perk* p : list) delete p;
}

}  // namespace
