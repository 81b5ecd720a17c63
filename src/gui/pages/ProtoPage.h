#pragma once
// The base of every strategy page: a rect in one of the big panel's page
// slots with its tab bar, slot strip and header, the slot operations the
// slot strip asks it, the drag and drop of slot contents and the page keys.

#include <cstdint>
#include <string>

#include "events/EventCodes.h"
#include "gui/pages/PageSelection.h"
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
  // The shown page's step in each frame of play, drawn or not (the game's
  // post-update runs it): where a page changes game state, never its Draw.
  virtual void Step() {}
  virtual void OnClose() {}
  // The page was shown when a screen without a page, or none, replaced it
  // (the big panel closed); showing it again opens it anew.
  virtual void OnPanelClosed() {}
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
  // A drop from a list (DRAGITEM, SLOTSET) or from another slot (DRAGSLOT),
  // the slot's new content then told to the --log-events echo.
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

 private:
  void DropContent(int target, int kind, int id);
};

// ---- the drag kinds are the UI event codes DRAGITEM, SLOTSET and DRAGSLOT
enum : int { kDropSlot = 101 };

// ---- the page-refresh flag: raised by choices, seen by every list of the
// next drawn page, cleared after it
void SetPageDirty();
bool IsPageDirty();
// Counts the raises, so that a list rebuilds once for each.
uint32_t PageDirtyCount();
void ClearPageDirty();

// ---- the page the HUD shows (the HUD sets it as its screen changes)
ProtoPage* CurrentPage();
void SetCurrentPage(ProtoPage* page);

// ---- drag helpers
void ForwardDragToPage(int kind, int id);
bool IsDraggingSlot();
int DraggedSlotContent();
void DrawDragIcon(int icon);
// Puts the content in the first empty slot that takes it; with a text given
// only writes the quick-set label there.
void BuildQuickSetText(int content, std::string* text);

// ---- the rules the slots ask
bool CanDragFromSlot(int slot);
// The player state's acceptance rule; fromSlot counts the dragged content,
// which leaves its slot, as one more in stock. Every content fits while no
// rule is installed (the shell installs the player's at start-up).
bool CanPlaceInSlot(int slot, int content, bool fromSlot);
using SlotDropRule = bool (*)(int slot, int content, bool fromSlot);
// Returns the rule it replaces.
SlotDropRule SetSlotDropRule(SlotDropRule rule);
bool IsModuleSlot(int slot);
