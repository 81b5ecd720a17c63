// The stat text, the research page's description, the project tooltip and
// the bonus lines of tech items, string for string.

#include <gtest/gtest.h>

#include <string>

#include "SphereFixture.h"
#include "TechFixture.h"
#include "core/math/NumberText.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "research/ItemTexts.h"
#include "research/TechItem.h"
#include "support/RuleWorld.h"

using testsupport::Bit;
using testsupport::TechListBuilder;

namespace {

std::string C(int n) { return UIColourTag(n); }
std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}
// One expected stat row: the label in colour 3, then the value in colour 5. The line break is left
// to the caller, because two stats can share a row, as Range and MaxRng do further down.
std::string Stat(const std::string& label, const std::string& value) {
  return C(3) + label + ":<#>\t        <r>" + C(5) + value + "<#>";
}

class ItemTooltipTest : public ::testing::Test {
 protected:
  TechListBuilder mTech;
};

// Each case pairs a type and its flags with the first tooltip line they must give. Some flags are
// expected to drop out: a shield with the psi flag still reads as kinetic only, and a weapon with
// both range flags is named by the long one.
TEST_F(ItemTooltipTest, KindLinesOfShieldsWeaponsAndArmour) {
  struct Case {
    int type;
    uint64_t flags;
    const char* line;
  };
  const Case cases[] = {
      {TT_UNIT_EQUIP, Bit(TF_SHIELD) | Bit(TF_KINETIC) | Bit(TF_ENERGY), "Kinetic + Energy Shield"},
      {TT_UNIT_EQUIP, Bit(TF_SHIELD) | Bit(TF_KINETIC), "Kinetic Shield"},
      {TT_UNIT_EQUIP, Bit(TF_SHIELD) | Bit(TF_KINETIC) | Bit(TF_PSI), "Kinetic Shield"},
      {TT_WEAPON, Bit(TF_LONGRANGE) | Bit(TF_SCATTER) | Bit(TF_KINETIC), "Long Range Scatter Kinetic Damage"},
      {TT_WEAPON, Bit(TF_SHORTRANGE) | Bit(TF_LONGRANGE) | Bit(TF_EMP), "Long Range EMP Damage"},
      {TT_WEAPON, Bit(TF_PSI) | Bit(TF_BUFF) | Bit(TF_EFFECT), "Psi Effect"},
      {TT_WEAPON, Bit(TF_BIO) | Bit(TF_BOMB), "Bio Bomb"},
      {TT_ABILITY, Bit(TF_TEMPORAL) | Bit(TF_BUFF), "Temporal Buff"},
      {TT_ARMOR, Bit(TF_ENERGY) | Bit(TF_STORM), "Energy Damage Resistant"},
  };
  for (const Case& c : cases) {
    // The cases reuse one item name, so the list is emptied before each to keep earlier items out
    // of the result.
    TechListBuilder::Clear();
    TechItem& item = mTech.Add("Thing", c.type, c.flags);
    // With no stats or bonus texts set, three line breaks follow the kind line.
    EXPECT_EQ(item.Tooltip(), std::string(c.line) + "\n\n\n") << c.line;
  }
}

TEST_F(ItemTooltipTest, ExplosiveScatterLeavesOutScatterAndAddsTheExplosiveLine) {
  TechItem& item = mTech.Add("Rocket", TT_WEAPON, Bit(TF_LONGRANGE) | Bit(TF_SCATTER) | Bit(TF_EXPLOSIVE));
  // Scatter shows as a word in the table above, but gives way once the explosive flag is set.
  // Explosive appears twice: in the kind line and as a flag line of its own in colour 4.
  EXPECT_EQ(item.Tooltip(), "Long Range Explosive Damage\n\n\n" + C(4) + "Explosive<#>\n");
  TechItem& cloud = mTech.Add("Cloud", TT_WEAPON, Bit(TF_BIO) | Bit(TF_AOE));
  // The area flag leaves the kind line alone and only adds its flag line at the end.
  EXPECT_EQ(cloud.Tooltip(), "Bio Damage\n\n\n" + C(4) + "Area Effect<#>\n");
}

