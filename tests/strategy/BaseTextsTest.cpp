// The texts of the base pages and of the crew: durations, birth dates, stat
// lines, perk requirements, Sign bonuses, slot and crew tooltips, and the
// tab numbers and group summaries of the base pages on a small base.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "gui/pages/ProtoPage.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/base/StaffGroup.h"
#include "strategy/base/texts/BaseTexts.h"
#include "strategy/calendar/TimeText.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewTexts.h"
#include "strategy/crew/Identity.h"
#include "strategy/crew/PerkList.h"
#include "strategy/insights/Insight.h"
#include "support/ClearPlayer.h"
#include "support/RuleWorld.h"

using testsupport::TechListBuilder;

namespace {

// Compares generated text, markup tags included, with exact expected strings, so a changed tab,
// line break or colour entry fails a test. The first tests call plain formatting functions with
// numbers or a single perk or item. Those built on BaseTextsPlayer first fill the one shared
// CPlayer with crew, modules and counters, because slot tooltips, squad buttons and group
// summaries read their data from it. Slot tooltips also read the current page, so they need
// SetCurrentPage before the call. Expected strings are often put together from the same tag
// helpers, which the test of markup pieces checks on their own.
TEST(BaseTexts, DurationsInShortFormAndInWords) {
  // Parts are cut off, not rounded: 1.9 days is one day and 21.6 hours, shown as 1d 21h. The short
  // form shows two units at most and drops the hours once there is a year, while the words keep
  // one unit and count 400 days without years. Anything below an hour reads as one hour.
  const struct {
    float days;
    const char* shortText;
    const char* words;
  } cases[] = {
      {0.01f, "1h", "1 hour"},       {0.04f, "1h", "1 hour"},        {0.5f, "12h", "12 hours"},
      {1.5f, "1d 12h", "1 day"},     {1.9f, "1d 21h", "1 day"},      {3.25f, "3d 6h", "3 days"},
      {400.0f, "1Y 35d", "400 days"}, {730.0f, "2Y 0d", "730 days"}, {0.0f, "1h", "1 hour"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DurationText(c.days), c.shortText) << c.days;
    EXPECT_EQ(TimeText(c.days), c.words) << c.days;
  }
  // An endless time (a staff group without a rate) is held at its longest.
  EXPECT_EQ(DurationText(1.0f / 0.0f), "2739Y 265d");
  // A negative time falls to the same lower bound as zero.
  EXPECT_EQ(DurationText(-3.0f), "1h");
}

// Leap days are what shift the dates. Forty years are 14600 days, and ten leap days lie in that
// span, so the result is June 10 and not May 31. An age of 0.4 is 146 days back, from day 152 of
// 2032 to day 6.
TEST(BaseTexts, BirthDatesCountYearsOf365DaysBackFromTheLastDayOfMay2032) {
  const struct {
    float age;
    const char* date;
  } cases[] = {{0.0f, "May 31, 2032"}, {40.0f, "June 10, 1992"}, {1.0f, "June 1, 2031"}, {0.4f, "January 6, 2032"}};
  // A zone with daylight saving must not move a winter birthday by a day.
  const char* old = std::getenv("TZ");
  // The value is copied because the pointer from getenv may no longer hold it once setenv has run.
  const std::string saved = old ? old : "";
  for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    setenv("TZ", zone, 1);
    // The C library takes up a changed TZ only reliably after tzset, so it follows each change,
    // the final restore included.
    tzset();
    for (const auto& c : cases) EXPECT_EQ(BirthDateText(c.age), c.date) << c.age << " " << zone;
  }
  // The pointer decides, not the saved text: a TZ that was set but empty is put back as empty, and
  // one that was not set is removed again.
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

// Notes take the teal accent (entry 3): the panels they sit on are dark.
TEST(BaseTexts, MarkupPiecesAndLinks) {
  // Fractions become whole percent by cutting off: 0.755 gives 75.
  EXPECT_EQ(MarkupBar(0.5f, 0.755f), "<|50,75>");
  EXPECT_EQ(MarkupValue("7"), UIColourTag(5) + "7<#>");
  EXPECT_EQ(MarkupItalicNote("Age"), UIColourTag(3) + "<i1>Age<i0><#>");
  EXPECT_EQ(MakeTextLink(266, 4, "Build"), "</266,4>Build<!>");
  // One carriage return is removed from the end, then one line feed, in that order. So "a\n\r"
  // loses both, while "a\r\n" loses the line feed and keeps the carriage return.
  const struct {
    const char* in;
    const char* out;
  } trims[] = {{"a\n\r", "a"}, {"a\r\n", "a\r"}, {"a\n\n", "a\n"}, {"a\r\r", "a\r"}, {"", ""}};
  for (const auto& t : trims) EXPECT_EQ(TrimLineEnd(t.in), t.out) << t.in;
}

TEST(BaseTexts, StatLinesClampToTheirMaximumAndCarryTooltipRegions) {
  const std::string tip = MakeTipTagWithArg(57, 13);
  // The value 250 is held at the maximum of 200, which gives 100 percent, and 120 of 200 gives the
  // 60 in the bar. The tooltip tag is opened around the name, the number and the bar separately.
  EXPECT_EQ(StatLineText("Engineering", 250.0f, 120.0f, 200.0f, nullptr, 57, 13),
            "\t\t<r>" + UIColourTag(3) + "<i1>" + tip + "Engineering:  <?><i0><#>" + "\b    <r>" + tip +
                UIColourTag(5) + "200<#><?>" + "\b " + tip + "<|100,60><?>" + "\n");
  const std::string shown = "n/a";
  // A given text replaces the number, but the bar still follows the values: -5 is raised to 0 and
  // 50 of 200 gives 25. Tooltip id 0 leaves out the tooltip regions.
  EXPECT_EQ(StatLineText("Psi", -5.0f, 50.0f, 200.0f, &shown, 0, 0),
            "\t\t<r>" + UIColourTag(3) + "<i1>Psi:  <i0><#>" + "\b    <r>" + UIColourTag(5) + "n/a<#>" + "\b " +
                "<|0,25>" + "\n");
}

TEST(BaseTexts, PerkRequirementsInOrderInsideOneWrapper) {
  // A perk that requires nothing must give an empty string, without an empty colour and italic
  // wrapper.
  Perk none;
  EXPECT_EQ(PerkRequirementText(none), "");
  Perk strong;
  // Strength is set before the level here, yet the level is listed first: the order is fixed by
  // the text function.
  strong.mRequiredStat = ST_STR;
  strong.mRequiredStatValue = 60;
  strong.mRequiredLevel = 3;
  EXPECT_EQ(PerkRequirementText(strong),
            UIColourTag(3) + "<i1>Req. Level:\t\t3\nReq. Strength:\t\t60<i0><#>");
  Perk busy;
  busy.mRequiredProjects = 4;
  busy.mRequiredStat = ST_HEALTH;  // takes effect but is never shown
  busy.mRequiredStatValue = 10;
  EXPECT_EQ(PerkRequirementText(busy), UIColourTag(3) + "<i1>Req. Projects:\t\t4<i0><#>");
}

TEST(BaseTexts, SignBonusesListAttributesThenTheRowsStats) {
  TechListBuilder tech;
  TechItem& sign = tech.Add("Test Signs", TT_SIGNS);
  // mPrimary selects the row of the bonus table; 2 is a row with bonuses, and 9 lies outside the
  // table and gives an empty text.
  sign.mPrimary = 2;
  const std::string line = ":<#>\t\t        <r>";
  EXPECT_EQ(SignBonusText(sign), UIColourTag(3) + "Strength" + line + "+10\n" + UIColourTag(3) + "Dexterity" + line +
                                     "+10\n" + UIColourTag(3) + "Intelligence" + line + "-20\n" + "\n" +
                                     UIColourTag(3) + "Heavy Weapons" + line + "+30\n" + UIColourTag(3) +
                                     "Energy Weapons" + line + "+20\n");
  sign.mPrimary = 9;
  EXPECT_EQ(SignBonusText(sign), "");
  // The item's tooltip carries the lines after its first bonus text; a
  // Sign outside the table carries none.
  sign.mPrimary = 2;
  sign.mBonusTexts[0] = "Born under the storm";
  // rfind with start position 0 can match only at the beginning, so this is a test for a prefix.
  EXPECT_EQ(sign.Tooltip().rfind("Born under the storm\n" + UIColourTag(3) + "Strength" + line + "+10\n", 0), 0u)
      << sign.Tooltip();
  EXPECT_NE(sign.Tooltip().find("Energy Weapons" + line + "+20\n\n"), std::string::npos) << sign.Tooltip();
  sign.mPrimary = 9;
  EXPECT_EQ(sign.Tooltip().find("Strength"), std::string::npos) << sign.Tooltip();
}

// Gives each test an empty player and an empty tech list, and empties both again afterwards, since
// CPlayer and the tech list are shared by the whole test program.
class BaseTextsPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    Clear();
    // The squad slots run the automatic equipment, whose item lists an
    // earlier test may have built from a tech list of its own.
    TechListBuilder::Clear();
    AutoEquip::Get().Rebuild();
  }
  void TearDown() override {
    // A page made in a test body is already destroyed when TearDown runs, so the current page must
    // be reset before anything could read it.
    SetCurrentPage(nullptr);
    Clear();
    TechListBuilder::Clear();
  }
  static void Clear() { testsupport::ClearPlayer(); }
  // The player's crew list holds raw pointers, so the unit is created with new and handed over to
  // it. Its position in the list is also its id, and 1000 plus that position is its content code
  // in slots.
  static CUnit& Crew(const char* name, int job) {
    CPlayer& p = CPlayer::Get();
    auto* unit = new CUnit(static_cast<int>(p.mCrew.size()), -1);
    unit->mName = name;
    unit->mJob = job;
    unit->SetState(CS_AWAKE, true);
    p.mCrew.push_back(unit);
    return *unit;
  }
  TechListBuilder mTech;
};

