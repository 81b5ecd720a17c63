/*
 * Carries what the strategy pages share: the refresh flag, the current page, slot drag and drop,
 * and the header panels. A choice raises the flag through SetPageDirty, lists read it while the
 * page is drawn, and DrawOver clears it. A drop enters at DropOnSlot and reaches the virtual
 * AssignSlot through DropContent; derived pages store the content there. The drag helpers go
 * through the current page, which may be null.
 */
#include "gui/pages/ProtoPage.h"

#include <cmath>

#include "app/commands/UIEvents.h"
#include "events/EventCodes.h"
#include "core/dev/StepEcho.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/Slots.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIPanel.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/WidgetDraw.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"

namespace {
bool sPageDirty = true;
uint32_t sPageDirtyCount = 1;
ProtoPage* sCurrentPage = nullptr;
}  // namespace

void SetPageDirty() {
  sPageDirty = true;
  ++sPageDirtyCount;
}
uint32_t PageDirtyCount() { return sPageDirtyCount; }
bool IsPageDirty() { return sPageDirty; }
void ClearPageDirty() { sPageDirty = false; }
ProtoPage* CurrentPage() { return sCurrentPage; }
void SetCurrentPage(ProtoPage* page) { sCurrentPage = page; }

bool IsModuleSlot(int slot) { return (slot >= 21 && slot <= 38) || (slot >= 50 && slot <= 57); }

bool CanDragFromSlot(int slot) {
  if ((slot >= 15 && slot <= 19) || (slot >= 39 && slot <= 49) || slot == 58 || (slot >= 67 && slot <= 70))
    return false;
  // True for the page with id 23, from which no slot can be dragged at all.
  return !(sCurrentPage && sCurrentPage->mPageId + 15 == 38);
}

namespace {
SlotDropRule sDropRule = nullptr;
}  // namespace

SlotDropRule SetSlotDropRule(SlotDropRule rule) {
  const SlotDropRule previous = sDropRule;
  sDropRule = rule;
  return previous;
}

bool CanPlaceInSlot(int slot, int content, bool fromSlot) { return !sDropRule || sDropRule(slot, content, fromSlot); }

void ProtoPage::DrawOver() { ClearPageDirty(); }

void ProtoPage::AssignSlot(int slot, int content) {
  // A negative content means the slot is being emptied, which restarts no flash.
  if (content < 0) return;
  if (auto* entry = dynamic_cast<Slot*>(FindEntry(slot))) entry->mFlashTime = 0;
}

void ProtoPage::OnMessage(int kind, int id) {
  if (kind == DRAGSLOT && !IsModuleSlot(id)) AssignSlot(id, -1);
}

void ProtoPage::OnKey(int key) {
  if (key == 'E') PostUIEvent(UIEvent{TAP_EXIT, 0}, -1);
  // 'Q' asks for the quick advance, as the top bar's envelope does.
  if (key == 'Q') PostUIEvent(UIEvent{TAP_MENU_MESSAGE, 0}, -1);
}

void ProtoPage::GetSelection(bool& valid, int& id, int& kind) {
  kind = SelectionKind();
  if (kind < 0) {
    // Here false means that id is a crew index, not that nothing is selected; id is -1 in that
    // case. UpdatePageHeader relies on this difference.
    valid = false;
    id = SelectedIndex(SEL_UNIT);
  } else {
    valid = true;
    // The world map's department table gives the id; the header only tests
    // it for 0 or more.
    id = kind;
  }
}

UIRect* ProtoPage::FindEntry(int slot) {
  if (!mSlots) return nullptr;
  for (UIRect* c : mSlots->children)
    if (auto* s = dynamic_cast<Slot*>(c); s && s->mSlotId == slot) return s;
  return nullptr;
}

void ProtoPage::DropOnSlot(int target, int kind, int id) {
  DropContent(target, kind, id);
  EchoStep("Page " + std::to_string(mPageId) + " slot " + std::to_string(target) + " holds " +
           std::to_string(SlotContent(target)));
}

