// Research spheres: loading with its mends, the cost spread, locks and
// states, the module rule, shares by priority, priority cycling, the
// selection and the status text.

#include <gtest/gtest.h>

#include "SphereFixture.h"
#include "gui/text/MarkupStyles.h"
#include "render/textures/IconNames.h"

using testsupport::FakeWorld;

namespace {

// The parents chain Drills, Rifle, Hydroponics and Bio Lab, so BioTech's projects depend on
// Engineering's last one. Biodome belongs to no sphere; it is there to be built in place of
// Hydroponics.
const std::vector<std::string> kTech = {
    "0,Ormhold,,,,,-2,,,,",
    "1,Drills,,,Engineering,0,0,,,,",
    "2,Rifle,Weapon,KINETIC,Engineering,1,0,,Drills,,",
    "3,Hydroponics,Module,,BioTech,0,0,,Rifle,,",
    "4,Bio Lab,Module,,BioTech,1,0,,Hydroponics,,",
    "5,Optics,,,Science,0,0,,,,",
    "6,Hawk,Ship,,Lander,0,0,,,,",
    "7,Charts,,,Navigation,0,0,,Hawk,,",
    "8,Vest,Armor,,Armour,0,0,,,,",
    "9,Camp,,,Fieldcraft,0,0,,,,",
    "10,Alpha One,,,Alpha,0,0,,,,",
    "11,Beta One,,,Beta,0,0,,,,",
    "12,Biodome,Module,,,,0,,,,",
    "13,Gene Map,,,Genetics,0,0,,,,",
};
// Genetics comes first in the sheet but has UID 10, to show that the numbering does not follow the
// row order. Three entries are wrong on purpose: Armour names an unknown parent, Fieldcraft hangs
// on a sphere without projects, and Alpha and Beta name each other.
const std::vector<std::string> kSpheres = {
    "10,Genetics,Genetics,,5,0,BioTech,,1,Codes.",
    "0,Engineering,Engineering,ENG,0,0,,,0,Tools first.",
    "1,BioTech,Bio Technology,BIO,1,0,Engineering,,1,Living things.",
    "2,Science,Science,LAB,0,1,,,0,Look closely.",
    "3,Lander,Lander,HAWK,1,1,Engineering,,1,Fly.",
    "4,Navigation,Navigation,REFUEL,2,1,Lander,,2,Far.",
    "5,Armour,Armour,,2,0,Engineering,Nowhere,1,Plates.",
    "6,Empty,Empty,,3,0,,,1,Nothing.",
    "7,Fieldcraft,Fieldcraft,,3,1,Empty,,1,Camps.",
    "8,Alpha,Alpha,,4,0,Beta,,1,A.",
    "9,Beta,Beta,,4,1,Alpha,,1,B.",
};

class SphereTest : public SphereFixture {
 protected:
  // The sheets must be written before Load reads them. ResetProgress then brings the loaded items
  // to the start of a game, which the tests build on. The fake base and world are members, so they
  // are already in place when this runs.
  void SetUp() override {
    SphereFixture::SetUp();
    Write(kTech, kSpheres);
    Load();
    mResearch->ResetProgress();
  }
  // Every sphere paused but the ones given.
  void Priorities(const std::vector<std::pair<const char*, int>>& set) {
    for (ResearchSphere* sphere : GetSpheres()) sphere->mPriority = 0;
    for (const auto& [name, priority] : set) Sphere(name).mPriority = priority;
  }
  static ShareList Shares() {
    ShareList shares;
    ResearchSphere::BuildShares(shares);
    return shares;
  }
  // Gives the item's index in the tech list, the number that shares, project lists and built
  // modules use.
  static int I(const char* name) { return FindTechIndex(name); }

  FakeBase mBase;
  FakeWorld mWorld;
};

}  // namespace