// A page whose slots hold what the test puts in them.
class ContentPage : public ProtoPage {
 public:
  bool IsAvailable() override { return true; }
  // Ids outside the array count as empty slots, so asking for such a slot reads nothing past
  // mContent.
  int SlotContent(int slot) override { return slot >= 0 && slot < 128 ? mContent[slot] : -1; }
  int mContent[128];
  ContentPage() {
    // The array has no initial values of its own, and -1 is the mark for an empty slot.
    for (int& c : mContent) c = -1;
  }
};

TEST_F(BaseTextsPlayer, SlotTooltipsByKindOfSlot) {
  EXPECT_EQ(SlotTooltip(0), "");  // no page shown
  ContentPage page;
  SetCurrentPage(&page);
  // Ids that belong to no kind of slot, such as 100 and -4, fall back to the general label.
  const struct {
    int id;
    const char* label;
  } labels[] = {{0, "Weapon"},   {1, "Weapon"},          {2, "Armor"},  {6, "Item"},      {10, "Ability"},
                {14, "Perk"},    {15, "Eye"},            {19, "Torso"}, {20, "Signs"},    {39, "Ring Module"},
                {40, "Cryo"},    {45, "Quarters"},       {49, "Temple"}, {57, "Defense"}, {58, "Lander"},
                {66, "Lander Equipment"}, {70, "Lander Upgrades"}, {77, "Mod Equip"}, {89, "Squad"},
                {99, "Decoy"},   {100, "SLOT"},          {-4, "SLOT"}};
  for (const auto& c : labels) EXPECT_EQ(SlotLabel(c.id), c.label) << c.id;
  EXPECT_EQ(SlotLabel(101), "TRASH");
  // An empty slot shows its plain label, except where the slot has an explanation of its own, as
  // 91 and 101 do.
  EXPECT_EQ(SlotTooltip(0), "Weapon");
  EXPECT_EQ(SlotTooltip(96), "Decoy");
  EXPECT_EQ(SlotTooltip(91), MarkupTitle("AUXILIARY") + "\n\r" + MarkupHighlight("Creatures & Drones\nWhen Available"));
  EXPECT_EQ(SlotTooltip(101),
            MarkupTitle("TRASH") + "\n\r" +
                MarkupHighlight("Drag here to\nRemove Module\n\nOriginal Resources Recycled\nBut Upgrades are Lost"));

  TechItem& gun = mTech.Add("Rifle", TT_WEAPON);
  gun.mDesc = "A long gun.";
  // A filled slot shows the item's description, followed by a hint on how to remove it.
  page.mContent[0] = gun.mIndex;
  EXPECT_EQ(SlotTooltip(0), "A long gun.\n\r" + MakeColourTag(0xFFFFFFFFu) + MakeSmallIconTag(12) + "<#> <b1>" +
                                MakeColourTag(0xFFE8AE4Au) + "Remove Weapon<b0><#>\n ");
  page.mContent[16] = gun.mIndex;  // a limb slot cannot be emptied
  EXPECT_EQ(SlotTooltip(16), "A long gun.\n\r" + UIColourTag(3) + MakeSmallIconTag(1001) + " <b1>Permanent<b0><#>\n ");
  // On page 23 the preview note takes the place of the one about permanence, for the same slot and
  // item.
  page.mPageId = 23;
  EXPECT_EQ(SlotTooltip(16), "A long gun.\n\r" + UIColourTag(3) + MakeSmallIconTag(1001) +
                                 " <b1>Loadout Preview\r\nTo Edit: Restore and use other panels<b0><#>\n ");

  // A base module being built shows its construction text and how to demolish it.
  TechItem& lab = mTech.Add("Lab", TT_MODULE);
  // The player's module holds the building state, while the page only tells which item the slot
  // shows. Both must name the Lab for the tooltip to combine them.
  RModule& module = *CPlayer::Get().ModuleById(30);
  module.mTarget = lab.mIndex;
  module.mProgress = 0.0f;
  page.mContent[30] = lab.mIndex;
  const std::string build = ModuleBuildText(30);
  // The emptiness is asserted first so that the test stops here if the module does not count as
  // being built; the next tooltip contains this text.
  ASSERT_FALSE(build.empty());
  EXPECT_EQ(build, MarkupTitle(MakeSmallIconTag(103) + "  \tUNDER CONSTRUCTION") + "\n\r" +
                       MarkupHeading("\tBuilding:\t") + UIColourTag(5) + "Lab<#>\n\r" + MarkupHeading("\tETA:\t") +
                       UIColourTag(5) + DurationText(ProjectRemaining(module)) + "<#>\n");
  EXPECT_EQ(SlotTooltip(30),
            build + "\n\r" + UIColourTag(3) + "Drag to " + MakeSmallIconTag(881) + "to Demolish<#>\n ");
  EXPECT_EQ(ModuleItemName(30), "Lab");
  // Module 31 was given no target, hence no item name.
  EXPECT_EQ(ModuleItemName(31), "None");
  module.mProgress = 1.0f;
  module.mDone = true;
  EXPECT_EQ(ModuleBuildText(30), "");
}

