/*
 * Shows the selected item's description in a scroll list that fills the parent less the insets.
 * Draw resizes the panel, and when the selection or the current page has changed it hands the size
 * to the list and marks the shared description source for rebuilding.
 */
#include "gui/pages/PageSelection.h"
#include "screens/ItemReport.h"

#include "gui/pages/ProtoPage.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/widgets/ScrollList.h"
#include "hud/HUD.h"
#include "screens/TextSources.h"

UIItemReport::UIItemReport(uint8_t flag) : UIPanel(nullptr, UIInsets{}), mFlag(flag) {
  mScroll = new UISimpleScroll;
  mScroll->mInsets = UIInsets{0, 0, 0, 4};
  mScroll->mSource = &GetItemDescSrc();
  AddChild(mScroll);
}

void UIItemReport::Draw(const Vec2& position) {
  if (parent)
    SetRect(mInsets.left, mInsets.top, parent->width - mInsets.left - mInsets.right,
            parent->height - mInsets.top - mInsets.bottom);
  PageSelection& selection = GetPageSelection();
  const bool changed = selection.mChanged;
  // The flag is shared, so whoever reads it later in the frame sees no change.
  selection.mChanged = false;
  const HUD* hud = HUD::Get();
  const ProtoPage* page = hud ? hud->CurrentScreen() : nullptr;
  if (changed || page != mShownFor) {
    mScroll->width = mScroll->mList->width = width;
    mScroll->height = mScroll->mList->height = height;
    ItemDescSrc& source = GetItemDescSrc();
    source.mRebuild = 1;
    mShownFor = page;
    // Taken after the list got its new width above, so the text wraps to it.
    source.mWidth = static_cast<int>(mScroll->mList->width);
  }
  UIPanel::Draw(position);
}

UIItemReport* AddItemReport(UIRect& area, uint8_t flag) {
  auto* report = new UIItemReport(flag);
  // Clear of the INFO area's title plate, which ends 62 pixels down: a
  // row's text stands half a line above the row.
  report->mInsets = UIInsets{20, 78, 20, 20};
  area.AddChild(report);
  return report;
}