TEST_F(SphereTest, LoadNumbersSpheresAndRefusesBadParents) {
  ASSERT_EQ(SphereCount(), 11);
  EXPECT_EQ(Sphere("Engineering").mNumber, 0);
  EXPECT_EQ(Sphere("Genetics").mNumber, 10);
  EXPECT_EQ(Item("Rifle").mSphere, 0);
  EXPECT_EQ(Item("Gene Map").mSphere, 10);
  EXPECT_EQ(Sphere("BioTech").mPretty, "Bio Technology");
  EXPECT_EQ(Sphere("BioTech").mNote, "Living things.");
  EXPECT_EQ(Sphere("Engineering").mIcon, FindIconCell("ENG"));
  // An empty icon cell gives -1 instead of a cell number.
  EXPECT_EQ(Sphere("Armour").mIcon, -1);
  EXPECT_EQ(Sphere("BioTech").mProjects, (std::vector<int32_t>{I("Hydroponics"), I("Bio Lab")}));
  EXPECT_EQ(Sphere("BioTech").mParents, (std::vector<int32_t>{S("Engineering")}));
  // An unknown parent is left out; so is a sphere without projects, and the second link of a cycle.
  EXPECT_EQ(Sphere("Armour").mParents, (std::vector<int32_t>{S("Engineering")}));
  EXPECT_TRUE(Sphere("Empty").mProjects.empty());
  EXPECT_TRUE(Sphere("Fieldcraft").mParents.empty());
  // Alpha's link to Beta is accepted and the link back from Beta is refused, so one of the two
  // spheres is left without a parent.
  EXPECT_EQ(Sphere("Alpha").mParents, (std::vector<int32_t>{S("Beta")}));
  EXPECT_TRUE(Sphere("Beta").mParents.empty());
  // Having no parents is not enough to be open: a sphere without projects is unavailable.
  EXPECT_EQ(ResearchSphere::GetState(S("Empty")), ResearchSphere::kUnavailable);
  // Names must match exactly, including case, and an empty name finds nothing, so an item with an
  // empty sphere cell belongs to no sphere.
  EXPECT_EQ(FindSphereByName(""), -1);
  EXPECT_EQ(FindSphereByName("engineering"), -1);
  EXPECT_EQ(ResearchSphere::IndexOfProject(S("BioTech"), I("Bio Lab")), 1);
  EXPECT_EQ(ResearchSphere::IndexOfProject(S("BioTech"), I("Rifle")), -1);
}

TEST_F(SphereTest, CostsSpreadByTierAndPositionToSeventyFiveThousand) {
  // Late has the lower UID but SphereOrder 1, so Early takes the first and cheaper position. The
  // cost cells of the sphere items are empty, as the spread works them out.
  Write({"0,Ormhold,,,,,-2,,,,", "1,Late,,,Tier1,1,0,,,,", "2,Early,,,Tier1,0,0,,,,", "3,Chart,,,Navigation,0,0,,,,",
         "4,Relic,,,Tier2,0,300,,,,", "5,Loose,,,,,0,,,500,"},
        {"0,Tier1,T1,,0,0,,,1,", "1,Navigation,Nav,,0,0,,,0,", "2,Tier2,T2,,0,0,,,2,"});
  Load();
  // Raw costs: 7.1875 / 2 and 25.75 / 2 by position; one project takes f = 0.5;
  // Navigation and an Enc 300 item a quarter.
  const double raw[4] = {3.59375, 12.875, 2.546875 * 0.25, 39.671875 * 0.25};
  const double sum = raw[0] + raw[1] + raw[2] + raw[3];
  const char* names[4] = {"Early", "Late", "Chart", "Relic"};
  // The raw costs add up to about 27.02 and are scaled so that the four items together cost 75000:
  // Early about 9974, Late 35733, Chart 1767 and Relic 27526.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(Item(names[k]).mResCost, raw[k] * 75000.0 / sum, 0.05) << names[k];
  EXPECT_EQ(Sphere("Tier1").mProjects, (std::vector<int32_t>{I("Early"), I("Late")}));
  EXPECT_FLOAT_EQ(Item("Loose").mResCost, 500.0f);  // no sphere: its own cost
}

