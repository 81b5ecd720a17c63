// The launch requirement words, the launch test, the brief and decoy
// lines, the arrival-time texts and the ship's per-tier lookups.

#include <map>

#include "WorldFixture.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "worldmap/MissionBrief.h"

using namespace worldtest;

namespace {

// A squad of the given soldiers, engineers and researchers (and one
// scavenger when asked, so that size and job counts differ).
SquadSummary Squad(int soldiers, int engineers, int researchers, int scavengers = 0) {
  SquadSummary s;
  // The job indices are 0 soldiers, 1 scavengers, 2 engineers and 3 researchers, which is not the
  // order of the parameters.
  s.mJobs[0] = soldiers, s.mJobs[1] = scavengers, s.mJobs[2] = engineers, s.mJobs[3] = researchers;
  s.mSize = soldiers + engineers + researchers + scavengers;
  return s;
}

// It answers the brief's questions from public fields, so a test changes the squad, slots, screen
// or tier by assignment and the next call sees the new value.
class FakeBrief : public BriefLinks {
 public:
  SquadSummary mSquad;
  int32_t mScreen = -1, mTier = 0;
  std::map<int32_t, int32_t> mSlots;
  std::map<int32_t, std::string> mRequirements;  // encounters with a story entry
  SquadSummary LaunchSquad() const override { return mSquad; }
  int32_t SlotContent(int32_t slot) const override {
    const auto it = mSlots.find(slot);
    // A slot without an entry reads as -1, a different value from the content code 0, though
    // neither counts as a decoy.
    return it == mSlots.end() ? -1 : it->second;
  }
  int32_t CurrentScreen() const override { return mScreen; }
  bool RequirementText(int32_t e, std::string& text) const override {
    const auto it = mRequirements.find(e);
    // False means that the encounter has no story entry. An entry with empty text returns true,
    // and the code under test has to handle both.
    if (it == mRequirements.end()) return false;
    text = it->second;
    return true;
  }
  int32_t ShipTier() const override { return mTier; }
};

class MissionBriefTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The links hold a pointer to a member of this fixture, so it has to be removed in TearDown
    // before the fixture is destroyed.
    BriefLinks::Install(&mBrief);
  }
  void TearDown() override {
    BriefLinks::Install(nullptr);
    WorldTest::TearDown();
  }
  FakeBrief mBrief;
};

// The line as the brief shows it: title, coloured text, the icon at the right.
std::string Line(const std::string& title, const std::string& text, int palette, int icon) {
  // The colour is opened twice, once for the text and once for the icon, because the closing tag
  // after the text ends it before the tabs and the right alignment.
  const std::string c = UIColourTag(palette);
  return "  " + MarkupItalicNote(title + ":") + "   " + c + text + "<#>\t\t\t          <r>" + c + MakeSmallIconTag(icon) +
         "<#>\b";
}

}  // namespace

