// The markers' decisions over a small world: the marker colour of an
// encounter by its state, the shown test, what a site asks to draw (rings,
// flares, the base turning red), the pick of a site by the mouse ray, the
// focus animation's selection and trip, and the relaxation of the cell
// corners along storm borders.

#include <gtest/gtest.h>

#include <cmath>

#include "../worldmap/WorldFixture.h"
#include "battle/FactionTable.h"
#include "core/math/Colour.h"
#include "gui/tree/UIColours.h"
#include "support/ShipHull.h"
#include "worldmap/MissionBrief.h"
#include "worldmap/view/GlobeView.h"
#include "worldmap/view/SiteMarkers.h"
#include "worldmap/view/WorldMapDraw.h"

namespace {

using namespace worldtest;
using globe::V3;

// The marker list, the globe and the draw state are reached through process-wide accessors, so one
// test's leavings would show up in the next. The fixture resets them, then ShownSite and Inside
// build the cells and sites each case needs.
class MarkersTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    globe::GlobeState::Get() = globe::GlobeState{};
    sitemarkers::Markers().clear();
    worldmapdraw::State().landerHasTarget = false;
  }
  // A site on cell (x, y) whose cell is shown and inside the reach.
  int32_t ShownSite(int32_t x, int32_t y, FakeEncounter e = {}) {
    // The value returned is the encounter's index, not the site's. Callers that need the site go
    // through mTable.mRows[encounter].site, and from there to its cell.
    const int32_t cell = At(x, y);
    const int32_t encounter = AddSite(cell, e);
    Map().Cell(cell).mFlags |= CELL_SHOWN | CELL_EXPLORED;
    Inside(cell, true);
    return encounter;
  }
  static void Inside(int32_t cell, bool inside) {
    // Both frontier values are set alike, positive inside and negative outside, so the answer
    // cannot hang on a mix of the old and the new frontier.
    Map().Cell(cell).mOldFrontier = Map().Cell(cell).mNewFrontier = inside ? 1.0f : -1.0f;
  }
};

TEST_F(MarkersTest, MarkerColourFollowsTheEncountersState) {
  const uint32_t faction = 0xFF000000u | FactionTable::Row(2)->mColour;
  // The faction colour, made opaque above, goes about half way (128) to mid grey. Dimming outside
  // the reach is a bitwise AND, not a multiply: a live marker's alpha falls from 0xFF to 0x88,
  // while a done marker's 0x66 shares no bit with 0x88 and falls to 0.
  const uint32_t live = LerpARGB(faction, 0xFF888888u, 128);
  struct Case {
    const char* name;
    bool retired, finished, tower, groundsite, outside;
    uint32_t expected;
  } cases[] = {
      {"retired", true, false, false, false, false, 0x88FF0000u},
      {"done tower", false, true, true, false, false, GetUIColour(5)},
      {"done groundsite", false, true, false, true, false, GetUIColour(5)},
      {"done", false, true, false, false, false, 0x663E321Cu},
      {"live", false, false, false, false, false, live},
      {"live outside the reach", false, false, false, false, true, live & 0x88FFFFFFu},
      {"done outside the reach", false, true, false, false, true, 0x663E321Cu & 0x88FFFFFFu},
  };
  // Sites of earlier cases stay in the world, so each case takes a cell of its own: columns 10, 12
  // and so on to 22.
  int32_t x = 10;
  for (const Case& c : cases) {
    FakeEncounter e;
    e.finished = c.finished;
    e.faction = 2;
    const int32_t enc = ShownSite(x, 10, e);
    Site& site = GetSite(mTable.mRows[size_t(enc)].site);
    site.mRetired = c.retired;
    // -1 means no groundsite, and the done groundsite case needs an index of 0 or more.
    site.mGroundsite = c.groundsite ? 3 : -1;
    if (c.tower) Map().Cell(site.mCell).mFlags |= CELL_REFUEL_TOWER;
    // ShownSite has already put the cell inside the reach, so this must come after it to take
    // effect.
    Inside(site.mCell, !c.outside);
    EXPECT_EQ(sitemarkers::SiteMarkerColour(Map(), enc), c.expected) << c.name;
    x += 2;
  }
}