TEST_F(BaseTextsPlayer, ContentTextsAndCrewTooltips) {
  // Unknown content codes give a fixed word, while ItemText shows the number itself so that a bad
  // index can be recognised.
  EXPECT_EQ(ContentText(-1), "Unknown");
  EXPECT_EQ(ContentText(3004), "Unknown");
  EXPECT_EQ(ItemText(-1), "-1");
  EXPECT_EQ(ItemText(4321), "Item: 4321");
  TechItem& gun = mTech.Add("Rifle", TT_WEAPON);
  gun.mDesc = "A long gun.";
  EXPECT_EQ(ContentText(gun.mIndex), "A long gun.");

  CUnit& engineer = Crew("Tinker", JOB_ENGINEER);
  engineer.mStats[ST_ENGINEERING][6] = 75.0f;  // (2 x 75 + 75) / 3: grade A
  engineer.mStats[ST_ENGINEERING][7] = 75.0f;
  engineer.mLevel = 3;
  const std::string expected = MarkupTitle("TINKER") + "\n\n" + MakeColourTag(0xFFD9891Eu) + MakeSmallIconTag(103) +
                               " Engineer\t\t<b1>A<b0> <i1>Proficient<i0><#>\n\n" + UIColourTag(3) +
                               MakeSmallIconTag(387) + " Level<#>\n\n";
  // Then the status lines that have an icon: the auto-equip role (Assault)
  // and the whereabouts.
  const std::string status = UIColourTag(3) + MakeSmallIconTag(640) + " Auto-Equip:\t\t" + UIColourTag(3) +
                             "<b1>Assault<b0><#><#>\n\n" + UIColourTag(3) + MakeSmallIconTag(866) +
                             " Working in Engineering<#>\n\n";
  EXPECT_EQ(CrewTooltip(0), expected + status);
  // Content code 1000 stands for crew member 0, so both calls must give the same text.
  EXPECT_EQ(ContentText(1000), expected + status);
  // Being picked for the squad adds a line between the heading and the status lines, and changes
  // neither of them.
  engineer.mDeployed = true;
  EXPECT_EQ(CrewTooltip(0), expected + UIColourTag(5) + MakeSmallIconTag(874) + " In Squad<#>\n\n" + status);
  // Index 5 is past the one member in the list and gives an empty text.
  EXPECT_EQ(CrewTooltip(5), "");
}