TEST_F(ItemTooltipTest, StatRowsBonusAndFlagLines) {
  // Armour without a damage flag gets no kind line, so the text opens with the bonus. TF_ADV is
  // set too, yet adds no line of its own.
  TechItem& armour = mTech.Add("Plate", TT_ARMOR, Bit(TF_STR) | Bit(TF_MED) | Bit(TF_ADV));
  armour.mSlotClass = 2;
  armour.mPrimary = 12;
  armour.mBonusTexts[0] = "+2 Strength";
  // The fraction is cut off, not rounded: 7.9 must show as 7.
  armour.mEffectDuration = 7.9f;
  armour.AddEffectStat(9, -10);
  EXPECT_EQ(armour.Tooltip(), "+2 Strength\n\n" + Stat("Duration", "7") + "\n" + Stat("Armor", "130") + "\n\n" +
                                  C(5) + "Enhanced Strength<#>\n" + C(4) + "Medical<#>\n");

  TechItem& kit = mTech.Add("Kit", TT_UNIT_EQUIP);
  kit.mSlotClass = 3;
  // For this equipment the secondary value is what the Charges row shows.
  kit.mSecondary = 3;
  kit.mWeight = 4;
  EXPECT_EQ(kit.Tooltip(), "\n" + Stat("Charges", "3") + "\n" + Stat("Weight", "4") + "\n");
}

TEST_F(ItemTooltipTest, TheStormStaffAmplifiesPsi) {
  mTech.Add("Filler", TT_RESOURCE);
  // The staff carries no flags, so its psi line cannot come from the flag words that the other
  // kind lines are built from.
  TechItem& staff = mTech.Add("Storm Staff", TT_WEAPON);
  EXPECT_EQ(staff.Tooltip(), "Amplifies Psi Attacks\n\n");
}

// Unlike the tests above, which build items in memory, these load them from sheets written by the
// test, because criticals and ranges come from the effect data.
class ItemFxTooltipTest : public TechFixture {};

TEST_F(ItemFxTooltipTest, CriticalHitsEndTheWeightRowAndRangesShow) {
  // The first row has 3 criticals, RL 12 and RM 8; the tooltip shows RM as Range and RL as MaxRng.
  // The second has 1 critical, RL 0 and RM 5.
  WriteData("FX.csv",
            "UID,Index,Pause,Criticals,Multi,Burst,BurstSep,PreShoot,Insta,RL,RM\n"
            "0,4,1,3,1,1,0,0,0,12,8\n"
            "1,3,1,1,1,1,0,0,0,0,5\n");
  // Everything has to be written before Load, which builds the items that Item() then finds by
  // name.
  WriteSheet({"0,Rifle,,Weapon,KINETIC,,,,,,,,,,,,,RIFLE,", "1,Pistol,,Weapon,KINETIC,,,,,,,,,,,,,PISTOL,"});
  WriteTexts("");
  Load();
  TechItem& rifle = Item("Rifle");
  rifle.mWeight = 5;
  const std::string critical = C(3) + "\tCritical Hit:<#>\t      <r>" + C(5) + "x3<#>";
  // The critical text hangs on the end of the weight row instead of starting its own line, and
  // both ranges share the row before it.
  EXPECT_EQ(rifle.Tooltip(), "Kinetic Damage\n\n" + Stat("Range", "8") + "\t" + Stat("MaxRng", "12") + "\n" +
                                 Stat("Weight", "5") + critical + "\n");
  // One critical is no critical line; a range of 0 hides both ranges.
  TechItem& pistol = Item("Pistol");
  pistol.mWeight = 2;
  // The missing Range row shows that RL 0 is enough to hide both values, although RM is 5.
  EXPECT_EQ(pistol.Tooltip(), "Kinetic Damage\n\n" + Stat("Weight", "2") + "\n");
}

