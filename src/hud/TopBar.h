#pragma once
// The strip along the top edge of the strategic layer: the time bar, the
// message and help buttons and one tab per page group at the right, and the
// exit button that closes the open page. It sits in the HUD's game layer, so
// it is gone while a menu is up.

#include <cstdint>

#include "gui/tree/UIPanel.h"

class TimeBar;

// A panel whose two colours blend by its own y over 32 pixels.
class UIShadePanel : public UIPanel {
 public:
  UIShadePanel();
  uint32_t BlendColour(const Vec2& point, const Vec2& origin, const Vec2& size) override;
  // Places another element inside the panel's frame.
  void FitInside(UIRect& element) const;
};

// A 32-pixel icon button of the top bar.
class UITopButton : public UIPanel {
 public:
  UITopButton(int icon, int code, int argument);
  void Draw(const Vec2& position) override;
  // The UI colour index the button draws in this frame.
  int ColourIndex() const;

  float mRingPhase = 0.0f;
  int mIcon = -1;
};

// The big close button of an open page.
class UIExitButton : public UIPanel {
 public:
  explicit UIExitButton(bool other = false);
  void Draw(const Vec2& position) override;
  int mIcon = 108;
};

class TopBar : public UIRect {
 public:
  static constexpr float kStep = 42.656f;
  static constexpr float kGap = 10.656f;
  static constexpr int kTabs = 7;

  TopBar();
  void Draw(const Vec2& position) override;
  // Per-frame visibility and right-to-left placing of the tabs.
  void Layout();

  TimeBar* GetTimeBar() const { return mTimeBar; }
  UITopButton* GroupButton(int g) const { return mGroupButtons[g]; }
  UIShadePanel* ShadePanel() const { return mShadePanel; }
  UIExitButton* ExitButton() const { return mExitButton; }
  UIRect* Buttons() const { return mButtons; }

 private:
  float mCursor = 0;
  TimeBar* mTimeBar = nullptr;
  UIRect* mButtons = nullptr;
  UIExitButton* mExitButton = nullptr;
  UIShadePanel* mShadePanel = nullptr;
  UITopButton* mGroupButtons[kTabs] = {};
};

// Player flag bits the top bar reads.
enum : uint32_t { kFlagTimeBar = 1u << 0, kFlagCryo = 1u << 1, kFlagResearch = 1u << 2, kFlagEngineering = 1u << 12 };

// The live arena holds a battle: the battle's own layer stands in for the
// strategic top bar.
bool LiveBattleShown();
// Whether tab 0..6 shows for the player's flag word and crew count.
bool TabVisible(int tab, uint32_t flags, int crewCount);
// The time bar's unlock: sets bit 0 once the travelling lander (state 2)
// has covered more than a third of its path; returns true when it did so
// this call (the tutorial's trigger 0 is raised then).
bool TimeBarUnlockStep(uint32_t& flags, int landerState, float pathFraction);
