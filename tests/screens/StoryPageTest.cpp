// The story pacing page's timeline: encounter slots and levels along the
// canvas, the progress segments that place story entries between slots, and
// the pick text with nothing picked; the levels handed down the tech tree,
// the links, bands and lines drawn from each entry, the encounter strip and
// the tech rows' reference marks.

#include <gtest/gtest.h>

#include <string>

#include "research/TechItem.h"
#include "screens/StoryPage.h"
#include "support/RuleWorld.h"

TEST(StoryPageTest, TheTimelineMapsSlotsToTheCanvasAndBack) {
  EXPECT_FLOAT_EQ(StoryTimelineX(0), 384.0f);
  EXPECT_FLOAT_EQ(StoryTimelineX(200), 8256.0f);
  EXPECT_FLOAT_EQ(StoryTimelineX(100), 4320.0f);
  EXPECT_FLOAT_EQ(StoryTimelineX(50), ((0.75f * 128) + 0.25f * 2752) * 3);
  EXPECT_EQ(StoryTimelineValue(4320.0f), 100);
  EXPECT_EQ(StoryTimelineValue(384.0f), 0);
  // Truncated: a point just short of slot 37 reads 36.
  EXPECT_EQ(StoryTimelineValue(StoryTimelineX(37) - 1.0f), 36);
  EXPECT_EQ(StoryTimelineValue(StoryTimelineX(137)), 137);
}

TEST(StoryPageTest, ProgressValuesLieBetweenTheirSegmentsSlots) {
  struct Row {
    float p;
    bool placed;
    int first, last;
    float fraction;
  };
  const Row rows[] = {
      {11, true, 1, 5, 0.0f},        {14.5f, true, 1, 5, 0.5f},     {25, true, 6, 21, 4.0f / 7},
      {35, true, 22, 53, 0.5f},       {47, true, 54, 99, 0.5f},      {61, true, 100, 146, 0.0f},
      {84, true, 147, 173, 0.5f},     {93, true, 174, 199, 1.0f},    {102, true, 99, 199, 1.15f},
      {5, true, 0, 6, 5.0f / 11},     {19, false, 0, 0, 0},          {55, false, 0, 0, 0},
      {99, false, 0, 0, 0},           {106, false, 0, 0, 0},         {-1, false, 0, 0, 0},
  };
  for (const Row& r : rows) {
    StoryPlace place;
    ASSERT_EQ(StoryProgressPlace(r.p, place), r.placed) << r.p;
    if (!r.placed) continue;
    EXPECT_EQ(place.first, r.first) << r.p;
    EXPECT_EQ(place.last, r.last) << r.p;
    EXPECT_NEAR(place.fraction, r.fraction, 1e-5f) << r.p;
  }
}

TEST(StoryPageTest, EntryRowsAndTheEmptyPick) {
  const int rows[5] = {-2, 2, 3, 2, 0};
  for (int t = 0; t < 5; ++t) EXPECT_EQ(StoryEntryRow(t), rows[t]);
  EXPECT_EQ(StoryEntryRow(7), 0);
  GetStoryPicks() = StoryPicks{};
  EXPECT_EQ(UILayoutStory::PickText(), "None");
  // A press on empty canvas far from every entry and tech picks nothing.
  UILayoutStory::OnCanvasClick(Vec2{-50000, -50000}, false, 1);
  EXPECT_EQ(UILayoutStory::PickText(), "None");
}

namespace {

class StoryLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::TechListBuilder::Clear(); }
  void TearDown() override { testsupport::TechListBuilder::Clear(); }
  TechItem& Tech(const std::string& name, float weight, int level) {
    TechItem& t = mTech.Add(name, TT_WEAPON);
    t.mSequence = weight;
    t.mEnc = level;
    return t;
  }
  testsupport::TechListBuilder mTech;
};

}  // namespace

TEST_F(StoryLevelsTest, WeightedTechsHandTheirLevelDownToUnweightedDescendants) {
  TechItem& root = Tech("Root", 1.0f, 40);
  TechItem& child = Tech("Child", 0.0f, 7);
  TechItem& grandchild = Tech("Grandchild", 0.0f, 9);
  TechItem& own = Tech("Own", 0.5f, 120);  // a weight of its own: keeps its level
  TechItem& under = Tech("Under own", 0.0f, 3);
  TechItem& orphan = Tech("Orphan", 0.0f, 66);
  root.mChildren = {&child, &own};
  child.mChildren = {&grandchild};
  own.mChildren = {&under};
  // A loop in the tree data ends the walk instead of running for ever.
  grandchild.mChildren = {&child};
  RederiveEncounterLevels();
  const struct {
    const TechItem* tech;
    int level;
  } rows[] = {{&root, 40}, {&child, 40}, {&grandchild, 40}, {&own, 120}, {&under, 120}, {&orphan, -1}};
  for (const auto& r : rows) EXPECT_EQ(r.tech->mEnc, r.level) << r.tech->mName;
}

