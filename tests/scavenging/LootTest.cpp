/*
 * Checks how a bunker's loot is valued, drawn, merged, split, described and finally applied. Each
 * test runs against the fixture's fake tech list and encounter table, so expected values follow
 * from the names, types, parents and costs set there. Tests of drawn loot reseed the C generator
 * first, which makes their lists repeatable, and then assert bounds instead of exact lists.
 * LootKinds and LootResourceTable outlive a single test, so a test that changes them has to put
 * the old value back.
 */
#include <cmath>

#include "gui/text/MarkupStyles.h"
#include "scavenging/ScavFixture.h"
#include "worldmap/scavenging/Loot.h"

namespace scavtest {
namespace {

class LootTest : public ScavTest {
 protected:
  // An unknown name comes back as -1, so a misspelt tech fails no lookup here and only shows up in
  // the assertion that uses it.
  int32_t Tech(const char* name) const { return mLinks.FindTech(name); }
};

TEST_F(LootTest, BunkerValueRunsFrom250To1000AndNeverDividesByZero) {
  // With 201 encounters the last index is 200, so these two calls are the ends of the curve.
  EXPECT_FLOAT_EQ(LootKinds::BunkerValue(0, 201), 250.0f);
  EXPECT_FLOAT_EQ(LootKinds::BunkerValue(200, 201), 1000.0f);
  // Half-way: c = 0.5^0.737 = 0.6; 0.4 x 250 + 0.6 x 1000.
  EXPECT_NEAR(LootKinds::BunkerValue(100, 201), 700.0f, 0.01f);
  // A table of one encounter has no last index to divide by.
  EXPECT_FLOAT_EQ(LootKinds::BunkerValue(0, 1), 250.0f);
  // The index is past the end of the table here, yet the value stays at the floor of 250.
  EXPECT_FLOAT_EQ(LootKinds::BunkerValue(5, 1), 250.0f);
  EXPECT_FLOAT_EQ(LootKinds::BunkerValue(0, 0), 250.0f);

  std::string report;
  LootList loot;
  // With a single row, index 0 is both first and last, so Generate takes the same guarded path as
  // the calls above and reports 250.
  mEncounters.mRows.resize(1);
  LootKinds::Get().Generate(0, loot, &report);
  EXPECT_EQ(report, "Value: 250\n");
  EXPECT_FALSE(loot.empty());
}

TEST_F(LootTest, CandidateWeightsFollowFactionAndSiteType) {
  // A faction 4 Temple (site type 3) at index 80: every row is open.
  const auto temple = LootCandidates(80, 4, 3);
  // Weights in table row order. With every row open, position and row number agree, which the loop
  // relies on.
  const int32_t expected[kLootResourceRows] = {10, 10, 20, 10, 10, 20, 5, 5, 10, 10};
  ASSERT_EQ(temple.size(), 10u);
  for (size_t i = 0; i < temple.size(); ++i) {
    EXPECT_EQ(temple[i].first, static_cast<int32_t>(i));
    EXPECT_EQ(temple[i].second, expected[i]) << LootResourceTable[i].name;
  }
  // The first bunker: the five unrestricted rows; a factory favours Tools
  // and Machinery (site type B 1).
  const auto first = LootCandidates(0, -1, 1);
  // Row 2 is still closed at index 0, so position and row number part from there on: first[2] is
  // row 3. That is why rows are listed beside weights.
  const int32_t rows[5] = {0, 1, 3, 4, 5}, weights[5] = {10, 20, 10, 20, 10};
  ASSERT_EQ(first.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(first[i].first, rows[i]);
    EXPECT_EQ(first[i].second, weights[i]);
  }
}

// A row opens at its own minimum index: BioTech at 5, Robotics at 40,
// Polymers at 50, Cybernetics at 55, Synthetics at 70.
TEST_F(LootTest, EachRowOpensAtItsMinimumIndex) {
  // Where it can, the table takes the index just below an opening and the opening itself, such as
  // 4 with five rows and 5 with six, so an off-by-one in the comparison fails.
  const struct {
    int32_t encounter;
    size_t rows;
  } cases[] = {{4, 5}, {5, 6}, {39, 6}, {40, 7}, {50, 8}, {54, 8}, {55, 9}, {69, 9}, {70, 10}};
  for (const auto& c : cases) EXPECT_EQ(LootCandidates(c.encounter, -1, -1).size(), c.rows) << c.encounter;
}

// A bunker worth next to nothing still gives one of each stock it holds.
TEST_F(LootTest, AStockTooSmallToCountHoldsOne) {
  for (unsigned seed : {1u, 2u, 3u}) {
    os::CSRand(seed);
    LootList loot;
    // A value of 0.01 is far too small to buy a whole unit of a stock, so the amount of exactly 1
    // below comes from the minimum and not from the value.
    RLoot::Create(loot, 0, -1, 1, 0.01f);
    size_t stocks = 0;
    for (const auto& piece : loot) {
      // Group 0 is the stocks. Research and scans are skipped because the amount rule tested here
      // is about resource rows.
      if (piece->Group() != 0) continue;
      ++stocks;
      EXPECT_FLOAT_EQ(piece->Amount(), 1.0f) << LootResourceTable[piece->ResourceRow()].name;
    }
    // Without this count the test would pass on a list that held no stocks at all.
    EXPECT_GE(stocks, 4u);
  }
}

TEST_F(LootTest, FirstBunkerHoldsAtMostFiveUnrestrictedStocksThenResearchAndScan) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    os::CSRand(seed);
    LootList loot;
    RLoot::Create(loot, 0, -1, 1, 250.0f);
    size_t stocks = 0;
    int32_t lastGroup = 0;
    for (const auto& piece : loot) {
      // Groups may repeat but not fall, so 0, 0, 1, 2 passes and 0, 1, 0 fails.
      EXPECT_GE(piece->Group(), lastGroup) << "stocks, then research, then the scan";
      lastGroup = piece->Group();
      if (piece->Group() != 0) continue;
      ++stocks;
      const int32_t row = piece->ResourceRow();
      ASSERT_GE(row, 0);
      // A minimum index of -1 marks a row with no restriction; index 0 has only five such rows,
      // which also gives the upper bound of five below.
      EXPECT_EQ(LootResourceTable[row].minIndex, -1) << LootResourceTable[row].name;
      EXPECT_GE(piece->Amount(), 1.0f);
    }
    EXPECT_GE(stocks, 4u);
    EXPECT_LE(stocks, 5u);
  }
}

