/*
 * Builds and runs the page on which the player previews, saves and restores squad loadouts,
 * working on the one collection that PlayerLoadouts() returns. The selected row is kept in the
 * shared page selection, and drawing, buttons and events look its slot up again each time instead
 * of holding a pointer. Pressing a row applies its slot to the live squad, and the slot strip
 * simply shows that squad. Two indices must be kept apart: the selected slot is the one being
 * previewed, the active slot is the one put back when the page closes. OnOpen has to come before
 * OnClose, because it starts the visit that OnClose ends.
 */
#include "hud/LoadoutsPage.h"
#include "screens/UnitPages.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/Slots.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HudAtlas.h"
#include "hud/Loadouts.h"
#include "gui/pages/PageSelection.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/texts/BaseTexts.h"
#include "worldmap/Lander.h"

namespace {

// Starting size only: UILoadouts::Draw replaces the width with a third of the info area and keeps
// the height.
constexpr float kButtonWidth = 100, kButtonHeight = 64;
// The list's rows: a holder 58 pixels high with the row inset in it.
constexpr float kHolderHeight = 58, kRowHeight = 51, kRowInset = 23;
constexpr int kLoadoutIcon = 777, kEmptyIcon = 626, kActiveIcon = 9;

// One shared object: the page passes its address to AddScroll and the group tap sets its mRebuild,
// so both must reach the same source.
LoadoutsSrc gLoadoutsSrc;

void SetColour(uint32_t colour) { Gfx::SetColour(colour); }

// The row's icon in its 64-pixel frame at (-7, -6) of the row.
void DrawRowIcon(const Vec2& row, int icon, bool selected, uint32_t colour) {
  SetEffectColour("g_IcoBody", colour);
  SetEffectColour("g_IcoLine", GetUIColour(2));
  SetColour(selected ? GetUIColour(4) : GetUIColour(3));
  TechniqueScope technique("OutlineGUI");
  HudAtlas::Draw(icon, Vec2{row.x - 7, row.y - 6}, Vec2{64, 64});
}

// The squad picture of a slot's summary at the row's right end.
void DrawSummary(const LoadoutSlot& slot, const Vec2& row, float rowWidth, float rowHeight) {
  // The picture is a square as wide as the row is high, less a margin of 2 on each side, in four
  // lines of cells: a 51-pixel row gives (51 - 4) / 4 = 11.75 per cell.
  const float c = (rowHeight - 4) / 4;
  const Vec2 o{row.x + rowWidth - rowHeight + 2, row.y + 2};
  for (int k = 0; k < kLoadoutSummary; ++k) {
    const int32_t v = slot.summary[k];
    if (v == kSummaryLocked) continue;
    const Vec2 at = k < 12 ? Vec2{o.x + (float(k % 3) - 0.5f) * c, o.y + float(k / 3) * c}
                           : Vec2{o.x + 3 * c, o.y + float(k - 12) * c};
    int sprite = kEmptyIcon;
    uint32_t colour = GetUIColour(6);
    // The same number means a job in the first twelve entries and a tech item in the last four. An
    // entry whose lookup finds nothing leaves its cell blank, as a locked one does, while a
    // negative entry other than locked keeps the empty icon.
    if (v >= 0 && k < 12) {
      const JobDisplay* job = JobDisplayOf(v);
      if (!job) continue;
      sprite = job->mIcon, colour = job->mColour;
    } else if (v >= 0) {
      const TechItem* item = TechAt(v);
      if (!item) continue;
      sprite = item->mIcon, colour = GetUIColour(5);
    }
    SetColour(colour);
    HudAtlas::Draw(sprite, at, Vec2{c, c});
  }
}

}  // namespace

bool LoadoutsGroupOpen() { return GetPageSelection().mGroups.mLoadouts.IsOpen(0); }

LoadoutsSrc& GetLoadoutsSrc() { return gLoadoutsSrc; }

LoadoutSlot* SelectedLoadout() { return PlayerLoadouts().Slot(SelectedIfKind(kSelLoadout)); }

