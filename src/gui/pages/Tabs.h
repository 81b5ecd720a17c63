#pragma once
// The row of tabs under a page header: every page of the tab group, the
// page's own tab raised, unavailable pages dropped and faded, each tab with
// a badge counting the new things on its page.

#include <vector>

#include "gui/tree/UIRect.h"

class ProtoPage;
class UIPanel;

class UIStar : public UIRect {
 public:
  void Draw(const Vec2& position) override;
  bool mShown = false;
  int mPageId = 0;
};

class UITabs : public UIRect {
 public:
  class RearGroup : public UIRect {
   public:
    void Draw(const Vec2& position) override;
    void DrawOver() override;
  };
  struct Record {
    UIPanel* mRearTab = nullptr;
    UIPanel* mFrontTab = nullptr;
    UIPanel* mRearLabel = nullptr;
    UIPanel* mFrontLabel = nullptr;
    UIStar* mBadge = nullptr;
    ProtoPage* mPage = nullptr;
  };

  void Build(const std::vector<ProtoPage*>& pages);
  void SetActive(int index);
  void Draw(const Vec2& position) override;
  void UpdateTab(Record& record);

  int mActive = 0;
  std::vector<Record> mRecords;
  RearGroup* mRear = nullptr;
  UIRect* mFront = nullptr;
};

// Tab placement for a group of n pages: x step, width and label inset.
struct TabMetrics {
  float step, width, labelInset;
};
TabMetrics TabMetricsFor(int pageCount);
// The page's exit button stands this far left of the screen's right edge,
// over the row of the tabs (the top bar places it).
constexpr float kExitButtonInset = 61;
// Right-aligns the bar's tabs so that they end just left of the exit button.
void ArrangeTabGroups(UITabs& bar);