TEST_F(SphereTest, LockRulesByNameAndCampaignFlags) {
  EXPECT_FALSE(ResearchSphere::IsLocked(S("Engineering")));
  EXPECT_EQ(ResearchSphere::GetState(S("Engineering")), ResearchSphere::kOpen);
  EXPECT_TRUE(ResearchSphere::IsLocked(S("BioTech")));  // until the Rifle is researched
  EXPECT_TRUE(ResearchSphere::IsLocked(S("Science")));
  EXPECT_TRUE(ResearchSphere::IsLocked(S("Lander")));
  EXPECT_TRUE(ResearchSphere::IsLocked(S("Navigation")));
  // Flag 16 unlocks Science and Lander; Navigation waits for flag 15.
  mBase.SetFlag(16);
  EXPECT_FALSE(ResearchSphere::IsLocked(S("Science")));
  EXPECT_FALSE(ResearchSphere::IsLocked(S("Lander")));
  EXPECT_TRUE(ResearchSphere::IsLocked(S("Navigation")));
  mBase.SetFlag(15);
  EXPECT_FALSE(ResearchSphere::IsLocked(S("Navigation")));
  // Locks and parents are separate checks: Navigation is unlocked by now, but its state still
  // depends on Lander.
  EXPECT_EQ(ResearchSphere::GetState(S("Navigation")), ResearchSphere::kUnavailable);  // Lander not complete
  // Rifle is the last project of Engineering and also the key to BioTech, so this one change
  // completes the first sphere and opens the second, although Drills was never researched.
  Item("Rifle").SetResearched(true);
  EXPECT_FALSE(ResearchSphere::IsLocked(S("BioTech")));
  EXPECT_EQ(ResearchSphere::GetState(S("BioTech")), ResearchSphere::kOpen);  // Engineering's last project is done
  EXPECT_EQ(ResearchSphere::GetState(S("Engineering")), ResearchSphere::kComplete);

  // A first project neither researched nor available locks the sphere whatever else holds.
  Item("Optics").mAvailable = false;
  EXPECT_TRUE(ResearchSphere::IsLocked(S("Science")));
  const std::string text = ResearchSphere::StatusText(S("Science"));
  EXPECT_NE(text.find("Unavailable"), std::string::npos);
  EXPECT_NE(text.find(" Requires Campaign Progress"), std::string::npos);
}

TEST_F(SphereTest, UrgentSpheresTakeEveryPointAndPausedOnesKeepAZeroShare) {
  mBase.mFlags = (1u << 15) | (1u << 16);
  Priorities({{"Engineering", 4}, {"Science", 4}, {"Lander", 3}});
  // As soon as one sphere is urgent, the points are split among the urgent ones alone, here 1 / 2
  // each. Lander at priority 3 does not even get a zero entry.
  EXPECT_EQ(Shares(), (ShareList{{I("Drills"), 0.5f}, {I("Optics"), 0.5f}}));
  EXPECT_TRUE(Item("Optics").IsCurrentProject());
  EXPECT_FALSE(Item("Hawk").IsCurrentProject());  // outranked
  EXPECT_FALSE(ResearchSphere::IsResearching(S("Lander")));

  Priorities({{"Engineering", 2}, {"Science", 1}});
  // Normal weighs 0.5 and priority 1 weighs 0.1, so the shares are 0.5 / 0.6 = 0.833 and 0.1 / 0.6
  // = 0.167. Paused spheres that could be researched are listed with 0, while those held back by a
  // lock or a parent are absent.
  EXPECT_EQ(Shares(), (ShareList{{I("Drills"), 0.5f / 0.6f}, {I("Optics"), 0.1f / 0.6f}, {I("Camp"), 0.0f},
                                 {I("Beta One"), 0.0f}}));
  EXPECT_FALSE(Item("Camp").IsCurrentProject());  // paused
  EXPECT_FALSE(Item("Hawk").IsCurrentProject());  // its parent sphere is not complete
  EXPECT_TRUE(Item("Drills").IsCurrentProject());
  EXPECT_TRUE(ResearchSphere::IsResearching(S("Science")));
  EXPECT_FALSE(ResearchSphere::IsResearching(-1));

  Priorities({});
  // With every sphere paused the weights add up to 0, and the list comes back empty instead of
  // holding zero shares.
  EXPECT_TRUE(Shares().empty());
  const std::string text = ResearchSphere::StatusText(S("Engineering"));
  EXPECT_NE(text.find("Research Rate:"), std::string::npos);
  EXPECT_NE(text.find(UIColourTag(4) + "0%"), std::string::npos);
  EXPECT_NE(text.find("N/A"), std::string::npos);
}