TEST_F(StoryLevelsTest, ADraggedTechTakesTheLevelWhereItIsLetGoAndItsChildrenFollow) {
  TechItem& parent = Tech("Parent", 1.0f, 20);
  TechItem& child = Tech("Child", 0.0f, -1);
  parent.mChildren = {&child};
  GetStoryPicks() = StoryPicks{};
  // The mark of row 0 stands at the level's x, 998 down.
  UILayoutStory::OnCanvasClick(Vec2{StoryTimelineX(20), 998}, false, 1);
  ASSERT_EQ(GetStoryPicks().dragged, &parent);
  EXPECT_EQ(UILayoutStory::PickText(), "Parent\nEnc: 20");
  UILayoutStory::OnCanvasClick(Vec2{StoryTimelineX(150), 998}, true, 1);
  EXPECT_EQ(GetStoryPicks().dragged, nullptr);
  EXPECT_EQ(parent.mEnc, 150);
  EXPECT_EQ(child.mEnc, 150);
  GetStoryPicks() = StoryPicks{};
}

TEST(StoryPageTest, LinksBowFromEntryToEntryInTheirStatesColours) {
  const Vec2 a{100, 50}, b{500, 150};
  Vec2 points[kStoryCurvePoints];
  StoryLinkCurve(a, b, points);
  EXPECT_EQ(kStoryCurvePoints, 33);
  EXPECT_FLOAT_EQ(points[0].x, a.x);
  EXPECT_FLOAT_EQ(points[0].y, a.y);
  EXPECT_FLOAT_EQ(points[32].x, b.x);
  EXPECT_FLOAT_EQ(points[32].y, b.y);
  // A curve, not the straight line: the middle stands off the chord.
  EXPECT_LT(points[16].y, (a.y + b.y) / 2 - 10);
  for (int i = 1; i < kStoryCurvePoints; ++i) EXPECT_GT(points[i].x, points[i - 1].x);
  const struct {
    int state;
    uint32_t colour;
  } first[] = {{1, 0xffffffffu}, {2, 0xff888800u}, {0, 0xff880000u}, {3, 0xff880000u}, {-1, 0xff880000u}};
  for (const auto& r : first) EXPECT_EQ(StoryFirstLinkColour(r.state), r.colour) << r.state;
  EXPECT_EQ(StorySecondLinkColour(true), 0xff888888u);
  EXPECT_EQ(StorySecondLinkColour(false), 0xff0088ffu);
}

TEST(StoryPageTest, TheTargetBandAndTheEncounterListsLines) {
  const StoryBand band = StoryTargetBand(1000);
  EXPECT_FLOAT_EQ(band.from.x, 600);
  EXPECT_FLOAT_EQ(band.from.y, -800);
  EXPECT_FLOAT_EQ(band.to.x, 1000);
  EXPECT_FLOAT_EQ(band.to.y, 1400);
  const bool shown[10] = {true, false, true, true, true, true, true, false, false, true};
  for (int f = 0; f < 10; ++f) EXPECT_EQ(StoryListLineShown(f), shown[f]) << f;
}

TEST(StoryPageTest, TheEncounterStripPlacesBoxesBySlotAndFaction) {
  struct Row {
    int slot, faction;
    float x, y;  // the box's top-left
    const char* label;
  };
  const Row rows[] = {
      {0, 0, 384, 4, "0"}, {100, 3, 4320, 16, "100"}, {200, 6, 8256, 28, "200"}, {50, 7, 2352, 32, "[50]"},
  };
  for (const Row& r : rows) {
    const StoryStripBox box = PlaceStripBox(r.slot, r.faction);
    EXPECT_FLOAT_EQ(box.from.x, r.x) << r.slot;
    EXPECT_FLOAT_EQ(box.from.y, r.y) << r.slot;
    EXPECT_FLOAT_EQ(box.to.x, r.x + 8) << r.slot;
    EXPECT_FLOAT_EQ(box.to.y, r.y + 12) << r.slot;
    EXPECT_FLOAT_EQ(box.centre.x, r.x + 4) << r.slot;
    EXPECT_FLOAT_EQ(box.centre.y, r.y + 6) << r.slot;
    EXPECT_EQ(StripSlotLabel(r.slot, r.faction), r.label);
  }
  // The tower or spire highlight: 2.5 boxes wide, 3 tall, centred across,
  // its top 1.2 box heights below the box's top.
  const StoryStripBox mark = StripHighlight(PlaceStripBox(100, 3));
  EXPECT_FLOAT_EQ(mark.from.x, 4324 - 10);
  EXPECT_FLOAT_EQ(mark.to.x, 4324 + 10);
  EXPECT_FLOAT_EQ(mark.from.y, 16 + 14.4f);
  EXPECT_FLOAT_EQ(mark.to.y, 16 + 14.4f + 36);
}

TEST(StoryPageTest, ReferenceMarksSpreadEvenlyOverTheRowsLevels) {
  const struct {
    int lowest, highest, k, n, level;
  } rows[] = {
      {10, 110, 0, 5, 10},  {10, 110, 1, 5, 35}, {10, 110, 2, 5, 60}, {10, 110, 4, 5, 110},
      {0, 200, 1, 3, 101},  {40, 40, 2, 4, 40},  {30, 90, 0, 1, 30},
  };
  for (const auto& r : rows)
    EXPECT_EQ(StoryReferenceLevel(r.lowest, r.highest, r.k, r.n), r.level) << r.k << "/" << r.n;
}
