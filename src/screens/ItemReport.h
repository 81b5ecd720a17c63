#pragma once
// The item report: a small panel whose scroll list shows the body of the
// selection info text, rebuilt when the selection changes or another page
// shows, and wrapped to the report's width.

#include <cstdint>

#include "gui/tree/UIPanel.h"

class ProtoPage;
class UISimpleScroll;

class UIItemReport : public UIPanel {
 public:
  // The crew pages pass 0, the module pages 1; drawing does not use it.
  explicit UIItemReport(uint8_t flag);
  void Draw(const Vec2& position) override;

  uint8_t mFlag;
  UISimpleScroll* mScroll;
  // The page the report last refreshed for; none at start.
  const ProtoPage* mShownFor = nullptr;
};

// A report in its usual place on a page: insets 20, 78, 20, 20.
UIItemReport* AddItemReport(UIRect& area, uint8_t flag);
