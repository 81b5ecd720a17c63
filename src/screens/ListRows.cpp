// The row base, the holder every source inserts rows through, and the item,
// perk and research rows.

#include "screens/ListRows.h"

#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/Gauges.h"
#include "gui/widgets/ScrollList.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "screens/ItemPages.h"
#include "screens/RowDraw.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/PerkList.h"

namespace {

const TextStyle kRowFont(3, -1.0f);

// TechItem::ToggleEquip reads mode 2 as the right button.
int EquipMode(int button) { return button == 4 ? 2 : 1; }

// Takes pixel coordinates and converts them, because Gfx::Vertex2 is fed screen coordinates here.
void Vertex(float x, float y) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  Gfx::Vertex2(s.x, s.y);
}

// Gives null both without a crew manager and when PerkAt finds nothing, so callers need a single
// check.
Perk* PerkOf(int key) {
  CrewManager* crew = CrewManager::Get();
  return crew ? crew->PerkAt(key) : nullptr;
}

}  // namespace

// ---- the row base

UIListStub::UIListStub() : UIPanel(nullptr, UIInsets{}) {}

// Stays true after the pointer has left the row, as long as the row holds the click focus. Item
// rows combine it with hover to recognise a drag.
bool UIListStub::IsPressed() const { return GetClickFocus() == this; }

// The text colour is 64 bits wide so that -1 can mean "no override": opaque white, 0xFFFFFFFF, is
// a valid colour and widens to 4294967295, not -1.
void UIListStub::RowColours(uint32_t& frame, int64_t& text) {
  frame = GetUIColour(3);
  text = -1;
}

uint32_t UIListStub::TextColour() { return GetUIColour(5); }

// Selection wins over an override from RowColours, and the override wins over TextColour. A
// selected row therefore hides any state that a subclass shows by its text colour.
uint32_t UIListStub::LabelColour() {
  uint32_t frame = 0;
  int64_t text = -1;
  RowColours(frame, text);
  if (IsSelectedRow()) return GetUIColour(4);
  return text != -1 ? uint32_t(text) : TextColour();
}

void UIListStub::Draw(const Vec2& p) {
  UIPanel::Draw(p);
  uint32_t frame = 0;
  int64_t text = -1;
  RowColours(frame, text);
  const bool selected = IsSelectedRow();
  // A selected row is outlined in the selection colour even while hovered; the frame colour from
  // RowColours shows only on a hovered, unselected row.
  if (selected || hover) {
    TechniqueScope technique("UITexMaskedFlat");
    if (Texturehandler* th = Texturehandler::Get()) th->Bind(-1, 0);
    Gfx::SetColour(selected ? GetUIColour(4) : frame);
    const float l = p.x, t = p.y, r = p.x + width, b = p.y + height;
    Gfx::Begin(Gfx::GFX_LINE_STRIP);
    // Five vertices for four corners: a line strip does not close itself, so the top right corner
    // is given twice.
    Vertex(r, t), Vertex(l, t), Vertex(l, b), Vertex(r, b), Vertex(r, t);
    Gfx::End();
  }
  // Set again because the outline may have changed the current colour. DrawContents runs last, so
  // a row's icons and marks lie over its label, and it must set its own colours.
  Gfx::SetColour(LabelColour());
  DrawTextAt(RowLabel(), Vec2{p.x + 59, p.y + 17}, kRowFont);
  DrawContents(p);
}

// Callers must fill in the row's tooltip beforehand, since a later change would not reach the
// holder. The row ends up as a grandchild of the list, so code that looks for rows in
// list.children has to go one level deeper.
void AddListRow(InterfaceScrollList& list, UIListStub* row) {
  auto* holder = new UIPanel(nullptr, UIInsets{});
  holder->SetRect(0, 0, list.width, 58);
  holder->hitTestable = true;
  holder->mTooltip = row->mTooltip;
  // Cleared so that the help command lives in one place, on the holder, which also covers the
  // strip around the row.
  row->mTooltip = UIRect::Command{};
  list.AddChild(holder);
  row->SetRect(23, 0, list.width - 24, 51);
  row->hitTestable = true;
  row->mStyleBits |= UIPanel::STYLE_GRADIENT;
  row->mColour1 = row->mColour2 = GetUIColour(2);
  holder->AddChild(row);
}

// ---- items

TechItem* UIListItem::Item() const { return TechAt(mKey); }

