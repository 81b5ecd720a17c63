#pragma once
// The build and recycle grids (pages 9 and 10): every craftable thing of the
// base as one grid of square buttons, twelve to a row, grouped by kind. A
// tap on the build grid orders production, one on the recycle grid recycles
// units in stock; hovering an item marks, among the resources, what it needs
// or gives back. A category with more items than its rows takes further rows
// of its own, so the grid grows downwards (see GridPlacement).

#include <string>
#include <vector>

#include "gui/pages/ProtoPage.h"
#include "gui/tree/UIPanel.h"

class TechItem;
class UIBuildGrid;

class UIGridButton : public UIPanel {
 public:
  UIGridButton(int column, int row);
  void Draw(const Vec2& position) override;
  // Puts an item in the cell: its tap and its help key name the item.
  void SetItem(int item);

  virtual bool ShowsResourceCount() const { return true; }
  virtual int TapCode() const { return TAP_GRID; }
  virtual int HelpCode() const { return 30; }
  virtual uint32_t MarkColour() const;
  virtual void DrawOverlay(const Vec2& position, bool hovered, bool flagged);
  // +1 when the stock of the resource covers one unit of the hovered item,
  // -1 when it does not, 0 when it is no ingredient of it.
  virtual int IngredientState(const TechItem& hovered, const TechItem& resource) const;
  // The count beside the icon: an item's production (> 0) or recycling
  // (< 0) order.
  virtual int OrderCount(const TechItem& item) const;
  virtual bool IsHidden(const TechItem& item, bool known) const;

  int mColumn, mRow;
  int mItem = -1;
  // The row label a first-column button draws beside its category's rows.
  std::string mRowLabel;
  int mLabelRows = 0;
  uint32_t mWash = 0;
  uint32_t mIconColour = 0;
  uint32_t mMark = 0;
  bool mHidden = false;
};

class UIRecycButton : public UIGridButton {
 public:
  using UIGridButton::UIGridButton;
  bool ShowsResourceCount() const override { return false; }
  int TapCode() const override { return TAP_RECYC; }
  int HelpCode() const override { return 31; }
  uint32_t MarkColour() const override;
  void DrawOverlay(const Vec2& position, bool hovered, bool flagged) override;
  // 1 when the resource is an ingredient of the hovered item.
  int IngredientState(const TechItem& hovered, const TechItem& resource) const override;
  // An item: minus what one tap recycles while it is hovered; a resource:
  // what recycling that many of the hovered item gives back of it.
  int OrderCount(const TechItem& item) const override;
  bool IsHidden(const TechItem& item, bool known) const override;
};

class UIBuildGrid : public ProtoPage {
 public:
  static constexpr int kPageId = 9;
  static constexpr int kColumns = 12;
  UIBuildGrid() : UIBuildGrid(false) {}
  bool IsAvailable() override { return true; }
  void OnOpen() override;
  void Draw(const Vec2& position) override;
  // The department whose advisor heads the page: engineering (4); the
  // recycle grid's 6.
  int SelectionKind() override { return 4; }

  // The cells in row order, twelve to a row.
  std::vector<UIGridButton*> mButtons;
  int mRows = 8;
  UIRect* mBackdropArea = nullptr;
  UIRect* mStores = nullptr;
  UIRect* mGrid = nullptr;
  std::vector<UIRect*> mQuantity;

 protected:
  // The recycle grid's cells are recycle buttons.
  explicit UIBuildGrid(bool recycle);
};

class UIRecycGrid : public UIBuildGrid {
 public:
  static constexpr int kPageId = 10;
  UIRecycGrid() : UIBuildGrid(true) { mPageId = kPageId; }
  int SelectionKind() override { return 6; }
};

// The grid's hovered item of this frame and the marked one, last frame's
// hovered item (-1 none).
struct GridHover {
  int current = -1;
  int marked = -1;
};
GridHover& GetGridHover();
// Whether the item shows in the grid as known: in stock, or available and
// (for a resource) with some flow of production, use or delivery.
bool IsGridItemKnown(const TechItem& item);
