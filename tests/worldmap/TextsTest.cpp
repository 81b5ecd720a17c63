// The world map's texts and the site texts, against their literal forms.

#include "WorldFixture.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "worldmap/SiteBookkeeping.h"
#include "worldmap/WorldMapTexts.h"

using namespace worldtest;

namespace {
// Pins the exact strings the world map shows, from single range and openness lines up to whole
// tooltips and information texts. The tests set fields on the fixture's map, view, encounter row
// and links, call a text function, and compare the result with a literal joined from the markup
// helpers. Those that need a site call Laboratory first, which makes site 0 and returns the
// encounter whose row they then edit. Many tests change the same state step by step, so an
// expectation depends on the assignments above it. Reach is worked out only in the tests that call
// Campaign.
class TextsTest : public WorldTest {
 protected:
  // Stays in the home column, so Down(2) is the cell (36, 15) and n is also the distance from home
  // in rows.
  static int32_t Down(int32_t n) { return At(kHomeX, kHomeY + n); }
  // A shown laboratory two cells below home on a Jungle island.
  int32_t Laboratory() {
    const int32_t e = AddSite(Down(2));
    Site& site = SiteList().back();
    // The label's column counts from A and its row from 1 in the text: column 2, row 0 reads as
    // "C1" in the titles below.
    site.mLabelCol = 2, site.mLabelRow = 0;
    site.mLocation = GenCtx{};
    site.mLocation.Config.Name = "Jungle";
    // These values fix the terrain lines of the tooltip: the coverage and density read as "Open",
    // the two island bytes as "Oceanic Island", and Atmospherics as the one weather byte behind
    // "89%".
    site.mLocation.CurveCoverage = 1.0f, site.mLocation.Density = 0.5f;
    site.mLocation.Island = true, site.mLocation.SurroundWater = true;
    site.mLocation.Atmospherics = true;
    // Without CELL_SHOWN the site's tooltip is empty, so every text test on this site needs the
    // flag.
    Map().Cell(Down(2)).mFlags = CELL_SHOWN;
    return e;
  }
};
}  // namespace

TEST_F(TextsTest, RangeLinesFromTheHomeCell) {
  Campaign(0x1);
  EXPECT_EQ(DistanceText(Down(0)), MarkupHeading("Range:") + "\t0km\n");
  // 3 x 23 units of 14.619883 km: 1,008 km, and out of reach.
  EXPECT_EQ(DistanceText(Down(6)), MarkupHeading("Range:") + "\t2,017km\n\tUnreachable\n");
  // Each row is 23 units, so three rows are 69 x 14.619883 = 1,008.77 km, cut to 1,008 and not
  // rounded up.
  EXPECT_EQ(DistanceText(Down(3)), MarkupHeading("Range:") + "\t1,008km\n");
  // One row now measures 999.9 km: the expected 999 shows that the fraction is dropped before the
  // thousands separator is chosen.
  WorldMapView::Get().mKmPerUnit = 999.9f / 23.0f;
  EXPECT_EQ(DistanceText(Down(1)), MarkupHeading("Range:") + "\t999km\n");
}

TEST_F(TextsTest, OpennessOfALocation) {
  GenCtx g;
  g.CurveCoverage = 0.5f, g.Density = 0.5f, g.HeightFeature = 1;
  EXPECT_EQ(DescribeOpenness(g), "Cramped, Rough");
  // Density keeps its 0.5 from above, so the change of text comes from the coverage and the height
  // feature alone.
  g.CurveCoverage = 1.0f, g.HeightFeature = 0;
  EXPECT_EQ(DescribeOpenness(g), "Open");
}