// ---- the list

void LoadoutsSrc::MakeRows(InterfaceScrollList& list) {
  list.mRowHeight = 0;
  // "REVERT" is the last slot, so stopping one short keeps it off the list: seven slots give six
  // rows. The title is made in the first pass, so a collection without player slots shows no title
  // either, and a closed group gets the title alone.
  const int n = PlayerLoadouts().SlotCount() - 1;
  for (int i = 0; i < n; ++i) {
    if (i == 0) list.AddChild(MakeTitleRow(list.width, LoadoutsGroupOpen(), "Loadouts", {TAP_LOADOUTSGROUP, 0}));
    if (!LoadoutsGroupOpen()) continue;
    auto* holder = new UIPanel(nullptr, UIInsets{});
    holder->SetRect(0, 0, list.width, kHolderHeight);
    holder->hitTestable = true;
    auto* row = new UIListLoadouts(i);
    // The row starts 23 in and is 24 narrower than the list, leaving one pixel at the right; the
    // holder's 58 against the row's 51 leaves 7 pixels between rows.
    row->SetRect(kRowInset, 0, list.width - 24, kRowHeight);
    holder->AddChild(row);
    list.AddChild(holder);
  }
}

UIListLoadouts::UIListLoadouts(int slot) : UIPanel(nullptr, UIInsets{}), mSlot(slot) {
  hitTestable = true;
  mStyleBits = STYLE_GRADIENT;
  mColour1 = mColour2 = GetUIColour(2);
  mEvent = {TAP_LOADOUTS, slot};
  mTooltip = {71, slot};
}

bool UIListLoadouts::IsSelectedRow() const { return SelectedIndex(kSelLoadout) == mSlot; }

std::string UIListLoadouts::RowLabel() const {
  const LoadoutSlot* slot = PlayerLoadouts().Slot(mSlot);
  return slot ? slot->Label() : "";
}

uint32_t UIListLoadouts::LabelColour() const {
  const LoadoutSlot* slot = PlayerLoadouts().Slot(mSlot);
  return GetUIColour(slot && !slot->IsEmpty() ? 4 : 3);
}

void UIListLoadouts::Draw(const Vec2& p) {
  UIPanel::Draw(p);
  // The row keeps a slot number, not a pointer, because loading a game replaces the slots. If the
  // number no longer has a slot, only the plain panel is drawn.
  const LoadoutSlot* slot = PlayerLoadouts().Slot(mSlot);
  if (!slot) return;
  const bool selected = IsSelectedRow();
  // The standard row: its outline while selected or hovered, then its label.
  if (selected || hover) {
    SetColour(GetUIColour(selected ? 4 : 3));
    DrawRectOutline(p, Vec2{width, height});
  }
  SetColour(selected ? GetUIColour(4) : LabelColour());
  DrawTextAt(RowLabel(), Vec2{p.x + 59, p.y + 17}, TextStyle(3, -1.0f));

  const bool empty = slot->IsEmpty();
  DrawRowIcon(p, empty ? kEmptyIcon : kLoadoutIcon, selected, empty ? GetUIColour(6) : GetUIColour(3));
  // Active is independent of selected: a previewed row can lack this mark, and right after opening
  // no row has it, since "REVERT" is active then.
  if (PlayerLoadouts().Active() == mSlot) {
    SetColour(GetUIColour(5));
    DrawTextAt(MakeSmallIconTag(kActiveIcon) + "  Active", Vec2{p.x + 59, p.y + 41}, TextStyle(3, -1.0f));
  }
  DrawSummary(*slot, p, width, height);
}

// The selection is stored first because SelectedLoadout() reads it back. A press only previews the
// slot on the live squad; button 4 also makes a filled slot active, so that closing the page keeps
// it. An empty slot is never made active here.
void UIListLoadouts::OnPress(int button) {
  StoreSelection(kSelLoadout, mSlot);
  LoadoutSlot* slot = SelectedLoadout();
  if (!slot) return;
  slot->Apply();
  if (button == 4 && !slot->IsEmpty()) PlayerLoadouts().SetActive(mSlot);
}