TEST_F(BaseTextsPlayer, SquadAndDecoyButtonsLabelThenAct) {
  CPlayer& p = CPlayer::Get();
  CUnit& alpha = Crew("Alpha", JOB_SOLDIER);
  CUnit& beta = Crew("Beta", JOB_SOLDIER);
  // Squad slots take content codes: 1000 is Alpha at position 0 and 1001 is Beta at position 1.
  // The buttons below take the bare positions 0 and 1.
  p.SetSquadSlot(78, 1000);
  p.SetSquadSlot(95, 1001);
  EXPECT_TRUE(alpha.mDeployed);
  EXPECT_TRUE(p.InDecoySquad(beta));
  EXPECT_FALSE(p.InDecoySquad(alpha));
  std::string label;
  // With a string passed, the button only writes its label; with a null pointer it carries out the
  // action.
  p.SquadButton(0, &label);
  EXPECT_EQ(label, MakeSmallIconTag(10) + " Remove from Squad");
  p.DecoySquadButton(1, &label);
  EXPECT_EQ(label, MakeSmallIconTag(10) + " Remove from Decoy Squad");
  EXPECT_EQ(p.SquadSlotContent(78), 1000);  // labels change nothing
  EXPECT_EQ(p.SquadSlotContent(95), 1001);
  // Removing Beta from the decoys must leave the squad slot of Alpha alone.
  p.DecoySquadButton(1, nullptr);
  EXPECT_EQ(p.SquadSlotContent(95), -1);
  EXPECT_EQ(p.SquadSlotContent(78), 1000);
  EXPECT_FALSE(p.InDecoySquad(beta));
  p.SquadButton(0, nullptr);
  EXPECT_EQ(p.SquadSlotContent(78), -1);
  EXPECT_FALSE(alpha.mDeployed);
  // Neither -1 nor 7 is a position in a crew of two, so the call must leave the string as it was.
  label = "unchanged";
  p.SquadButton(-1, &label);
  p.SquadButton(7, &label);
  EXPECT_EQ(label, "unchanged");
}

