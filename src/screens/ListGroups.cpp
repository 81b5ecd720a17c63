/*
 * Turns flat lists of entries into title rows followed by entry rows, and supplies the filters
 * that say which group a crew member or scanned enemy belongs to. GroupedRowsBuilder is used in
 * three steps: construct it for one source and list, call Add for each entry, then call Finish
 * once to sort and insert the rows. The filters serve FilteredRowsBuilder instead, which asks them
 * for names, membership and commands. Both ways read their open flags from the page selection's
 * groups, so a tapped title shows its effect when the rows are next made.
 */
#include "screens/ListGroups.h"

#include <algorithm>
#include <cstring>

#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "events/EventCodes.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/pages/Sortable.h"
#include "strategy/crew/CUnit.h"

// Assigning a fresh PageGroups restores the defaults of all its members at once, including the
// bits of every sort order.
void ResetListGroups() { GetPageSelection().mGroups = PageGroups{}; }

void OpenIntelGroups() { GetPageSelection().mGroups.mIntel.SetAll(true); }

// ---- GroupedRowsBuilder

GroupedRowsBuilder::GroupedRowsBuilder(RowFactory factory, ScrollSrc& source, InterfaceScrollList& list,
                                       GroupBits& bits, int titleCode, int rowCode, int helpCode)
    : mFactory(std::move(factory)),
      mSource(source),
      mList(list),
      mBits(bits),
      mTitleCode(titleCode),
      mRowCode(rowCode),
      mHelpCode(helpCode) {
  const SortOrderList& orders = source.mSortOrders;
  // Clamped into the builder's own copy; the source keeps its index. Index 3 with two orders
  // becomes 1, and with no orders it becomes 0.
  mSortIndex = std::clamp(source.mSortIndex, 0, std::max(0, orders.count - 1));
  mOrder = orders.count > 0 ? orders.orders[mSortIndex] : nullptr;
  list.mRowHeight = 0;
  // Without a sort order everything goes into one group, number 0. A negative group count is taken
  // as no groups, so every Add is then dropped.
  mGroups.resize(size_t(mOrder ? std::max(0, mOrder->GroupCount()) : 1));
}

void GroupedRowsBuilder::Add(int entry) {
  const int g = mOrder ? mOrder->GroupOf(entry) : 0;
  // Group numbers past the end are dropped as well as negative ones.
  if (g >= 0 && size_t(g) < mGroups.size()) mGroups[size_t(g)].push_back(entry);
}

int GroupedRowsBuilder::Finish() {
  int first = -1;
  for (size_t g = 0; g < mGroups.size(); ++g) {
    std::vector<int>& group = mGroups[g];
    // A group without entries gets no title row either.
    if (group.empty()) continue;
    if (mOrder && group.size() >= 2)
      std::stable_sort(group.begin(), group.end(), [this](int a, int b) { return mOrder->Less(a, b); });
    const int gi = int(g);
    const bool open = mBits.IsOpen(gi, mSortIndex);
    // A negative argument means the bit cannot be addressed by a tap, so the title gets an empty
    // command.
    const int argument = GroupBitArgument(mSortIndex, gi);
    const UIRect::Command title = argument >= 0 ? UIRect::Command{mTitleCode, argument} : UIRect::Command{};
    mList.AddChild(MakeTitleRow(float(int(mList.width)), open, mOrder ? mOrder->GroupLabel(gi) : "", title));
    // A closed group keeps its title but adds no rows, so the returned key can only come from an
    // open group.
    if (!open) continue;
    for (int entry : group) {
      UIListStub* row = mFactory();
      row->mKey = entry;
      if (mRowCode >= 0) row->mEvent = UIRect::Command{mRowCode, entry};
      // The help command must be set before AddListRow, which moves it to the holder.
      if (mHelpCode >= 0) row->mTooltip = UIRect::Command{mHelpCode, entry};
      AddListRow(mList, row);
      if (first < 0) first = entry;
    }
  }
  return first;
}

// ---- the group filters

int UGFJobs::RowEvent() { return TAP_UNIT; }
bool UGFJobs::IsExpanded(int g) { return GetPageSelection().mGroups.mCrewJobs.IsOpen(g); }
std::string UGFJobs::GroupName(int g) {
  static const char* const kNames[5] = {"Soldier", "Scavenger", "Engineer", "Research", "Medical"};
  return g >= 0 && g < 5 ? kNames[g] : "";
}
int UGFJobs::HeadingEvent() { return TAP_GROUP; }
bool UGFJobs::Contains(const CUnit& e, int g) {
  // The target state is compared too, so a member who is awake but on the way to another state is
  // left out.
  return e.mJob == g && e.mState == CS_AWAKE && e.mTargetState == CS_AWAKE;
}

int UGFCryo::RowEvent() { return TAP_UNIT; }
bool UGFCryo::IsExpanded(int g) { return GetPageSelection().mGroups.mCryo.IsOpen(g); }
std::string UGFCryo::GroupName(int g) {
  static const char* const kNames[3] = {"Cryo", "Morgue", "Active"};
  return g >= 0 && g < 3 ? kNames[g] : "";
}
int UGFCryo::HeadingEvent() { return TAP_CRYOGROUP; }
bool UGFCryo::Contains(const CUnit& e, int g) {
  // Indexed by group, in the same order as the names in GroupName.
  static const int kStates[3] = {CS_CRYO, CS_DEAD, CS_AWAKE};
  return g >= 0 && g < 3 && e.mState == kStates[g];
}

int IGFIntel::RowEvent() { return TAP_INTEL_UNIT; }
int IGFIntel::GroupCount() { return CritterClass::kExpectedCount; }
bool IGFIntel::IsExpanded(int g) { return GetPageSelection().mGroups.mIntel.IsOpen(g); }
std::string IGFIntel::GroupName(int g) {
  const CritterClass* critter = CritterClass::Get(g);
  return critter ? critter->mName : "";
}
int IGFIntel::HeadingEvent() { return TAP_INTELGROUP; }
// Groups are critter class indices, so g is compared directly with the actor's class.
bool IGFIntel::Contains(const RActor& e, int g) { return e.mClassIndex == g && !e.mInactive; }

// The filters hold no open flags themselves, so one instance, made on first use, can serve every
// caller.
UGFJobs& GetJobsFilter() {
  static UGFJobs filter;
  return filter;
}
UGFCryo& GetCryoFilter() {
  static UGFCryo filter;
  return filter;
}
IGFIntel& GetIntelFilter() {
  static IGFIntel filter;
  return filter;
}
