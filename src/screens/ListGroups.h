#pragma once
// The open flags and collapse bitsets of the grouped lists, kept while the
// program runs (never saved), and the two builders that lay out grouped
// entries as title rows and entry rows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/pages/ProtoPage.h"
#include "gui/pages/PageLayout.h"
#include "gui/widgets/ScrollList.h"
#include "screens/GroupFilters.h"
#include "screens/ListRows.h"

class ScrollSrc;
class Sortable;

// A collapse bitset keeps one 64-bit word per sort index; a title row of
// group g under sort index k carries g + 64 k, so every group below 64 has a
// bit of its own (groups from 64 on cannot collapse).
inline constexpr int kGroupBitsPerWord = 64;
inline constexpr int kBitsetWords = 16;
struct GroupBitset {
  uint64_t mWords[kBitsetWords] = {};
};
int GroupBitArgument(int sortIndex, int group);
bool IsGroupCollapsed(const GroupBitset& bits, int sortIndex, int group);
// Toggles bit (argument mod 64) of word (argument / 64); nothing outside.
void ToggleGroupBit(GroupBitset& bits, int argument);

struct ListGroupState {
  uint8_t mModuleOpen[3] = {1, 1, 1};  // core, ring, defences
  uint8_t mPerkOpen[20];               // by order of appearance
  uint8_t mAbilityOpen[8];
  uint8_t mSphereOpen[3] = {1, 0, 0};  // "Current", "Future", "Complete"
  GroupBitset mCrew;                   // shared by the crew and cryo lists
  GroupBitset mArchive;
  uint8_t mItemTypeOpen[17] = {};      // every item list, by item type
  uint8_t mJobOpen[5];                 // the squad list's job groups
  uint8_t mCryoOpen[3] = {1, 1, 0};
  uint8_t mIntelOpen[39];              // set by the intel page when it opens
  ListGroupState();
};
ListGroupState& GetListGroups();
// Every flag and bitset back to its value at start-up.
void ResetListGroups();
// The intel page opens every critter class group.
void OpenIntelGroups();
// A title row's tap: flips the flag or bit its code names (TAP_GROUP,
// TAP_MODULEGROUP, TAP_CRYOGROUP, TAP_INTELGROUP, TAP_PERKGROUP,
// TAP_ABILITYGROUP, TAP_RESARCGROUP, TAP_RESSPHERESGROUP, TAP_CATS_UNIT,
// TAP_CAT) and refreshes the pages; false for any other code.
bool ToggleListGroup(int code, int argument);

using RowFactory = std::function<UIListStub*()>;

// Lays out a source's entries grouped by its current sort order.
class GroupedRowsBuilder {
 public:
  GroupedRowsBuilder(RowFactory factory, ScrollSrc& source, InterfaceScrollList& list, GroupBitset& bits,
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
  GroupBitset& mBits;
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
