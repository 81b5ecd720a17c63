#pragma once
// The open flags and collapse bitsets of the grouped lists, kept while the
// program runs (never saved), and the two builders that lay out grouped
// entries as title rows and entry rows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/PageLayout.h"
#include "gui/widgets/ScrollList.h"
#include "screens/GroupFilters.h"
#include "screens/ListRows.h"

class ScrollSrc;
class Sortable;

// The grouped lists keep their open flags and collapse bits in the page
// selection state (gui/pages/PageSelection.h); the page tap handler flips
// them (ToggleListGroup, screens/PageTaps.h).
// Every flag and bitset back to its value at start-up.
void ResetListGroups();
// The intel page opens every critter class group.
void OpenIntelGroups();

using RowFactory = std::function<UIListStub*()>;

// Lays out a source's entries grouped by its current sort order.
class GroupedRowsBuilder {
 public:
  GroupedRowsBuilder(RowFactory factory, ScrollSrc& source, InterfaceScrollList& list, GroupBits& bits,
                     int titleCode, int rowCode, int helpCode);
  // Entries whose group is negative are dropped.
  void Add(int entry);
  // Sorts the groups (stable) and adds the title rows and the open groups'
  // rows; gives the key of the first entry row made, -1 for none.
  int Finish();

 private:
  RowFactory mFactory;
  ScrollSrc& mSource;
  InterfaceScrollList& mList;
  GroupBits& mBits;
  Sortable* mOrder = nullptr;
  int mSortIndex = 0;
  int mTitleCode, mRowCode, mHelpCode;
  std::vector<std::vector<int>> mGroups;
};

// Lays out entries by a group filter; id gives an entry's row key. Returns
// the key of the first entry row made, -1 for none.
template <class T>
int FilteredRowsBuilder(InterfaceScrollList& list, const std::vector<T*>& entries, const RowFactory& factory,
                        GroupFilter<T>& filter, int helpCode, const std::function<int(const T&)>& id) {
  list.mRowHeight = 0;
  int first = -1;
  for (int g = 0; g < filter.GroupCount(); ++g) {
    const bool open = filter.IsExpanded(g);
    const UIRect::Command heading{filter.HeadingEvent(), g};
    bool titled = false;
    if (!filter.HeadingsOnDemand()) {
      list.AddChild(MakeTitleRow(float(int(list.width)), open, filter.GroupName(g), heading));
      titled = true;
    }
    for (const T* entry : entries) {
      if (!entry || !filter.Contains(*entry, g)) continue;
      if (!titled) {
        list.AddChild(MakeTitleRow(float(int(list.width)), open, filter.GroupName(g), heading));
        titled = true;
      }
      if (!open) break;
      UIListStub* row = factory();
      row->mKey = id(*entry);
      row->mEvent = UIRect::Command{filter.RowEvent(), row->mKey};
      if (helpCode > 0) row->mTooltip = UIRect::Command{helpCode, row->mKey};
      AddListRow(list, row);
      if (first < 0) first = row->mKey;
    }
  }
  return first;
}
