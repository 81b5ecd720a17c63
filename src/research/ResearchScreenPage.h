#pragma once
// The research screen in the big panel's research tab: the tree of the
// selected item's branch fills the page, and a side panel shows the sphere
// map, or with the research-view switch on the selected item's preview and
// its description. It stands in the research page's slot until the strategy
// screens' own research page takes it.

#include "gui/pages/ProtoPage.h"

class ResearchScreenPage : public ProtoPage {
 public:
  static constexpr int kSlot = 11;
  static constexpr int kGroup = 4;
  static constexpr int kIcon = 837;

  bool IsAvailable() override { return true; }
  void OnOpen() override;
  void Draw(const Vec2& position) override;

  // The branch root whose category the tree shows: the selected item's
  // branch, "Science" without a selection.
  static int TreeRoot();

 private:
  int mShownRoot = -2;
  bool mFitRequest = true;
};
