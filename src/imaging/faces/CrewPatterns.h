#pragma once
// The machine-part patterns of a crew member: a chain of up to five face-part
// bit patterns, each a subset of the next, each paired with the nearest
// pattern that has robotic eyes (0x40). The crew code draws the chain when it
// makes a crew member's identity and later picks one pair by the number of
// cybernetic replacements.

#include <cstdint>
#include <vector>

// The crew code's random stream: a raw 32-bit value and a float in [a, b).
struct CrewRandom {
  uint32_t (*u32)() = nullptr;
  float (*range)(float a, float b) = nullptr;
};

int32_t PatternScore(int32_t p);
// The canonical form that ties some bits to others.
int32_t CanonPattern(int32_t a);

struct PatternTable {
  std::vector<int32_t> plain;
  std::vector<int32_t> eyes;  // the 0x40 class
};
// Built once, on first use.
const PatternTable& GetPatternTable();

// The k-th subset (down) or superset (up) of a in the plain class, k = trunc(t x n).
int32_t PatternWalk(int32_t a, bool up, float t);
// The element of the 0x40 class with the fewest differing bits; 0 when empty.
int32_t PatternPartner(int32_t v);

// Empties the list and appends (pattern, partner) pairs, one to five.
void DrawWeightedPatterns(std::vector<int32_t>& pairs, const CrewRandom& random);
