/*
 * Enumerates the valid part patterns once, sorts them by score and walks that list to draw a chain
 * for a crew member. GetPatternTable feeds raw bit combinations through CanonPattern and splits
 * the results on 0x40. DrawWeightedPatterns starts in the middle of the chain, walks down to
 * subsets and up to supersets with PatternWalk, and adds each link's PatternPartner.
 */
#include "imaging/faces/CrewPatterns.h"

#include <algorithm>
#include <bit>
#include <set>

// Bits 0x8 to 0x80 weigh 3 each and the low bits little: 0x190 scores 3 + 3 + 1 = 7.
int32_t PatternScore(int32_t p) {
  return (p & 3) + ((p >> 2) & 1) + 3 * std::popcount(uint32_t(p & (0x8 | 0x10 | 0x20 | 0x40 | 0x80))) +
         ((p >> 8) & 1);
}

// The steps depend on their order, since has() reads the value as already changed. 0x200 and 0x400
// are only inputs that help decide 0x80 and are cleared at the end: 0x410 gains 0x80, then 0x100,
// and comes out as 0x190.
int32_t CanonPattern(int32_t a) {
  auto has = [&a](int32_t bits) { return (a & bits) != 0; };
  if (!has(0x8) && !has(0x10)) a &= ~0x200;
  if (has(0x8) && has(0x10)) a |= 0x200;
  const bool set80 = (has(0x40) && has(0x200)) || (!has(0x40) && has(0x400));
  a &= ~0x80;
  if (set80) a |= 0x80;
  if (!has(0x10) && !has(0x40)) a &= ~0x8;
  if (has(0x40) && (a & 0x2A) == 0x2A) a |= 0x4;
  if (!has(0x80)) a &= ~0x8;
  if (!has(0x4 | 0x10 | 0x80)) a &= ~0x8;
  if (!has(0x2 | 0x10 | 0x20 | 0x40)) a &= ~(0x4 | 0x8);
  if (!has(0x2 | 0x8 | 0x20 | 0x40)) a &= ~0x4;
  if (!has(0x8 | 0x10 | 0x40)) a &= ~0x80;
  if (has(0x80)) a |= 0x200; else a &= ~0x200;
  const bool set100 = has(0x80) && has(0x10);
  a &= ~0x100;
  if (set100) a |= 0x100;
  a &= ~(0x200 | 0x400 | 0x800 | 0x1000 | 0x2000);
  return a;
}

const PatternTable& GetPatternTable() {
  static const PatternTable table = [] {
    std::set<int32_t> distinct;
    for (int32_t i = 0; i < 256; ++i) {
      // Spreads the 8 bits of i over 0x2 to 0x20, 0x200, 0x400 and 0x40, so each combination is
      // tried once: i = 0x88 gives 0x50.
      const int32_t x = (((i >> 7) << 6) & 0x7F) | ((i * 2) & 0x3F) | (((i >> 5) << 9) & 0x7FF);
      distinct.insert(CanonPattern(x));
    }
    std::vector<int32_t> sorted(distinct.begin(), distinct.end());
    // Stable, so equal scores keep ascending value order on every build.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](int32_t a, int32_t b) { return PatternScore(a) < PatternScore(b); });
    PatternTable t;
    for (int32_t p : sorted) {
      if (p == 0 || (p & 0xFF) == 0xFF) continue;
      (p & 0x40 ? t.eyes : t.plain).push_back(p);
    }
    return t;
  }();
  return table;
}

int32_t PatternWalk(int32_t a, bool up, float t) {
  const auto& plain = GetPatternTable().plain;
  const int32_t c = int32_t(plain.size());
  auto scan = [&](auto visit) {
    if (up) {
      for (int32_t i = 0; i <= c - 2; ++i) visit(plain[size_t(i)]);
    } else {
      for (int32_t i = c - 1; i >= 1; --i) visit(plain[size_t(i)]);
    }
  };
  auto candidate = [&](int32_t g) { return g != a && (up ? (a | g) == g : (a | g) == a); };
  int32_t n = 0;
  scan([&](int32_t g) { n += candidate(g); });
  if (n == 0) return a;
  // With 4 candidates, t = 0.5 gives k = 2, the third one. t = 1 gives k = 4, past the end, and
  // the last candidate is kept.
  const int32_t k = int32_t(t * float(n));
  int32_t seen = 0, result = a;
  scan([&](int32_t g) {
    if (!candidate(g)) return;
    if (seen <= k) result = g;
    ++seen;
  });
  return result;
}

// On a tie the earlier entry wins, which is the one with the lower or equal score.
int32_t PatternPartner(int32_t v) {
  const auto& eyes = GetPatternTable().eyes;
  int32_t best = 0, bestBits = 1 << 30;
  for (int32_t p : eyes) {
    const int32_t bits = std::popcount(uint32_t(p ^ v));
    if (bits < bestBits) {
      bestBits = bits;
      best = p;
    }
  }
  return best;
}

void DrawWeightedPatterns(std::vector<int32_t>& pairs, const CrewRandom& random) {
  pairs.clear();
  if (!random.u32 || !random.range) return;
  const uint32_t r = random.u32();
  const int32_t b = r % 5 == 0 ? PatternWalk(0x10, true, random.range(0.45f, 0.7f))
                               : PatternWalk(~0x10, false, random.range(0.45f, 0.7f));
  const int32_t c = PatternWalk(b, false, random.range(0.2f, 0.5f));
  const int32_t d = PatternWalk(c, false, random.range(0.5f, 1.0f));
  const int32_t e = PatternWalk(b, true, random.range(0.2f, 0.5f));
  const int32_t f = PatternWalk(e, true, random.range(0.5f, 1.0f));
  // A walk that finds no candidate returns its start, so equal neighbours mark a repeated link.
  // The repeat becomes 0 and is skipped: with d equal to c and the rest distinct, four pairs
  // remain.
  int32_t slots[5] = {d, c != d ? c : 0, b != c ? b : 0, e != b ? e : 0, f != e ? f : 0};
  for (int32_t v : slots) {
    if (v == 0) continue;
    pairs.push_back(v);
    pairs.push_back(PatternPartner(v));
  }
}