TEST_F(ItemTooltipTest, InfoTextOfUnknownAndKnownItems) {
  // The item is never made available, so its name, type and flags must all stay out of the text.
  TechItem& hidden = mTech.Add("Secret Gun", TT_WEAPON, Bit(TF_KINETIC));
  const std::string unknown = "\r\t  " + C(4) + "<b1>UNKNOWN<b0><#><#>\n\n\n\n\n\n\r" + C(3) + MakeMiniIconTag(1001) +
                              "<#>  Unlocked by Mission Progress";
  EXPECT_EQ(hidden.InfoText(), unknown);
  // A module that is not available gets the same text, so the type must not leak either.
  hidden.mType = TT_MODULE;
  EXPECT_EQ(hidden.InfoText(), unknown);

  TechItem& drill = mTech.Add("Drill", TT_UNIT_EQUIP);
  drill.mAvailable = true;
  // The line break inside the note tests the indentation: on the page the second line must start
  // with a carriage return and four spaces, like the first bonus line.
  drill.mNote = "Bores.\nDeep.";
  drill.mBonusTexts[0] = "+1 Dig";
  // The name is put in capitals. After the one bonus text six more indented lines follow with
  // nothing on them, so unused bonus texts still take up their lines.
  EXPECT_EQ(drill.InfoText(), "\r\t  " + C(4) + "<b1>DRILL<b0><#><#>\n\n\t" + C(3) + "  TYPE:<#>  Unit Equipment\n\n\n    " +
                                  C(3) + "Bores.\n\r    Deep.<#>\r\n\r    +1 Dig" + Repeat("\n\r    ", 6));
}

// The title is put in capitals while the kind keeps its case. An empty note leaves out the line
// break before it as well, so the header then ends right after the kind.
TEST(ProjectHeaderText, TitleKindAndNote) {
  EXPECT_EQ(ProjectHeader("Laser Pistol", "Weapon", ""),
            C(4) + "<b1>LASER PISTOL<b0><#>\n\r" + C(3) + "<b1>TYPE:<b0><#> Weapon");
  EXPECT_EQ(ProjectHeader("Lab", "Module", "Quiet."),
            C(4) + "<b1>LAB<b0><#>\n\r" + C(3) + "<b1>TYPE:<b0><#> Module\r\n" + C(3) + "Quiet.<#>");
}

