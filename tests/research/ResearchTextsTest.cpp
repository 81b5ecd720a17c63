// Research texts: the text file's line kinds and reusable blocks, the split
// of bonus lines off the notes, module level texts and bonus registration.

#include <gtest/gtest.h>

#include "TechFixture.h"
#include "research/ResearchTexts.h"
#include "strategy/rules/Rule.h"
#include "core/files/PakFile.h"
#include "support/RuleWorld.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

using testsupport::FakeWorld;
using testsupport::TechListBuilder;

namespace {

// Each test gets a fresh mTech, through which it adds the tech items whose texts the functions
// fill in. The string helpers need no item and are checked by a plain TEST further down.
class ResearchTextsTest : public ::testing::Test {
 protected:
  TechListBuilder mTech;
};

// A research text file that is there without a single "Name:" line is named
// once, however often it is loaded.
TEST_F(ResearchTextsTest, AFileWithoutNameLinesIsNamedOnce) {
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("restext"));
  // The folder lists are read again once the scratch folder is entered, so that the mods path
  // below is found there. The same call after Remove keeps the deleted folder from staying listed
  // for later tests.
  PakManager::Get().LoadDirectories();
  TechItem& drill = mTech.Add("Drill", TT_WEAPON);
  // "Nome:" does not count as a name line, so the Desc line after it has no item to go to and
  // Drill's text stays empty.
  testsupport::WriteFile("mods/Words/ResText.txt", "Nome: Drill\nDesc: Bores through rock.\n");
  testing::internal::CaptureStderr();
  LoadResearchTexts();
  LoadResearchTexts();
  // Both loads run under one capture and the whole output is compared, so a second report from the
  // second load would fail here.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ormhold: cannot read Words/ResText.txt: no \"Name:\" line\n");
  EXPECT_EQ(drill.mDesc, "");
  scratch.Remove();
  PakManager::Get().LoadDirectories();
}

TEST_F(ResearchTextsTest, KeyedLinesBlocksAndContinuations) {
  TechItem& drill = mTech.Add("Drill", TT_WEAPON);
  TechItem& hull = mTech.Add("Hull Plate", TT_ARMOR);
  // The first *Storm, with an indented line under it, defines the block; the later ones insert it
  // where they stand. In Drill's section it joins the Desc above it. In Hull Plate's it comes
  // before any Desc or Note and leaves nothing in either. Lines under a name that no item has are
  // dropped and must not run on into Drill, the item before.
  ReadResearchText(
      "# research texts\r\n"
      "*Storm\r\n"
      "   Rated for the worst of the storm season.\r\n"
      "Name: Drill\r\n"
      "Desc: Bores through rock.\r\n"
      "\tA second line.\r\n"
      "*Storm\r\n"
      "Note: Heavy.   \r\n"
      "+15% Scrap from Scavenging\r\n"
      "Digs deep.\r\n"
      "-1 Speed\r\n"
      "Name: Nobody Has This\r\n"
      "Note: lost\r\n"
      "Desc: lost\r\n"
      "Name: Hull Plate\r\n"
      "*Storm\r\n"
      "Desc: Para one.\r\n"
      "\r\n\r\n\r\n"
      "Para two.\r\n");
  EXPECT_EQ(drill.mDesc, "Bores through rock.\nA second line.\nRated for the worst of the storm season.");
  EXPECT_EQ(drill.mNote, "Heavy.\nDigs deep.");
  // Signed lines leave the note in their order, even with "Digs deep." standing between them.
  EXPECT_EQ(drill.mBonusTexts[0], "+15% Scrap from Scavenging\n-1 Speed");
  // Three empty lines make four breaks in a row, which become three.
  EXPECT_EQ(hull.mDesc, "Para one.\n\n\nPara two.");
  EXPECT_EQ(hull.mNote, "");
}