// The check for a negative key keeps a row without an entry from matching a selection index of -1.
// The other row types here do the same.
bool UIListItem::IsSelectedRow() { return mKey >= 0 && mKey == SelectedIndex(SEL_ITEM); }

std::string UIListItem::RowLabel() {
  const TechItem* item = Item();
  return item ? item->DisplayName() : "";
}

uint32_t UIListItem::TextColour() {
  const TechItem* item = Item();
  // Only batch items are dimmed at zero stock; other items keep the normal colour because they may
  // still be craftable.
  return GetUIColour(item && item->mBatch && item->StockCount() < 1 ? 3 : 5);
}

UIRect::Command UIListItem::GetEvent() { return {TECHLIST, mKey}; }

void UIListItem::DrawContents(const Vec2& p) {
  TechItem* item = Item();
  if (!item) return;
  // A missing icon and icon 14 are both replaced by icon 2.
  const int icon = item->mIcon < 0 || item->mIcon == 14 ? 2 : item->mIcon;
  const bool none = item->mBatch && item->StockCount() < 1;
  // The fourth argument is true while the row is pressed but the pointer is elsewhere, which is
  // when OnHeld draws the icon at the drag.
  DrawIconFrame(p, icon, IsSelectedRow(), IsPressed() && !hover, none ? GetUIColour(6) : 0, 0);
  DrawItemCount(p, Vec2{width, height}, *item);
  DrawCostLine(hover, Vec2{width, height}, p, mKey);
  // The order counter: the first production order raises it to at least 1.
  if (item->mType != TT_RESOURCE && item->mLifetimeCount == 0) DrawCornerMark(Vec2{p.x + width, p.y}, Vec2{width, height});
  if (item->mEquipMark) DrawEquippedMark(p, Vec2{width, height});
}

void UIListItem::OnPress(int button) {
  TechItem* item = Item();
  if (!item) return;
  // Runs before the stock test, so a press can change the equip mark even on an item that cannot
  // be selected.
  item->ToggleEquip(EquipMode(button));
  // With no stock, a batch item is refused, and so is one that cannot be crafted; a craftable item
  // that is not a batch goes on. One unit in stock is enough for any item.
  if ((item->mBatch || !item->CanCraft(0, 1.0f)) && item->StockCount() < 1) {
    // The refused press gives up the click focus and leaves the drag item and the selection as
    // they were.
    ForgetClickFocus(this);
    return;
  }
  SetDragItem(DRAGITEM, mKey);
  StoreSelection(SEL_ITEM, mKey);
}

void UIListItem::OnHeld() {
  const TechItem* item = Item();
  // No drag icon is drawn while the pointer is still over the row, so a plain click does not flash
  // one.
  if (!item || hover) return;
  DrawDragIcon(item->mIcon);
}

// ---- perks

bool UIListPerk::SelectedHolds() const {
  // Depends on the selected crew member, so the colours of all perk rows can change with the crew
  // selection without the rows being rebuilt.
  const CUnit* crew = CPlayer::Get().Unit(SelectedIndex(SEL_UNIT));
  return crew && crew->PerkCount(mKey) > 0;
}

bool UIListPerk::IsSelectedRow() { return mKey >= 0 && mKey == SelectedIndex(SEL_PERK); }

std::string UIListPerk::RowLabel() {
  const Perk* perk = PerkOf(mKey);
  return perk ? perk->mName : "";
}

uint32_t UIListPerk::TextColour() { return GetUIColour(SelectedHolds() ? 3 : 5); }

UIRect::Command UIListPerk::GetEvent() { return {PERKLIST, mKey}; }

void UIListPerk::DrawContents(const Vec2& p) {
  const Perk* perk = PerkOf(mKey);
  if (!perk) return;
  const bool holds = SelectedHolds();
  DrawIconFrame(p, perk->mIcon, IsSelectedRow(), false, holds ? GetUIColour(6) : 0, 0);
  // A perk that nobody holds shows no holder line.
  if (perk->mHolders < 1) return;
  std::string line = MakeSmallIconTag(102) + " " + std::to_string(perk->mHolders);
  if (perk->mDeployedHolders > 0)
    line += "\t          " + MakeSmallIconTag(874) + " " + std::to_string(perk->mDeployedHolders);
  Gfx::SetColour(GetUIColour(holds ? 6 : 3));
  DrawTextAt(line, Vec2{p.x + 59, p.y + 41}, kRowFont);
}