TEST(LaunchRequirement, EachWordHasItsTestAndItsBlock) {
  struct Case {
    const char* text;
    SquadSummary squad;
    // The two results are independent: met tells whether the squad satisfies the words, and blocks
    // whether failing them would stop the launch.
    bool met, blocks;
  };
  // The limits are tested from both sides: three people pass Maximum 3 and Stealth and four fail.
  // One scavenger among four soldiers makes the size 5 against a job count of 4, which breaks All
  // Soldiers. Text that matches no known word counts as unmet and blocks.
  const Case cases[] = {
      {"1+ Engineer", Squad(3, 1, 0), true, true},
      {"1+ Engineer", Squad(3, 0, 1), false, true},
      {"1+ Researcher", Squad(2, 0, 1), true, true},
      {"1+ Researcher", Squad(2, 1, 0), false, true},
      {"All Soldiers", Squad(4, 0, 0), true, false},
      {"All Soldiers", Squad(4, 0, 0, 1), false, false},
      {"All Researchers", Squad(0, 0, 3), true, false},
      {"All Researchers", Squad(1, 0, 3), false, false},
      {"Pacifist", Squad(0, 2, 1), true, false},
      {"Pacifist", Squad(1, 2, 1), false, false},
      {"Maximum 3", Squad(3, 0, 0), true, true},
      {"Maximum 3", Squad(4, 0, 0), false, true},
      {"Stealth", Squad(2, 0, 1), true, false},
      {"Stealth", Squad(4, 0, 0), false, false},
      {"Suicide Mission", Squad(1, 0, 0), false, false},
      {"Suicide Mission", Squad(12, 0, 0), false, false},
      {"Bring Snacks", Squad(4, 1, 1), false, true},
      // Exact and case-sensitive.
      {"maximum 3", Squad(1, 0, 0), false, true},
      {"Stealth ", Squad(1, 0, 0), false, true},
  };
  for (const Case& c : cases) {
    // The flag starts as the opposite of the expected value, so the check fails if
    // CheckRequirement returns without writing it.
    bool blocks = !c.blocks;
    EXPECT_EQ(CheckRequirement(c.text, c.squad, blocks), c.met) << c.text << " size " << c.squad.mSize;
    EXPECT_EQ(blocks, c.blocks) << c.text;
  }
}

TEST(LaunchRequirement, AnEmptySquadMeetsNothing) {
  // With nobody aboard, a bare comparison would pass several of these: 0 soldiers equal a size of
  // 0, Pacifist finds no soldier and 0 is not above 3. The empty squad therefore needs a test of
  // its own.
  const SquadSummary empty;
  for (const char* text : {"1+ Engineer", "1+ Researcher", "All Soldiers", "All Researchers", "Pacifist", "Maximum 3",
                           "Stealth", "Suicide Mission"}) {
    bool blocks = false;
    EXPECT_FALSE(CheckRequirement(text, empty, blocks)) << text;
  }
}

TEST(LaunchRequirement, JobCountsByIndexAndTheWholeSquadBelowZero) {
  const SquadSummary s = Squad(5, 2, 1, 3);
  // A negative index asks for the whole squad: 5 + 2 + 1 + 3 = 11. An index that belongs to no job
  // gives 0.
  EXPECT_EQ(s.SquadJobCount(-1), 11);
  EXPECT_EQ(s.SquadJobCount(0), 5);
  EXPECT_EQ(s.SquadJobCount(1), 3);
  EXPECT_EQ(s.SquadJobCount(2), 2);
  EXPECT_EQ(s.SquadJobCount(3), 1);
  EXPECT_EQ(s.SquadJobCount(7), 0);
}

TEST_F(MissionBriefTest, ALaunchIsRefusedOnlyByABlockingRequirementNotMet) {
  const int32_t story = AddSite(At(kHomeX + 3, kHomeY)), free = AddSite(At(kHomeX + 5, kHomeY)),
                blank = AddSite(At(kHomeX + 7, kHomeY));
  // This encounter has a story entry with an empty requirement, which must let the launch through
  // just as having no entry does.
  mBrief.mRequirements[blank] = "";
  const SquadSummary four = Squad(4, 0, 0);
  EXPECT_TRUE(CanLaunch(-1, four));
  EXPECT_TRUE(CanLaunch(free, four));
  EXPECT_TRUE(CanLaunch(blank, four));
  mBrief.mRequirements[story] = "Maximum 3";
  EXPECT_FALSE(CanLaunch(story, four));
  EXPECT_TRUE(CanLaunch(story, Squad(3, 0, 0)));
  mBrief.mRequirements[story] = "Stealth";
  // Four people fail Stealth, but that word doesn't block, so the launch is allowed. Maximum 3
  // above fails with the same squad and refuses it.
  EXPECT_TRUE(CanLaunch(story, four));
  mBrief.mRequirements[story] = "Suicide Mission";
  EXPECT_TRUE(CanLaunch(story, four));
  // The player's squad through the links.
  mBrief.mRequirements[story] = "1+ Engineer";
  mBrief.mSquad = four;
  // Without a squad argument, CanLaunch asks the links for the current one, so the answer changes
  // with mSquad.
  EXPECT_FALSE(CanLaunch(story));
  mBrief.mSquad = Squad(3, 1, 0);
  EXPECT_TRUE(CanLaunch(story));
}

