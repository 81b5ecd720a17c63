// The world-map section of a saved game with its site block, the lander's
// block, and the map mode's input and debug menu.

#include <cstring>
#include <functional>
#include <tuple>

#include "WorldFixture.h"
#include "app/commands/UIEvents.h"
#include "core/files/SArc.h"
#include "events/EventCodes.h"

using namespace worldtest;

namespace {
// Drives world-map save records through an in-memory archive and checks what comes back, then
// pokes the live map's input, menu and story-start calls. A section takes three steps: Capture
// copies the live map into a record, Serialise moves the record to or from bytes, and Apply writes
// it to the live map, so a load alone leaves the map as it was. Refusal tests start from a block
// that loads and change it, so the change is what gets it refused. The last tests share the live
// map, view and lander, and two of them swap the installed links for a local fake.
class SectionTest : public WorldTest {
 protected:
  // The version is set back here and not in a test body because TearDown runs even when a failed
  // ASSERT ends the body early.
  void TearDown() override {
    SaveVersion = kCurrentSaveVersion;
    WorldTest::TearDown();
  }
  // Writes into a 1 MiB buffer and trims it to the archive's cursor, so the returned size is the
  // exact block size. The largest block here, 10802 path points of 20 bytes, is about 216 KB. A
  // record that needs more than the buffer would show up as a failed archive.
  template <class T> static std::vector<unsigned char> Save(T& record, int32_t version) {
    std::vector<unsigned char> bytes(1024 * 1024);
    SArc arc(false, bytes.data(), bytes.size());
    // The two records' Serialise calls differ in their arguments, so the branch must be dropped at
    // compile time. A Lander ignores the version given to Save and Load.
    if constexpr (std::is_same_v<T, WorldMapSection>) record.Serialise(arc, version);
    else record.Serialise(arc);
    EXPECT_FALSE(arc.Failed());
    bytes.resize(arc.Cursor());
    return bytes;
  }
  // Takes the bytes by value because the archive wants a writable pointer while callers keep const
  // blocks for reuse. Success also needs the block used up: a reader that stops early fails as
  // surely as one that runs out.
  template <class T> static bool Load(std::vector<unsigned char> bytes, T& record, int32_t version) {
    SArc arc(true, bytes.data(), bytes.size());
    if constexpr (std::is_same_v<T, WorldMapSection>) record.Serialise(arc, version);
    else record.Serialise(arc);
    return !arc.Failed() && arc.Remaining() == 0;
  }
  // Copies with memcpy because the offsets need not be aligned; a site's one-byte field puts the
  // ones after it on odd addresses. There is no bounds check, so at + 4 must lie within the block.
  static void PutInt(std::vector<unsigned char>& bytes, size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
  }
};
}  // namespace

