/*
 * Turns the items in a crew member's limb and Sign slots into the values a portrait needs. Both
 * limb looks count flagged items over the five limb slots, with slot 15 treated as the head, and
 * then mix in values from the identity record when there is one.
 */
#include "strategy/crew/CrewLook.h"

#include <vector>

#include "research/TechItem.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/Identity.h"

namespace {

constexpr int kLimbOrder[5] = {17, 18, 19, 15, 16};
constexpr int kPatternTable[31] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0,
                                   1, 1, 2, 2, 0, 1, 2, 3, 3, 0, 1, 2, 3, 4, 4};

bool LimbHas(const CUnit& unit, int slot, int flag) {
  const TechItem* item = TechAt(unit.SlotItem(slot));
  return item && item->HasFlag(flag);
}

}  // namespace

int32_t RoboticLookCode(const CUnit& unit) {
  int count = 0;
  bool head = false;
  int32_t extra = 0;
  for (const int slot : kLimbOrder) {
    if (!LimbHas(unit, slot, TF_ROBO)) continue;
    if (slot == 15) {
      head = true;
      continue;
    }
    ++count;
    if (slot == 19) extra |= 1;
  }
  if (!count && !head) return 0;
  if (count == 4 && head) return 511;
  // The identity's look patterns pick the code; without patterns (or with a
  // position past the list) only the extra mask is left.
  const std::vector<int32_t>* patterns = unit.mIdentity ? &unit.mIdentity->mLookPatterns : nullptr;
  const int n = patterns ? static_cast<int>(patterns->size()) : 0;
  // The table has five entries per pair of patterns, for 0 to 4 limbs besides the head. Four
  // patterns and two limbs give position 12, which holds pair 1: pattern 2 without a robotic head,
  // pattern 3 with one.
  const int at = count + 5 * (n / 2);
  if (at >= 31) return extra;
  const int entry = (head ? 1 : 0) + 2 * kPatternTable[at];
  if (entry >= n) return extra;
  return (*patterns)[entry] | extra;
}

void SyntheticLook(const CUnit& unit, uint32_t& bits, bool& head, float& tint, float& share, int32_t& value) {
  std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7};
  CShuffle(order);
  int count = 0;
  head = false;
  for (const int slot : kLimbOrder)
    if (LimbHas(unit, slot, TF_SYNTH)) {
      ++count;
      if (slot == 15) head = true;
    }
  share = static_cast<float>(count) / 5.0f;
  // Two synthetic limbs give a share of 0.4 and so three of the eight pieces, the first three of
  // the shuffled order.
  const int k = count == 5 ? 8 : static_cast<int>(8.0f * share);
  bits = 0;
  for (int j = 0; j < k; ++j) bits |= 1u << order[j];
  tint = (unit.mIdentity ? unit.mIdentity->mTint : 0.0f) * share;
  value = unit.mIdentity ? unit.mIdentity->mLookValue : 0;
}

int32_t SignRow(const CUnit& unit) {
  const TechItem* sign = TechAt(unit.SlotItem(kSignSlot));
  return sign ? sign->mPrimary : -1;
}
