#pragma once
// The "Intel" page (page 21, tab group 6 "Mission"): the lander's target's
// encounter loaded into the scan arena, the list of scanned enemies, the
// selected one in the 3D unit view, the written enemy analysis, and the
// "Run Simulation" option with the chart of the simulated outcomes.

#include <string>
#include <vector>

#include "gui/pages/QuadLayout.h"

class UIOption;
class UIPanel;
class UIView;
class RBattle;

class UIIntel : public UILayoutFullscreenQuad {
 public:
  static constexpr int kPageId = 21;

  UIIntel();
  // Player flags 12 and 8, the lander away from home with a target cell.
  bool IsAvailable() override;
  // The scan.
  void OnOpen() override;
  void Draw(const Vec2& position) override;
  void DrawOver() override;

  UIPanel* mPortraitTint = nullptr;
  UIOption* mSimulate = nullptr;
  UIView* mView = nullptr;
};

// The scan's battle request from the player's lander: a fixed encounter as
// a raid (flag 4), a pending intercept (flag 8), else the encounter of the
// target cell, whose cell is then selected and whose site's threat gives
// the request's strength.
RBattle IntelScanRequest();
// The simulation's 21 outcome buckets refined for the chart: smooth,
// double, smooth, double (81 values).
std::vector<float> RefineHistogram(const std::vector<float>& buckets);
// The chart of the refined outcomes and the result text at the screen's
// bottom right.
void DrawSimulationChart(const std::vector<float>& buckets, const std::string& result);
