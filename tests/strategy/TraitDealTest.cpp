// The trait deal's ranking: the same picks as scanning every candidate for
// every trait, at one score per candidate and category.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "strategy/crew/TraitDeal.h"

namespace {

// Picks by the scan the deal replaces: the first free candidate with the
// highest score above 0.
int ScanPick(const std::vector<std::vector<float>>& scores, std::vector<bool>& taken, int category) {
  int best = -1;
  float bestScore = 0.0f;
  for (size_t c = 0; c < taken.size(); ++c) {
    if (taken[c]) continue;
    const float s = scores[c][size_t(category)];
    if (s > bestScore) best = int(c), bestScore = s;
  }
  if (best >= 0) taken[size_t(best)] = true;
  return best;
}

}  // namespace

TEST(TraitDeal, PicksAsTheFullScanDoesTiesZerosAndNaNsIncluded) {
  // Eight candidates in two categories: equal scores, zeros, a negative and
  // a NaN; candidate 5 already holds a trait.
  const float nan = std::nanf("");
  const std::vector<std::vector<float>> scores = {{3, 1}, {5, 0}, {5, 2}, {0, 2}, {-1, 7}, {9, 9}, {nan, 2}, {1, nan}};
  TraitDeal deal(8, 2, [&](int c, int k) { return scores[size_t(c)][size_t(k)]; });
  deal.MarkTaken(5);
  std::vector<bool> taken(8, false);
  taken[5] = true;
  const int sequence[] = {0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1};
  for (int category : sequence) EXPECT_EQ(deal.Take(category), ScanPick(scores, taken, category)) << category;
  // The picks themselves, by hand: 1 and 2 tie at 5 (1 first), 4 leads the second.
  TraitDeal again(8, 2, [&](int c, int k) { return scores[size_t(c)][size_t(k)]; });
  EXPECT_EQ(again.Take(0), 5);
  EXPECT_EQ(again.Take(0), 1);
  EXPECT_EQ(again.Take(1), 4);
  EXPECT_EQ(again.Take(0), 2);
  EXPECT_EQ(again.Take(1), 3);  // 2 is taken: 3 and 6 tie at 2, 3 first
  EXPECT_EQ(again.Take(-1), -1);
  EXPECT_EQ(again.Take(2), -1);
}

// 30,000 candidates in three categories cost 90,000 scores however many
// traits are dealt; the scan it replaced asked every candidate again for
// each trait (n x n / 3 scores over a full deal).
TEST(TraitDeal, ScoresEachCandidateOncePerCategory) {
  const int n = 30000, categories = 3;
  long calls = 0;
  TraitDeal deal(n, categories, [&](int c, int k) {
    ++calls;
    return float((c * 7919 + k * 104729) % 1000) + 1.0f;
  });
  int dealt = 0;
  for (int i = 0; i < n; ++i)
    if (deal.Take(i % categories) >= 0) ++dealt;
  EXPECT_EQ(dealt, n);
  EXPECT_EQ(deal.Take(0), -1);
  EXPECT_EQ(calls, long(n) * categories);
}
