// The status tiles' tips string for string from the base's figures, the
// crew capacity tip both ways, and the tiles' colour with its alarms.

#include <gtest/gtest.h>

#include <string>

#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "screens/StatusTips.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "support/ClearPlayer.h"

namespace {

// Only opens the colour; the expected strings add the closing <#> themselves.
std::string C(int n) { return UIColourTag(n); }
std::string T(const std::string& t) { return MarkupTitle(t); }
std::string H(const std::string& t) { return MarkupHeading(t); }

class StatusTipsTest : public ::testing::Test {
 protected:
  // The player is a singleton, so it is cleared before and after each test. The figures put 14
  // awake crew over 12 quarters but under 16 rations, and 23 staff over 9 places, so both the
  // alarm and the normal texts come up.
  void SetUp() override {
    testsupport::ClearPlayer();
    BaseStats& s = CPlayer::Get().mStats;
    s.mAwake = 14;
    s.mHousing = 12;
    s.mFood = 16;
    s.mSupported = 12;
    s.mInCryo = 5;
    s.mDead = 2;
    s.mAverageHealth = 0.734f;
    s.mMorale = 0.62f;
    s.mStaffCount[1] = 23;
    s.mStaffCapacity[1] = 9;
  }
  void TearDown() override { testsupport::ClearPlayer(); }
};

TEST_F(StatusTipsTest, CapacityQuartersFoodHealthAndCryo) {
  EXPECT_EQ(StatusTipText(0), T("CREW CAPACITY") + "\n\r" + H("Active crew: ") + "14" + C(3) + " / 12<#>\n\r" +
                                  H("Food & Quarters: ") + "12<#>\n\r" +
                                  MarkupHighlight("You can operate with a larger crew\nbut at a cost to Morale"));
  // 14 required less 12 available gives the 2. The alarm colour is not closed before colour 3
  // opens; a single <#> ends the tip.
  EXPECT_EQ(StatusTipText(1), T("QUARTERS") + "\n\r" + H("Quarters Available:\t\t") + "12\r\n" +
                                  H("Quarters Required:\t\t") + "14" + "\r\n" + C(9) + "OVERCROWDING: 2" + C(3) +
                                  "\n\nEach Crew member requires\n1 Quarters for optimal Morale\n\nYour ship initially "
                                  "has quarters\nfor 12 crew.<#>");
  // Food covers the crew: no shortage line.
  EXPECT_EQ(StatusTipText(2), T("FOOD SUPPLY") + "\n\r" + H("Food Rations:\t\t") + "16\r\n" +
                                  H("Rations Required:\t\t") + "14" + C(3) +
                                  "\n\nEach Crew member requires\n1 Food Supply Ration for optimal Morale\n\nYour ship "
                                  "has a basic supply of 12 rations.<#>");
  // Searching backwards from position 0 can match only at the start, so this checks the opening of
  // the tip and leaves the rest open. 0.734 shows as 73%.
  EXPECT_EQ(StatusTipText(4).rfind(T("HEALTH") + "\n\r" + H("Overall Crew Health:\t\t  ") +
                                       MakeColourTag(GetUIColour(3)) + "73%<#>" + C(3) + "\n\n<b1>Wounded Crew<b0>",
                                   0),
            0u);
  EXPECT_EQ(StatusTipText(5), T("CRYOGENICS") + "\n\r" + H("Crew in Cryo Sleep:\t\t  ") + "5\r\n" +
                                  H("Deceased in Morgue:\t\t  ") + "2");
  // The tiles run from 0 to 8; an index past them gives an empty text.
  EXPECT_EQ(StatusTipText(9), "");
}

TEST_F(StatusTipsTest, MoraleRankAndLevel) {
  // 0.62 is 62 %, the sixth ninth: "Good".
  EXPECT_EQ(StatusTipText(3).rfind(T("MORALE") + "\n\r" + H("Morale Rank:\t\t") + MakeColourTag(GetUIColour(3)) +
                                       "Good<#>\r\n" + H("Morale Level:\t\t") + MakeColourTag(GetUIColour(3)) +
                                       "62%<#>\n",
                                   0),
            0u);
  // Each tip is read once: its breakdown counts the base's figures again.
  CPlayer::Get().mStats.mMorale = 1.0f;
  EXPECT_NE(StatusTipText(3).find("Perfect<#>"), std::string::npos);
  // Set again because the read above recounted the figures. 0.995 shows as 99%, cut and not
  // rounded to 100, and stays below "Perfect", which 1.0 reaches.
  CPlayer::Get().mStats.mMorale = 0.995f;
  // Kept in a string so that both searches look at the same read; a second call would see
  // recounted morale.
  const std::string text = StatusTipText(3);
  EXPECT_NE(text.find("Excellent<#>"), std::string::npos);
  EXPECT_NE(text.find("99%<#>"), std::string::npos);
}

// Tiles 6 to 8 stand for staff groups 0 to 2, so tile 7 reads the group 1 figures from SetUp.
TEST_F(StatusTipsTest, ADepartmentsWorkforceCapacityAndOvercrowding) {
  CPlayer& player = CPlayer::Get();
  // The tip shows ten times the rate with a thousands comma: 123.4 becomes 1,234.
  player.mStaff[1]->mRate = 123.4f;
  const std::string head = T("ENGINEERING") + "\n\r" + H("Workforce Employed:\t\t   ") + "23\r\n";
  const std::string tail = C(3) + "\nWorkers require 1 Workspace Capacity \neach for optimal Productivity<#>";
  // Before flag 12: no module capacity and no overcrowding line.
  EXPECT_EQ(StatusTipText(7), head + H("Net Productivity:\t\t   ") + "1,234\r\n" + tail);
  player.SetFlag(12);
  // Two claimed sites come out as a groundsite capacity of 4, two places for each.
  player.mClaimedSites[3] = 2;
  const std::string text = StatusTipText(7);
  // Only the label is checked here, not the module capacity's number.
  EXPECT_NE(text.find(H("Module Capacity:\t\t   ")), std::string::npos);
  EXPECT_NE(text.find(H("Groundsite Capacity:\t\t   ") + "4\r\n\n"), std::string::npos);
  EXPECT_NE(text.find(C(9) + "Productivity Reduced\ndue to Overcrowding!<#>\r" + tail), std::string::npos);
  // The medical tile with nobody employed has no productivity line.
  EXPECT_EQ(StatusTipText(6).find("Net Productivity"), std::string::npos);
}

TEST_F(StatusTipsTest, CrewCapacityTipAndTileColours) {
  CPlayer& player = CPlayer::Get();
  // State and target state are set alike, so nobody is in transition: two are awake and one
  // sleeps.
  for (int i = 0; i < 3; ++i) {
    player.mCrew.push_back(new CUnit(i, -1));
    player.mCrew.back()->mState = player.mCrew.back()->mTargetState = i == 2 ? CS_CRYO : CS_AWAKE;
  }
  // The 2 is counted from the crew list, not taken from mAwake, which SetUp left at 14. The spare
  // room is 12 - 2 = 10.
  EXPECT_EQ(CrewCapacityTipText(), T("CREW CAPACITY") + "\n\r" + H("Crew Awake: ") + "2" + C(3) + " / 12<#>\n\r" + "10" +
                                       MarkupHighlight(" more Crew could be supported\nwithout harming Morale\n"));
  // Exactly full already counts as no room: 2 awake with 2 supported brings the warning instead of
  // "0 more".
  player.mStats.mSupported = 2;
  EXPECT_EQ(CrewCapacityTipText(), T("CREW CAPACITY") + "\n\r" + H("Crew Awake: ") + "2" + C(3) + " / 2<#>\n\r" + C(9) +
                                       "Extra Crew will stretch Food & Housing\n with a negative impact on Morale<#>\n");
  // Tile 1 (12 supported for 14) and tile 7 (23 staff for 9) alarm; the others do not.
  player.mStats.mSupported = 12;
  // Tile 0 stays in the normal colour although 14 crew exceed 12; the overcrowding alarm belongs
  // to tile 1.
  for (int tile : {0, 2, 3, 4, 5, 6, 8}) EXPECT_EQ(StatusTileColour(tile), GetUIColour(3)) << tile;
  for (int tile : {1, 7}) {
    // Read once so that both checks see the same colour. The alpha is held only to a floor, 0x66
    // or 0.4 of full, while red, green and blue must match palette 9 exactly.
    const uint32_t c = StatusTileColour(tile);
    EXPECT_EQ(c & 0x00FFFFFFu, GetUIColour(9) & 0x00FFFFFFu) << tile;
    EXPECT_GE(c >> 24, 0x66u) << tile;
  }
}

}  // namespace
