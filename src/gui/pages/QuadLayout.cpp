/*
 * Builds a three-column page once in the constructor and places its areas again on every draw, so
 * a changed page size takes effect at the next one. Layout takes the grid from GetPageColumns,
 * with WideRight choosing the split, and asks CentreImage for the picture. Derived pages fill the
 * columns through AddScroll and AddSlots.
 */
#include "gui/pages/QuadLayout.h"

#include <algorithm>

#include "gui/pages/PageLayout.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/pages/Slots.h"
#include "gui/pages/Tabs.h"
#include "gui/tree/UIPanel.h"
#include "hud/RenameField.h"

UILayoutFullscreenQuad::UILayoutFullscreenQuad() {
  mHeaderArea = new UIRect;
  AddChild(mHeaderArea);
  AddChild(mBackdropArea = new UIRect);
  AddChild(mCentreArea = new UIRect);
  AddChild(mRightArea = new UIRect);
  mTabs = new UITabs;
  AddChild(mTabs);
  mCentreImage = new UIImage;
  mCentreImage->mColour = 0xff52ac90u;
  AddChild(mCentreImage);
  AddChild(mInfoArea = new UIRect);
  AddChild(mLeftArea = new UIRect);
  AddBlurBackdrop(*mBackdropArea);
  mLeftTitle = AddTitleFrame(*mLeftArea, "LEFT", false);
  mRightTitle = AddTitleFrame(*mRightArea, "RIGHT", false);
  mInfoTitle = AddTitleFrame(*mInfoArea, "INFO", true);
  mCentreTitle = AddDarkTitleFrame(*mCentreArea, "CENTRE");
  mNameButton = new UIChangeNameButton;
  AddChild(mNameButton);
  // Needs the header area made at the top; BuildHeader returns without making panels when there is
  // none.
  BuildHeader();
}

void UILayoutFullscreenQuad::Draw(const Vec2& position) {
  (void)position;
  Layout();
}

void UILayoutFullscreenQuad::Layout() {
  const PageColumns g = GetPageColumns(width, height, WideRight());
  const int w = g.x[3], h = g.y[4], x2 = g.x[2];
  mHeaderArea->SetFromCorners(0, 0, w, 91);
  mTabs->SetFromCorners(0, 91, w, 126);
  mBackdropArea->SetFromCorners(0, 126, w, h);
  mLeftArea->SetFromCorners(0, 127, 316, h + 1);
  mRightArea->SetFromCorners(x2, 127, w, h + 1);
  mCentreArea->SetFromCorners(316, 127, x2, h - 207);
  // Reaches 2 units past the centre column on each side.
  mInfoArea->SetFromCorners(314, h - 207, x2 + 2, h + 1);
  // The button is a child of the page, not of the info box, so the box's position is added in. The
  // box must therefore be placed first.
  mNameButton->SetRect(mInfoArea->x + 16, mInfoArea->y + 12, mInfoArea->width - 32, 36);
  ArrangeTabGroups(*mTabs);
  const float cx = mCentreArea->x, cy = mCentreArea->y, cw = mCentreArea->width, ch = mCentreArea->height;
  // The picture fills the square below the centre column's title plate
  // (78 pixels down), so that it covers neither the plate nor its title.
  constexpr float kUnderTitle = 82;
  const float m = std::min(cw, ch - kUnderTitle);
  const float mx = cx + cw / 2, my = cy + kUnderTitle + (ch - kUnderTitle) / 2;
  // Half the side, less a margin of 4. A centre area 649 wide and 386 high leaves 304 below the
  // title, so l is 148 and the corners lie 296 apart.
  const int l = int(m - 8) / 2;
  mCentreImage->SetFromCorners(int(mx - float(l)), int(my - float(l)), int(mx + float(l)), int(my + float(l)));
  mCentreImage->mImage = CentreImage();
}

UISimpleScroll* UILayoutFullscreenQuad::AddScroll(int area, ScrollSrc* source, const std::string& title) {
  UIRect* target = area == 0 ? mLeftArea : area == 1 ? mCentreArea : mRightArea;
  UIPanel* label = area == 0 ? mLeftTitle : area == 1 ? mCentreTitle : mRightTitle;
  label->mLabel = title;
  auto* scroll = new UISimpleScroll;
  scroll->mInsets = UIInsets{24, 65, 22, 27};
  scroll->mSource = source;
  target->AddChild(scroll);
  // Asks for the first rows, which UISimpleScroll::Update builds on its next run.
  if (source) source->mRebuild = 1;
  return scroll;
}

void UILayoutFullscreenQuad::AddSlots(const std::string& title) {
  mCentreTitle->mLabel = title;
  // Until this runs mSlots is null, which FindEntry and BuildQuickSetText treat as a page without
  // slots.
  mSlots = new Slots(this);
  mCentreImage->AddChild(mSlots);
}