// ---- the buttons

LoadoutButton::LoadoutButton(const std::string& label, int32_t code) : UIButton(label, code, -1) {
  width = kButtonWidth;
  height = kButtonHeight;
}

bool LoadoutButton::IsSave() const { return mEvent.code == SAVE_LOADOUT; }

void LoadoutButton::Draw(const Vec2& p) {
  if (!visible) return;
  const float w = width, h = height;
  uint32_t outline = GetUIColour(2);
  // Keeps the colour and replaces only the top byte, the alpha, so the outline is fainter until
  // the pointer is over the button.
  if (!hover) outline = (outline & 0x00FFFFFFu) | 0x88000000u;
  SetColour(outline);
  DrawRectOutline(p, Vec2{w, h});
  // Symbol and word are placed from the button's middle less d, so the longer word "Restore"
  // starts further left than "Save".
  const float d = IsSave() ? 64.0f : 99.0f;
  // A quarter of twice the UI base text size, 22 pixels.
  const float q = float(int(2.0f * 22.0f / 4.0f));
  const float y = p.y + h / 2 + q - 3;
  TextStyle label(12, 32.0f);
  label.mFlags |= 3;
  SetColour(GetUIColour(hover ? 4 : 3));
  DrawTextAt(mLabel, Vec2{p.x + 32 + w / 2 - d, y}, label);
  SetColour(0xFFFFFFFFu);
  DrawSymbolAt(33, Vec2{p.x + 4 + w / 2 - d, y});

  const LoadoutSlot* slot = SelectedLoadout();
  // Only the Save button draws the notice for an empty slot, to its own right; Restore is hidden
  // in that case.
  if (!IsSave() || !slot || !slot->IsEmpty()) return;
  SetColour(GetUIColour(5));
  // s swings between 1.25 and 1.75, so with a height of 64 the icon pulses between 60 and 84
  // pixels. Taking half of z off the position keeps its centre still.
  const float s = std::sin(5.0f * float(GameClock::RealTime())) * 0.25f + 1.5f;
  const float z = 0.75f * h * s;
  HudAtlas::Draw(kEmptyIcon, Vec2{p.x + w + h / 2 - z / 2, p.y + h / 2 - z / 2}, Vec2{z, z});
  // Wrapped inside the info area: at the screen's width the long line would
  // run on under the location panel beside it.
  const Vec2 at{p.x + w + h, p.y + h / 2 - 8};
  // The drawn position less the button's own x is the parent's left edge on screen; the wrap limit
  // is 16 pixels inside its right edge. The floor of 64 below keeps the wrap width positive in a
  // narrow area.
  const float right = parent ? p.x - x + parent->width - 16 : float(UIScreenSize.w);
  DrawTextWrapped("This Loadout is Empty\n\nClick SAVE to store your current Squad Design\n\rand Crew Equipment", at,
                  MakeLargeTextStyle(), int(std::max(right - at.x, 64.0f)));
}

// ---- the page

UILoadouts::UILoadouts() {
  mPageId = kPageId;
  AddScroll(0, &gLoadoutsSrc, "Saved Loadouts");
  BuildMissionPanels(mMission, *this);
  mRightArea->visible = false;
  mRightTitle->visible = false;
  mSave = new LoadoutButton("Save", SAVE_LOADOUT);
  mRestore = new LoadoutButton("Restore", RESTORE_LOADOUT);
  // As children of the info area the buttons are placed relative to it, which is why Draw computes
  // their x and y from its size alone.
  mInfoArea->AddChild(mSave);
  mInfoArea->AddChild(mRestore);
  AddSlots("Stored Loadout");
}

UILoadouts* UILoadouts::Create() { return new UILoadouts; }

