// Sites: generation and seeds, labels, visibility, encounters, groundsites
// and the data files.

#include <fstream>

#include "../support/ScratchFolder.h"
#include "WorldFixture.h"
#include "core/data/DebugOpts.h"
#include "core/files/UnreadableFiles.h"
#include "worldmap/MapImages.h"
#include "worldmap/SiteBookkeeping.h"
#include "worldmap/WorldMapTexts.h"

using namespace worldtest;

namespace {
class SitesTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_TRUE(mFolder.MakeAndEnter("sites"));
  }
  static void Write(const std::string& path, const std::string& text) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream(path, std::ios::binary) << text;
  }
  // n cells in 64-wide order, one a row.
  static void WriteCellOrder(int32_t n) {
    std::string text = "Cell,\n";
    for (int32_t i = 0; i < n; ++i) text += std::to_string((i / 60) * 64 + i % 60) + ",\n";
    Write("Words/CellOrder.csv", text);
  }
  testsupport::ScratchFolder mFolder;
};
}  // namespace

TEST_F(SitesTest, GenerationSwapsSeedsZeroAndTwoHundredAndPlacesTheHome) {
  WriteCellOrder(212);
  GenerateSites();
  ASSERT_EQ(SiteList().size(), 213u);
  EXPECT_EQ(GetSite(0).mSeed, 200);
  EXPECT_EQ(GetSite(200).mSeed, 0);
  EXPECT_EQ(GetSite(7).mSeed, 7);
  EXPECT_EQ(GetSite(212).mSeed, 30);
  // Stored 0 is inner column 0, row 0: grid (4, 2); stored 64 + 3 is (7, 3).
  EXPECT_EQ(GetSite(0).mCell, At(4, 2));
  EXPECT_EQ(GetSite(63).mCell, At(7, 3));
  EXPECT_EQ(Map().Cell(At(7, 3)).mSite, 63);
  EXPECT_EQ(GetSite(212).mCell, At(36, 12));
  EXPECT_EQ(GetSiteOfCell(At(36, 12)), &GetSite(212));
  EXPECT_EQ(GetSiteOfCell(-1), nullptr);
  EXPECT_EQ(GetSiteOfCell(At(50, 30)), nullptr);
  // LocGen: listed sites take their seeds, the others -1; rows outside are skipped.
  Write("Words/LocGen.csv", "Enc,Gen\n3,77\n\"212\",9\n999,5\n-1,4\n");
  testing::internal::CaptureStderr();
  ReadLocGen();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read Words/LocGen.csv: 2 rows name no site and seed; they are passed over\n");
  EXPECT_EQ(GetSite(3).mSeed, 77);
  EXPECT_EQ(GetSite(212).mSeed, 9);
  EXPECT_EQ(GetSite(0).mSeed, -1);
}

