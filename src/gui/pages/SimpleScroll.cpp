#include "gui/pages/SimpleScroll.h"

#include "gui/pages/ComboButton.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/ScrollList.h"
#include "render/gfx/Gfx.h"
#include "strategy/base/Player.h"

UISimpleScroll::UISimpleScroll() : UIPanel(nullptr, UIInsets{}) {
  mList = new InterfaceScrollList;
  AddChild(mList);
  mBar = new InterfaceScrollBar(mList);
  AddChild(mBar);
  mSort = new ComboButtonSort;
  mSort->mIconStyle = true;
  mSort->SetRect(64, -24, 0, 0);
  mSort->visible = false;
  AddChild(mSort);
}

void UISimpleScroll::Update() {
  if (parent)
    SetRect(mInsets.left, mInsets.top, parent->width - mInsets.left - mInsets.right,
            parent->height - mInsets.top - mInsets.bottom);
  if (mSource) mSource->Refresh();
  mList->SetRect(0, 0, width - 16, height);
  mBar->SetRect(width - 8, 0, 8, height);
  if (!mSource || (mSource->mRebuild == 0 && !IsPageDirty())) return;
  mSource->mRebuild = 0;
  mList->DeleteRows();
  mSource->MakeRows(*mList);
  mList->Update();
  RefreshHover();
  mList->ScrollBy(-0.0001f);
}

void UISimpleScroll::Draw(const Vec2& p) {
  Update();
  UIPanel::Draw(p);
  if (mSource && mList->children.empty()) {
    Gfx::SetColour(GetUIColour(6));
    DrawTextCentred("<i1>" + mSource->EmptyText() + "<i0>", Vec2{p.x + width / 2, p.y + 37}, TextStyle(0, -1.0f));
  }
  mSort->mSource = mSource;
  mSort->visible = mSource && mSource->mSortOrders.count > 1;
  mSort->x = 118, mSort->y = -48;
}

void UISimpleScroll::ResetScroll() { mList->mTarget = mList->mScroll = 0; }

void UISimpleScroll::SetListEvent(const Command& event) { mList->mEvent = event; }

bool& HeaderVisible() {
  static bool visible = true;
  return visible;
}

void UpdatePageHeader() {
  ProtoPage* page = CurrentPage();
  if (!page || !page->mHeaderArea || !page->mHeaderTitle || !page->mHeaderSub) return;
  page->mHeaderArea->visible = HeaderVisible();
  bool valid = false;
  int kind = -1, id = GetSelectionState().mUnit;
  page->GetSelection(valid, id, kind);
  // With nothing selected the two lines are empty and not drawn: an empty
  // label would show the text panel's placeholder instead.
  page->mHeaderTitle->visible = page->mHeaderSub->visible = id >= 0;
  if (id < 0) {
    page->mHeaderTitle->mLabel.clear();
    page->mHeaderSub->mLabel.clear();
    return;
  }
  if (!valid) {
    const CPlayer& player = CPlayer::Get();
    page->mHeaderTitle->mLabel = player.UnitJobName(id);
    page->mHeaderSub->mLabel = player.UnitName(id);
    return;
  }
  static const char* const kDepartments[7] = {"MISSION",     "MISSION",  "MEDICAL",   "MILITARY",
                                              "ENGINEERING", "RESEARCH", "SCAVENGING"};
  static const char* const kAdvisors[8] = {"Sparks", "5pArkz", "Patch",    "Duster",
                                           "Hammer", "Athena", "Bonehawk", "MISSION FAILED"};
  // The story database's entries O21 to O24 switch early departments to
  // the first advisor; without it every department has its own.
  page->mHeaderTitle->mLabel = kind >= 0 && kind < 7 ? kDepartments[kind] : "";
  page->mHeaderSub->mLabel = kind >= 0 && kind < 8 ? kAdvisors[kind] : "";
}
