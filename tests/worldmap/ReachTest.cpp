// The reach stages, the spire loop, the travel upgrades, paths and the frontier.

#include "WorldFixture.h"

using namespace worldtest;

namespace {
class ReachTest : public WorldTest {
 protected:
  // The cell n steps from home straight down its column.
  static int32_t Down(int32_t n) { return At(kHomeX, kHomeY + n); }
  // A reason is a position in ReasonList, counted over the stages that were run, with 0 for Home
  // and -1 for a cell that no stage reached.
  static int32_t Reason(int32_t cell) { return Map().Cell(cell).mReachReason; }
};
}  // namespace

TEST_F(ReachTest, WithoutTravelBitsOnlyHomeIsReached) {
  Campaign(0);
  EXPECT_EQ(Reason(Down(0)), 0);
  EXPECT_EQ(Reason(Down(1)), -1);
  EXPECT_EQ(Map().ReasonList(), (std::vector<std::string>{"Home"}));
  EXPECT_TRUE(Map().Cell(Down(0)).Has(CELL_EXPLORED));
  EXPECT_FALSE(Map().Cell(Down(1)).Has(CELL_EXPLORED));
}

TEST_F(ReachTest, RangeStagesGiveTheirReasonsByDistance) {
  struct Case {
    uint32_t bits;
    int32_t steps, reason;
  };
  // Bit 0x1 reaches 3 steps, 0x2 reaches 7 and 0x10 reaches 9. A cell keeps the first stage that
  // reached it, so with 0x3 step 3 has reason 1 and step 4 reason 2. With 0x2 alone everything out
  // to step 7 has reason 1, as reasons number the stages run and not the bits.
  const Case cases[] = {{0x3, 1, 1}, {0x3, 3, 1}, {0x3, 4, 2}, {0x3, 7, 2}, {0x3, 8, -1},
                        {0x2, 3, 1}, {0x2, 7, 1}, {0x2, 8, -1}, {0x13, 9, 3}, {0x13, 10, -1}};
  for (const Case& c : cases) {
    Campaign(c.bits);
    EXPECT_EQ(Reason(Down(c.steps)), c.reason) << c.bits << " " << c.steps;
  }
  Campaign(0x2);
  EXPECT_EQ(Map().ReasonList(), (std::vector<std::string>{"Home", "Range 1"}));
}

TEST_F(ReachTest, RefuelAloneReachesOnlyTheNeighboursUnlessATowerIsActivated) {
  // Refuel without a range bit gives a range of one step, counted from home and again from an
  // activated tower.
  Campaign(0x4);
  EXPECT_EQ(Reason(Down(1)), 1);
  EXPECT_EQ(Reason(Down(2)), -1);
  EXPECT_EQ(Map().ReasonList(), (std::vector<std::string>{"Home", "Refuel"}));
  // An unactivated tower does not restart the range in the campaign.
  Map().Cell(Down(1)).mFlags = CELL_REFUEL_TOWER;
  Campaign(0x4);
  EXPECT_EQ(Reason(Down(2)), -1);
  Map().Cell(Down(1)).mFlags = CELL_REFUEL_TOWER | CELL_ACTIVATED;
  Campaign(0x4);
  EXPECT_EQ(Reason(Down(2)), 1);
  EXPECT_EQ(Reason(Down(3)), -1);
  // The editor counts every tower.
  Map().Cell(Down(1)).mFlags = CELL_REFUEL_TOWER;
  // The editor rebuild ignores the travel bits as well as the activation. Starting from the tower
  // at step 1, nine more steps reach step 10.
  Map().EditorRebuild();
  EXPECT_FALSE(Map().UseTravelUpgrades());
  EXPECT_GE(Reason(Down(10)), 0);  // the tower's layer runs 9 more
}

TEST_F(ReachTest, StormNeedsStormTravelAndTunnelsNeedExpertTravel) {
  Map().Cell(Down(1)).mStormBase = 1;
  Campaign(0x1);
  EXPECT_EQ(Reason(Down(1)), -1);
  // Bits 0x9 are the first range and storm travel. The storm stage runs second, so the cell it
  // opens has reason 2.
  Campaign(0x9);
  EXPECT_EQ(Reason(Down(1)), 2);
  // Level 5 is closed to storm travel even with a tunnel on the cell. Bit 0x40 opens it as the
  // third stage run, hence reason 3.
  Map().Cell(Down(1)).mStormBase = 5;
  Map().Cell(Down(1)).mFlags = CELL_STORM_TUNNEL;
  Campaign(0x9);
  EXPECT_EQ(Reason(Down(1)), -1);
  Campaign(0x49);
  EXPECT_EQ(Reason(Down(1)), 3);
}