TEST_F(TextsTest, TooltipsOfCellsWithoutSites) {
  Campaign(0x1);
  EXPECT_EQ(CellTooltip(Down(6)), "\n\r");  // not hovered long enough
  WorldMapView::Get().mHoverSeconds = 2.0f;
  Map().Cell(Down(6)).mFlags = CELL_STORM_TUNNEL;
  const std::string range = MarkupHeading("Range:") + "\t2,017km\n\tUnreachable\n";
  EXPECT_EQ(CellTooltip(Down(6)), MarkupTitle("UNEXPLORED") + "\n\r" + range + "\n\r");
  // The tunnel flag was already set while the title read "UNEXPLORED"; sensor range is what lets
  // the title name it.
  Map().Cell(Down(6)).mFlags |= CELL_IN_SENSOR_RANGE;
  EXPECT_EQ(CellTooltip(Down(6)), MarkupTitle("STORM TUNNEL") + "\n\r" + range + "\n\r");
  // Both link texts were empty until here, which left the two stat lines out of the tooltip above.
  mLinks.mPrimary = "Launch", mLinks.mCancel = "Cancel";
  EXPECT_EQ(CellTooltip(Down(6)), MarkupTitle("STORM TUNNEL") + "\n\r" + range + "\n\r" + FormatStatLine(11, "Launch") +
                                      "\n" + FormatStatLine(12, "Cancel"));
}

TEST_F(TextsTest, TheDeveloperReachLine) {
  Campaign(0x1);
  EXPECT_EQ(HoverDebugText(), "Offmap\n");
  // Two rows down is two steps from home, and the single travel bit given to Campaign is enough to
  // reach it.
  WorldMapView::Get().mHoverX = kHomeX, WorldMapView::Get().mHoverY = kHomeY + 2;
  EXPECT_EQ(HoverDebugText(), "Reach: 1 Range 0 S: 1\nStep: 2\n");
  WorldMapView::Get().mHoverY = kHomeY + 9;
  EXPECT_EQ(HoverDebugText(), "Unreachable\nStep: -1\n");
}

// 0.9 per set byte among Atmospherics, Whistle and Rain, in single
// precision and truncated: 100, 89, 81 and 72, whichever bytes are set.
TEST_F(TextsTest, TheVisibilityPercentByTheSetWeatherBytes) {
  // The rows are all eight combinations of the three bytes. Two set bytes give 0.9 x 0.9 = 0.81,
  // three give 0.729, which truncates to 72.
  const struct {
    bool atmospherics, whistle, rain;
    int32_t percent;
  } cases[] = {
      {false, false, false, 100}, {true, false, false, 89}, {false, true, false, 89}, {false, false, true, 89},
      {true, true, false, 81},    {true, false, true, 81},  {false, true, true, 81},  {true, true, true, 72},
  };
  for (const auto& c : cases) {
    GenCtx g;
    g.Atmospherics = c.atmospherics, g.Whistle = c.whistle, g.Rain = c.rain;
    // A failure prints the three bytes as digits, so "101" names the row with Atmospherics and
    // Rain.
    EXPECT_EQ(TerrainFactorPercent(g), c.percent) << c.atmospherics << c.whistle << c.rain;
  }
}

TEST_F(TextsTest, TheTooltipOfAnOpenSiteAndOfAControlledOne) {
  const int32_t e = Laboratory();
  const std::string head = MarkupTitle("LABORATORY C1") + "\n\r";
  // Campaign has not run in this test, so the cell reads as unreachable although it is only two
  // rows from home. The range is 46 x 14.619883 = 672.5 km, cut to 672.
  EXPECT_EQ(GetSite(0).TooltipText(), head + MarkupHeading("Faction:") + "\tVolgar\n\r" + MarkupHeading("Threat:") +
                                          "\t120\n\r" + MarkupHeading("Terrain:") + "\tJungle\n\tOpen\n\tOceanic Island\n\r" +
                                          MarkupHeading("Visibility:") + "\t89%\n\r" + MarkupHeading("Range:") +
                                          "\t672km\n\tUnreachable\n");
  // The easiest of two: " Lowest" after the threat.
  WorldMapView::Get().mLowestThreatCell = Down(2), WorldMapView::Get().mHighestThreatCell = Down(5);
  // The highest threat is set on another cell, so this site gets only the "Lowest" mark.
  EXPECT_NE(GetSite(0).TooltipText().find("\t120  " + MakeSmallIconTag(321) + " Lowest\n\r"), std::string::npos);
  mTable.mRows[e].story = true, mTable.mRows[e].storyArc = "Storm Wall";
  EXPECT_EQ(GetSite(0).TooltipText().substr(0, MarkupTitle("Mission: Storm Wall").size()), MarkupTitle("Mission: Storm Wall"));
  // The story is taken off again before the encounter is finished, so that the controlled site is
  // expected under its plain title.
  mTable.mRows[e].story = false;
  mTable.mRows[e].finished = true;
  GetSite(0).mGroundsite = 3;
  // A finished encounter drops the faction, threat, terrain, visibility and range lines; the
  // groundsite and the control line take their place.
  EXPECT_EQ(GetSite(0).TooltipText(), head + MarkupHeading("Groundsite: ") + UIColourTag(5) + "<b1>AUTOFAC<b0><#>\n\r" +
                                          MarkupHighlight("You control this location\n\r"));
  Map().Cell(Down(2)).mFlags = 0;
  EXPECT_EQ(GetSite(0).TooltipText(), "");
}

