#pragma once
// The mission panels of the map, squad, loadouts and decoy pages: the
// "MISSION" area with the squad's figures, the brief and the two mission
// buttons, and the "LOCATION" area with the selected location's card.

#include <string>

#include "gui/tree/UIPanel.h"

class ProtoPage;

// A mission button: a skinned bar with its symbol and label.
class UIOption : public UIPanel {
 public:
  UIOption();
  void Draw(const Vec2& position) override;

  bool mHighlighted = false;
  bool mDimmed = false;
  int32_t mOptionStyle = 3;  // 3 normal, 9 explore
};

// One square of the squad's figures: 0 crew, 1 health, 2 armour, 3..7 the jobs.
class MissionWidget : public UIPanel {
 public:
  explicit MissionWidget(int32_t type);
  void Draw(const Vec2& position) override;
  int32_t mType;
};

// The mission area's figures and brief (mission mode) or the location card.
class MapStats : public UIPanel {
 public:
  explicit MapStats(bool missionMode);
  void Draw(const Vec2& position) override;
  bool mMissionMode;
};

struct MissionPanels {
  UIRect* mMissionArea = nullptr;
  UIRect* mLocationArea = nullptr;
  UIPanel* mMissionTitle = nullptr;
  UIPanel* mLocationTitle = nullptr;
  UIOption* mOption1 = nullptr;
  UIOption* mOption2 = nullptr;
};

void BuildMissionPanels(MissionPanels& panels, ProtoPage& page);
void LayoutMissionPanels(MissionPanels& panels, float width, float height);
// The frame step of a page that shows mission panels (ProtoPage::Step): the
// lander takes the focus encounter as its target, so that the buttons the
// layout reads next show the same whether the page is drawn or not.
void StepMissionPanels();
// The two buttons from the selected cell's mission action; true when the
// action asks for the side-by-side layout.
bool UpdateMissionOptions(UIOption& option1, UIOption& option2);
