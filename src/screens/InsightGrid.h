#pragma once
// The "INSIGHT" page (page 13): one button per insight record, placed on
// the grid its record gives; the left button spends a point on an acquired
// insight, the right button takes one back. The page shows the points left
// and a short burst where a level was gained.

#include <vector>

#include "gui/pages/ProtoPage.h"
#include "gui/tree/UIPanel.h"

class UIInsightButton : public UIPanel {
 public:
  explicit UIInsightButton(int index);
  void Draw(const Vec2& position) override;

  int mIndex;
};

class UIInsightGrid : public ProtoPage {
 public:
  static constexpr int kSlot = 13;
  // The grid's size in cells.
  static constexpr float kColumns = 5.666f, kRows = 9.0f;

  UIInsightGrid();
  void Draw(const Vec2& position) override;
  void DrawOver() override;
  // Player flags 0x1000 and 0x80000.
  bool IsAvailable() override;
  void OnOpen() override;
  int SelectionKind() override { return SEL_STORE; }
  // Places the header, the frame, the button holder and the buttons in a
  // page of this size.
  void Layout();
  // One button per insight record: buttons are added or removed when the
  // records change.
  void MatchButtons();

  UIRect* mBackdropArea = nullptr;
  UIRect* mContent = nullptr;
  UIRect* mHolder = nullptr;
  std::vector<UIInsightButton*> mButtons;
  // The content rectangle's top-left on the screen, kept for DrawOver.
  Vec2 mContentAt{0, 0};
};

// The insight hovered in this frame and in the previous one (-1 none).
struct InsightHover {
  int current = -1;
  int previous = -1;
};
InsightHover& GetInsightHover();
