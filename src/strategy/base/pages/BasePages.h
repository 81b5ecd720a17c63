#pragma once
// The base pages of the big panel: which page goes into which of its 29
// slots, in which tab group, under which title and icon.

#include "gui/pages/QuadLayout.h"
#include "strategy/base/BasePageTable.h"


// One base page: its header and tabs and its group's summary in the left
// column.
class UIBasePage : public UILayoutFullscreenQuad {
 public:
  explicit UIBasePage(int slot);
  bool IsAvailable() override;
  void Draw(const Vec2& position) override;
  // The department whose advisor heads the page; -1 on the crew pages,
  // which show the chosen crew member.
  int SelectionKind() override;

 private:
  class InterfaceScrollingText* mSummary = nullptr;
  // What the summary was last laid out from.
  std::string mShownSummary;
  float mShownWidth = 0.0f;
};
