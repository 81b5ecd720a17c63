#include "screens/ListGroups.h"

#include <algorithm>
#include <cstring>

#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "events/EventCodes.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/pages/Sortable.h"
#include "strategy/crew/CUnit.h"

namespace {
ListGroupState sGroups;

template <size_t N>
bool Flip(uint8_t (&flags)[N], int i) {
  if (i < 0 || size_t(i) >= N) return false;
  flags[i] = flags[i] ? 0 : 1;
  return true;
}
}  // namespace

// ---- bitsets

int GroupBitArgument(int sortIndex, int group) {
  if (sortIndex < 0 || sortIndex >= kBitsetWords || group < 0 || group >= kGroupBitsPerWord) return -1;
  return group + kGroupBitsPerWord * sortIndex;
}

bool IsGroupCollapsed(const GroupBitset& bits, int sortIndex, int group) {
  const int a = GroupBitArgument(sortIndex, group);
  return a >= 0 && (bits.mWords[a / kGroupBitsPerWord] >> (a % kGroupBitsPerWord) & 1u);
}

void ToggleGroupBit(GroupBitset& bits, int argument) {
  if (argument < 0 || argument >= kBitsetWords * kGroupBitsPerWord) return;
  bits.mWords[argument / kGroupBitsPerWord] ^= uint64_t(1) << (argument % kGroupBitsPerWord);
}

// ---- the group state

ListGroupState::ListGroupState() {
  std::memset(mPerkOpen, 1, sizeof mPerkOpen);
  std::memset(mAbilityOpen, 1, sizeof mAbilityOpen);
  std::memset(mJobOpen, 1, sizeof mJobOpen);
  std::memset(mIntelOpen, 1, sizeof mIntelOpen);
}

ListGroupState& GetListGroups() { return sGroups; }

void ResetListGroups() { sGroups = ListGroupState(); }

void OpenIntelGroups() { std::memset(sGroups.mIntelOpen, 1, sizeof sGroups.mIntelOpen); }

bool ToggleListGroup(int code, int argument) {
  ListGroupState& s = sGroups;
  bool known = true;
  switch (code) {
    case TAP_GROUP: Flip(s.mJobOpen, argument); break;
    case TAP_MODULEGROUP: Flip(s.mModuleOpen, argument); break;
    case TAP_CRYOGROUP: Flip(s.mCryoOpen, argument); break;
    case TAP_INTELGROUP: Flip(s.mIntelOpen, argument); break;
    case TAP_PERKGROUP: Flip(s.mPerkOpen, argument); break;
    case TAP_ABILITYGROUP: Flip(s.mAbilityOpen, argument); break;
    case TAP_RESSPHERESGROUP: Flip(s.mSphereOpen, argument); break;
    case TAP_CAT: Flip(s.mItemTypeOpen, argument); break;
    case TAP_CATS_UNIT: ToggleGroupBit(s.mCrew, argument); break;
    case TAP_RESARCGROUP: ToggleGroupBit(s.mArchive, argument); break;
    default: known = false;
  }
  if (known) SetPageDirty();
  return known;
}

// ---- GroupedRowsBuilder

GroupedRowsBuilder::GroupedRowsBuilder(RowFactory factory, ScrollSrc& source, InterfaceScrollList& list,
                                       GroupBitset& bits, int titleCode, int rowCode, int helpCode)
    : mFactory(std::move(factory)),
      mSource(source),
      mList(list),
      mBits(bits),
      mTitleCode(titleCode),
      mRowCode(rowCode),
      mHelpCode(helpCode) {
  const SortOrderList& orders = source.mSortOrders;
  mSortIndex = std::clamp(source.mSortIndex, 0, std::max(0, orders.count - 1));
  mOrder = orders.count > 0 ? orders.orders[mSortIndex] : nullptr;
  list.mRowHeight = 0;
  mGroups.resize(size_t(mOrder ? std::max(0, mOrder->GroupCount()) : 1));
}

void GroupedRowsBuilder::Add(int entry) {
  const int g = mOrder ? mOrder->GroupOf(entry) : 0;
  if (g >= 0 && size_t(g) < mGroups.size()) mGroups[size_t(g)].push_back(entry);
}

int GroupedRowsBuilder::Finish() {
  int first = -1;
  for (size_t g = 0; g < mGroups.size(); ++g) {
    std::vector<int>& group = mGroups[g];
    if (group.empty()) continue;
    if (mOrder && group.size() >= 2)
      std::stable_sort(group.begin(), group.end(), [this](int a, int b) { return mOrder->Less(a, b); });
    const int gi = int(g);
    const bool open = !IsGroupCollapsed(mBits, mSortIndex, gi);
    const int argument = GroupBitArgument(mSortIndex, gi);
    const UIRect::Command title = argument >= 0 ? UIRect::Command{mTitleCode, argument} : UIRect::Command{};
    mList.AddChild(MakeTitleRow(float(int(mList.width)), open, mOrder ? mOrder->GroupLabel(gi) : "", title));
    if (!open) continue;
    for (int entry : group) {
      UIListStub* row = mFactory();
      row->mKey = entry;
      if (mRowCode >= 0) row->mEvent = UIRect::Command{mRowCode, entry};
      if (mHelpCode >= 0) row->mTooltip = UIRect::Command{mHelpCode, entry};
      AddListRow(mList, row);
      if (first < 0) first = entry;
    }
  }
  return first;
}

// ---- the group filters

int UGFJobs::RowEvent() { return TAP_UNIT; }
bool UGFJobs::IsExpanded(int g) { return g >= 0 && g < 5 && sGroups.mJobOpen[g]; }
std::string UGFJobs::GroupName(int g) {
  static const char* const kNames[5] = {"Soldier", "Scavenger", "Engineer", "Research", "Medical"};
  return g >= 0 && g < 5 ? kNames[g] : "";
}
int UGFJobs::HeadingEvent() { return TAP_GROUP; }
bool UGFJobs::Contains(const CUnit& e, int g) {
  return e.mJob == g && e.mState == CS_AWAKE && e.mTargetState == CS_AWAKE;
}

int UGFCryo::RowEvent() { return TAP_UNIT; }
bool UGFCryo::IsExpanded(int g) { return g >= 0 && g < 3 && sGroups.mCryoOpen[g]; }
std::string UGFCryo::GroupName(int g) {
  static const char* const kNames[3] = {"Cryo", "Morgue", "Active"};
  return g >= 0 && g < 3 ? kNames[g] : "";
}
int UGFCryo::HeadingEvent() { return TAP_CRYOGROUP; }
bool UGFCryo::Contains(const CUnit& e, int g) {
  static const int kStates[3] = {CS_CRYO, CS_DEAD, CS_AWAKE};
  return g >= 0 && g < 3 && e.mState == kStates[g];
}

int IGFIntel::RowEvent() { return TAP_INTEL_UNIT; }
int IGFIntel::GroupCount() { return CritterClass::kExpectedCount; }
bool IGFIntel::IsExpanded(int g) { return g >= 0 && g < 39 && sGroups.mIntelOpen[g]; }
std::string IGFIntel::GroupName(int g) {
  const CritterClass* critter = CritterClass::Get(g);
  return critter ? critter->mName : "";
}
int IGFIntel::HeadingEvent() { return TAP_INTELGROUP; }
bool IGFIntel::Contains(const RActor& e, int g) { return e.mClassIndex == g && !e.mInactive; }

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