TEST_F(BaseTextsPlayer, PickingAJobDropsWhatTheJobMayNotCarry) {
  TechItem& rifle = mTech.Add("Rifle", TT_WEAPON);
  TechItem& pistol = mTech.Add("Pistol", TT_WEAPON);
  TechItem& kit = mTech.Add("Kit", TT_UNIT_EQUIP);
  CUnit& u = Crew("Rook", JOB_SOLDIER);
  u.mSlots[0].mContent = rifle.mIndex;
  u.mSlots[1].mContent = pistol.mIndex;
  u.mSlots[3].mContent = kit.mIndex;
  u.mSlots[5].mContent = kit.mIndex;
  CPlayer& p = CPlayer::Get();
  p.PickJob(JOB_ENGINEER);  // nobody selected: nothing happens
  EXPECT_EQ(u.mJob, JOB_SOLDIER);
  // PickJob works on the selected member, so the same call that did nothing before now changes the
  // job.
  p.SelectUnit(0);
  p.PickJob(JOB_ENGINEER);
  EXPECT_EQ(u.mJob, JOB_ENGINEER);
  // An engineer keeps the primary weapon in slot 0 and the equipment in slot 3, while slots 1 and
  // 5 are closed to that job and get emptied.
  const int kept[][2] = {{0, rifle.mIndex}, {1, -1}, {3, kit.mIndex}, {5, -1}};
  for (const auto& k : kept) EXPECT_EQ(u.mSlots[k[0]].mContent, k[1]) << k[0];
}