// A damaged cell order names the file: cells off the map keep their place
// with no site, rows past the encounters are left out, and one with no site
// on the map at all is a fault the game stops for. A byte-order mark and
// lone CR line ends read as the rows they are.
TEST_F(SitesTest, DamagedCellOrdersNameTheFile) {
  std::string many = "Cell,\n";
  for (int i = 0; i < 100000; ++i) many += std::to_string(i % 60) + ",\n";
  struct Case {
    const char* what;
    std::string text;
    size_t encounters;  // the encounter table's size (0: none)
    size_t sites;       // with the home site
    const char* said;   // after "ormhold: cannot read Words/CellOrder.csv: ", empty for nothing
    const char* fault;  // the game data fault, empty for none
  };
  const Case cases[] = {
      {"cells off the map", "Cell,\n0,\n-3,\n5,\n99999,\n", 0, 5,
       "2 encounter cells lie off the map (the first is -3); their encounters have no site", ""},
      {"a header only", "Cell,\n", 0, 1, "no encounter cell row in it",
       "Data file Words/CellOrder.csv is damaged: no encounter cell row in it\n"},
      {"no cell on the map", "Cell,\n-1,\n99999,\n", 0, 3, "no encounter cell on the map",
       "Data file Words/CellOrder.csv is damaged: no encounter cell on the map\n"},
      {"a byte-order mark and CR line ends", "\xEF\xBB\xBF" "Cell,\r0,\r65,\r", 0, 3, "", ""},
      {"100,000 rows for three encounters", many, 3, 4, "more than 3 rows; the rows after them are left out", ""},
  };
  for (const Case& c : cases) {
    mTable.mRows.assign(c.encounters, {});
    Write("Words/CellOrder.csv", c.text);
    ClearGameDataFaults();
    testing::internal::CaptureStderr();
    GenerateSites();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(SiteList().size(), c.sites) << c.what;
    if (*c.said) {
      EXPECT_EQ(said, std::string("ormhold: cannot read Words/CellOrder.csv: ") + c.said + "\n") << c.what;
    } else {
      EXPECT_EQ(said, "") << c.what;
    }
    EXPECT_EQ(GameDataFaultReport(), c.fault) << c.what;
    if (!*c.fault) {
      EXPECT_EQ(GetSite(0).mCell, At(4, 2)) << c.what;
    }
  }
  ClearGameDataFaults();
}

TEST_F(SitesTest, GroundsitesFileSetsFlagsAndKindsOfTheSitesItNames) {
  WriteCellOrder(3);
  GenerateSites();
  GetSite(1).mFlags = 5;
  Write("Words/Groundsites.csv", "Cell,Flags,Site\n");
  ReadGroundsites();
  EXPECT_EQ(GetSite(1).mFlags, 5);
  EXPECT_EQ(GetSite(1).mGroundsite, -1);
  Write("Words/Groundsites.csv", "Cell,Flags,Site\r\n" + std::to_string(At(5, 2)) + ",0,3\r\n" + std::to_string(At(36, 12)) +
                                     ",1,0\n99999,1,4\n" + std::to_string(At(40, 30)) + ",1,4\n");
  testing::internal::CaptureStderr();
  ReadGroundsites();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read Words/Groundsites.csv: 2 rows name no site's cell; they are passed over\n");
  EXPECT_EQ(GetSite(1).mFlags, 0);
  EXPECT_EQ(GetSite(1).mGroundsite, 3);
  EXPECT_EQ(GetSite(3).mFlags, 1);
  EXPECT_EQ(GetSite(3).mGroundsite, 0);
  ASSERT_TRUE(WriteGroundsites("out.csv"));
  std::ifstream in("out.csv");
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(text, "Cell,Flags,Site\n" + std::to_string(At(5, 2)) + ",0,3\n" + std::to_string(At(36, 12)) + ",1,0\n");
  // A row is read to its sixteenth cell: what lies past it cannot size the row.
  Write("Words/Groundsites.csv", "Cell,Flags,Site\n" + std::to_string(At(5, 2)) + ",1,4" + std::string(13, ',') + "5" +
                                     std::string(20, ',') + "2\n");
  ReadGroundsites();
  EXPECT_EQ(GetSite(1).mGroundsite, 5);
}

TEST_F(SitesTest, FindEncounterPrefersTheFirstUnfinishedActiveOne) {
  Site site;
  mTable.mRows = {{}, {}, {}, {}};
  mTable.mRows[0].active = false;
  mTable.mRows[1].finished = true;
  site.mEncounters = {0, 1};
  EXPECT_EQ(site.FindEncounter(), 1);  // only a finished active one
  site.mEncounters = {0, 1, 2, 3};
  EXPECT_EQ(site.FindEncounter(), 2);
  site.mEncounters = {0, 99};
  EXPECT_EQ(site.FindEncounter(), -1);
  site.mEncounters = {2, 3, 2};
  site.RemoveEncounter(2);
  EXPECT_EQ(site.mEncounters, (std::vector<int32_t>{3}));
}

