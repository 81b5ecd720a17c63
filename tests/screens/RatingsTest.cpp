// The rating words by value: ninths of the scale up to "Excellent", and
// "Perfect" only at exactly 100.

#include <gtest/gtest.h>

#include <string>

#include "screens/Ratings.h"

TEST(RatingsTest, WordsByValue) {
  struct Case {
    int value, index;
    const char* word;
  };
  const Case cases[] = {{0, 0, "Terrible"}, {11, 0, "Terrible"}, {12, 1, "Awful"},  {30, 2, "Bad"},
                        {40, 3, "Poor"},    {50, 4, "Fair"},     {60, 5, "Good"},   {70, 6, "Great"},
                        {80, 7, "Superior"}, {99, 8, "Excellent"}, {100, 9, "Perfect"}, {-5, 0, "Terrible"},
                        {140, 8, "Excellent"}};
  for (const Case& c : cases) {
    EXPECT_EQ(RatingIndex(c.value), c.index) << c.value;
    EXPECT_EQ(std::string(RatingWord(c.value)), c.word) << c.value;
  }
}
