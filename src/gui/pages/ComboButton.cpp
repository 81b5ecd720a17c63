/*
 * Draws a drop-down chooser and turns presses and clicks into a choice. The panel owns no choices
 * itself but asks its subclass for them; its two child parts are the closed button and the open
 * list, and Open shows one and hides the other. Draw lays out both parts and saves its position,
 * which the mouse handling relies on later. A count of drawn lists tells whether one is open.
 */
#include "gui/pages/ComboButton.h"

#include <algorithm>

#include "gui/pages/ProtoPage.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/WidgetDraw.h"
#include "render/gfx/Gfx.h"
#include "screens/ListSources.h"

namespace {
int sListsDrawn = 0, sListsLastFrame = 0;
}

void ResetComboListCount() { sListsLastFrame = sListsDrawn, sListsDrawn = 0; }
// Reads the count saved by the last reset, so the answer stays the same while the current frame's
// lists are being drawn.
bool IsComboListOpen() { return sListsLastFrame > 0; }
void CountComboList() { ++sListsDrawn; }

void UIComboButton::Draw(const Vec2& p) {
  mLastPosition = p;
  if (!mIsList) return;
  CountComboList();
  const Vec2 m = GetUIMousePosition();
  // The list closes itself on the first draw that finds the mouse outside it.
  if (m.x < p.x || m.x > p.x + width || m.y < p.y || m.y > p.y + height) mOwner->Open(false);
}

void UIComboButton::OnPress(int button) {
  (void)button;
  const float h = float(mOwner->RowHeight());
  const float y = GetUIMousePosition().y - mLastPosition.y;
  // The current choice's row is the top one of a list that opens down and the bottom one
  // otherwise. Only a press there toggles; the other rows are left to OnClick.
  const bool inRow = mOwner->mOpensDown ? y >= 0 && y < h : y >= height - h && y <= height;
  if (inRow) mOwner->Open(!mIsList);
}

void UIComboButton::OnClick(int button) {
  (void)button;
  if (!mIsList) return;
  const int choice = mOwner->ChoiceAt(GetUIMousePosition());
  if (choice < 0) return;
  mOwner->Select(choice);
  mOwner->Open(false);
}

ComboButton::ComboButton() : UIPanel(nullptr, UIInsets{}) {
  mListPart = new UIComboButton(this, true);
  mListPart->visible = false;
  AddChild(mListPart);
  mButtonPart = new UIComboButton(this, false);
  AddChild(mButtonPart);
}

void ComboButton::Open(bool open) {
  mListPart->visible = open;
  mButtonPart->visible = !open;
}

int ComboButton::ChoiceAt(const Vec2& point) const {
  auto* self = const_cast<ComboButton*>(this);
  const float h = float(self->RowHeight());
  // A list that opens down begins with the current choice's row, so with rows of 28 choice 0
  // covers 28 up to but not including 56. Opening up, choice 0 starts at the list's top.
  const float o = mOpensDown ? h : 0;
  const Vec2 at{mLastDrawn.x + mListPart->x, mLastDrawn.y + mListPart->y};
  if (point.x < at.x || point.x >= at.x + mListPart->width) return -1;
  for (int i = 0, n = self->OptionCount(); i < n; ++i)
    if (point.y >= at.y + o + float(i) * h && point.y < at.y + o + float(i + 1) * h) return i;
  return -1;
}

void ComboButton::Draw(const Vec2& p) {
  mLastDrawn = p;
  const float h = float(RowHeight());
  const bool expanded = mListPart->visible;
  if (parent) width = std::min(parent->width, 348.0f);
  height = h;
  const int n = OptionCount();
  mButtonPart->SetRect(80, 0, mIconStyle ? 60 : width - 80, 28);
  // One row more than there are choices, for the current one. With three choices and rows of 28
  // the list is 112 high; opening up it starts at -84, which puts the extra row over the button.
  mListPart->SetRect(80, mOpensDown ? 0 : -h * float(n), width - 80, h * float(n + 1));
  const int c = Current();
  TextStyle font5(5, -1.0f);
  if (!(mIconStyle && !expanded)) {
    UIRect* part = expanded ? mListPart : mButtonPart;
    const Vec2 at{p.x + part->x, p.y + part->y};
    FillSolid(at, Vec2{part->width, part->height}, GetUIColour(2));
    if (!mIconStyle) {
      Gfx::SetColour(GetUIColour(3));
      DrawTextAt(Title() + ":", Vec2{p.x + 8, p.y + 21}, font5);
    }
    if (expanded) {
      Gfx::SetColour(GetUIColour(3));
      DrawRectOutline(at, Vec2{part->width, part->height});
    }
  }
  if (c < 0) return;
  Gfx::SetColour(GetUIColour(4));
  if (mIconStyle) {
    DrawTextAt(MakeSmallIconTag(652) + MakeSmallIconTag(OptionIcon(c)) + (expanded ? " Sort..." : ""),
               Vec2{p.x + 86, p.y + 21}, font5);
  } else {
    DrawSymbolAt(!expanded ? 37 : mOpensDown ? 38 : 39, Vec2{p.x + 83, p.y + 22});
    Gfx::SetColour(GetUIColour(4));
    DrawTextAt(OptionLabel(c), Vec2{p.x + 102, p.y + 21}, font5);
    DrawOptionExtra(p, c, 0);
  }
  if (!expanded) return;
  const Vec2 m = GetUIMousePosition();
  for (int i = 0; i < n; ++i) {
    const float t = mOpensDown ? p.y + float(i + 1) * h : p.y - float(n - i) * h;
    const bool under = m.y >= t && m.y < t + h && m.x >= p.x + 80 && m.x < p.x + width;
    if (under) {
      Gfx::SetColour(GetUIColour(1));
      DrawSymbolAt(37, Vec2{p.x + 83, t + 22});
      Gfx::SetColour(GetUIColour(1));
    } else {
      Gfx::SetColour(GetUIColour(3));
      // Runs after the default colour so that a subclass can replace it; the row under the mouse
      // skips this.
      OptionColour(i);
    }
    DrawTextAt(OptionLabel(i), Vec2{p.x + 102, t + 21}, font5);
    DrawOptionExtra(p, i, t - p.y);
  }
}

int ComboButtonSort::OptionCount() { return mSource ? mSource->mSortOrders.count : 0; }

std::string ComboButtonSort::OptionLabel(int choice) {
  return mSource && choice >= 0 && choice < OptionCount() ? mSource->mSortOrders.orders[choice]->mName : "";
}

// Without a source this is 0 and not -1, so Draw goes on and shows an empty label.
int ComboButtonSort::Current() { return mSource ? mSource->mSortIndex : 0; }

void ComboButtonSort::Select(int choice) {
  if (!mSource) return;
  mSource->mSortIndex = choice;
  SetPageDirty();
  // The squad order reads the crew's states and skills as they were now.
  SnapshotUnitStates();
}

int ComboButtonSort::OptionIcon(int choice) {
  return mSource && choice >= 0 && choice < OptionCount() ? mSource->mSortOrders.orders[choice]->mIcon : -1;
}

void ComboButton::DrawIconExtra(const Vec2& p, int choice, float rowOffset) {
  DrawTextRight(MakeSmallIconTag(OptionIcon(choice)), Vec2{p.x + width - 4, p.y + 19 + rowOffset}, TextStyle(5, -1.0f));
}

void ComboButtonSort::DrawOptionExtra(const Vec2& p, int choice, float rowOffset) { DrawIconExtra(p, choice, rowOffset); }