TEST_F(SitesTest, VisibilityFollowsFlagsFinishAndRetirement) {
  struct Case {
    const char* name;
    int32_t siteFlags;
    uint32_t cellFlags;
    bool finished, retired, flag12;
    int32_t groundsite;
    bool visible;
  };
  const Case cases[] = {
      {"hidden bunker", 0, 0, false, false, false, -1, false},
      {"shown bunker", 0, CELL_SHOWN, false, false, false, -1, true},
      {"finished bunker", 0, CELL_SHOWN, true, false, false, -1, false},
      {"finished tower", 0, CELL_SHOWN | CELL_REFUEL_TOWER, true, false, false, -1, true},
      {"finished spire", 0, CELL_SHOWN | CELL_STORM_SPIRE, true, false, false, -1, true},
      {"finished groundsite", 0, CELL_SHOWN, true, false, false, 2, true},
      {"retired", 0, CELL_SHOWN, false, true, false, 2, false},
      {"home unfinished hidden", 1, 0, false, false, false, -1, false},
      {"home finished retired", 1, 0, true, true, false, -1, true},
      {"home after launch", 1, 0, false, true, true, -1, true},
  };
  for (const Case& c : cases) {
    SetUp();
    const int32_t e = AddSite(At(20, 20));
    mTable.mRows[e].finished = c.finished;
    Site& site = GetSite(0);
    site.mFlags = c.siteFlags;
    site.mRetired = c.retired;
    site.mGroundsite = c.groundsite;
    Map().Cell(At(20, 20)).mFlags = c.cellFlags;
    mLinks.mFlag12 = c.flag12;
    EXPECT_EQ(site.IsVisible(), c.visible) << c.name;
  }
}

TEST_F(SitesTest, ClaimedGroundsitesCountByStaffGroup) {
  for (int32_t kind : {2, 3, 4, 5, 5, 1}) {
    const int32_t e = AddSite(At(10 + kind, 10 + static_cast<int32_t>(SiteList().size())));
    mTable.mRows[e].finished = true;
    SiteList().back().mGroundsite = kind;
  }
  GetSite(2).mRetired = true;  // the kind-4 one
  CountClaimedGroundsites();
  EXPECT_EQ(GetGroundsiteCount(0), 0);
  EXPECT_EQ(GetGroundsiteCount(1), 2);
  EXPECT_EQ(GetGroundsiteCount(2), 2);
  EXPECT_EQ(GroundsiteCounts()[1], 1);
}

TEST_F(SitesTest, LabelsTakeTheirCellOrTheNearestFreeOne) {
  // Both sites of the same two columns truncate to one label cell.
  for (int32_t x : {20, 21}) {
    Site site;
    site.mIndex = static_cast<int32_t>(SiteList().size());
    site.mCell = At(x, 10);
    SiteList().push_back(site);
  }
  LayoutSiteLabels();
  const Site& a = GetSite(0);
  const Site& b = GetSite(1);
  // lx = 26 / 73 x (x + 0.5) + 0.1 x jitter; ly = 16 / 37 x 10.5.
  EXPECT_FLOAT_EQ(a.mLabelPos[0], 26.0f / 73.0f * 20.5f + 0.1f * LabelJitter(20, 10));
  EXPECT_FLOAT_EQ(a.mLabelPos[1], 16.0f / 37.0f * 10.5f);
  EXPECT_EQ(a.mLabelRow, 4);
  EXPECT_NE(a.mLabelCol * 16 + a.mLabelRow, b.mLabelCol * 16 + b.mLabelRow);
  EXPECT_LE(std::abs(a.mLabelCol - b.mLabelCol), 2);
  EXPECT_FLOAT_EQ(LabelJitter(0, 0), 0.0f);
  // 0x9E3779B1 mod 133 = 82 and mod 97 = 12.
  EXPECT_FLOAT_EQ(LabelJitter(1, 1), 82 * 0.5f / 132.0f + 12 * 0.5f / 96.0f);
}