void ProtoPage::DropContent(int target, int kind, int id) {
  if (kind == DRAGITEM || kind == SLOTSET) {
    AssignSlot(target, id);
    return;
  }
  if (kind != DRAGSLOT || id == target) return;
  // Both contents are read before any slot is emptied, since the calls below overwrite them.
  const int a = SlotContent(id), b = SlotContent(target);
  // An occupied module slot refuses the drop, and the source keeps its content because nothing has
  // been changed yet.
  if (IsModuleSlot(target) && b >= 0) return;
  AssignSlot(id, -1);
  // A drop on slot 101 discards: the source is already empty, and the selection stays unchanged.
  if (target == kDropSlot) return;
  // Swaps by emptying both slots before filling either, so no content sits in two slots midway.
  // With 7 dragged onto 4, both go to -1, then the source gets 4 and the target 7. An empty target
  // simply leaves the source empty.
  AssignSlot(target, -1);
  AssignSlot(id, b);
  AssignSlot(target, a);
  StoreSelection(SEL_SLOT, target);
}

void ForwardDragToPage(int kind, int id) {
  if (sCurrentPage) sCurrentPage->OnMessage(kind, id);
}

bool IsDraggingSlot() {
  int kind, id;
  GetDragItem(kind, id);
  return kind == DRAGSLOT;
}

// A drag from a list carries the content itself as its id, while a drag from a slot carries the
// slot number, whose content the current page must look up.
int DraggedSlotContent() {
  int kind, id;
  GetDragItem(kind, id);
  if (kind == DRAGITEM || kind == SLOTSET) return id;
  if (kind == DRAGSLOT) return sCurrentPage ? sCurrentPage->SlotContent(id) : -1;
  return -1;
}

void DrawDragIcon(int icon) {
  const Vec2 m = GetUIMousePosition();
  // Subtracting 32 centres the 64-unit icon on the mouse. The position is cut to a whole number
  // before the half is added, so a mouse x of 100.7 gives 68.5.
  const Vec2 at{float(int(m.x - 32)) + 0.5f, float(int(m.y - 32)) + 0.5f};
  SetEffectColour("g_IcoBody", GetUIColour(3));
  SetEffectColour("g_IcoLine", GetUIColour(2));
  Gfx::SetColour(GetUIColour(5));
  TechniqueScope technique("OutlineGUI");
  DrawHudSprite(icon < 0 || icon == 14 ? 2 : icon, at, Vec2{64, 64});
}

// A null text makes this perform the assignment; otherwise it only writes the label. Both uses
// share one search, so the label appears exactly when a slot would be filled. When no slot fits,
// the text is left untouched.
void BuildQuickSetText(int content, std::string* text) {
  ProtoPage* page = sCurrentPage;
  if (!page || !page->mSlots) return;
  // Stock counts belong to the player state; a tech item in stock passes.
  for (UIRect* c : page->mSlots->children) {
    auto* s = dynamic_cast<Slot*>(c);
    if (!s) continue;
    const int id = s->mSlotId;
    if (page->SlotContent(id) != -1 || !page->IsSlotUsable(id) || !CanPlaceInSlot(id, content, false)) continue;
    if (text)
      *text = MakeSmallIconTag(9) + " Quick Set";
    else
      page->AssignSlot(id, content);
    return;
  }
}

void ProtoPage::BuildHeader() {
  if (!mHeaderArea) return;
  const struct {
    const char* skin;
    UIInsets insets;
    int32_t bits;
    const char* text;
  } panels[] = {{"HeaderPortraitBack", {16, 13, 0, 0}, 0, nullptr},
                {"HeaderPortrait", {17, 14, 0, 0}, 0, nullptr},
                {"HeaderMid", {128, 29, 0, 0}, 0x200, "Engineering"},
                {"HeaderSub", {128, 49, 0, 0}, 0x600, "Shift"}};
  UIPanel* made[4];
  for (int i = 0; i < 4; ++i) {
    // At the skin's own size: the socket is not stretched across the band.
    made[i] = new UIPanel(panels[i].skin, panels[i].insets);
    made[i]->mStyleBits |= panels[i].bits;
    if (panels[i].text) made[i]->mLabel = panels[i].text;
    mHeaderArea->AddChild(made[i]);
  }
  // These indices follow the order of the table above, so moving its rows means changing them too.
  // Without a header area both pointers stay null, which UpdatePageHeader checks.
  mHeaderTitle = made[2];
  mHeaderSub = made[3];
}
