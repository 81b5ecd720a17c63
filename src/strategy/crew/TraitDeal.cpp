/*
 * Ranks candidates once per category at construction, then deals them out one at a time. The
 * categories share the taken marks, so a candidate dealt in one is passed over in the others,
 * while each keeps its own cursor.
 */
#include "strategy/crew/TraitDeal.h"

#include <algorithm>
#include <utility>

TraitDeal::TraitDeal(int candidateCount, int categoryCount, const std::function<float(int, int)>& score)
    : mRanked(size_t(std::max(categoryCount, 0))), mCursor(mRanked.size(), 0),
      mTaken(size_t(std::max(candidateCount, 0)), false) {
  std::vector<std::pair<float, int32_t>> scored;
  for (size_t category = 0; category < mRanked.size(); ++category) {
    scored.clear();
    for (int32_t c = 0; c < int32_t(mTaken.size()); ++c) {
      const float s = score(c, int(category));
      if (s > 0.0f) scored.emplace_back(s, c);  // a NaN is never above 0
    }
    // Stable, so of equal scores the earlier candidate ranks first.
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int32_t>& ranked = mRanked[category];
    ranked.reserve(scored.size());
    for (const auto& entry : scored) ranked.push_back(entry.second);
  }
}

void TraitDeal::MarkTaken(int candidate) {
  if (candidate >= 0 && size_t(candidate) < mTaken.size()) mTaken[size_t(candidate)] = true;
}

int TraitDeal::Take(int category) {
  if (category < 0 || size_t(category) >= mRanked.size()) return -1;
  const std::vector<int32_t>& ranked = mRanked[size_t(category)];
  size_t& cursor = mCursor[size_t(category)];
  // Taken candidates never come free again, so the cursor only moves on.
  while (cursor < ranked.size() && mTaken[size_t(ranked[cursor])]) ++cursor;
  if (cursor == ranked.size()) return -1;
  // With candidates 4 and 2 ranked in that order and 4 already taken elsewhere, the cursor skips
  // 4, returns 2 and ends past it.
  const int32_t best = ranked[cursor++];
  mTaken[size_t(best)] = true;
  return best;
}
