// The texts of the map page's panels: the squad widgets' figures and
// tooltips, the location and decoy cards, the F.A.T.E. line and the
// lander panel's state and target lines.

#include <limits>

#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "hud/TooltipText.h"
#include "screens/MapPanelTexts.h"
#include "worldmap/WorldFixture.h"
#include "worldmap/WorldMapTexts.h"

using namespace worldtest;

namespace {

// Distinct figures, so a widget that read the wrong field would show up in the tests below. In
// mScav the first three entries are the skill shares of the scavengers, the rest and the total,
// and the last three the speed shares in the same order: 0.25 + 0.125 = 0.375. Several fractions
// end in half a percent, to show that the tooltips cut and do not round.
SquadStats Stats() {
  SquadStats s;
  s.mCrew = 7, s.mMaximum = 12;
  s.mHealth = 0.9991f, s.mArmour = 0.999f;
  s.mJobs[0] = 3, s.mJobs[1] = 1, s.mJobs[2] = 0, s.mJobs[3] = 2, s.mJobs[4] = 1;
  s.mScav[0] = 0.25f, s.mScav[1] = 0.125f, s.mScav[2] = 0.375f, s.mScav[3] = 0.5f, s.mScav[4] = 0.0625f, s.mScav[5] = 0.5625f;
  s.mSalvageBonus = 0.3125f, s.mResearchBonus = 0.125f, s.mMedicalActions = 3.0f;
  return s;
}

}  // namespace

// The border for a full 100 lies just above 0.999. Results stay within 0 to 100, and NaN gives 0.
TEST(MapPanelTexts, SquadPercentTruncatesAThousandthOver) {
  EXPECT_EQ(SquadPercent(0.9991f), 100);
  EXPECT_EQ(SquadPercent(0.999f), 99);
  EXPECT_EQ(SquadPercent(1.5f), 100);
  EXPECT_EQ(SquadPercent(-0.2f), 0);
  EXPECT_EQ(SquadPercent(std::numeric_limits<float>::quiet_NaN()), 0);
}

// Type 0 is the crew count, 1 and 2 are health and armour as percentages, and 3 to 7 are the five
// job counts in mJobs order, so type 5 reads mJobs[2], which is 0.
TEST(MapPanelTexts, EachWidgetShowsItsFigure) {
  const SquadStats s = Stats();
  const int expected[8] = {7, 100, 99, 3, 1, 0, 2, 1};
  for (int type = 0; type < 8; ++type) EXPECT_EQ(MissionWidgetValue(type, s), expected[type]) << type;
}

// The strings are compared whole, so the mixed \n\r and \r\n breaks and the tabs are part of what
// is checked. Percentages lose their fraction: 0.125 shows as 12%, 0.5625 as 56%.
TEST(MapPanelTexts, SquadWidgetTooltips) {
  const SquadStats s = Stats();
  const std::string c3 = UIColourTag(3);
  const std::string texts[9] = {
      MarkupTitle("SQUAD") + "\n\rCrew in Squad:\t\t7\n\rMaximum Squad:\t\t12",
      MarkupTitle("SQUAD HEALTH") + "\n\rSquad Health:\t\t100%",
      MarkupTitle("SQUAD ARMOR") + "\n\rSquad Armor:\t\t99%",
      MarkupTitle("SQUAD: SOLDIER") + "\n\rSoldiers:\t\t3",
      MarkupTitle("SQUAD: SCAVENGER") + "\n\rScavenger Crew:\t\t1" + "\n\nScav Skill:\r\n\r" + c3 +
          "    Scavengers:\t\t+25%\n    Rest of Team:\t\t+12%<#>\r\n\tSkill:\t37%\r\n\rScav Speed:\r\n" + c3 +
          "    Scavengers:\t\t+50%\n    Rest of Team:\t\t+6%<#>\r\n\tSpeed:\t56%",
      MarkupTitle("SQUAD: ENGINEER") + "\n\rEngineer Crew:\t\t0\r\nSalvage Quantity Bonus: 31%",
      MarkupTitle("SQUAD: RESEARCH") + "\n\rResearch Crew:\t\t2\r\nResearch Find Bonus: 12%",
      MarkupTitle("SQUAD: MEDICAL") + "\n\rMedical Crew:\t\t1\r\nMedical Actions:\t\t3\r\n" +
          MarkupHighlight("For post-battle first aid"),
      "",
  };
  // Type 8 is one past the last widget and must give an empty text.
  for (int type = 0; type < 9; ++type) EXPECT_EQ(SquadStatText(type, s), texts[type]) << type;
}

TEST(MapPanelTexts, TheTooltipBuilderAsksTheSquadTextForId36) {
  TooltipText::Placement at;
  EXPECT_EQ(TooltipText::Compose(36, 0, at), SquadStatText(0));
  // The equality above would also hold if both sides were empty; this shows that real text came
  // back.
  EXPECT_NE(TooltipText::Compose(36, 0, at).find("Maximum Squad:"), std::string::npos);
}

TEST(MapPanelTexts, TheDecoyCard) {
  EXPECT_EQ(DecoyCardText(), MarkupItalicNote("Mission:\t") + UIColourTag(4) + "BLOOD<#>\n\r" +
                                 MarkupItalicNote("Threat:\t") + "N/A\n\r" +
                                 "- We need to send a decoy Squad to pull the Order away from our main attack.\n\n"
                                 "- This move is essential, but it is certainly a Suicide Mission for those sent.");
}