TEST(ResearchTextHelpers, SplitRewriteAndStaffLines) {
  std::string note, bonus;
  // The empty line between the two bonuses ends up in neither part.
  SplitNoteBonuses("Keeps the crew fed.\n+2 Crew Capacity\n\n+10% ProdSpeed", note, bonus);
  EXPECT_EQ(note, "Keeps the crew fed.");
  EXPECT_EQ(bonus, "+2 Crew Capacity\n+10% ProdSpeed");
  // A staff line gives its leading number, with or without a percent sign. Zero means either no
  // staff line, as with ProdSpeed, or a staff line without a number.
  EXPECT_EQ(CrewCapacityBonus("+2 Engineers"), 2);
  EXPECT_EQ(CrewCapacityBonus("+5% Medical Staff Morale"), 5);
  EXPECT_EQ(CrewCapacityBonus("+10% ProdSpeed"), 0);
  EXPECT_EQ(CrewCapacityBonus("More Researchers"), 0);
  // The last argument drops the plus sign. A minus is not carried over to the new amount, so "-3"
  // rewritten with 2 reads "2".
  EXPECT_EQ(RewriteBonusAmount("+10% ProdSpeed", 6, false), "+6% ProdSpeed");
  EXPECT_EQ(RewriteBonusAmount("+10% ProdSpeed", 6, true), "6% ProdSpeed");
  EXPECT_EQ(RewriteBonusAmount("-3 Speed", 2, false), "2 Speed");
  EXPECT_EQ(RewriteBonusAmount("+4", 9, false), "+9");
  EXPECT_EQ(TrimText(" \t\r\nx y\r\n"), "x y");
  EXPECT_EQ(TrimText(" \r\n"), "");
}

TEST_F(ResearchTextsTest, ModuleLevelTextsScaleStaffAndOtherLines) {
  TechItem& bay = mTech.Add("Engineering Bay", TT_MODULE);
  bay.mBonusTexts[0] = "+2 Engineers\n+10% ProdSpeed";
  // Slot 0 is both input and output: it holds the full text before the call and the level 1 text
  // after it. Here 2 engineers become 1, 2, 2 and 10% becomes 2, 6, 10 over the three levels.
  ModuleLevelTexts(bay);
  EXPECT_EQ(bay.mLevelMode, 3);
  EXPECT_EQ(bay.mBonusTexts[0], "1 Engineers\n+2% ProdSpeed");
  EXPECT_EQ(bay.mBonusTexts[1], "2 Engineers\n+6% ProdSpeed");
  EXPECT_EQ(bay.mBonusTexts[2], "2 Engineers\n+10% ProdSpeed");
  EXPECT_EQ(bay.mIncreaseTexts[0], "+1 Engineers\n+2% ProdSpeed");
  EXPECT_EQ(bay.mIncreaseTexts[1], "+1 Engineers\n+4% ProdSpeed");
  // The step from level 2 to 3 adds no engineer (2 - 2 = 0), so that line is left out and just the
  // 10 - 6 = 4% remains.
  EXPECT_EQ(bay.mIncreaseTexts[2], "+4% ProdSpeed");
  // GetLevelValue counts levels from 1, while the text arrays count from 0.
  EXPECT_EQ(bay.GetLevelValue(1), 1);
  EXPECT_EQ(bay.GetLevelValue(3), 2);
  EXPECT_EQ(bay.GetMiddleLevelValue(), 2);

  TechItem& farm = mTech.Add("Hydroponics", TT_MODULE);
  farm.mBonusTexts[0] = "+4 Researchers\n+8 Food Production";
  // Food has no percent sign and scales by (level - 1) / 2, giving 0, 4 and 8, unlike the 2, 6, 10
  // of a percent line.
  ModuleLevelTexts(farm);
  EXPECT_EQ(farm.mBonusTexts[0], "2 Researchers");  // 8 x 0 / 2 is no bonus
  EXPECT_EQ(farm.mBonusTexts[1], "3 Researchers\n4 Food Production");
  EXPECT_EQ(farm.mBonusTexts[2], "4 Researchers\n8 Food Production");

  TechItem& beacon = mTech.Add("Beacon", TT_MODULE);
  beacon.mBonusTexts[0] = "+3 Intel";
  // Without a staff line the module stays in mode 1: its text is left as written and its level
  // value is 0.
  ModuleLevelTexts(beacon);
  EXPECT_EQ(beacon.mLevelMode, 1);
  EXPECT_EQ(beacon.mLevelTable, nullptr);
  EXPECT_EQ(beacon.mBonusTexts[0], "+3 Intel");
  EXPECT_EQ(beacon.GetLevelValue(1), 0);

  TechItem& odd = mTech.Add("Odd Bay", TT_MODULE);  // a staff sum of 3 has no table
  odd.mBonusTexts[0] = "+3 Engineers\n+9% ProdSpeed";
  testing::internal::CaptureStderr();
  ModuleLevelTexts(odd);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("staff sum of 3 has no level table"), std::string::npos);
  EXPECT_EQ(odd.mLevelMode, 3);
  EXPECT_EQ(odd.mLevelTable, nullptr);
  // With no table the mode is still 3, so mode 3 does not promise a table. The level texts keep
  // the full amounts and the increase texts stay empty.
  EXPECT_EQ(odd.mBonusTexts[1], "3 Engineers\n+9% ProdSpeed");
  EXPECT_EQ(odd.mIncreaseTexts[1], "");

  TechItem& quarters = mTech.Add("Barracks", TT_MODULE);
  quarters.mBonusTexts[0] = "+22 Crew Capacity";
  ModuleLevelTexts(quarters);
  EXPECT_EQ(quarters.mBonusTexts[2], "22 Crew Capacity");
  EXPECT_EQ(quarters.GetLevelValue(2), 16);
}