TEST_F(LootTest, TheMultipliersAreWrittenOnFirstUse) {
  // The call is made for its side effect: it fills in the multipliers of the shared table. Without
  // it the result would depend on whether an earlier test had already called Get.
  LootKinds::Get();
  EXPECT_FLOAT_EQ(LootResourceTable[0].multiplier, 3.4614052772521973f);
  EXPECT_FLOAT_EQ(LootResourceTable[7].multiplier, 2.5f);
  EXPECT_FLOAT_EQ(LootResourceTable[9].multiplier, 0.7571332454681396f);
  EXPECT_EQ(LootUnitValue(Tech("Robotics")), 9);
  EXPECT_EQ(LootMinIndex(Tech("Synthetics")), 70);
  // Power is a module and no loot resource, so both lookups fall back to 0.
  EXPECT_EQ(LootUnitValue(Tech("Power")), 0);
  EXPECT_EQ(LootMinIndex(Tech("Power")), 0);
}

TEST_F(LootTest, MergesAndSplits) {
  RLootStock scrap(Tech("Scrap"), 5);
  EXPECT_TRUE(scrap.Merge(RLootStock(Tech("Scrap"), 7)));
  EXPECT_EQ(scrap.mAmount, 12);
  // A refused merge must leave the amount alone, hence the second check for 12.
  EXPECT_FALSE(scrap.Merge(RLootStock(Tech("Tools"), 3)));
  EXPECT_EQ(scrap.mAmount, 12);
  EXPECT_FALSE(scrap.Merge(RLootRes(-1, 1, 1, 150)));

  RLootRes data(-1, 2, 2, 400);
  // Research of different tiers still merges: the tier stays at 2, levels add up to 2 + 1 = 3 and
  // points to 400 + 150 = 550.
  EXPECT_TRUE(data.Merge(RLootRes(-1, 1, 1, 150)));
  EXPECT_EQ(data.mTier, 2);
  EXPECT_EQ(data.mLevel, 3);
  EXPECT_EQ(data.mPoints, 550);
  EXPECT_FALSE(data.Merge(RLootScan(1)));
  RLootBlueprint plan(Tech("Rifle"), 0);
  // Blueprints of the same tech but different tiers stay apart.
  EXPECT_FALSE(plan.Merge(RLootBlueprint(Tech("Rifle"), 1)));

  struct Split {
    int32_t amount, pieces, each;
  };
  // The piece count is capped by the amount, so 2 units make two pieces of 1, not three. The size
  // is a whole-number division: 7 / 3 gives 2.
  for (const Split& s : {Split{1, 1, 1}, Split{7, 3, 2}, Split{2, 2, 1}, Split{30, 3, 10}}) {
    RLootStock stock(Tech("Chems"), s.amount);
    EXPECT_EQ(stock.PieceCount(3), s.pieces) << s.amount;
    EXPECT_EQ(stock.MakePiece(s.pieces)->Amount(), static_cast<float>(s.each)) << s.amount;
  }
  EXPECT_EQ(RLootScan(2).PieceCount(3), 1);

  LootList list;
  OfferLoot(list, std::make_unique<RLootStock>(Tech("Scrap"), 2));
  OfferLoot(list, std::make_unique<RLootStock>(Tech("Tools"), 3));
  // The second Scrap joins the entry already in the list, 2 + 4 = 6, so the list keeps two entries
  // and Scrap keeps its place at the front.
  OfferLoot(list, std::make_unique<RLootStock>(Tech("Scrap"), 4));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Amount(), 6.0f);
}