TEST_F(MarkersTest, OnlyActiveUnflaggedEncountersOnShownCellsAreOnTheMap) {
  struct Case {
    const char* name;
    bool active;
    int32_t flags;
    bool shown;
    bool expected;
  } cases[] = {
      {"shown", true, 0, true, true},
      {"fought where it stands", true, 1, true, false},
      {"inactive", false, 0, true, false},
      {"cell not shown", true, 0, false, false},
  };
  int32_t x = 10;
  for (const Case& c : cases) {
    FakeEncounter e;
    e.active = c.active;
    e.flags = c.flags;
    const int32_t enc = ShownSite(x, 12, e);
    const int32_t site = mTable.mRows[size_t(enc)].site;
    // Only the shown bit is cleared. The cell stays explored and inside the reach, so a false
    // answer can come from nothing but that bit.
    if (!c.shown) Map().Cell(GetSite(site).mCell).mFlags &= ~uint32_t(CELL_SHOWN);
    EXPECT_EQ(sitemarkers::IsSiteOnMap(Map(), site), c.expected) << c.name;
    x += 2;
  }
}

TEST_F(MarkersTest, ADoneSiteKeepsItsGroundRingOnlyWithAGroundsiteAndHasNoFlare) {
  FakeEncounter done;
  done.finished = true;
  const int32_t plain = mTable.mRows[size_t(ShownSite(10, 10, done))].site;
  const int32_t claimed = mTable.mRows[size_t(ShownSite(14, 10, done))].site;
  const int32_t live = mTable.mRows[size_t(ShownSite(18, 10))].site;
  GetSite(claimed).mGroundsite = 2;
  sitemarkers::MarkerRequest r;
  // A plain done site fails its own visibility test: no marker, no ring.
  EXPECT_FALSE(sitemarkers::SiteRequest(Map(), plain, 1, r));
  // On a tower it stays, without its ground ring.
  Map().Cell(GetSite(plain).mCell).mFlags |= CELL_REFUEL_TOWER;
  // The same request is filled again and again, so its fields are read only after a call that
  // returned true; hence ASSERT and not EXPECT.
  ASSERT_TRUE(sitemarkers::SiteRequest(Map(), plain, 1, r));
  EXPECT_FALSE(r.groundRing);
  EXPECT_EQ(r.flareScale, 0.0f);
  EXPECT_FALSE(r.raisedGlow);
  ASSERT_TRUE(sitemarkers::SiteRequest(Map(), claimed, 1, r));
  EXPECT_TRUE(r.groundRing);
  EXPECT_EQ(r.groundColour, 0x80FFFFFFu);
  EXPECT_EQ(r.flareScale, 0.0f);
  ASSERT_TRUE(sitemarkers::SiteRequest(Map(), live, 1, r));
  EXPECT_TRUE(r.groundRing);
  EXPECT_EQ(r.flareScale, 1.0f);
  EXPECT_EQ(r.groundColour, 0x80004488u);
  EXPECT_EQ(r.ringSize, 22);
  // Hovered, the live site's flare grows.
  const GridPos c = Map().CellCoords(GetSite(live).mCell);
  // Hovering is matched by the cell's grid coordinates. It is set last because the requests above
  // expect the unhovered flare of 1.0.
  WorldMapView::Get().mHoverX = c.x, WorldMapView::Get().mHoverY = c.y;
  ASSERT_TRUE(sitemarkers::SiteRequest(Map(), live, 1, r));
  EXPECT_TRUE(r.highlighted);
  EXPECT_EQ(r.flareScale, 1.5f);
}