TEST_F(ResearchTextsTest, RegistrationUsesTheSourceKindOfEachType) {
  FakeWorld world;
  TechItem& lab = mTech.Add("Laboratory", TT_MODULE);
  lab.mBonusTexts[0] = "+2 Researchers\n+10% Research Speed";
  TechItem& drill = mTech.Add("Drill", TT_WEAPON);
  drill.mBonusTexts[0] = "+5 Scrap from Scavenging\nDigs.";
  TechItem& tactic = mTech.Add("Hold Fast", TT_TACTIC);
  tactic.mBonusTexts[0] = "+50 Bravery";
  RuleRegistry registry;
  // The bonus texts must be set before this call, which registers what they say. Modules and
  // researched flags may change later, since the evaluations below follow them without a new
  // registration.
  RegisterAllItemBonuses();
  RuleHandle speed("Research Speed");
  RuleHandle yield("Scrap from Scavenging");
  RuleHandle bravery("Bravery");
  world.mModules[21] = {lab.mIndex, 2, true};
  world.mModules[22] = {lab.mIndex, 3, true};
  EXPECT_FLOAT_EQ(speed.Evaluate(RuleQuery()).mPercent, 16.0f);  // 6 at level 2, 10 at level 3
  EXPECT_FLOAT_EQ(yield.Evaluate(RuleQuery()).mAdd, 0.0f);
  drill.mResearched = true;
  EXPECT_FLOAT_EQ(yield.Evaluate(RuleQuery()).mAdd, 5.0f);
  tactic.mResearched = true;
  // A researched tactic adds nothing here, unlike the researched weapon above.
  EXPECT_FLOAT_EQ(bravery.Evaluate(RuleQuery()).mAdd, 0.0f);
  const Rule* researchers = registry.RuleAt(registry.Find("Researchers"));
  ASSERT_EQ(researchers->mTerms.size(), 3u);
  // A module has one term per level. The source index packs the level into the low 16 bits and the
  // item index above them: item 5 at level 3 would be 5 x 65536 + 3 = 327683.
  EXPECT_EQ(researchers->mTerms[2]->mSourceIndex, 3 + 65536 * lab.mIndex);
}

using ResearchTextFileTest = TechFixture;

// Just the sheet is written, so the load has to report the absent text file and still finish with
// the items in place.
TEST_F(ResearchTextFileTest, AMissingFileLeavesTextsEmpty) {
  WriteSheet({"0,Science,,,,,,,,,,,,,,,,,"});
  testing::internal::CaptureStderr();
  Load();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Words/ResText.txt is missing"), std::string::npos);
  EXPECT_EQ(Item("Science").mNote, "");
}

}  // namespace