bool UILoadouts::IsAvailable() {
  const int state = Lander::Live().mState;
  return state != LANDER_TRAVELLING && state != LANDER_ARRIVED && CPlayer::Get().IsFlag(6);
}

// "REVERT" becomes active here, so leaving without a save, a restore or a button 4 press undoes
// every preview.
void UILoadouts::OnOpen() { PlayerLoadouts().BeginPreview(); }

void UILoadouts::OnClose() {
  // Only a visit's preview is put back: after a load or a new game there is
  // no visit, and the squad stays as the file or the new crew has it.
  LoadoutCollection& loadouts = PlayerLoadouts();
  // ApplyActive ends the visit, so a second call, as when the panel closes after the page was
  // left, changes nothing.
  if (loadouts.InPreview()) loadouts.ApplyActive();
}

void UILoadouts::Draw(const Vec2& position) {
  // The areas as this frame's size places them, so that the buttons sit in
  // the info area from the first frame on.
  Layout();
  const float wi = mInfoArea->width, hi = mInfoArea->height;
  LoadoutButton* buttons[2] = {mSave, mRestore};
  for (int k = 0; k < 2; ++k) {
    LoadoutButton* b = buttons[k];
    b->width = wi / 3;
    // Centres the buttons on the first and third quarter of the area: 600 wide gives buttons of
    // 200 at x 50 and 350.
    b->x = float(k) * wi / 2 + wi / 4 - b->width / 2;
    b->y = hi / 2 - b->height / 2 + 16;
  }
  const LoadoutSlot* selected = SelectedLoadout();
  mSave->visible = true;
  mRestore->visible = selected && !selected->IsEmpty();
  mInfoTitle->mLabel = selected ? selected->Label() : "None";
  UILayoutFullscreenQuad::Draw(position);
  LayoutMissionPanels(mMission, width, height);
}

bool UILoadouts::IsSlotUsable(int slot) { return CPlayer::Get().IsSlotUnlocked(slot); }

// The squad page's layout.
void UILoadouts::FillSlots(Slots* strip) { AddSquadSlotLayout(*strip); }

// Reads the live squad, not the stored pairs; the strip matches the selected slot because pressing
// its row has applied it.
int UILoadouts::SlotContent(int slot) { return CPlayer::Get().SquadSlotContent(slot); }

void UILoadouts::GetSlotState(SlotState& state, int slot) {
  state.mProgress = 0.0f;
  state.mOccupied = SlotContent(slot) >= 0;
  state.mOutline = true;
}

// ---- events

bool HandleLoadoutEvent(int32_t code, int32_t argument, int32_t button) {
  LoadoutCollection& loadouts = PlayerLoadouts();
  switch (code) {
    case TAP_LOADOUTSGROUP:
      // The page tap handler flips the group's flag; the list is made again.
      gLoadoutsSrc.mRebuild = 1;
      return false;
    case TAP_LOADOUTS:
      // Only the player's slots: "REVERT" is no row of the list.
      if (argument < 0 || argument >= loadouts.RevertIndex()) return true;
      StoreSelection(kSelLoadout, argument);
      if (button == 4)
        if (const LoadoutSlot* slot = loadouts.Slot(argument)) slot->Apply();
      return true;
    case SAVE_LOADOUT:
      // The active slot goes back onto the squad before the capture, so the selected slot records
      // the active design and not its own preview. Just after opening, selecting "C" and saving
      // stores in "C" the squad held by "REVERT". Capture then makes "C" active.
      if (const LoadoutSlot* active = loadouts.ActiveSlot()) active->Apply();
      if (LoadoutSlot* slot = SelectedLoadout()) slot->Capture(loadouts);
      return true;
    case RESTORE_LOADOUT:
      if (LoadoutSlot* slot = SelectedLoadout(); slot && !slot->IsEmpty()) {
        slot->Apply();
        // Without this the slot would be on the squad only until the page closes, when the former
        // active slot would be applied over it.
        loadouts.SetActive(slot->index);
      }
      return true;
    default: return false;
  }
}