TEST(MapPanelTexts, FateLineByRankAndOnceItRanOut) {
  // The arguments are the fate value, a number that is -1 in the ordinary cases, and the time that
  // drives the pulse.
  const std::string tail50 = "<#> " + MakeColourTag(GetUIColour(5)) + "50%<#>";
  EXPECT_EQ(FateText(50.0f, -1, 0.0), MakeColourTag(GetUIColour(3)) + MakeIconTag(784) + tail50);
  // Rank 1 (20 %) pulses in the alert colour: alpha 0.7 x 255 at time 0.
  const uint32_t pulse = (GetUIColour(9) & 0x00FFFFFFu) | (178u << 24);
  // 178.5 is cut to 178 and replaces the top byte of colour 9. Only the icon pulses; the
  // percentage keeps colour 5.
  EXPECT_EQ(FateText(20.0f, -1, 0.0), MakeColourTag(pulse) + MakeIconTag(784) + "<#> " +
                                          MakeColourTag(GetUIColour(5)) + "20%<#>");
  // Rank 3 (34 %) no longer pulses.
  EXPECT_EQ(FateText(34.0f, -1, 0.0).substr(0, MakeColourTag(GetUIColour(3)).size()), MakeColourTag(GetUIColour(3)));
  // With 12 as the second argument, icon and figure share one fixed colour, and the negative value
  // is shown unclamped.
  EXPECT_EQ(FateText(-30.0f, 12, 0.0), MakeColourTag(0xFF660000u) + MakeIconTag(995) + "<#> " +
                                           MakeColourTag(0xFF660000u) + "-30%<#>");
}

TEST(MapPanelTexts, TheLandersThreatLineScalesTheThreatIndex) {
  // Index 0 expects 100, index 199 expects 2100, linear between; below 0 counts as 0.
  const struct {
    int32_t index;
    const char* shown;
  } cases[] = {{-7, "100"}, {0, "100"}, {10, "200"}, {199, "2100"}};
  // Index 10 works out as 100 + 10 x 2000 / 199 = 200.5 and is shown as 200, so the fraction is
  // dropped.
  for (const auto& c : cases) EXPECT_EQ(LanderThreatLine(c.index), UIColourTag(5) + c.shown + "  <#>") << c.index;
}

class MapLocationTest : public WorldTest {};

TEST_F(MapLocationTest, TheLocationCardOfTheSelectedCell) {
  // Starting values that no expected result uses, so the checks on faction and label prove that
  // both are written even with nothing selected.
  int32_t faction = 9, icon = 9;
  std::string label = "x";
  EXPECT_EQ(LocationText(&faction, &icon, &label), "\tNo Location Selected\n");
  EXPECT_EQ(faction, -1);
  EXPECT_EQ(label, "");
  // The base site: its own text, icon 292.
  const int32_t homeCell = At(kHomeX, kHomeY);
  Site home;
  home.mIndex = 0, home.mCell = homeCell, home.mFlags = 1;
  // The site list and the cell must agree: mSite is the site's index, and 0 fits only while this
  // is the first site in the list.
  SiteList().push_back(home);
  Map().Cell(homeCell).mSite = 0;
  SelectCell(homeCell);
  EXPECT_EQ(LocationText(&faction, &icon, &label), "The Ormhold is your base of operations on this planet.");
  EXPECT_EQ(faction, 0);
  EXPECT_EQ(icon, 292);
  EXPECT_EQ(label, "ORMHOLD");
  // An encounter fought where it stands: icon 239.
  FakeEncounter inPlace;
  inPlace.flags = 1;
  const int32_t cell = At(kHomeX + 4, kHomeY);
  const int32_t e = AddSite(cell, inPlace);
  SelectCell(cell);
  LocationText(&faction, &icon, &label);
  EXPECT_EQ(icon, 239);
  EXPECT_EQ(faction, 2);
  // The same card is reached by site index or through the selection, since e stands on the
  // selected cell. An index past the end or below zero gives an empty text.
  EXPECT_EQ(LocationTextIfValid(e), LocationText());
  EXPECT_EQ(LocationTextIfValid(e + 1), "");
  EXPECT_EQ(LocationTextIfValid(-1), "");
}

TEST_F(MapLocationTest, TheLanderPanelsStateAndTargetLines) {
  const int32_t cell = At(kHomeX + 4, kHomeY);
  const int32_t e = AddSite(cell);
  Lander& lander = Lander::Live();
  EXPECT_EQ(LanderStatusLine(), "Docked");
  EXPECT_EQ(LanderTargetLine(), "[ None ]  ");
  lander.mState = LANDER_LAUNCHING;
  lander.mTargetCell = cell;
  // The target cell is not explored yet, and that alone puts it out of range; setting
  // CELL_EXPLORED below changes the line.
  EXPECT_EQ(LanderStatusLine(), UIColourTag(9) + "OUT OF RANGE!<#>");
  Map().Cell(cell).mFlags |= CELL_EXPLORED;
  EXPECT_EQ(LanderStatusLine(), "Preparing Squad");
  EXPECT_EQ(LanderTargetLine(), GetSiteTypeName(e) + " " + GetSiteGridLabel(e) + "  ");
  lander.mState = LANDER_TRAVELLING;
  lander.mLength = 400.0f, lander.mProgress = 80.0f;
  EXPECT_EQ(LanderStatusLine(), "In Flight ETA 2 days");
  // Out of reach, the line says so instead of the arrival time.
  Map().Cell(cell).mFlags &= ~CELL_EXPLORED;
  EXPECT_EQ(LanderStatusLine(), UIColourTag(9) + "OUT OF RANGE!<#>");
  lander.mState = LANDER_ARRIVED;
  // The cell is still unexplored here, so the range warning does not apply once the lander has
  // arrived.
  EXPECT_EQ(LanderStatusLine(), "");
}
