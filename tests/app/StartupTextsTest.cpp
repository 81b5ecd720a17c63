// The texts the shell builds once at start-up.

#include <gtest/gtest.h>

#include "app/shell/StartupTexts.h"

TEST(StartupTexts, TheBarChartFormsHoldFortyAndSixtyPercentWithTheirOwnColourOrders) {
  const StartupTexts& texts = BuildStartupTexts();
  EXPECT_EQ(texts.mBarChartA, "<|40,60,4,6,9>");
  EXPECT_EQ(texts.mBarChartB, "<|40,60,9,6,4>");
  // Built again, the texts are replaced rather than appended to.
  BuildStartupTexts();
  EXPECT_EQ(GetStartupTexts().mBarChartA, "<|40,60,4,6,9>");
  EXPECT_EQ(GetStartupTexts().mBarChartB, "<|40,60,9,6,4>");
}
