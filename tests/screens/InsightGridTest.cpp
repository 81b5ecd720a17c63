// The insight page's layout without a device: one button per insight
// record however many the sheet gives, the grid's proportions kept inside
// any page size, the cells the records name and the page's availability.

#include <gtest/gtest.h>

#include <cmath>

#include "screens/InsightGrid.h"
#include "strategy/base/Player.h"
#include "strategy/insights/Insight.h"
#include "support/ClearPlayer.h"

namespace {

class InsightGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ClearPlayer();
    GetInsights().clear();
  }
  void TearDown() override {
    ClearInsights();
    InsightFlashClear();
    testsupport::ClearPlayer();
  }
  static void Records(int n) {
    GetInsights().resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      Insight& r = GetInsights()[static_cast<size_t>(i)];
      r.mId = i;
      r.mGridX = 0.5f * static_cast<float>(i % 9);
      r.mGridY = static_cast<float>(i / 9);
    }
  }
};

TEST_F(InsightGridTest, ButtonsFollowTheRecordsAndTheGridKeepsItsProportions) {
  Records(40);
  UIInsightGrid page;
  struct Case {
    float w, h, ratio;
  };
  // A wide page is held at 2.17, a tall one at 1.9; one in between keeps its own.
  const Case cases[] = {{2400, 720, 2.17f}, {1200, 1400, 1.9f}, {1280, 860, 0.0f}};
  for (const Case& c : cases) {
    page.SetRect(0, 0, c.w, c.h);
    page.Layout();
    ASSERT_EQ(page.mButtons.size(), 40u);
    const UIRect& holder = *page.mHolder;
    // The free space before the clamp, whose centre the holder keeps.
    const float w0 = std::floor(page.mContent->width - 32) - 48, h0 = std::floor(page.mContent->height - 50) - 70;
    if (c.ratio > 0) EXPECT_NEAR(holder.width / holder.height, c.ratio, 1e-3f) << c.w;
    else EXPECT_NEAR(holder.width / holder.height, w0 / h0, 1e-3f);
    EXPECT_NEAR(holder.x + holder.width / 2, 48 + w0 / 2, 0.5f);
    EXPECT_NEAR(holder.y + holder.height / 2, 70 + h0 / 2, 0.5f);
    // Record 13 stands at cell (2, 1): 5.666 columns and 9 rows share the holder.
    const UIInsightButton& b = *page.mButtons[13];
    const float cw = holder.width / 5.666f, ch = holder.height / 9.0f;
    EXPECT_NEAR(b.x, 2.0f * cw, 1e-3f);
    EXPECT_NEAR(b.y, 1.0f * ch, 1e-3f);
    EXPECT_NEAR(b.width, cw - 2, 1e-3f);
    EXPECT_NEAR(b.hitBox[2], cw + 2, 1e-3f);
  }
  // Fewer records: the surplus buttons go.
  Records(7);
  page.Layout();
  EXPECT_EQ(page.mButtons.size(), 7u);
  EXPECT_EQ(page.mHolder->children.size(), 7u);
}

TEST_F(InsightGridTest, AvailableWithBothPlayerFlagsAndOpeningEmptiesTheBursts) {
  UIInsightGrid page;
  CPlayer& player = CPlayer::Get();
  EXPECT_FALSE(page.IsAvailable());
  player.SetFlag(12);
  EXPECT_FALSE(page.IsAvailable());
  player.SetFlag(19);
  EXPECT_TRUE(page.IsAvailable());
  InsightFlashAdd(10, 20);
  page.OnOpen();
  EXPECT_TRUE(GetInsightFlashes().empty());
}

}  // namespace