TEST_F(SitesTest, SiteKindNamesAndGridLabels) {
  struct Case {
    uint32_t cellFlags;
    int32_t siteFlags, bunker;
    bool flag12;
    const char* name;
  };
  const Case cases[] = {{0, 0, 0, false, "Laboratory"},       {0, 0, 1, false, "Factory"},
                        {0, 0, 2, false, "Military Base"},    {0, 0, 3, false, "Temple"},
                        {0, 0, 7, false, "Bunker"},           {CELL_REFUEL_TOWER, 0, 0, false, "Refuel Tower"},
                        {CELL_STORM_SPIRE, 0, 0, false, "Storm Spire"}, {0, 1, 0, true, "Ormhold"},
                        {CELL_STORM_SPIRE, 1, 0, false, "Storm Spire"}};
  for (const Case& c : cases) {
    SetUp();
    const int32_t e = AddSite(At(30, 30));
    mTable.mRows[e].bunker = c.bunker;
    GetSite(0).mFlags = c.siteFlags;
    Map().Cell(At(30, 30)).mFlags = c.cellFlags;
    mLinks.mFlag12 = c.flag12;
    EXPECT_EQ(GetSiteTypeName(e), c.name);
  }
  GetSite(0).mLabelCol = 2, GetSite(0).mLabelRow = 0;
  EXPECT_EQ(GetSiteGridLabel(0), "C1");
  GetSite(0).mLabelCol = 25, GetSite(0).mLabelRow = 15;
  EXPECT_EQ(GetSiteGridLabel(0), "Z16");
}

TEST_F(SitesTest, ScanStepShowsSitesAsTheirProgressReachesTheThreshold) {
  const int32_t a = AddSite(At(20, 10)), b = AddSite(At(22, 10));
  mTable.mRows[a].threshold = 2.0f;
  mTable.mRows[b].threshold = 3.0f;
  Map().ScanStep();  // nothing in range: one pass, no change
  EXPECT_FLOAT_EQ(mTable.mRows[a].progress, 0.0f);
  Map().Cell(At(20, 10)).mFlags = Map().Cell(At(22, 10)).mFlags = CELL_IN_SENSOR_RANGE;
  Map().ScanStep();
  EXPECT_FLOAT_EQ(mTable.mRows[a].progress, 2.0f);
  EXPECT_FLOAT_EQ(mTable.mRows[b].progress, 2.0f);
  EXPECT_TRUE(Map().Cell(At(20, 10)).Has(CELL_SHOWN));
  EXPECT_FALSE(Map().Cell(At(22, 10)).Has(CELL_SHOWN));
  Map().ScanStep();
  EXPECT_TRUE(Map().Cell(At(22, 10)).Has(CELL_SHOWN));
}

TEST_F(SitesTest, DiscoveredShareAndThreatExtremes) {
  for (int32_t i = 0; i < 200; ++i) AddSite(At(10 + i % 50, 5 + i / 50));
  for (int32_t i = 0; i < 199; ++i) Map().Cell(GetSite(i).mCell).mFlags = CELL_EXPLORED | CELL_SHOWN;
  EXPECT_EQ(Map().DiscoveredPercent(), 99);
  Map().Cell(GetSite(199).mCell).mFlags = CELL_EXPLORED | CELL_SHOWN;
  EXPECT_EQ(Map().DiscoveredPercent(), 100);
  mTable.mRows[5].threat = -1.0f, mTable.mRows[6].threat = -1.0f, mTable.mRows[7].threat = 9.0f;
  mTable.mRows[8].threat = 50.0f, mTable.mRows[8].finished = true;
  FindThreatExtremes();
  EXPECT_EQ(GetLowestThreatCell(), GetSite(5).mCell);
  EXPECT_EQ(GetHighestThreatCell(), GetSite(7).mCell);
}

