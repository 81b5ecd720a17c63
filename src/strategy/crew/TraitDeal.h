#pragma once
// The ranking behind the identity table's trait deal: each trait goes to the
// candidate still without one whose score in the trait's category is the
// highest (the first of equal scores; nobody when no score is above 0).
// Every candidate is scored once per category and each category walks its
// ranking once, so a deal over n candidates costs n log n, not n x n.

#include <cstdint>
#include <functional>
#include <vector>

class TraitDeal {
 public:
  // score(candidate, category) is asked exactly once for each pair.
  TraitDeal(int candidateCount, int categoryCount, const std::function<float(int, int)>& score);

  // A candidate that already holds a trait is passed over from now on.
  void MarkTaken(int candidate);
  // The best free candidate of the category, marked taken; -1 when none
  // scores above 0.
  int Take(int category);

 private:
  std::vector<std::vector<int32_t>> mRanked;  // per category: positive scores, best first
  std::vector<size_t> mCursor;                // per category: the first rank not yet passed
  std::vector<bool> mTaken;
};
