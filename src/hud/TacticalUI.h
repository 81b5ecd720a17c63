#pragma once
// The battle layer of the HUD: the tactical time bar, the squad bars and,
// over every fireteam's header, four choosers (the squad choosers of the UI)
// for its aggression, weapon focus, target choice and formation. The debug bar's draw runs it every
// frame (the bar itself draws nothing): the intro, then the bars and
// controls once the fight has begun.

#include "gui/pages/ComboButton.h"
#include "gui/tree/UIPanel.h"
#include "hud/TimeBar.h"

class CombatButton;

class TacticalUI : public UIRect {
 public:
  static constexpr int kSlots = 10;
  TacticalUI();
  ~TacticalUI() override;
  static TacticalUI* Get();
  // Places each fireteam's choosers next to its header in this frame's
  // layout; a slot no group uses hides its four.
  void Draw(const Vec2& position) override;
  // Kind 0 aggression, 1 focus, 2 target (tactic choosers), 3 formation.
  ComboButtonFormation* Chooser(int fireteam, int kind) const { return mChoosers[fireteam][kind]; }
  TimeBar* Bar() const { return mBar; }
  bool AnyListOpen() const;

 private:
  ComboButtonFormation* mChoosers[kSlots][4] = {};
  TimeBar* mBar = nullptr;
};

// Whether the list of any fireteam chooser is open this frame.
bool AnyFireteamMenuOpen();

// A panel with the one "Evac" button, shown only for the first mission's
// closing scene.
class DummyCombatControls : public UIPanel {
 public:
  DummyCombatControls();
  void Draw(const Vec2& position) override;
  void DrawOver() override;
  static bool IsShown();
  CombatButton* Evac() const { return mEvac; }

 private:
  CombatButton* mEvac = nullptr;
};

// The top bar's twin that runs the battle layer from its draw.
class DebugBar : public UIRect {
 public:
  void Draw(const Vec2& position) override;
};

// What the tactical layer follows of the running battle this frame.
TacticalSlide CurrentTacticalSlide();
// The intro, then the bars with the controls once they are shown.
void BattleOverlay();
