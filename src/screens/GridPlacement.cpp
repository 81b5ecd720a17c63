/*
 * Sorts the tech items into grid categories and gives each a cell, with the categories' row blocks
 * stacked one below another in twelve columns.
 */
#include "screens/GridPlacement.h"

#include <algorithm>

#include "research/TechItem.h"

namespace {

// The rows each category has before the data ask for more.
constexpr int kBaseRows[kGridCategories] = {1, 2, 1, 1, 2, 1};
constexpr int kSkippedSlotKind = 18;

}  // namespace

int GridCategory(const TechItem& item) {
  switch (item.mType) {
    case TT_RESOURCE: return 0;
    case TT_WEAPON: return 1;
    case TT_ARMOR: return item.HasFlag(TF_POWERED) || item.HasFlag(TF_HOVER) ? 3 : 2;
    case TT_UNIT_EQUIP: return 4;
    case TT_DRONE:
    case TT_CREATURE: return 5;
    default: return -1;
  }
}

GridPlacement PlaceGridItems() {
  std::vector<int> members[kGridCategories];
  const int last = FindTechIndex("Bite");
  for (const TechItem* item : GetTechList()) {
    // When the end marker is not found its index is negative and the whole list is walked.
    if (last >= 0 && item->mIndex == last) break;
    if (item->mSlotClass == kSkippedSlotKind) continue;
    const int c = GridCategory(*item);
    if (c >= 0) members[c].push_back(item->mIndex);
  }
  GridPlacement out;
  int row = 0;
  for (int c = 0; c < kGridCategories; ++c) {
    const int n = static_cast<int>(members[c].size());
    out.firstRow[c] = row;
    // Rounds up to full rows: 25 weapons need (25 + 11) / 12 = 3 rows, one more than their base of
    // 2.
    out.rows[c] = std::max(kBaseRows[c], (n + kGridColumns - 1) / kGridColumns);
    for (int k = 0; k < n; ++k)
      out.cells.push_back({members[c][static_cast<size_t>(k)], k % kGridColumns, row + k / kGridColumns});
    row += out.rows[c];
  }
  out.rowCount = row;
  return out;
}