TEST_F(ReachTest, AReachedSpireSwitchesOffItsStormAndOpensTheCellsAround) {
  // The spire's far side is light storm; with the spire active it is level
  // 2 and closed to StormTravel, while the near side (level 1) is open.
  const int32_t spire = Down(4);
  const MapPoint s = Map().CellPlanePos(spire);
  for (int32_t i = 0; i < Map().CellCount(); ++i) {
    const MapPoint p = Map().CellPlanePos(i);
    // The comparison leaves out the spire's own row, so the spire keeps base 0 and level 1 from
    // its own storm. Cells below it within 138 units get base 1 plus that storm, which makes 2.
    if (p.v > s.v && (p.u - s.u) * (p.u - s.u) + (p.v - s.v) * (p.v - s.v) < 138.0f * 138.0f) Map().Cell(i).mStormBase = 1;
  }
  Map().Cell(spire).mFlags = CELL_STORM_SPIRE | CELL_ACTIVATED;
  // Collecting comes first, because the levels depend on the spire just written into the cell; the
  // campaign below then works with levels that include its storm.
  Map().CollectSpires();
  Map().UpdateStormLevels();
  const int32_t beyond = Down(6);
  // These bits are both ranges and storm travel. The spire, four steps out at level 1, is reached
  // by the third stage, while the cell two steps past it is at level 2 and stays closed.
  Campaign(0x0B);
  EXPECT_EQ(Reason(spire), 3);
  EXPECT_EQ(Reason(beyond), -1);
  // Bit 0x20 adds the spire stage. With the reached spire's storm gone the far side drops from
  // level 2 to 1, which storm travel can cross, so the cell beyond gets the new reason 4.
  Campaign(0x2B);
  EXPECT_EQ(Map().ReasonList().back(), "Spire");
  EXPECT_EQ(Reason(spire), 3);
  EXPECT_EQ(Reason(beyond), 4);
}

TEST_F(ReachTest, StepTravelUpgradesAddsTheNextStageOrStartsAgain) {
  struct Case {
    uint32_t from, to;
  };
  // Each step sets the lowest bit that is still clear: 0x1f gets 0x20 and becomes 0x3f. With all
  // seven set there is none left and the count returns to 0.
  const Case cases[] = {{0x7f, 0}, {0x1f, 0x3f}, {0x0, 0x1}, {0x3, 0x7}};
  for (const Case& c : cases) {
    Campaign(c.from);
    Map().StepTravelUpgrades();
    EXPECT_EQ(Map().TravelBits(), c.to) << c.from;
  }
  // Outside the campaign the bits start again.
  Map().SetTravelBits(0x3);
  // The editor rebuild leaves campaign mode, so stepping from 0x3 gives 0 where the campaign would
  // give 0x7.
  Map().EditorRebuild();
  Map().StepTravelUpgrades();
  EXPECT_EQ(Map().TravelBits(), 0u);
}

TEST_F(ReachTest, ActivatingAnUpgradeReportsItsStage) {
  Map().ActivateTravelUpgrade(1);
  Map().ActivateTravelUpgrade(0);
  EXPECT_EQ(Map().TravelBits(), 0x3u);
  // The upgrades were activated in reverse, yet step 7 has reason 2, because the stages run in bit
  // order. Only the reports to the links keep the order of the calls.
  EXPECT_EQ(Reason(Down(7)), 2);
  EXPECT_EQ(mLinks.mUpgrades, (std::vector<int>{1, 0}));
}

TEST_F(ReachTest, ToggleLocationFlipsActivationAndRebuilds) {
  Map().Cell(Down(1)).mFlags = CELL_REFUEL_TOWER;
  Map().SetTravelBits(0x4);
  Map().ToggleLocation(Down(1));
  EXPECT_TRUE(Map().Cell(Down(1)).Has(CELL_ACTIVATED));
  // The toggle rebuilds the reach itself: with the tower now active, the step beyond it is already
  // reached without another Campaign call.
  EXPECT_EQ(Reason(Down(2)), 1);
  // Indices off the grid have to be ignored, as the cell array would otherwise be read and written
  // outside its bounds.
  Map().ToggleLocation(-1);
  Map().ToggleLocation(99999);
  EXPECT_TRUE(Map().Cell(Down(1)).Has(CELL_ACTIVATED));
}