TEST_F(BaseTextsPlayer, StaffTimeIsWorkOverTheGroupsRate) {
  CPlayer& p = CPlayer::Get();
  // Three days of work at a rate of 2 take 1.5 days, shown as 1d 12h.
  p.mStaff[1]->mRate = 2.0f;
  EXPECT_EQ(StaffTimeText(3.0f, 1), "1d 12h");
  p.mStaff[2]->mRate = 0.0f;
  // Dividing by a rate of 0 gives an endless time, which is held at one million days: 2739 x 365 +
  // 265.
  EXPECT_EQ(StaffTimeText(3.0f, 2), "2739Y 265d");
  EXPECT_EQ(StaffTimeText(0.5f, 0), "12h");
}

TEST_F(BaseTextsPlayer, SkillTooltipOfTheSelectedMember) {
  // Without a selected member there is no skill to show, and the text is empty.
  EXPECT_EQ(SkillTooltip(ST_RESEARCH), "");
  CUnit& u = Crew("Quill", JOB_RESEARCH);
  // Entry 6 is the current skill and entry 7 the potential. Both are shown as whole numbers with
  // the fraction cut off, so 62.7 reads 62.
  u.mStats[ST_RESEARCH][6] = 62.7f;
  u.mStats[ST_RESEARCH][7] = 140.2f;
  CPlayer::Get().SelectUnit(0);
  EXPECT_EQ(SkillTooltip(ST_RESEARCH),
            MarkupTitle("RESEARCH") + "\n\r" + MarkupHeading("Current:\t\t") + "<r><b1>" + UIColourTag(4) +
                "62<#><b0>\n\r" + MarkupHeading("Potential:\t\t") + "<r><b1>" + UIColourTag(3) + "140<#><b0>\n\r" +
                MarkupHighlight("Skill will train to <b1>Potential<b0>\nwith experience.") + "\n\n" +
                MarkupHighlight("<b1>Job<b0> Skills train faster.") + "\n\n" +
                MarkupHighlight("<b1>Potential<b0> (Maximum Skill)\ncan be increased with\nPerks and Augs etc."));
}

TEST_F(BaseTextsPlayer, DescriptionHeaderAndTheSkillColumns) {
  CUnit& u = Crew("Ember", JOB_MEDICAL);
  // The unit holds its identity by pointer, so the one it was created with is freed before another
  // takes its place.
  delete u.mIdentity;
  u.mIdentity = new Identity;
  Identity& id = *u.mIdentity;
  id.mFirstName = "Ada";
  id.mSurname = "Vance";
  id.mTown = "Ravensholm";
  id.mPlace = "North Reach";
  id.mCareer = "Glassblower";
  id.mHobbies = {"Kites", "Chess"};
  id.mAge = 40.0f;
  // Description keeps its text in mDescription, so clearing it forces a new text from the identity
  // set above.
  u.mDescription.clear();
  const std::string text = u.Description();
  const std::string head = MarkupItalicNote("Name:\t") +
                           MarkupValue("Ada \"" + UIColourTag(4) + "Ember<#>\" Vance") + "\n\r" +
                           MarkupItalicNote("Born:\t") + MarkupValue("June 10, 1992") +
                           MarkupItalicNote("\t\t    Age:  ") + MarkupValue("40") + "\n" + " \t" +
                           MarkupValue("Ravensholm, North Reach") + "\n\r" + MarkupItalicNote("Career:\t") +
                           MarkupValue("Glassblower") + "\n\r" + MarkupItalicNote("Hobbies:\t") + MarkupValue("Kites") +
                           MarkupValue(",") + "\n\t" + MarkupValue("Chess") + "\n" + "\nXXX\n";
  // Comparing just the head lets the skill part be examined separately below.
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::string skills = text.substr(head.size());
  // Psi stays an empty line until it is discovered; the second column starts at Medical.
  EXPECT_EQ(skills.find("Psi:"), std::string::npos);
  EXPECT_NE(skills.find("Energy Weapons:  <?><i0><#>\b    <r>" + MakeTipTagWithArg(57, ST_ENERGY)),
            std::string::npos);
  const size_t energyEnd = skills.find("\n", skills.find("Energy Weapons"));
  // The four characters are the end of the Energy Weapons line, the empty line left for Psi, and
  // the start of the second column.
  EXPECT_EQ(skills.substr(energyEnd, 4), "\n\n\r\t");
  EXPECT_EQ(&u.Description(), &u.mDescription);  // cached
  // The flag makes Psi known. CrewDescription is called directly because Description would return
  // the text cached before the change.
  CPlayer::Get().SetFlag(9);
  EXPECT_NE(CrewDescription(u).find(MakeTipTagWithArg(57, ST_PSI) + "Psi:  "), std::string::npos);
}