TEST_F(SphereTest, CyclingPrioritiesAndTheAdjustLabel) {
  ResearchSphere& eng = Sphere("Engineering");
  eng.mPriority = 4;
  // A null label means a real click: the priority steps on, wrapping from 4 to 0, and the sphere
  // becomes selected and loses its new mark.
  ResearchSphere::PriorityMenu(S("Engineering"), nullptr);
  EXPECT_EQ(eng.mPriority, 0);
  EXPECT_EQ(GetSelectedSphere(), S("Engineering"));
  EXPECT_FALSE(eng.mNew);
  ResearchSphere::PriorityMenu(S("Engineering"), nullptr);
  EXPECT_EQ(eng.mPriority, 1);
  std::string label = "keep";
  // With a label the call just asks for the menu text. Science is still locked, so the string is
  // left as the caller passed it.
  ResearchSphere::PriorityMenu(S("Science"), &label);  // not open
  EXPECT_EQ(label, "keep");
  ResearchSphere::PriorityMenu(S("Engineering"), &label);
  EXPECT_EQ(label, "<&9> Adjust Priority");
  EXPECT_EQ(eng.mPriority, 1);  // asking for the label changes nothing
  Item("Drills").SetResearched(true);
  Item("Rifle").SetResearched(true);
  eng.mPriority = 0;
  // A complete sphere does not step from 0 to 1 but goes straight to 2.
  ResearchSphere::PriorityMenu(S("Engineering"), nullptr);  // complete: back to Normal
  EXPECT_EQ(eng.mPriority, 2);
  EXPECT_STREQ(PriorityName(4), "Urgent");
  EXPECT_FLOAT_EQ(PriorityWeight(1), 0.1f);
}

TEST_F(SphereTest, AnUnbuiltModuleBlocksItsSphereAndTheSpheresBelow) {
  mBase.mFlags = (1u << 15) | (1u << 16);
  Item("Drills").SetResearched(true);
  Item("Rifle").SetResearched(true);
  Item("Hydroponics").SetResearched(true);
  // Researching a module is not enough; it has to be built as well. Bio Lab would be next in
  // BioTech, but the unbuilt Hydroponics before it makes FindNextProject return -1.
  EXPECT_EQ(ResearchSphere::FindUnbuiltModuleProject(S("BioTech")), I("Hydroponics"));
  EXPECT_TRUE(ResearchSphere::IsBlocked(S("BioTech")));
  EXPECT_EQ(ResearchSphere::FindNextProject(S("BioTech")), -1);
  const std::string text = ResearchSphere::StatusText(S("BioTech"));
  EXPECT_NE(text.find("Needs Module!"), std::string::npos);
  EXPECT_NE(text.find(" Construct Hydroponics"), std::string::npos);
  EXPECT_EQ(ResearchSphere::ShownTech(), -1);  // nothing selected yet
  // Selecting a blocked sphere also selects the tech that blocks it, so the item on show is the
  // module to build.
  ResearchSphere::SelectSphere(S("BioTech"));
  EXPECT_EQ(ResearchSphere::ShownTech(), I("Hydroponics"));
  EXPECT_EQ(GetSelectedTech(), I("Hydroponics"));

  EXPECT_FALSE(Item("Biodome").ModuleRequirementMet());  // none built
  // A Biodome stands in for Hydroponics.
  mWorld.mModules[21] = {I("Biodome"), 1, true};
  EXPECT_FALSE(ResearchSphere::IsBlocked(S("BioTech")));
  EXPECT_EQ(ResearchSphere::FindNextProject(S("BioTech")), I("Bio Lab"));
  // The last project, a module too, completes the sphere but blocks the one below until built.
  Item("Bio Lab").SetResearched(true);
  // State and blocking are separate: Genetics is open because BioTech is complete, yet its project
  // cannot run until Bio Lab stands.
  EXPECT_EQ(ResearchSphere::GetState(S("Genetics")), ResearchSphere::kOpen);
  EXPECT_TRUE(ResearchSphere::IsBlocked(S("Genetics")));
  EXPECT_FALSE(Item("Gene Map").IsCurrentProject());
  mWorld.mModules[22] = {I("Bio Lab"), 1, true};
  EXPECT_FALSE(ResearchSphere::IsBlocked(S("Genetics")));
  EXPECT_TRUE(Item("Gene Map").IsCurrentProject());
  // Still met by the Biodome, as no Hydroponics was ever built.
  EXPECT_TRUE(Item("Hydroponics").ModuleRequirementMet());
  EXPECT_TRUE(Item("Drills").ModuleRequirementMet());  // not a module
}