void UIListPerk::OnPress(int button) {
  // Button 1 alone starts a drag, but every button selects. The key is encoded with its kind,
  // unlike an item row's plain tech index, so the receiver can tell a perk from an item.
  if (button == 1) SetDragItem(DRAGITEM, ItemRef::Encode(IK_PERK, mKey));
  StoreSelection(SEL_PERK, mKey);
}

void UIListPerk::OnHeld() {
  if (const Perk* perk = PerkOf(mKey)) DrawDragIcon(perk->mIcon);
}

// ---- the research archive

bool UIListResArc::IsSelectedRow() { return mKey >= 0 && mKey == GetSelectedTech(); }

std::string UIListResArc::RowLabel() {
  const TechItem* item = TechAt(mKey);
  if (!item) return "";
  // A hidden name shows the research category instead, or "Unknown" when the category has no name.
  // DrawContents swaps the icon in the same way, so neither gives the item away.
  if (!mHiddenName) return item->DisplayName();
  const std::string category = ResearchCategoryName(item->mCategory);
  return MakeSmallIconTag(360) + " " + (category.empty() ? "Unknown" : category) + "...";
}

UIRect::Command UIListResArc::GetEvent() { return {TECHLIST, mKey}; }

void UIListResArc::DrawContents(const Vec2& p) {
  const TechItem* item = TechAt(mKey);
  if (!item) return;
  const bool selected = IsSelectedRow();
  const int icon = mHiddenName ? item->GetCategoryIcon() : item->mIcon;
  // The progress frame is for items that are begun but not finished; untouched and finished ones
  // get the plain frame.
  if (item->mResearchProgress > 0 && !item->mResearched) DrawResearchIconFrame(p, icon, selected);
  else DrawIconFrame(p, icon, selected, false, 0, 0);
  Gfx::SetColour(GetUIColour(3));
  DrawTextAt("  " + MakeSmallIconTag(item->KindIcon()) + " " + UIColourTag(3) +
                 ResearchCategoryName(item->mCategory) + "<#>",
             Vec2{p.x + 59, p.y + 41}, kRowFont);
  if (item->IsCurrentProject()) {
    Gfx::SetColour(GetUIColour(selected ? 4 : 3));
    // The progress is scaled by 100 for the bar, so 0.25 is passed as 25.
    DrawStatBarCurved(Vec2{p.x + 196, p.y + 16}, item->GetProgress() * 100.0f, 0.5f);
  }
  // The new and equipped marks are kept for finished research.
  if (item->mResearched) {
    if (item->mNew) DrawCornerMark(Vec2{p.x + width, p.y}, Vec2{width, height});
    if (item->mEquipMark) DrawEquippedMark(p, Vec2{width, height});
  }
}

void UIListResArc::OnPress(int button) {
  // The report opens even when the key finds no item here; only the equip toggle needs one.
  if (TechItem* item = TechAt(mKey)) item->ToggleEquip(EquipMode(button));
  OpenItemReport(mKey);
}

// ---- research spheres

bool UIListResSphere::IsSelectedRow() { return mKey >= 0 && mKey == GetSelectedSphere(); }

std::string UIListResSphere::RowLabel() {
  const ResearchSphere* sphere = SphereAt(mKey);
  // Falls back from the pretty name to the plain one, and to an empty label when the sphere is not
  // found.
  return sphere ? sphere->mPretty.empty() ? sphere->mName : sphere->mPretty : "";
}

UIRect::Command UIListResSphere::GetEvent() { return {SPHERELIST, mKey}; }

void UIListResSphere::DrawContents(const Vec2& p) {
  const ResearchSphere* sphere = SphereAt(mKey);
  if (!sphere) return;
  DrawIconFrame(p, sphere->mIcon, IsSelectedRow(), false, 0, 0);
  const int state = ResearchSphere::GetState(mKey);
  // An unavailable sphere shows only its icon and label, with no progress.
  if (state != ResearchSphere::kUnavailable) {
    DrawSphereProgress(p, mKey);
    DrawSphereIcon(mKey, Vec2{p.x + 196, p.y + 16}, 64, false);
  }
  if (sphere->mNew && state == ResearchSphere::kOpen) DrawCornerMark(Vec2{p.x + width, p.y}, Vec2{width, height});
}

void UIListResSphere::OnPress(int button) {
  ResearchSphere::SelectSphere(mKey);
  // The sphere is selected first, so button 4 opens the menu for a sphere that is already the
  // current one.
  if (button == 4) ResearchSphere::PriorityMenu(mKey, nullptr);
}