TEST_F(MarkersTest, TheBaseTurnsRedWhileTheLanderHasATarget) {
  Site home;
  home.mIndex = 0;
  home.mFlags = 1;
  home.mCell = At(kHomeX, kHomeY);
  // The home site has no encounter, so it is added by hand. It must land at index 0, since the
  // requests below ask for site 0.
  SiteList().push_back(home);
  Map().Cell(home.mCell).mFlags |= CELL_SHOWN;
  sitemarkers::MarkerRequest r;
  ASSERT_TRUE(sitemarkers::SiteRequest(Map(), 0, 1, r));
  EXPECT_EQ(r.icon, 292);
  EXPECT_EQ(r.ringSize, 24);
  EXPECT_EQ(r.ringColour, 0xFFFFFFFFu);
  EXPECT_EQ(r.groundColour, 0xFFFFFFFFu);
  worldmapdraw::State().landerHasTarget = true;
  ASSERT_TRUE(sitemarkers::SiteRequest(Map(), 0, 1, r));
  EXPECT_EQ(r.ringColour, 0xFFFF0000u);
  EXPECT_EQ(r.groundColour, 0xFFFF0000u);
  // Asking a third time shows that the red is worked out from the state on each request and does
  // not stick.
  worldmapdraw::State().landerHasTarget = false;
  ASSERT_TRUE(sitemarkers::SiteRequest(Map(), 0, 1, r));
  EXPECT_EQ(r.ringColour, 0xFFFFFFFFu);
}

TEST_F(MarkersTest, TheRayMustPassWithinTwelveUnitsOfAShownSite) {
  const int32_t site = mTable.mRows[size_t(ShownSite(30, 12))].site;
  // Markers are indexed by site and SetUp emptied the list, so it needs its full size before Place
  // writes the entry that PickSite tests.
  sitemarkers::Markers().resize(SiteList().size());
  globe::GlobeState::Get().mLayerHeight = 3.0f;
  const MapPoint p = Map().CellPlanePos(GetSite(site).mCell);
  sitemarkers::Place(sitemarkers::Markers()[size_t(site)], p.u, p.v, false);
  globe::Frame f;
  const V3 point = globe::GlobeState::Get().PlaneToGlobe(p.u, p.v, &f);
  struct Case {
    const char* name;
    float side;  // the ray's offset along the tangent
    bool fromFront;
    int32_t expected;
  } cases[] = {
      {"11 units off", 11.0f, true, GetSite(site).mCell},
      {"13 units off", 13.0f, true, -1},
      {"through the planet", 0.0f, false, -1},
  };
  for (const Case& c : cases) {
    // The front ray starts 300 units above the marker and runs straight down, so its distance from
    // the marker is exactly the sideways shift: 11 hits, 13 misses. The marker lies 203 units from
    // the centre, so the other ray starts 497 units beyond the centre on the far side; it goes
    // right through the marker and must still pick nothing.
    const V3 origin = c.fromFront ? point + f.n * 300.0f + f.tu * c.side : point - f.n * 700.0f;
    const V3 direction = c.fromFront ? f.n * -1.0f : f.n;
    EXPECT_EQ(sitemarkers::PickSite(Map(), origin, direction), c.expected) << c.name;
  }
}