// Sites on explored cells are shown and activated; the others lose both.
TEST_F(SitesTest, RevealingShowsAndActivatesTheSitesOnExploredCells) {
  const int32_t a = AddSite(At(20, 10)), b = AddSite(At(22, 10)), c = AddSite(At(24, 10));
  Map().Cell(GetSite(a).mCell).mFlags = CELL_EXPLORED;
  Map().Cell(GetSite(b).mCell).mFlags = CELL_SHOWN | CELL_ACTIVATED;
  Map().Cell(GetSite(c).mCell).mFlags = CELL_EXPLORED | CELL_REFUEL_TOWER;
  EXPECT_EQ(Map().RevealReachableSites(), 2);
  EXPECT_EQ(Map().Cell(GetSite(a).mCell).mFlags, CELL_EXPLORED | CELL_SHOWN | CELL_ACTIVATED);
  EXPECT_EQ(Map().Cell(GetSite(b).mCell).mFlags, 0u);
  EXPECT_EQ(Map().Cell(GetSite(c).mCell).mFlags, CELL_EXPLORED | CELL_REFUEL_TOWER | CELL_SHOWN | CELL_ACTIVATED);
}

// The set-up's full type: 5 on a refuel tower, 4 on a storm spire, else the
// bunker type; and each encounter's place among its faction's.
TEST_F(SitesTest, TheSetUpGivesTowersAndSpiresTheirFullTypes) {
  const struct {
    uint32_t flags;
    int32_t bunker, faction, fullType, factionSeq;
  } cases[] = {{CELL_REFUEL_TOWER, 1, 2, 5, 1},
               {CELL_STORM_SPIRE, 1, 3, 4, 1},
               {0, 2, 2, 2, 2},
               {CELL_REFUEL_TOWER | CELL_STORM_SPIRE, 3, 2, 5, 3},
               {0, 0, 3, 0, 2}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    FakeEncounter row;
    row.bunker = cases[i].bunker;
    row.faction = cases[i].faction;
    const int32_t e = AddSite(At(20 + 2 * static_cast<int32_t>(i), 10), row);
    Map().Cell(GetSite(mTable.mRows[static_cast<size_t>(e)].site).mCell).mFlags = cases[i].flags;
  }
  Map().SetupEncounters();
  ASSERT_EQ(mTable.mPlaced.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(mTable.mPlaced[i].fullType, cases[i].fullType) << i;
    EXPECT_EQ(mTable.mPlaced[i].factionSeq, cases[i].factionSeq) << i;
    EXPECT_EQ(mTable.mPlaced[i].site, static_cast<int32_t>(i)) << i;
  }
}

TEST_F(SitesTest, SiteIconsInTheirOrder) {
  const int32_t e = AddSite(At(30, 30));
  EXPECT_EQ(Map().SiteIconId(-1), 10);
  mTable.mRows[e].bunker = 1;
  EXPECT_EQ(Map().SiteIconId(e), 293);
  mTable.mRows[e].story = true;
  EXPECT_EQ(Map().SiteIconId(e), 777);
  // A finished bunker of kind 0 shows its bunker icon, not its faction's.
  mTable.mRows[e].finished = true;
  GetSite(0).mGroundsite = 0;
  EXPECT_EQ(Map().SiteIconId(e), 293);
  // A finished groundsite of kind 2 to 5 shows the groundsite's own icon;
  // kinds 0 and 1 their bunker's, any other the faction's.
  const struct {
    int32_t kind, icon;
  } groundsites[] = {{1, 293}, {2, 879}, {3, 866}, {4, 844}, {5, 838}, {6, 777}};
  for (const auto& g : groundsites) {
    GetSite(0).mGroundsite = g.kind;
    EXPECT_EQ(Map().SiteIconId(e), g.icon) << g.kind;
  }
  GetSite(0).mGroundsite = 4;
  EXPECT_EQ(Map().SiteIconId(e), 844);
  GetSite(0).mFlags = 1;
  EXPECT_EQ(Map().SiteIconId(e), 292);
  Map().Cell(At(30, 30)).mFlags = CELL_STORM_SPIRE;
  EXPECT_EQ(Map().SiteIconId(e), 288);
}