TEST_F(LootTest, KindTable) {
  RLootStock stock(Tech("Machinery"), 10);
  RLootRes res(-1, 1, 1, 150);
  RLootBlueprint plan(Tech("Rifle"), 2);
  RLootScan scan(3);
  struct Row {
    const RLoot* loot;
    float value;
    int32_t icon, group, iconCount;
  };
  // The stock's icon is the one the fake list gives Machinery, and its value of 50 is 10 units at
  // 5 each.
  for (const Row& r : {Row{&stock, 50.0f, 874, 0, 2}, Row{&res, 150.0f, 104, 1, 1}, Row{&plan, 100.0f, 46, 1, 1},
                       Row{&scan, 200.0f, 940, 2, 1}}) {
    EXPECT_FLOAT_EQ(r.loot->Value(), r.value);
    EXPECT_EQ(r.loot->Icon(), r.icon);
    EXPECT_EQ(r.loot->Group(), r.group);
    EXPECT_EQ(r.loot->IconCount(), r.iconCount);
  }
  EXPECT_EQ(RLootStock(Tech("Scrap"), 1).IconCount(), 1);
  // Even an empty stock shows one icon.
  EXPECT_EQ(RLootStock(Tech("Scrap"), 0).IconCount(), 1);

  std::string text;
  RLootStock(Tech("Scrap"), 7).Describe(text);
  EXPECT_EQ(text, "\t\t<r>Scrap:  \b" + UIColourTag(5) + "x7<#>");
  text.clear();
  scan.Describe(text);
  EXPECT_EQ(text, "\t\t<r>Intel:  \b" + UIColourTag(5) + "Comms History<#>");
  text.clear();
  plan.Describe(text);
  EXPECT_EQ(text, "\t\t<r>Prototype:  \b" + UIColourTag(5) + "Rifle<#>");
}

TEST_F(LootTest, TierNamesByProductionTimeAndType) {
  struct Row {
    const char* tech;
    int32_t tier;
    const char* name;
  };
  for (const Row& r : {Row{"Field Notes", 0, "Notes"}, Row{"Field Notes", 2, "Codex"}, Row{"Rifle", 1, "Schematic"},
                       Row{"Visor", 0, "Fragment"}, Row{"Drone Kit", 2, "Prototype"}, Row{"Scrap", 1, "Analysis"}}) {
    EXPECT_EQ(LootTierName(Tech(r.tech), r.tier), r.name) << r.tech;
  }
  // Scrap has no production time in the default list. Giving it one changes its tier names from
  // the Analysis kind to Plans and Model. The list belongs to this test's fixture object, so the
  // change ends with the test.
  mLinks.mTechs[Tech("Scrap")].productionTime = 1.0f;
  EXPECT_EQ(LootTierName(Tech("Scrap"), 1), "Plans");
  EXPECT_EQ(LootTierName(Tech("Scrap"), 2), "Model");
}

