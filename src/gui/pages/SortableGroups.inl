#pragma once
#include <algorithm>

template <class F>
void BuildSortedGroups(Sortable& order, int entryCount, F&& group) {
  std::vector<std::vector<int>> groups(size_t(std::max(0, order.GroupCount())));
  for (int i = 0; i < entryCount; ++i) {
    const int g = order.GroupOf(i);
    if (g >= 0 && size_t(g) < groups.size()) groups[size_t(g)].push_back(i);
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].empty()) continue;
    std::sort(groups[g].begin(), groups[g].end(), [&](int a, int b) { return order.Less(a, b); });
    group(int(g), groups[g]);
  }
}
