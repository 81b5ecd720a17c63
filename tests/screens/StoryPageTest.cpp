// The story pacing page's timeline: encounter slots and levels along the
// canvas, the progress segments that place story entries between slots, and
// the pick text with nothing picked.

#include <gtest/gtest.h>

#include "screens/StoryPage.h"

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