TEST_F(LootTest, RoomTechsAndOnlyStocksDraw) {
  struct Row {
    std::unique_ptr<RLoot> loot;
    const char* room;
  };
  Row rows[] = {{std::make_unique<RLootRes>(-1, 0, 0, 25), "Quarters"},
                {std::make_unique<RLootRes>(-1, 1, 1, 150), "Academy"},
                {std::make_unique<RLootRes>(-1, 2, 2, 400), "Laboratory"},
                {std::make_unique<RLootScan>(0), "War Room"},
                {std::make_unique<RLootScan>(1), "Engineering Bay"},
                {std::make_unique<RLootScan>(2), "Armory"},
                {std::make_unique<RLootScan>(3), "Far Scan"},
                // The rifle's first parent is the Factory module.
                {std::make_unique<RLootBlueprint>(Tech("Rifle"), 0), "Factory"},
                {std::make_unique<RLootBlueprint>(Tech("Visor"), 0), "Engineering Bay"}};
  for (const Row& r : rows) {
    // Reseeding for each row lets the state check below catch a draw made by that row alone.
    os::CSRand(77);
    EXPECT_EQ(r.loot->RoomTech(), Tech(r.room)) << r.room;
    EXPECT_EQ(os::CRandState(), 77u) << "a room that needs no draw moves no generator";
  }
  os::CSRand(77);
  // A stock picks among several rooms, so the test accepts any of them, or -1 for none, and
  // requires only that the generator moved.
  const int32_t room = RLootStock(Tech("Chems"), 4).RoomTech();
  EXPECT_NE(os::CRandState(), 77u);
  EXPECT_TRUE(room == Tech("Chem Lab") || room == Tech("Factory") || room == Tech("Bio Lab") || room == -1);
}

TEST_F(LootTest, ApplyGivesStocksResearchAndInsight) {
  mEncounters.mRows.resize(11);
  mLinks.mArena = 5;  // half-way: the insight factor is 0.5 x 0.8 + 0.2
  // The bonus lives in the shared LootKinds object, which the fixture does not reset.
  LootKinds::Get().mResearchFindBonus = 0.5f;
  RLootStock(Tech("Tools"), 9).Apply();
  // An empty stock must hand over nothing, so only one gain is recorded.
  RLootStock(Tech("Tools"), 0).Apply();
  ASSERT_EQ(mLinks.mGains.size(), 1u);
  EXPECT_EQ(mLinks.mGains[0].tech, Tech("Tools"));
  EXPECT_FLOAT_EQ(mLinks.mGains[0].amount, 9.0f);

  RLootRes(-1, 2, 2, 400).Apply();
  // 400 points with the bonus of 0.5 make 400 x 1.5 = 600.
  EXPECT_FLOAT_EQ(mLinks.mResearch, 600.0f);
  EXPECT_FLOAT_EQ(mLinks.mInsight, 1.5f * 2.0f * 0.5f * 0.6f);

  // The fake adds insight up, so it is cleared to measure the blueprint alone.
  mLinks.mInsight = 0.0f;
  RLootBlueprint(Tech("Rifle"), 1).Apply();
  ASSERT_EQ(mLinks.mMinimums.size(), 1u);
  EXPECT_FLOAT_EQ(mLinks.mMinimums[0].second, 0.5f);
  EXPECT_FLOAT_EQ(mLinks.mInsight, 1.5f * 0.5f * 0.6f);
  // Left at 0.5, the bonus would raise the insight in later tests, such as the exact 0.2 expected
  // in the next one.
  LootKinds::Get().mResearchFindBonus = 0.0f;
}

TEST_F(LootTest, FindInsightWithOneEncounterStaysFinite) {
  mEncounters.mRows.resize(1);
  mLinks.mArena = 0;
  // Index 0 of a single encounter counts as progress 0, which leaves the factor at its floor of
  // 0.2; 2 x 0.5 x 0.2 = 0.2.
  GrantFindInsight(Tech("Engineering"), 2);
  EXPECT_TRUE(std::isfinite(mLinks.mInsight));
  EXPECT_FLOAT_EQ(mLinks.mInsight, 0.2f);
}

TEST_F(LootTest, WeightedPickAndModuleChain) {
  EXPECT_EQ(WeightedPick({}), 0);
  EXPECT_EQ(WeightedPick({{5, 0}, {6, 0}}), 0);
  // The result is the position in the list, not the entry's own number: the only entry with weight
  // is {2, 3}, at position 1. Repeating the draw shows that zero weights are not picked.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(WeightedPick({{1, 0}, {2, 3}, {3, 0}}), 1);
  // Two steps up: Field Notes has Rifle as parent, and Rifle has the Factory, whose type 8 ends
  // the walk.
  EXPECT_EQ(ModuleOfTech(Tech("Field Notes")), Tech("Factory"));
  EXPECT_EQ(ModuleOfTech(Tech("Rifle")), Tech("Factory"));
  EXPECT_EQ(ModuleOfTech(Tech("Visor")), -1);
  // A looped parent chain ends.
  mLinks.mTechs[Tech("Visor")].parent = Tech("Drone Kit");
  // Visor and Drone Kit now name each other as parent and neither is a module, so a walk without a
  // limit would not return.
  mLinks.mTechs[Tech("Drone Kit")].parent = Tech("Visor");
  EXPECT_EQ(ModuleOfTech(Tech("Visor")), -1);
}

}  // namespace
}  // namespace scavtest