TEST_F(ReachTest, NewGameExpansionRevealsTheReachableSitesAndStopsWhenNothingMore) {
  const int32_t nearSite = AddSite(Down(2));
  const int32_t farSite = AddSite(Down(6));
  Map().ExpandForNewGame(0);
  // The argument is the last stage to add, so 0 gives one bit and a negative value none.
  EXPECT_EQ(Map().TravelBits(), 0x1u);
  EXPECT_TRUE(Map().Cell(GetSite(mTable.mRows[nearSite].site).mCell).Has(CELL_SHOWN | CELL_ACTIVATED));
  EXPECT_FALSE(Map().Cell(GetSite(mTable.mRows[farSite].site).mCell).Has(CELL_SHOWN));
  // The frontier stands at its final place at once; a new game doesn't start with the four second
  // movement.
  EXPECT_FLOAT_EQ(Map().FrontierBlend(), 1.0f);
  Map().ExpandForNewGame(50);  // clamped to the last stage
  EXPECT_EQ(Map().TravelBits(), 0x7fu);
  Map().ExpandForNewGame(-1);
  EXPECT_EQ(Map().TravelBits(), 0u);
}

TEST_F(ReachTest, PathsHaveFourPointsPerHopPlusOne) {
  Campaign(0x1);
  TravelPath traced;
  Map().TracePath(Down(3), traced);
  // TracePath gives one point per cell with both ends included, from the target back to home, so
  // three hops make four points. BuildPath divides each hop into four: 3 x 4 + 1 = 13.
  ASSERT_EQ(traced.size(), 4u);
  EXPECT_EQ(traced.front().mCell, Down(3));
  EXPECT_EQ(traced.back().mCell, Down(0));
  TravelPath built;
  Map().BuildPath(Down(3), built);
  EXPECT_EQ(built.size(), 13u);
  EXPECT_EQ(built.front().mCell, Down(3));
  Map().BuildPath(Down(0), built);
  EXPECT_EQ(built.size(), 1u);
  // A cell no layer reached gives the one point of the target.
  Map().BuildPath(Down(20), built);
  EXPECT_EQ(built.size(), 1u);
}

TEST_F(ReachTest, APathThroughATowerPassesItOnce) {
  const int32_t tower = Down(3);
  Map().Cell(tower).mFlags = CELL_REFUEL_TOWER | CELL_ACTIVATED;
  // The first range and Refuel together restart the three steps at the tower, so step 6 is just
  // within reach.
  Campaign(0x5);
  TravelPath traced;
  Map().TracePath(Down(6), traced);
  // The tower ends the first stretch and begins the second. Counted in both, the two stretches of
  // four points would give 8; joined properly they give 7.
  ASSERT_EQ(traced.size(), 7u);
  int towers = 0;
  for (const PathPoint& p : traced) towers += p.mCell == tower;
  EXPECT_EQ(towers, 1);
}

TEST_F(ReachTest, FrontierValuesAreSignedByReach) {
  // With all cells reached there is no border to measure from, and the field has to be exactly 0
  // instead of some huge distance.
  for (int32_t i = 0; i < Map().CellCount(); ++i) Map().Cell(i).mReachReason = 0;
  Map().BuildFrontierField();
  for (int32_t i = 0; i < Map().CellCount(); ++i) ASSERT_EQ(Map().Cell(i).mNewFrontier, 0.0f);

  // The first range ends at step 3, so steps 3 and 4 are the two sides of the border. Their values
  // start at 1 and -1, which leaves a gap around 0 between reached and unreached cells.
  Campaign(0x1);
  Map().BuildFrontierField();
  const float inside = Map().Cell(Down(3)).mNewFrontier, outside = Map().Cell(Down(4)).mNewFrontier;
  EXPECT_GE(inside, 1.0f);
  EXPECT_LE(inside, 2.0f);
  EXPECT_LE(outside, -1.0f);
  EXPECT_GE(outside, -2.0f);
  EXPECT_GT(Map().Cell(Down(0)).mNewFrontier, inside);       // further in
  EXPECT_LT(Map().Cell(Down(8)).mNewFrontier, outside - 2.5f);  // further out
  // The blend moves from the old value to the new over four seconds.
  bool justLoaded = false;
  Map().TickFrontier(2.0f, justLoaded);
  EXPECT_FLOAT_EQ(Map().FrontierBlend(), 0.5f);
  // Five seconds have now passed in total, and the blend stops at 1 instead of running on to 1.25.
  Map().TickFrontier(3.0f, justLoaded);
  EXPECT_FLOAT_EQ(Map().FrontierBlend(), 1.0f);
}

