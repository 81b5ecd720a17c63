#pragma once
// The base of every strategy page: a rect in one of the big panel's page
// slots with its tab bar, slot strip and header, the slot operations the
// slot strip asks it, the drag and drop of slot contents and the page keys.

#include <string>

#include "events/EventCodes.h"
#include "gui/tree/UIRect.h"

class UITabs;
class Slots;
class UIPanel;
class UILayoutFullscreenQuad;

// What a slot draws from, filled by the page.
struct SlotState {
  float mProgress = 1.0f;
  bool mOccupied = false;
  bool mOutline = true;
};

class ProtoPage : public UIRect {
 public:
  ProtoPage() = default;
  ~ProtoPage() override = default;

  void DrawOver() override;  // clears the page-refresh flag
  virtual UILayoutFullscreenQuad* AsQuadLayout() { return nullptr; }
  virtual bool IsAvailable() = 0;
  virtual void OnOpen() {}
  virtual void OnClose() {}
  virtual bool IsSlotUsable(int slot) {
    (void)slot;
    return true;
  }
  virtual void FillSlots(Slots* strip) { (void)strip; }
  virtual int SlotContent(int slot) {
    (void)slot;
    return -1;
  }
  // Restarts the slot's flash when content arrives; pages store the content
  // and call this.
  virtual void AssignSlot(int slot, int content);
  // A dragged slot released elsewhere is emptied, module slots excepted.
  virtual void OnMessage(int kind, int id);
  virtual void GetSlotState(SlotState& state, int slot) { (void)state, (void)slot; }
  virtual bool IsSlotShown(int slot) {
    (void)slot;
    return true;
  }
  virtual void OnKey(int key);
  // -1: the page shows a crew member; else its department.
  virtual int SelectionKind() { return -1; }
  virtual void GetSelection(bool& valid, int& id, int& kind);

  // The slot widget of the page's strip with this id, or null.
  UIRect* FindEntry(int slot);
  void DropOnSlot(int target, int kind, int id);
  // The four header panels into the header area.
  void BuildHeader();

  int mPageId = 0;
  int mTabGroup = -1;
  int mIconId = -1;
  std::string mName;
  UITabs* mTabs = nullptr;
  Slots* mSlots = nullptr;
  UIRect* mHeaderArea = nullptr;
  UIPanel* mHeaderTitle = nullptr;
  UIPanel* mHeaderSub = nullptr;
};

// ---- the drag kinds are the UI event codes DRAGITEM, SLOTSET and DRAGSLOT
enum : int { kDropSlot = 101 };

// ---- the page-refresh flag: raised by choices, seen by every list of the
// next drawn page, cleared after it
void SetPageDirty();
bool IsPageDirty();
void ClearPageDirty();

// ---- the page the HUD shows (the HUD sets it as its screen changes)
ProtoPage* CurrentPage();
void SetCurrentPage(ProtoPage* page);

// ---- the selection the pages and the unit view share
struct SelectionState {
  int mUnit = -1;
  int mModule = -1;
  int mLoadout = -1;
  int mKind = -1;
  int mSlot = -1;
  int mItem = -1;  // the selected tech item, of kind kSelectItem
  // Tech-list indices of the plan, store, insight and production picks, the
  // intelligence arena's enemy entry and the perk.
  int mPlan = -1, mStore = -1, mInsight = -1, mBuild = -1, mIntel = -1, mPerk = 0;
  bool mChanged = false;
  // Units one tap of a build grid orders.
  int mMultiplier = 1;
};
// Selection kinds, one stored index each.
enum : int {
  SEL_UNIT, SEL_SLOT, SEL_ITEM, SEL_MODULE, SEL_PLAN, SEL_STORE, SEL_INSIGHT, SEL_BUILD, SEL_INTEL_UNIT, SEL_PERK,
  SEL_LOADOUT, SEL_KIND_COUNT
};
inline constexpr int kSelectItem = SEL_ITEM;
SelectionState& GetSelectionState();
// The stored index of a kind (null outside 0..10).
int* SelectedIndexOf(int kind);
// Index -1 clears the kind and stores -1; otherwise the kind becomes the
// current one with the index. Raises the changed flag either way.
void SelectEntry(int kind, int index);
// The stored index when the kind is the current one, else -1.
int SelectedIfKind(int kind);
// Selection kind 1 (-1 for slot id -1), the slot, the changed flag.
void SelectSlot(int slot);

// ---- drag helpers
void ForwardDragToPage(int kind, int id);
bool IsDraggingSlot();
int DraggedSlotContent();
void DrawDragIcon(int icon);
// Puts the content in the first empty slot that takes it; with a text given
// only writes the quick-set label there.
void BuildQuickSetText(int content, std::string* text);

// ---- the rules the slots ask (those of the player state stand in here
// until it owns them)
bool CanDragFromSlot(int slot);
bool CanPlaceInSlot(int slot, int content, bool fromSlot);
bool IsModuleSlot(int slot);