// A line is split only if it starts with a plus sign or a digit and has words after the number. So
// "-1 Speed" and "+5" stay whole, and highlighting does not change the latter. Where a line is
// split, highlighting turns the number from colour 5 to colour 10 and leaves the label in colour
// 3.
TEST(BonusLineText, NumbersAlignRightAndOtherLinesStayPlain) {
  struct Case {
    const char* line;
    bool highlight;
    std::string expected;
  };
  // Despite its name the string holds a backspace character, the separator expected between number
  // and label.
  const std::string tab(1, '\b');
  const Case cases[] = {
      {"+10% Research Speed", false, C(5) + "        <r>+10%  <#>" + tab + C(3) + "Research Speed<#>\r"},
      {"+2 Crew Capacity", true, C(10) + "        <r>+2 <#>" + tab + C(3) + "Crew Capacity<#>\r"},
      {"3 Extra Slots", false, C(5) + "        <r>3 <#>" + tab + C(3) + "Extra Slots<#>\r"},
      {"-1 Speed", false, "-1 Speed\r"},
      {"+5", true, "+5\r"},
      {"Faster Healing", false, "Faster Healing\r"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatBonusLine(c.line, c.highlight), c.expected) << c.line;
}

// Loads one chain of techs, each the child of the one before: Root, Optics, Laser Rifle, Lab Bay,
// Lens Array. Optics, Laser Rifle and Lab Bay are levels 1 to 3 of the sphere Lenses, which is
// where "[ 1 / 3 ]" and "[ 3 / 3 ]" in the expected texts come from.
class ProjectTooltipTest : public SphereFixture {
 protected:
  void SetUp() override {
    SphereFixture::SetUp();
    Write({"0,Root,Resource,,,,-2,,,0,1", "1,Optics,Weapon,,Lenses,1,-1,,Root,2000,",
           "2,Laser Rifle,Weapon,,Lenses,2,-1,,Optics,1500,", "3,Lab Bay,Module,RES,Lenses,3,-1,,Laser Rifle,10,",
           "4,Lens Array,Weapon,,,,-1,,Lab Bay,100,"},
          {"0,Lenses,Lens Craft,LAB,1,1,,,1,Light."});
    Load();
  }
  // The tests steer status and ETA through its flags, rate and stored points; ProjectTooltip
  // itself takes only a tech index.
  FakeBase mBase;
};

TEST_F(ProjectTooltipTest, StatusBlueprintComplexityAndEta) {
  const int optics = FindTechIndex("Optics");
  TechItem& item = Item("Optics");
  item.mAvailable = true;
  item.mLocked = false;
  item.mNote = "Glass.";
  mBase.mFlags = uint64_t{1} << 15;  // the campaign has opened the spheres
  const int cost = item.GetResearchCost();
  // Below 1000 the grouped number would look like a plain one, and the comparison would not show
  // that grouping happens.
  ASSERT_GT(cost, 999);
  const std::string head = ProjectHeader("Optics", item.GetCategoryName(), "Glass.") + "\r\n" +
                           MarkupHeading("SPHERE: ") + "Lens Craft [ 1 / 3 ]\r\n" + MarkupHeading("STATUS: ");
  const std::string complexity = MarkupHeading("Complexity:") + "\n\r\t\t" +
                                 MarkupHighlight(IntToStringGrouped(cost) + " " + MakeMiniIconTag(104)) + "\n\r";
  // A paused sphere with no researchers: incomplete and inactive; the ETA's
  // heading and value laid out as the complexity's.
  Sphere("Lenses").mPriority = 0;
  // The idle project is compared as a whole string, which also fixes the order: header, sphere,
  // status, complexity, ETA.
  EXPECT_EQ(TechItem::ProjectTooltip(optics), head + "Incomplete\r\n" + complexity + MarkupHeading("ETA:") +
                                                  "\n\r\t\t" + "N/A\n\r" + MarkupHighlight("Project Inactive") +
                                                  "\n\n");
  // Half a blueprint, a sphere with priority and a base with a research rate turn the same project
  // active. From here on only fragments are compared, so the ETA figure itself is not pinned down.
  item.mBlueprint = 0.5f;
  Sphere("Lenses").mPriority = 2;
  mBase.mRate = 10.0f;
  mBase.mStored = 1000.0f;
  const std::string text = TechItem::ProjectTooltip(optics);
  EXPECT_NE(text.find(MakeSmallIconTag(46) + MarkupHighlight("  Found Blueprint\n\rProject has Increased Research Speed") +
                      "\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("Researching"), std::string::npos);
  EXPECT_NE(text.find(MarkupHighlight("With Current Priorities")), std::string::npos);
  // Only read: the bank keeps its points.
  EXPECT_EQ(mBase.mStored, 1000.0f);
}

// A finished module keeps asking to be built while its child, Lens Array, is still held back. The
// prompt must be the last thing in the text.
TEST_F(ProjectTooltipTest, ResearchedModuleAsksToBeBuilt) {
  TechItem& bay = Item("Lab Bay");
  bay.mResearched = true;
  const std::string text = TechItem::ProjectTooltip(FindTechIndex("Lab Bay"));
  const std::string tail = MarkupHeading("STATUS: ") + "Complete\r\n" + "\n\n" + C(4) + MakeSmallIconTag(359) +
                           " Construct this Module\n     To Access New Research!<#>";
  EXPECT_NE(text.find("Lens Craft [ 3 / 3 ]"), std::string::npos);
  EXPECT_TRUE(text.ends_with(tail)) << text;
  // Once its child is researched and unlocked, the module holds nothing back.
  Item("Lens Array").mResearched = true;
  // The child is now both researched and unlocked, so the text must stop right after the status.
  Item("Lens Array").mLocked = false;
  const std::string done = TechItem::ProjectTooltip(FindTechIndex("Lab Bay"));
  EXPECT_TRUE(done.ends_with(MarkupHeading("STATUS: ") + "Complete\r\n")) << done;
}

}  // namespace