TEST_F(ReachTest, SiteCellsSortByReasonThenByTheirKey) {
  const int32_t near = Down(2), far = Down(5), tower = Down(3), none = Down(1), unreached = Down(12);
  Map().Cell(near).mFlags = CELL_SITE;
  Map().Cell(far).mFlags = CELL_SITE;
  Map().Cell(tower).mFlags = CELL_SITE | CELL_REFUEL_TOWER;
  Map().Cell(unreached).mFlags = CELL_SITE;
  Campaign(0x3);
  // Reason 1 (Range 0), layer 0, two hops, flood serial 1.
  EXPECT_EQ(Map().CellSortKey(near), 1 * 100000 + 0 * 10000 + 2 + 1 * 1000000);
  EXPECT_EQ(Map().CellSortKey(tower), 1 * 100000 + 3 + 1000 + 1000000);
  EXPECT_EQ(Map().CellSortKey(none), -1);
  // A key of -1 stands for a cell that is no site as well as for a site that wasn't reached, so
  // the key alone can't tell them apart.
  EXPECT_EQ(Map().CellSortKey(unreached), -1);
  EXPECT_LT(Map().CompareCellsForOrder(near, tower), 0);
  EXPECT_GT(Map().CompareCellsForOrder(tower, near), 0);
  EXPECT_EQ(Map().CompareCellsForOrder(near, near), 0);
  EXPECT_EQ(Map().CompareCellsForOrder(near, far), 1 - 2);  // reasons 1 and 2
  EXPECT_LT(Map().CompareCellsForOrder(far, unreached), 0);  // no reason counts as 1000
  EXPECT_EQ(Map().CompareCellsForOrder(none, near), 1);
  // Two cells without a site are equal although their reasons, 1 and 0, differ. A cell without a
  // site sorts behind one with a site, whichever side it is passed on.
  EXPECT_EQ(Map().CompareCellsForOrder(none, Down(0)), 0);
  EXPECT_EQ(Map().CompareCellsForOrder(near, none), -1);
}

TEST_F(ReachTest, TheFullExpansionFixesTheSequenceOfTowersAndTheStagesTheyNeed) {
  Map().Cell(Down(2)).mFlags = CELL_REFUEL_TOWER;
  Map().Cell(Down(6)).mFlags = CELL_REFUEL_TOWER;
  const int32_t nearTower = AddSite(Down(2));
  const int32_t farTower = AddSite(Down(6));
  // A stale number is put in so that the check for 1 below shows that the expansion overwrites
  // what was there.
  mTable.mRows[nearTower].sequencePoint = 9;
  Campaign(0x1);
  int32_t next = 0, last = 0;
  Map().FindNextSequenceSite(next, last);
  // The search names the first tower still to be shown, and -1 as the last since none has been
  // shown yet.
  EXPECT_EQ(next, nearTower);
  EXPECT_EQ(last, -1);
  Map().FullExpansion();
  // Step 1 shows the explored tower; step 2 adds Range 1; step 3 shows the far tower.
  EXPECT_EQ(mTable.mRows[nearTower].sequenceReq, 0);
  EXPECT_EQ(mTable.mRows[nearTower].sequencePoint, 1);
  // The requirement is the step that added the needed range, here 2, and the point is the step
  // that showed the tower, here 3. A tower in reach from the start has requirement 0.
  EXPECT_EQ(mTable.mRows[farTower].sequenceReq, 2);
  EXPECT_EQ(mTable.mRows[farTower].sequencePoint, 3);
  // The expansion stops when no tower is left to show, so it ends at two bits and doesn't run
  // through all seven.
  EXPECT_EQ(Map().TravelBits(), 0x3u);
  EXPECT_TRUE(Map().Cell(Down(6)).Has(CELL_SHOWN));
  EXPECT_EQ(mTable.mReports, 1);
  Map().FindNextSequenceSite(next, last);
  EXPECT_EQ(next, -1);
  EXPECT_EQ(last, farTower);
}
