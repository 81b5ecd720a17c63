#pragma once
// The research screen in the big panel's research tab: under the page header
// and the tab strip of the research group (Research, Archive, Insight,
// Vault), the tree of the selected item's branch fills the page, and a side
// panel shows the sphere map, or with the research-view switch on the
// selected item's preview and its description. No slot of the big panel
// holds it: the research tab's pages are those of screens/ResearchPages.h.

#include "gui/pages/ProtoPage.h"

class ResearchScreenPage : public ProtoPage {
 public:
  static constexpr int kSlot = 11;
  static constexpr int kGroup = 4;
  static constexpr int kIcon = 837;
  // The tree and the side panel start under the tab strip (rows 91 to 126).
  static constexpr float kContentTop = 134;

  ResearchScreenPage();
  bool IsAvailable() override { return true; }
  void OnOpen() override;
  // The header shows the research department.
  int SelectionKind() override { return 5; }
  void Draw(const Vec2& position) override;

  // The branch root whose category the tree shows: the selected item's
  // branch, "Science" without a selection.
  static int TreeRoot();

 private:
  int mShownRoot = -2;
  bool mFitRequest = true;
};