TEST_F(BaseTextsPlayer, TabNumbersAndGroupSummaries) {
  CPlayer& p = CPlayer::Get();
  TechItem& scrap = mTech.Add("Scrap", TT_RESOURCE);
  mTech.Add("Hut", TT_MODULE).mResearched = true;
  mTech.Add("Cryogenics", TT_MODULE).mResearched = true;
  mTech.Add("Forge", TT_MODULE).mResearched = true;
  TechItem& built = mTech.Add("Mill", TT_MODULE);
  built.mResearched = true;
  built.mBuiltCount = 1;
  TechItem& dear = mTech.Add("Dome", TT_MODULE);  // researched, but nothing to build it from
  dear.mResearched = true;
  dear.mIngredients.emplace_back(scrap.mIndex, 5.0f);
  mTech.Add("Turret", TT_BASE_DEFENSE).mResearched = true;
  mTech.Add("Rifle", TT_WEAPON).mResearched = true;
  mTech.Add("Vest", TT_ARMOR).mResearched = true;
  mTech.Add("Pistol", TT_WEAPON);  // not researched
  mTech.Add("Hold", TT_VEHICLE_HOLD).mResearched = true;
  TechItem& found = mTech.Add("Relic", TT_UNIT_EQUIP);
  found.mResearched = true;
  found.mBuiltCount = 2;
  p.mStatus[0] = 4;
  p.mStatus[6] = 3;
  // The argument of StatusValue is not an index into mStatus: StatusValue(6) is 2 although
  // mStatus[6] holds 3. The 10 for entry 12 matches the ten items marked as researched above,
  // without Scrap and Pistol.
  const int expected[][2] = {{0, 4}, {3, 0}, {6, 2}, {7, 1}, {8, 1}, {9, 2}, {12, 10}, {20, 3}, {24, 1}, {27, 0}};
  for (const auto& c : expected) EXPECT_EQ(p.StatusValue(c[0]), c[1]) << c[0];
  EXPECT_EQ(p.GroupStatusSum(2), 4);
  EXPECT_EQ(p.GroupStatusSum(4), 10);
  EXPECT_TRUE(p.IsPageAvailable(3));

  EXPECT_EQ(p.GroupSummary(0), MarkupTitle("Cryo") + "\n\r" +
                                   MarkupHighlight("Wake Units from Cryo Sleep\nReturn Units to Cryo\n\r") +
                                   MarkupHeading("Healthy Crew in Cryo:") + "   4");
  // When the count is zero, its whole line is left out, heading included.
  p.mStatus[0] = 0;
  EXPECT_EQ(p.GroupSummary(0), MarkupTitle("Cryo") + "\n\r" +
                                   MarkupHighlight("Wake Units from Cryo Sleep\nReturn Units to Cryo\n\r"));
  EXPECT_EQ(p.GroupSummary(5), MarkupTitle("ResearchTree") + "\n\r");
  EXPECT_EQ(p.GroupSummary(4), MarkupTitle("Research") + "\n\r" +
                                   MarkupHighlight("Set Research Priorities\nReview Research and Campaign Data\n\r") +
                                   MarkupHeading("New Archive Items:") + "\t\t  10\n\r" + "\n" +
                                   FormatStatLine(12, "Mark All as Seen"));
  // The base's warnings for a group come before its description.
  p.mStats.mAwake = 3;
  p.mStats.mHousing = 1;
  p.mStats.mFood = 5;
  p.mStatus[1] = 2;
  EXPECT_EQ(p.GroupSummary(1), MarkupTitle("Crew") + "\n\r" + "\r" + MakeColourTag(GetUIColour(9)) +
                                   MakeSmallIconTag(400) + "  <b1>Need More Housing<b0><#>\n\n" +
                                   MarkupHighlight("Overview of Crew Status at Base\nSetup Individual Units\n\r") +
                                   MarkupHeading("Crew with Available Perks:") + "   2");
  // Group 7 has nothing beyond its title, and 9 is no group, so not even a title appears.
  EXPECT_EQ(p.GroupSummary(7), MarkupTitle("Scavenge") + "\n\r");
  EXPECT_EQ(p.GroupSummary(9), "");
}

}  // namespace