TEST_F(SitesTest, TheSiteMapsColourEachSitesOwnRowAndSpreadAtHalfStrength) {
  Site site;
  site.mCell = At(10, 5);
  site.mLocation.Config.Name = "Jungle";
  SiteList().push_back(site);
  // The developer images are skipped while _VERBOSE (option 60) is on, as it is by default.
  EXPECT_FALSE(ExportSiteMaps());
  Write("DebugOpts.txt", std::string(kDebugOptNames[DBG_VERBOSE]) + " 0\n");
  LoadDebugOpts();
  ASSERT_EQ(DBG_VERBOSE, 60);
  const bool exported = ExportSiteMaps();
  std::filesystem::remove("DebugOpts.txt");
  LoadDebugOpts();
  ASSERT_TRUE(exported);
  // A 24-bit file: a 54-byte header, rows of 73 x 3 bytes padded to 220,
  // bottom row first, bytes blue, green, red.
  const auto read = [](const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
  };
  std::string file = read("Out/LocMapName.BMP");
  ASSERT_EQ(file.size(), 54u + 220u * 37u);
  const auto at = [&](int32_t x, int32_t y) {
    const auto* p = reinterpret_cast<const uint8_t*>(file.data()) + 54 + static_cast<size_t>(37 - y - 1) * 220 + static_cast<size_t>(x) * 3;
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  };
  EXPECT_EQ(at(10, 5), 0x00ff00u);
  EXPECT_EQ(at(10, 6), 0x007f00u);
  EXPECT_EQ(at(11, 4), 0x007f00u);
  EXPECT_EQ(at(12, 5), 0x003f00u);
  EXPECT_EQ(at(13, 5), 0x001f00u);
  EXPECT_EQ(at(14, 5), 0u);
  file = read("Out/LocMapSurr.BMP");
  EXPECT_EQ(at(10, 5), 0x00ff00u);  // not an island
}

TEST_F(SitesTest, RegroupingPutsDesertAndLavaOnOneSideAndTheWeakestFirst) {
  // Four sites in a row across the map, two of them desert, two jungle; the
  // site on cell 900 keeps its record.
  const char* terrains[] = {"Jungle", "Desert", "Jungle", "Desert"};
  const int32_t xs[] = {10, 30, 50, 65};
  for (int i = 0; i < 4; ++i) {
    const int32_t e = AddSite(At(xs[i], 18));
    mTable.mRows[e].threat = static_cast<float>(i);
    GetSite(i).mLocation.Config.Name = terrains[i];
    GetSite(i).mSeed = 100 + i;
  }
  AddSite(900);
  GetSite(4).mLocation.Config.Name = "Lava";
  GetSite(4).mSeed = 7;
  RegroupLocations();
  // score1 = x - 3 x |(x - 43, 2y - 37)| is -89.0, -9.1, 28.8 and -1.1 for
  // x = 10, 30, 50, 65: the two lowest (x = 10 and 30) take the desert records.
  EXPECT_EQ(GetSite(0).mLocation.Config.Name, "Desert");
  EXPECT_EQ(GetSite(1).mLocation.Config.Name, "Desert");
  EXPECT_EQ(GetSite(2).mLocation.Config.Name, "Jungle");
  EXPECT_EQ(GetSite(3).mLocation.Config.Name, "Jungle");
  // The seeds move with their records.
  EXPECT_EQ(GetSite(0).mSeed + GetSite(1).mSeed, 101 + 103);
  EXPECT_EQ(GetSite(2).mSeed + GetSite(3).mSeed, 100 + 102);
  EXPECT_EQ(GetSite(4).mSeed, 7);
  EXPECT_EQ(GetSite(4).mLocation.Config.Name, "Lava");
}
