#pragma once
// The world map page (big panel page 20, "Map"): the globe in the centre,
// the lander's status and the F.A.T.E. panels over it and the mission and
// location panels on the right.

#include "gui/pages/ProtoPage.h"
#include "gui/tree/UIPanel.h"
#include "screens/MissionPanels.h"

// The globe's viewport.
class UIMap : public UIRect {
 public:
  void Draw(const Vec2& position) override;
};

class UIPanelLander : public UIPanel {
 public:
  UIPanelLander();
  void Draw(const Vec2& position) override;
  // A trip with a target: that cell is selected and focused; else home.
  void OnClick(int button) override;
  float mLaunchLevel = 0.0f;
};

class UIPanelFate : public UIPanel {
 public:
  UIPanelFate();
  void Draw(const Vec2& position) override;
};

class UILayoutMap : public ProtoPage {
 public:
  static constexpr int kPageId = 20;
  UILayoutMap();
  ~UILayoutMap() override;
  static UILayoutMap* Get();

  void Draw(const Vec2& position) override;
  bool IsAvailable() override;
  void OnOpen() override;
  void Step() override { StepMissionPanels(); }
  void Layout();

  UIRect* mBackdropArea = nullptr;
  UIRect* mCentreArea = nullptr;
  UIPanel* mCentreTitle = nullptr;
  MissionPanels mPanels;
  UIMap* mMap = nullptr;
  UIPanelLander* mLander = nullptr;
  UIPanelFate* mFate = nullptr;
};

// Focuses the globe on the lander's target (selecting it) while a trip has
// one, else on the base's home cell.
void FocusLanderOrHome();
