#pragma once
// The base pages of the big panel: which page goes into which of its 29
// slots, in which tab group, under which title and icon.

#include "gui/pages/QuadLayout.h"
#include "screens/MissionPanels.h"
#include "strategy/base/BasePageTable.h"


// One base page: its header and tabs, its group's summary in the left
// column and, on the squad and decoy pages, the strip of squad slots.
class UIBasePage : public UILayoutFullscreenQuad {
 public:
  explicit UIBasePage(int slot);
  bool IsAvailable() override;
  void Draw(const Vec2& position) override;
  void FillSlots(Slots* strip) override;
  int SlotContent(int slot) override;
  // Squad slots open with the lander's hull.
  bool IsSlotShown(int slot) override;
  std::string CentreImage() override;
  // The department whose advisor heads the page; -1 on the crew pages,
  // which show the chosen crew member.
  int SelectionKind() override;

 private:
  class InterfaceScrollingText* mSummary = nullptr;
  // The squad and decoy pages' mission and location panels.
  MissionPanels mMission;
  // What the summary was last laid out from.
  std::string mShownSummary;
  float mShownWidth = 0.0f;
};