TEST_F(MissionBriefTest, TheBriefLineFollowsTheSquadAndTheRequirement) {
  const int32_t cell = At(kHomeX + 3, kHomeY);
  const int32_t e = AddSite(cell);
  Lander::Live().mState = LANDER_LAUNCHING;
  // The panel finds the encounter through the lander's target cell, so both the state and the cell
  // have to be set for a requirement line.
  Lander::Live().mTargetCell = cell;
  struct Case {
    const char* requirement;  // null: no story entry
    SquadSummary squad;
    std::string expected;
  };
  // Three looks are possible: 9 with icon 359 for an unmet word that blocks, 4 with 874 for an
  // unmet one that doesn't, and 10 with 227 for a met one. The empty squad alert takes precedence
  // over the requirement.
  const Case cases[] = {
      {"Maximum 3", Squad(4, 0, 0), Line("Mission Brief", "Maximum 3", 9, 359)},
      {"Stealth", Squad(4, 0, 0), Line("Mission Brief", "Stealth", 4, 874)},
      {"Stealth", Squad(2, 0, 0), Line("Mission Brief", "Stealth", 10, 227)},
      {"Suicide Mission", Squad(2, 0, 0), Line("Mission Brief", "Suicide Mission", 4, 874)},
      {"1+ Engineer", Squad(2, 1, 0), Line("Mission Brief", "1+ Engineer", 10, 227)},
      {"Maximum 3", Squad(0, 0, 0), Line("Alert", "Empty Squad!", 9, 359)},
      {"", Squad(2, 0, 0), ""},
      {nullptr, Squad(2, 0, 0), ""},
  };
  for (const Case& c : cases) {
    mBrief.mRequirements.clear();
    // A null pointer leaves the map without an entry while an empty string stores one, so the last
    // two rows go through different answers of RequirementText.
    if (c.requirement) mBrief.mRequirements[e] = c.requirement;
    mBrief.mSquad = c.squad;
    EXPECT_EQ(MissionBriefPanel(), c.expected) << (c.requirement ? c.requirement : "(none)");
  }
}

TEST_F(MissionBriefTest, AtHomeOnlyTheEmptySquadAlertShowsAndInFlightNothing) {
  mBrief.mSquad = SquadSummary{};
  EXPECT_EQ(MissionBriefPanel(), Line("Alert", "Empty Squad!", 9, 359));
  mBrief.mSquad = Squad(3, 0, 0);
  EXPECT_EQ(MissionBriefPanel(), "");
  // Once the lander has left, the alert is dropped even though the squad is empty, since it can no
  // longer be changed for this trip.
  Lander::Live().mState = LANDER_TRAVELLING;
  mBrief.mSquad = SquadSummary{};
  EXPECT_EQ(MissionBriefPanel(), "");
  Lander::Live().mState = LANDER_ARRIVED;
  EXPECT_EQ(MissionBriefPanel(), "");
}

TEST_F(MissionBriefTest, TheDecoyPageShowsTheDecoySquadLine) {
  mBrief.mScreen = kDecoyScreen;
  // Slots 94 to 99 are the decoy slots. This fills the first five, leaving 99 for the checks on
  // what counts as filled.
  for (int k = 0; k < 5; ++k) mBrief.mSlots[94 + k] = 1000 + k;
  mBrief.mSlots[93] = 1010;  // an auxiliary slot is no decoy slot
  mBrief.mSlots[99] = 0;     // a content code of 0 holds nothing
  EXPECT_EQ(DecoyCount(), 5);
  // The squad is empty and the lander at home, yet the decoy line shows in place of the alert, so
  // the screen is tested first.
  EXPECT_EQ(MissionBriefPanel(), Line("Decoy Squad", "Need 6 Crew", 9, 359));
  mBrief.mSlots[99] = 1020;
  EXPECT_EQ(DecoyCount(), 6);
  // The words stay the same when the sixth slot is filled; only the colour and the icon change.
  EXPECT_EQ(MissionBriefPanel(), Line("Decoy Squad", "Need 6 Crew", 10, 227));
}