TEST_F(SphereTest, StatusTextOfAnOpenSphereShowsProgressAndEta) {
  mBase.mRate = 10.0f;
  // Engineering is the one sphere with weight, so its share is 1 and the whole rate of 10 goes to
  // Drills.
  Priorities({{"Engineering", 2}});
  Item("Drills").mResCost = 100.0f;  // 136 points at difficulty 1
  // A quarter is done, so 136 x 0.75 = 102 points remain. The progress is a fraction from 0 to 1
  // and is shown as 25%.
  Item("Drills").mResearchProgress = 0.25f;
  const std::string text = ResearchSphere::StatusText(S("Engineering"));
  EXPECT_NE(text.find("ENGINEERING"), std::string::npos);
  EXPECT_NE(text.find(UIColourTag(5) + "Drills<#>"), std::string::npos);
  EXPECT_NE(text.find(UIColourTag(5) + "25%<#>"), std::string::npos);
  EXPECT_NE(text.find(UIColourTag(4) + "100%"), std::string::npos);  // the whole share
  // 102 points left at 3.38 a day: 30.2 days.
  EXPECT_NE(text.find("<b1>30 days<b0>"), std::string::npos);
  EXPECT_NE(text.find(UIColourTag(5) + "Normal<#><b0>"), std::string::npos);
  // The count of finished projects out of all in the sphere; Drills is under way and does not
  // count yet.
  EXPECT_NE(text.find(UIColourTag(4) + "0<#>" + UIColourTag(3) + " / 2"), std::string::npos);

  // An unavailable sphere with its parents listed, ticked when complete.
  mBase.mFlags = 1u << 15;
  const std::string armour = ResearchSphere::StatusText(S("Armour"));
  EXPECT_NE(armour.find("Requires:"), std::string::npos);
  EXPECT_NE(armour.find("   Engineering<#>    " + UIColourTag(3) + "<&226>"), std::string::npos);
}

TEST_F(SphereTest, NewGameResetsPriorityFlagAndLevels) {
  ResearchSphere& eng = Sphere("Engineering");
  eng.mPriority = 4;
  eng.mNew = false;
  eng.mGlowLevel = 0.5f;
  // The three fields were moved off their starting values first, so a reset that left one out
  // would show.
  ResearchSphere::ResetAll();
  EXPECT_EQ(eng.mPriority, 2);
  EXPECT_TRUE(eng.mNew);
  EXPECT_EQ(eng.mGlowLevel, 0.0f);
}

TEST_F(SphereTest, WalksEndEvenOnParentsMadeIntoACycle) {
  mBase.mFlags = 1u << 15;
  // The load refuses cycles; a list changed after it still ends every walk.
  Sphere("Beta").mParents = {S("Alpha")};
  // Neither sphere can become available, since each waits for the other to be complete.
  EXPECT_EQ(ResearchSphere::GetState(S("Alpha")), ResearchSphere::kUnavailable);
  EXPECT_FALSE(ResearchSphere::ParentsComplete(S("Beta")));
  EXPECT_EQ(ResearchSphere::FindNextProject(S("Alpha")), -1);
  Item("Alpha One").SetResearched(true);
  Item("Beta One").SetResearched(true);
  // Once the last projects are researched both spheres count as complete, whatever their parents
  // say, so the cycle no longer holds them.
  EXPECT_EQ(ResearchSphere::GetState(S("Alpha")), ResearchSphere::kComplete);
  EXPECT_FALSE(ResearchSphere::IsBlocked(S("Alpha")));
  ShareList shares;
  // The results of these two calls are not compared; the check is that both return instead of
  // running round the cycle for ever.
  ResearchSphere::BuildShares(shares);
  ResearchSphere::StatusText(S("Beta"));
}