TEST_F(TextsTest, TheHomeSiteTexts) {
  const int32_t e = Laboratory();
  // A nonzero site flag marks the home site, the same mark PlaceEncounterAtFirstSite skips.
  GetSite(0).mFlags = 1;
  mTable.mRows[e].finished = true;
  EXPECT_EQ(GetSite(0).TooltipText(), MarkupTitle("ORMHOLD") + "\n\r" + MarkupHeading("Note:") + "\tHome Base");
  // With an open encounter the home site reads as any site; its information
  // text is always the base sentence.
  mTable.mRows[e].finished = false;
  EXPECT_EQ(GetSite(0).TooltipText().substr(0, MarkupTitle("LABORATORY C1").size()), MarkupTitle("LABORATORY C1"));
  int32_t faction = -1;
  std::string title;
  EXPECT_EQ(GetSite(0).InfoText(&faction, &title), "The Ormhold is your base of operations on this planet.");
  // The faction started at -1, so the 0 proves that InfoText wrote it, and did so in place of the
  // row's faction 2.
  EXPECT_EQ(faction, 0);
  EXPECT_EQ(title, "ORMHOLD");
}

TEST_F(TextsTest, InformationTextsOfTowersSpiresAndBunkers) {
  const int32_t e = Laboratory();
  int32_t faction = -1;
  std::string title;
  const std::string common = MarkupItalicNote("Terrain:\t") + "Jungle\n\r";
  EXPECT_EQ(GetSite(0).InfoText(&faction, &title),
            common + MarkupItalicNote("Threat:\t") + "120\n\r" +
                "- This bunker may contain valuable resources.\n- Recommend sending a mission to explore and salvage.\n");
  EXPECT_EQ(faction, 2);
  EXPECT_EQ(title, "LABORATORY C1");
  // The flags are assigned whole, so CELL_SHOWN has to be repeated beside the tower's flag.
  Map().Cell(Down(2)).mFlags = CELL_SHOWN | CELL_REFUEL_TOWER;
  mTable.mRows[e].finished = true;
  EXPECT_EQ(GetSite(0).InfoText(&faction, &title),
            common + "- This tower is charged with Arcane energy.\n- Your Lander can refuel here to make longer journeys.");
  // Once the encounter is finished the reported faction is 0, while the row still holds 2.
  EXPECT_EQ(faction, 0);
  mTable.mRows[e].finished = false;
  // The number and the two names are separate fields of the row, so all three are set; the
  // differing base name supplies the "splinter faction" sentence.
  mTable.mRows[e].faction = 8, mTable.mRows[e].factionName = "Severed", mTable.mRows[e].baseFactionName = "Mechanist";
  Map().Cell(Down(2)).mFlags = CELL_SHOWN | CELL_STORM_SPIRE;
  EXPECT_EQ(GetSite(0).InfoText(),
            common + MarkupItalicNote("Threat:\t") + "120\n\r" +
                "- This territory is controlled by the Severed, a splinter faction from the Mechanist.\n\n" +
                "- This Spire rises high into the storm.\n- When active the Spire absorbs power from the storm over a "
                "large area, allowing the Lander to pass unharmed into new areas.");
  // The information text takes storyTitle and puts it in capitals, whereas the tooltip's mission
  // title came from storyArc. The notes replace both the splinter and the spire sentences, though
  // the faction and the spire flag are still set.
  mTable.mRows[e].story = true, mTable.mRows[e].storyTitle = "Storm Wall", mTable.mRows[e].notes = "Hold the line.";
  EXPECT_EQ(GetSite(0).InfoText(), MarkupItalicNote("Mission:\t") + UIColourTag(4) + "STORM WALL<#>\n\r" + common +
                                       MarkupItalicNote("Threat:\t") + "120\n\r- Hold the line.");
}
