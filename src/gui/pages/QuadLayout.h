#pragma once
// The common three-column page: header band, tab bar, a list column on the
// left, a centre picture with its slot strip above an information box, and
// a list column on the right, placed again from the page size every draw.

#include <string>

#include "gui/pages/ProtoPage.h"

class UIImage;
class UISimpleScroll;
class ScrollSrc;

class UILayoutFullscreenQuad : public ProtoPage {
 public:
  UILayoutFullscreenQuad();
  void Draw(const Vec2& position) override;
  UILayoutFullscreenQuad* AsQuadLayout() override { return this; }
  virtual std::string CentreImage() { return ""; }
  virtual bool WideRight() { return false; }

  void Layout();
  // Area 0 left, 1 centre, anything else right.
  UISimpleScroll* AddScroll(int area, ScrollSrc* source, const std::string& title);
  void AddSlots(const std::string& title);

  UIRect* mBackdropArea;
  UIRect* mCentreArea;
  UIImage* mCentreImage;
  UIRect* mInfoArea;
  UIPanel* mNameButton;  // the HUD's crew rename button
  UIPanel* mCentreTitle;
  UIPanel* mInfoTitle;
  UIRect* mLeftArea;
  UIPanel* mLeftTitle;
  UIRect* mRightArea;
  UIPanel* mRightTitle;
};