TEST_F(SectionTest, FlagsTravelBitsSelectionAndSitesRoundTrip) {
  const int32_t e0 = AddSite(At(20, 20));
  AddSite(At(21, 20));
  // Without this row encounter id 2 would lie outside the table, and the load below would refuse
  // the section.
  mTable.mRows.push_back({});  // encounter 2, moved to site 1 below
  GetSite(1).mEncounters = {2, 1};
  GetSite(1).mRetired = true;
  GetSite(0).mFlags = 1;
  // 0x1E0 is 0x100 + 0x80 + 0x40 + 0x20. Apply keeps 0x80 and 0x40, which gives the 0xC0 expected
  // below, and drops the other two.
  Map().Cell(At(3, 4)).mFlags = 0x1E0;
  Map().Cell(At(70, 35)).mFlags = CELL_SHOWN;
  Map().SetTravelBits(0x1B);
  SelectCell(At(20, 20));
  WorldMapSection saved = WorldMapSection::Capture();
  const std::vector<unsigned char> bytes = Save(saved, 139);
  // Size, count, 2701 flags, bits, selection; two sites of flags, byte,
  // encounter count and ids.
  EXPECT_EQ(bytes.size(), 8u + 4 + 4 * 2701 + 4 + 4 + 4 + (4 + 1 + 4 + 4) + (4 + 1 + 4 + 8));

  // The live state is wiped after saving, so the values checked after Apply can only have come
  // from the record.
  Map().Cell(At(3, 4)).mFlags = 0;
  Map().SetTravelBits(0);
  SelectCell(-1);
  GetSite(1).mRetired = false;
  GetSite(1).mEncounters.clear();
  GetSite(0).mFlags = 0;
  WorldMapSection loaded;
  ASSERT_TRUE(Load(bytes, loaded, 139));
  EXPECT_EQ(Map().Cell(At(3, 4)).mFlags, 0u);  // nothing changes before it is applied
  EXPECT_EQ(loaded.mFlags[static_cast<size_t>(At(3, 4))], 0x1E0u);
  loaded.Apply();
  // Explored and sensor flags are the rebuilds' to set; the rest stays.
  EXPECT_EQ(Map().Cell(At(3, 4)).mFlags, 0xC0u);
  EXPECT_TRUE(Map().Cell(At(70, 35)).Has(CELL_SHOWN));
  EXPECT_EQ(Map().TravelBits(), 0x1Bu);
  EXPECT_EQ(GetSelectedCell(), At(20, 20));
  EXPECT_TRUE(GetSite(1).mRetired);
  EXPECT_EQ(GetSite(1).mEncounters, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(GetSite(0).mFlags, 1);
  EXPECT_EQ(GetSite(0).mEncounters, (std::vector<int32_t>{e0}));
}

TEST_F(SectionTest, OlderVersionsListTheSitesOrTheEncounterCells) {
  AddSite(At(20, 20));
  AddSite(At(22, 20));
  // Version 113: one flags word per site, sites with encounter lists.
  std::vector<unsigned char> v113 = {73, 0, 0, 0, 37, 0, 0, 0, 2, 0, 0, 0};
  // Pushes each word low byte first, the order the archive reads. With two sites on the map the
  // count of 2 above stands for sites, not for the grid's 2701 cells, and the first word goes to
  // the first site's cell.
  for (uint32_t f : {0x80u, 0x1u}) for (int k = 0; k < 4; ++k) v113.push_back(static_cast<unsigned char>(f >> (8 * k)));
  for (int k = 0; k < 8; ++k) v113.push_back(0);  // bits and selection 0
  v113.back() = 0;
  std::vector<unsigned char> sites = {0, 0, 0, 0};  // no site records
  v113.insert(v113.end(), sites.begin(), sites.end());
  WorldMapSection loaded;
  ASSERT_TRUE(Load(v113, loaded, 113));
  loaded.Apply();
  EXPECT_TRUE(Map().Cell(At(20, 20)).Has(CELL_SHOWN));
  EXPECT_TRUE(Map().Cell(At(22, 20)).Has(CELL_SITE));
  // Before 113 a site record holds no encounter list.
  std::vector<unsigned char> v112 = v113;
  // Cuts off the four-byte site count of 0, then appends a count of 1 and one record: flags 9 and
  // a retired byte of 1. Load wants no bytes missing or left over, so a reader expecting an
  // encounter list here would fail.
  v112.resize(v112.size() - 4);
  const unsigned char one[] = {1, 0, 0, 0, 9, 0, 0, 0, 1};
  v112.insert(v112.end(), std::begin(one), std::end(one));
  WorldMapSection old;
  ASSERT_TRUE(Load(v112, old, 112));
  ASSERT_EQ(old.mSites.size(), 1u);
  EXPECT_EQ(old.mSites[0].mFlags, 9);
  EXPECT_TRUE(old.mSites[0].mRetired);
}

TEST_F(SectionTest, HostileSectionsAreRefused) {
  AddSite(At(20, 20));
  WorldMapSection saved = WorldMapSection::Capture();
  const std::vector<unsigned char> good = Save(saved, 139);
  // Comes to 10824, the offset of the site count. From there the only site's flags are at +4, its
  // retired byte at +8, its encounter count at +9 and its first encounter id at +13. A change to
  // the section's layout must be carried into these offsets.
  const size_t sitesAt = 8 + 4 + 4 * 2701 + 4 + 4;
  struct Case {
    const char* name;
    size_t at;
    int32_t value;
  };
  // Values sit just past a limit where there is one: cell 2701 follows the last cell, 2700; two
  // sites exceed the one on the map; encounter 1 follows the table's only row, 0.
  const Case cases[] = {
      {"a width below the fixed grid's", 0, 72},
      {"a height below the fixed grid's", 4, 36},
      {"a width past four grids", 0, 4 * 73 + 1},
      {"a height past four grids", 4, 4 * 37 + 1},
      {"negative width", 0, -73},
      {"selected cell", sitesAt - 4, 2701},
      {"site count above the list", sitesAt, 2},
      {"negative site count", sitesAt, -1},
      {"encounter id outside the table", sitesAt + 4 + 4 + 1 + 4, 1},
      {"negative encounter id", sitesAt + 4 + 4 + 1 + 4, -1},
      {"encounter count beyond the bytes", sitesAt + 4 + 4 + 1, 1000000},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes = good;
    PutInt(bytes, c.at, c.value);
    WorldMapSection loaded;
    EXPECT_FALSE(Load(bytes, loaded, 139)) << c.name;
  }
  std::vector<unsigned char> cut = good;
  // The missing byte is the last one of the final encounter id, so everything before it still
  // reads well.
  cut.resize(cut.size() - 1);
  WorldMapSection loaded;
  EXPECT_FALSE(Load(cut, loaded, 139));
  // The untouched block loads, which shows that the refusals above come from the changes. It also
  // loads into the record that the cut block has just failed on.
  EXPECT_TRUE(Load(good, loaded, 139));
}

// A saved grid of another size is allocated anew at that size (blank
// cells), and the flags go in by the saved grid's own cell order.
TEST_F(SectionTest, AGridOfAnotherSizeLoadsIntoAGridOfThatSize) {
  WorldMapSection saved;
  saved.mWidth = 80, saved.mHeight = 40;
  saved.mFlags.assign(80 * 40, 0u);
  saved.mFlags[80 * 38 + 39] = CELL_SHOWN;  // column 39 of row 38
  saved.mFlags[80 * 39 + 79] = CELL_SHOWN;  // the last cell
  saved.mTravelBits = 0x5;
  // Cell 3199 exists only on the 80 x 40 grid, so the selection has to be checked against the
  // saved size and not the live map's 2701 cells.
  saved.mSelectedCell = 80 * 39 + 79;  // off the fixed grid, on this one
  const std::vector<unsigned char> bytes = Save(saved, 139);
  EXPECT_EQ(bytes.size(), 8u + 4 + 4 * 3200 + 4 + 4 + 4);
  WorldMapSection loaded;
  ASSERT_TRUE(Load(bytes, loaded, 139));
  EXPECT_EQ(Map().Width(), 73) << "nothing changes before it is applied";
  loaded.Apply();
  // These are ASSERTs because the lookups below use indices up to 3199, past the end of the fixed
  // grid if the resize did not happen.
  ASSERT_EQ(Map().Width(), 80);
  ASSERT_EQ(Map().Height(), 40);
  ASSERT_EQ(Map().CellCount(), 3200);
  EXPECT_TRUE(Map().Cell(80 * 38 + 39).Has(CELL_SHOWN));
  // Column 39 of row 38 is index 3079 at width 80 but 2813 at width 73; a flag at 2813 would mean
  // the wrong row width was used.
  EXPECT_FALSE(Map().Cell(73 * 38 + 39).Has(CELL_SHOWN)) << "placed by the saved grid's width";
  EXPECT_TRUE(Map().Cell(3199).Has(CELL_SHOWN));
  EXPECT_EQ(Map().TravelBits(), 0x5u);
  EXPECT_EQ(GetSelectedCell(), 3199);
  // The largest accepted size, four fixed grids each way, and one past it.
  for (const auto& [width, height, loads] : {std::tuple{292, 148, true}, std::tuple{293, 148, false}}) {
    WorldMapSection big;
    big.mWidth = width, big.mHeight = height;
    big.mFlags.assign(static_cast<size_t>(width * height), 0u);
    WorldMapSection back;
    EXPECT_EQ(Load(Save(big, 139), back, 139), loads) << width;
  }
}

TEST_F(SectionTest, LanderBlockRoundTripsAndRefusesHostileValues) {
  mTable.mRows.resize(6);  // the forced encounter is one of the table's
  Lander lander;
  // The numbers have to agree with each other: the two path points lie 300 apart, the intercept
  // sits at half of that, 150, and a progress of 120 has not reached it, so it is armed but not
  // triggered.
  lander.mLength = 300.0f, lander.mProgress = 120.0f, lander.mForcedEnc = 5;
  lander.mInterceptArmed = true, lander.mInterceptAt = 150.0f, lander.mInterceptPos[0] = 3.0f, lander.mInterceptPos[1] = 4.0f;
  PathPoint p;
  p.mCell = 77, p.mX = 1, p.mY = 2, p.mSmoothX = 3, p.mSmoothY = 4;
  PathPoint end = p;
  end.mX = 301;  // 300 units on
  lander.mPath = {end, p};
  lander.mState = LANDER_TRAVELLING, lander.mTargetCell = 912;
  const std::vector<unsigned char> bytes = Save(lander, 139);
  EXPECT_EQ(bytes.size(), 4u + 4 + 4 + 2 * 20 + 4 + 4 + 3 + 4 + 8 + 4);
  Lander loaded;
  ASSERT_TRUE(Load(bytes, loaded, 139));
  EXPECT_EQ(loaded.mPath.size(), 2u);
  EXPECT_EQ(loaded.mPath[1].mCell, 77);
  EXPECT_FLOAT_EQ(loaded.mPath[1].mSmoothY, 4.0f);
  EXPECT_EQ(loaded.mState, LANDER_TRAVELLING);
  EXPECT_EQ(loaded.mTargetCell, 912);
  EXPECT_TRUE(loaded.mInterceptArmed);
  EXPECT_FALSE(loaded.mInterceptTriggered);
  EXPECT_FLOAT_EQ(loaded.mInterceptPos[1], 4.0f);
  EXPECT_EQ(loaded.mForcedEnc, 5);
  // Saving the loaded lander again also covers the fields not compared one by one, such as the
  // progress and the intercept distance.
  EXPECT_EQ(Save(loaded, 139), bytes);

  const size_t stateAt = 12 + 2 * 20;
  struct Case {
    const char* name;
    size_t at;
    int32_t value;
  };
  // With a count of 3 the points take 60 of the 67 bytes after the count, leaving 7 for the 27
  // bytes of fields that follow. 0x7F800000 is the bit pattern of float infinity.
  const Case cases[] = {{"path count beyond the bytes", 8, 3}, {"negative path count", 8, -1}, {"state", stateAt, 4},
                        {"target cell", stateAt + 4, 2701},  {"forced encounter", bytes.size() - 4, -2},
                        {"length not finite", 0, 0x7F800000}};
  for (const Case& c : cases) {
    std::vector<unsigned char> bad = bytes;
    PutInt(bad, c.at, c.value);
    Lander l;
    EXPECT_FALSE(Load(bad, l, 139)) << c.name;
  }
}

// Blocks that no trip leaves: each refused, as the trips they are changed
// from load.
TEST_F(SectionTest, LanderBlocksNoTripLeavesAreRefused) {
  mTable.mRows.resize(212);  // the game's table: 203 to 211 are the special battles
  PathPoint home, mid, target;
  home.mCell = 1200, home.mX = 100, home.mY = 50;
  mid.mCell = 1201, mid.mX = 130, mid.mY = 90;      // 50 units on
  target.mCell = 912, target.mX = 130, target.mY = 160;  // 70 more
  // The base trip loads as it stands: its length of 120 is 50 + 70, and its target is the cell of
  // its last point. Cases that alter the path must set the length to match, or they would be
  // refused for that instead.
  const auto trip = [&](int32_t state) {
    Lander l;
    l.mPath = {home, mid, target};
    l.mLength = 120.0f;
    l.mState = state;
    l.mTargetCell = 912;
    return l;
  };
  struct Case {
    const char* name;
    std::function<void(Lander&)> change;
    bool loads;
  };
  // Half of 120 puts the intercept at 60. Armed and untriggered, progress may not pass 60; armed
  // and triggered, it must stand at 60; once resolved, the intercept is no longer armed and
  // progress may go on, as at 90. A path of a single point with length 0 loads, but two equal
  // points do not while under way.
  const Case cases[] = {
      {"under way", [](Lander& l) { l.mProgress = 60.0f; }, true},
      {"arrived at its end", [](Lander& l) { l.mState = LANDER_ARRIVED, l.mProgress = 120.0f; }, true},
      {"home after the trip", [](Lander& l) { l.mState = LANDER_HOME, l.mProgress = 120.0f, l.mForcedEnc = 211; }, true},
      {"a site fought where it stands",
       [](Lander& l) { l.mState = LANDER_ARRIVED, l.mPath.clear(), l.mLength = 0.0f, l.mForcedEnc = 203; }, true},
      {"to a cell no reach layer holds",
       [&](Lander& l) { l.mPath = {target}, l.mLength = 0.0f; }, true},
      {"an intercept armed at half the path", [](Lander& l) { l.mInterceptArmed = true, l.mInterceptAt = 60.0f; }, true},
      {"held at its intercept",
       [](Lander& l) {
         l.mInterceptArmed = l.mInterceptTriggered = true;
         l.mInterceptAt = l.mProgress = 60.0f;
       },
       true},
      {"on after its intercept",
       [](Lander& l) { l.mInterceptTriggered = l.mInterceptResolved = true, l.mInterceptAt = 60.0f, l.mProgress = 90.0f; },
       true},
      {"forced encounter past the table", [](Lander& l) { l.mForcedEnc = 212; }, false},
      {"under way with no path", [](Lander& l) { l.mPath.clear(), l.mLength = 0.0f; }, false},
      {"under way on one point repeated", [&](Lander& l) { l.mPath = {mid, mid}, l.mLength = 0.0f; }, false},
      {"under way to no target", [](Lander& l) { l.mTargetCell = -1; }, false},
      {"a negative length", [](Lander& l) { l.mPath.clear(), l.mLength = -50.0f; }, false},
      {"a length that is not its path's", [](Lander& l) { l.mLength = 240.0f; }, false},
      {"progress before the start", [](Lander& l) { l.mProgress = -1e9f; }, false},
      {"progress past the end", [](Lander& l) { l.mProgress = 121.0f; }, false},
      {"an intercept armed at the start", [](Lander& l) { l.mInterceptArmed = l.mInterceptTriggered = true; }, false},
      {"an intercept armed off half the path", [](Lander& l) { l.mInterceptArmed = true, l.mInterceptAt = 80.0f; }, false},
      {"past an armed intercept", [](Lander& l) { l.mInterceptArmed = true, l.mInterceptAt = 60.0f, l.mProgress = 61.0f; },
       false},
      {"held off its intercept point",
       [](Lander& l) { l.mInterceptArmed = l.mInterceptTriggered = true, l.mInterceptAt = 60.0f, l.mProgress = 30.0f; },
       false},
      {"triggered and never armed", [](Lander& l) { l.mInterceptTriggered = true, l.mInterceptAt = 60.0f; }, false},
      {"resolved and still armed",
       [](Lander& l) { l.mInterceptArmed = l.mInterceptResolved = true, l.mInterceptAt = 60.0f; }, false},
  };
  for (const Case& c : cases) {
    // A fresh trip for each case keeps one case's change out of the next.
    Lander lander = trip(LANDER_TRAVELLING);
    c.change(lander);
    Lander loaded;
    EXPECT_EQ(Load(Save(lander, 139), loaded, 139), c.loads) << c.name;
  }
}

// The longest path a trip takes loads; one point more is refused.
TEST_F(SectionTest, ALandersPathHoldsAtMostFourPointsForEachCellOfTheGrid) {
  // Pins the constant at compile time: 10801 is 4 x 2700 + 1, just under four times the grid's
  // 2701 cells.
  static_assert(kMaxPathPoints == 10801);
  for (const int32_t points : {kMaxPathPoints, kMaxPathPoints + 1}) {
    Lander lander;
    // The points are all alike, which a lander under way may not have, so the state is left at its
    // default.
    lander.mPath.assign(static_cast<size_t>(points), PathPoint{});
    const std::vector<unsigned char> bytes = Save(lander, 139);
    Lander loaded;
    EXPECT_EQ(Load(bytes, loaded, 139), points == kMaxPathPoints) << points;
  }
}

TEST_F(SectionTest, TheModeTakesInputOnlyWhileActive) {
  RWorldMap& map = Map();
  WorldMapView& view = WorldMapView::Get();
  view.mRect[0] = 10, view.mRect[1] = 10, view.mRect[2] = 100, view.mRect[3] = 100;
  view.mMouseX = 50, view.mMouseY = 50;
  map.mActive = false;
  EXPECT_FALSE(map.OnWheel(-1));
  EXPECT_EQ(map.DebugText(), "");
  map.OnUIEvent(UIEvent{WORLD_PLACE_SPIRE, 0}, 1);
  EXPECT_EQ(view.mPlacementTool, 188);
  map.mActive = true;
  view.mZoomLevel = 4;
  // The return value tells whether the wheel was taken, not whether the zoom moved: at level 4
  // this step is taken and the level stays.
  EXPECT_TRUE(map.OnWheel(-1));
  EXPECT_EQ(view.mZoomLevel, 4);
  EXPECT_TRUE(map.OnWheel(1));
  EXPECT_EQ(view.mZoomLevel, 3);
  // 111 lies beyond 10 + 100, so the pointer is off the view and the wheel is left to others.
  view.mMouseX = 111;
  EXPECT_FALSE(map.OnWheel(1));
  EXPECT_EQ(view.mZoomLevel, 3);
  map.OnUIEvent(UIEvent{WORLD_PLACE_SPIRE, 0}, 1);
  EXPECT_EQ(view.mPlacementTool, 190);
  const std::string menu = map.DebugText();
  EXPECT_NE(menu.find("\n</190>* Place Spire<!>"), std::string::npos);
  // Searching again from just after the first mark finds nothing, so only the chosen tool is
  // starred. The check relies on the one above having found a first mark.
  EXPECT_EQ(menu.find("* ", menu.find("* ") + 1), std::string::npos);
  EXPECT_EQ(menu.substr(0, 16), "\n</185>Load<!>\n<");
  EXPECT_NE(menu.find("\n</262>Discover Base<!>\n\n</193>Full Expansion<!>"), std::string::npos);
  EXPECT_NE(menu.find("<!>\n\n</202>Reset Story<!>"), std::string::npos);
  // This entry acts at once and is no placement tool, so the chosen tool stays 190.
  map.OnUIEvent(UIEvent{FULL_EXPANSION, 0}, 1);
  EXPECT_EQ(view.mPlacementTool, 190);
  map.mActive = false;
  // The menu strings above spell the event codes as digits; this stops the build if the codes move
  // away from them.
  static_assert(WORLD_EDITOR == RWorldMap::kLayerId && WORLD_LOAD == 185 && RESET_STORY == 202);
}

TEST_F(SectionTest, MouseReleasesAskForTheHoveredCellsAction) {
  struct Recorder : FakeLinks {
    std::vector<std::pair<int32_t, int32_t>> calls;
    void PerformTarget(int32_t cell, int32_t button) override { calls.emplace_back(cell, button); }
  } links;
  // The fake is a local, so the fixture's links must go back in before it leaves scope. The checks
  // in between are EXPECTs, which do not return early and skip that step.
  WorldLinks::Install(&links);
  RWorldMap& map = Map();
  WorldMapView& view = WorldMapView::Get();
  view.mRect[0] = 0, view.mRect[1] = 0, view.mRect[2] = 100, view.mRect[3] = 100;
  view.mMouseX = 200, view.mMouseY = 50;  // outside the view
  view.mHoverX = 10, view.mHoverY = 12;
  map.mActive = false;
  EXPECT_FALSE(map.OnMouseUp(1));
  map.mActive = true;
  EXPECT_TRUE(map.OnMouseUp(1));  // a left release outside the view asks nothing
  // Button 4 asks for the hovered cell even with the pointer outside the view, so it makes the
  // first recorded call; the left button's call comes only after the pointer moves inside.
  EXPECT_TRUE(map.OnMouseUp(4));
  view.mMouseX = 50;
  EXPECT_TRUE(map.OnMouseUp(1));
  view.mHoverX = 80;  // off the grid
  EXPECT_TRUE(map.OnMouseUp(4));
  map.mActive = false;
  const std::vector<std::pair<int32_t, int32_t>> expected{{At(10, 12), 4}, {At(10, 12), 1}};
  EXPECT_EQ(links.calls, expected);
  WorldLinks::Install(&mLinks);
}

TEST_F(SectionTest, TheStoryStartTargetsTheFirstMissionsSite) {
  struct FirstMission : FakeLinks {
    int32_t mFirst = -1;
    int32_t RunningFirstMission() const override { return mFirst; }
  } links;
  WorldLinks::Install(&links);
  const int32_t a = AddSite(At(30, 10));
  const int32_t b = AddSite(At(31, 10));
  // Only the second site's encounter gets the story flag, so the first call, with the other site
  // selected and no first mission running, must leave the lander at home.
  mTable.mRows[b].flags = 1;
  SelectCell(At(30, 10));
  Map().FocusStoryStart();  // the selected cell's encounter has no story flag
  EXPECT_EQ(Lander::Live().mState, LANDER_HOME);
  EXPECT_EQ(Lander::Live().mTargetCell, -1);
  // With a first mission running, its site wins over the selected cell: the selection moves there
  // and the lander launches towards it.
  links.mFirst = b;
  Map().FocusStoryStart();
  EXPECT_EQ(GetSelectedCell(), At(31, 10));
  EXPECT_EQ(Lander::Live().mTargetCell, At(31, 10));
  EXPECT_EQ(Lander::Live().mState, LANDER_LAUNCHING);
  (void)a;
  float box[4] = {};
  // A box is asked for first and answered later: this call fails but notes site 1 as wanted. The
  // test then fills in the recorded site and box itself, and the same call succeeds.
  EXPECT_FALSE(GetSiteScreenBox(1, box));
  EXPECT_EQ(WorldMapView::Get().mRequestedBoxSite, 1);
  WorldMapView::Get().mRecordedBoxSite = 1;
  WorldMapView::Get().mBox[2] = 40.0f;
  EXPECT_TRUE(GetSiteScreenBox(1, box));
  EXPECT_FLOAT_EQ(box[2], 40.0f);
  WorldLinks::Install(&mLinks);
}
