#pragma once
// The standard list of a page area: a scroll list filled by a list source,
// its bar, the drop-down of the source's sort orders and the text shown
// when the list is empty; and the page header's per-frame texts.

#include <string>

#include "gui/pages/Sortable.h"
#include "gui/tree/UIPanel.h"

class InterfaceScrollList;
class InterfaceScrollBar;
class ComboButtonSort;

// What a list needs of its source; the strategy screens' sources derive.
class ScrollSrc {
 public:
  virtual ~ScrollSrc() = default;
  virtual void MakeRows(InterfaceScrollList& list) = 0;
  virtual void Refresh() {}
  virtual std::string EmptyText() { return "None Available"; }

  int mRebuild = 1;
  int mSortIndex = 0;
  SortOrderList mSortOrders;
};

class UISimpleScroll : public UIPanel {
 public:
  UISimpleScroll();
  void Draw(const Vec2& position) override;
  // The source's per-frame update, then the rows rebuilt when the source
  // is dirty or the pages were refreshed since the last rebuild. The frame
  // move runs it for the shown page (UpdatePageLists) and drawing again, so
  // a list keeps its selection steps whether or not it is drawn.
  void Update();
  void ResetScroll();
  void SetListEvent(const Command& event);

  ScrollSrc* mSource = nullptr;
  InterfaceScrollList* mList;
  InterfaceScrollBar* mBar;
  ComboButtonSort* mSort;
  // The page-refresh count the rows were last built under.
  uint32_t mBuiltCount = 0;
};

// The frame move's step of every visible scroll list under the element.
void UpdatePageLists(UIRect* root);

// The page header's visibility (the tutorial hides it).
bool& HeaderVisible();
// The advisor index of a department kind for the header's subtitle.
int DepartmentAdvisor(int kind);
// The header texts of the current page from its selection.
void UpdatePageHeader();
// Crew names and jobs come from the player state; until it exists the
// header names no crew member.