TEST(LanderEta, HoursBelowTwoDaysAfterRoundingUpElseWholeDays) {
  struct Case {
    float days;
    const char* text;
  };
  // The hours are rounded up before the two day limit is applied: 1.9 days is 45.6, shown as 46
  // hours, while 1.97 days is 47.28, which becomes 48 and so reads as 2 days. Zero and negative
  // times show as 1 hour.
  const Case cases[] = {{0.01f, "1 hour"},  {0.0f, "1 hour"},   {1.0f, "24 hours"}, {1.9f, "46 hours"},
                        {1.97f, "2 days"},  {3.3f, "3 days"},   {-4.0f, "1 hour"}};
  for (const Case& c : cases) EXPECT_EQ(Lander::EtaText(c.days), c.text) << c.days;
}

TEST_F(MissionBriefTest, TheEtaLineShowsWhileTravellingOnly) {
  Lander& lander = Lander::Live();
  // The time comes from the remaining path at 160 units a day: (400 - 80) / 160 = 2 days. The
  // fields are set directly, with no path needed.
  lander.mLength = 400.0f;
  lander.mProgress = 80.0f;  // 320 units left: two days
  lander.mState = LANDER_LAUNCHING;
  EXPECT_EQ(LanderEtaLine(), "");
  lander.mState = LANDER_TRAVELLING;
  EXPECT_EQ(LanderEtaLine(), MakeIconTag(874) + "  ETA:  2 days");
  lander.mProgress = 392.0f;  // 8 units: 1.2 hours
  EXPECT_EQ(LanderEtaLine(), MakeIconTag(874) + "  ETA:  2 hours");
}

TEST(BriefValue, LabelValueBarAndTheIconInItsColour) {
  // The fraction 0.75 appears as the pair 75,75 in the bar tag, while the text 80% is passed
  // through as given. The bar is not worked out from the text.
  const std::string head = "\t\t<r>" + MarkupItalicNote("Health:") + "       \b    <r>80%\b <|75,75>";
  // Icon 0 means no icon, and the line then ends without the colour tags as well.
  EXPECT_EQ(BriefValueLine("Health", "80%", 0.75f, 0), head + "\n");
  EXPECT_EQ(BriefValueLine("Health", "80%", 0.75f, 359), head + "   " + UIColourTag(9) + MakeSmallIconTag(359) + "<#>\n");
  EXPECT_EQ(BriefValueLine("Health", "80%", 0.75f, 874), head + "   " + UIColourTag(4) + MakeSmallIconTag(874) + "<#>\n");
}

TEST_F(MissionBriefTest, ShipLookupsByTier) {
  struct Row {
    int scene, icon, iconB, iconC;
  };
  // Tiers 0 and 1 share their three icons and differ only in the scene, so a scene id can't be
  // derived from an icon.
  const Row rows[4] = {{19, 451, 454, 448}, {16, 451, 454, 448}, {17, 452, 456, 449}, {18, 453, 458, 450}};
  for (int tier = 0; tier < 4; ++tier) {
    mBrief.mTier = tier;
    EXPECT_EQ(GetShipTier(), tier);
    EXPECT_EQ(GetShipSceneId(), rows[tier].scene) << tier;
    EXPECT_EQ(GetShipIconId(), rows[tier].icon) << tier;
    EXPECT_EQ(GetShipIconIdB(), rows[tier].iconB) << tier;
    EXPECT_EQ(GetShipIconIdC(), rows[tier].iconC) << tier;
  }
  mBrief.mTier = 9;  // a hull whose Primary lies outside the four tiers
  // Tier 9 gives the icon of tier 3, so the lookup must limit the tier before it indexes.
  EXPECT_EQ(GetShipIconId(), 453);
}