TEST_F(MarkersTest, AFocusSelectsItsCellAtAThirdAndSendsTheLanderAtTwoThirds) {
  const int32_t enc = ShownSite(kHomeX + 2, kHomeY);
  const int32_t cell = GetSite(mTable.mRows[size_t(enc)].site).mCell;
  Campaign(0);
  // ShownSite set these flags too. Setting them again keeps the test from relying on what Campaign
  // leaves on the cell.
  Map().Cell(cell).mFlags |= CELL_EXPLORED | CELL_SHOWN;
  Map().FocusCell(cell, true);
  WorldMapView& view = WorldMapView::Get();
  ASSERT_GT(Map().FocusProgress(), 0.0f);
  bool selectedBeforeThird = false, sentBeforeTwoThirds = false;
  float last = 0.0f;
  // Progress is above 0 while the focus runs and returns to 0 at its end. The cap of 30 steps
  // keeps a stalled animation from looping for ever.
  for (int i = 0; i < 30 && Map().FocusProgress() > 0.0f; ++i) {
    last = Map().FocusProgress();
    worldmapdraw::StepFocus(Map(), 0.1f);
    const float p = Map().FocusProgress();
    // Progress 0 is left out because the step that ends the animation also reads 0, with the cell
    // rightly selected by then.
    if (p > 0.0f && p <= 0.333f && view.mSelectedCell == cell) selectedBeforeThird = true;
    if (p > 0.0f && p <= 0.666f && Lander::Live().mTargetCell == cell) sentBeforeTwoThirds = true;
    if (p > 0.333f) {
      EXPECT_EQ(view.mSelectedCell, cell) << "at " << p;
    }
    if (p > 0.666f) {
      EXPECT_EQ(Lander::Live().mTargetCell, cell) << "at " << p;
    }
  }
  EXPECT_FALSE(selectedBeforeThird);
  EXPECT_FALSE(sentBeforeTwoThirds);
  // The last running value shows that the animation ran nearly to 1 and was not dropped half way.
  EXPECT_GT(last, 0.9f);
  EXPECT_EQ(Map().FocusProgress(), 0.0f);
  EXPECT_EQ(view.mZoomLevel, 3);
  EXPECT_EQ(Lander::Live().mTargetCell, cell);
}

TEST_F(MarkersTest, ALoneStormCellsHexagonShrinksRoundItsCentre) {
  // Every corner of a lone cell of another storm level moves by 0.2 of the
  // way to each of its two neighbours along the border: a regular hexagon
  // shrinks to 0.8 of its size with each of the three iterations.
  Map().BuildCorners();
  const int32_t x = 20, y = 14;
  Map().Cell(At(x, y)).mStormLevel = 3;
  const bool odd = (x & 1) != 0;
  const int32_t* offsets = odd ? RWorldMap::CornerOffsetsOdd() : RWorldMap::CornerOffsetsEven();
  // Corner vertices are shared between cells, so a cell finds its six through a base and offsets
  // that depend on the column's parity. Column 20 is even, which gives 14 * kCornerStride + 40.
  const int32_t base = y * kCornerStride + 2 * x - (odd ? 2 : 0);
  const MapPoint c = RWorldMap::GridToPlane(x, y);
  std::vector<MapVertex>& v = Map().Vertices();
  float before[6];
  for (int k = 0; k < 6; ++k) before[k] = std::hypot(v[size_t(base + offsets[k])].u - c.u, v[size_t(base + offsets[k])].v - c.v);
  worldmapdraw::RelaxVertices(Map());
  for (int k = 0; k < 6; ++k) {
    const MapVertex& corner = v[size_t(base + offsets[k])];
    // In a regular hexagon a corner's two neighbours, measured from the centre, add up to the
    // corner itself. A corner at 1 therefore moves by 0.2 * (1 - 2) to 0.8, and three rounds give
    // 0.8 * 0.8 * 0.8 = 0.512.
    EXPECT_NEAR(std::hypot(corner.u - c.u, corner.v - c.v), before[k] * 0.512f, 0.05f) << "corner " << k;
  }
  // Centres sit in a block of their own, indexed by cell. Relaxation must not touch them, so the
  // comparison is exact.
  const MapVertex& centre = v[size_t(kCentreBlockStart + At(x, y))];
  EXPECT_EQ(centre.u, c.u);
  EXPECT_EQ(centre.v, c.v);
}

TEST_F(MarkersTest, TheLandersArrowShowsTheIconOfTheShipsTier) {
  BriefLinks* old = BriefLinks::Get();
  testsupport::ShipHull hull;
  BriefLinks::Install(&hull);
  const int32_t icons[4] = {448, 448, 449, 450};
  for (int tier = 0; tier < 4; ++tier) {
    hull.mTier = tier;
    EXPECT_EQ(sitemarkers::LanderArrowIcon(), icons[tier]) << "tier " << tier;
  }
  // The hull is a local, so the old links must be back before it goes out of scope. The loop uses
  // EXPECT so that a failed tier still reaches this line.
  BriefLinks::Install(old);
}

}  // namespace
