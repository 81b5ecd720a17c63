#pragma once
// The game-speed control: four speed buttons, the campaign date, a day
// counter while time is fast-forwarded, the "Next Event" line and the
// campaign progress bar. The strategic form sits in the top bar; the
// tactical form adds two display toggles, a help button and the row of
// combat buttons along the bottom edge, and slides in and out with a battle.

#include <string>
#include <vector>

#include "gui/tree/UIPanel.h"

class CombatButton;
class UIShadePanel;

// A 24-pixel icon button of the time bar.
class TimeButton : public UIPanel {
 public:
  TimeButton(int icon, int code, int argument);
  void Draw(const Vec2& position) override;
  virtual int ColourIndex() const;
  int mIcon;
};

// A display toggle or the help button of the tactical form.
class OptButton : public TimeButton {
 public:
  using TimeButton::TimeButton;
  void Draw(const Vec2& position) override;
  // The toggle's display option is on.
  bool IsOn() const;
};

// The colour index of a button with the event (code, argument) for the
// clock's effective level and hold; the level-1 button stands for 0..2.
int TimeButtonColour(int code, int argument, bool hovered, int effectiveLevel, bool timeHeld);

// How far the campaign has got against the time passed.
class UIProgressBar : public UIRect {
 public:
  UIProgressBar() { hitTestable = true; }
  void Draw(const Vec2& position) override;
};

// The date text split at its first and last dots.
struct DateParts {
  std::string day, month, rest;  // rest: the last dot and the year
};
DateParts SplitDate(const std::string& date);

// What the tactical form follows of the battle: whether the battle record is
// in phase 2, 3 or 4, the seconds spent in phase 2 (B) and in phase 3 and
// later (C), and the battle view's top and bottom slide-away values (0..1).
struct TacticalSlide {
  bool fighting = false;
  float phase2Seconds = 0, afterSeconds = 0;
  float top = 0, bottom = 0;
};
// f of the battle controls' slide: rising over the first two seconds of the
// fight and falling over the first two after it; false when not shown.
bool BattleHudFraction(const TacticalSlide& slide, float& f);

class TimeBar : public UIPanel {
 public:
  static constexpr int kCampaignDays = 3284;
  static constexpr int kLevels[4] = {1, 3, 4, 5};

  explicit TimeBar(bool tactical);
  ~TimeBar() override;
  int Kind() override { return 2; }
  void Draw(const Vec2& position) override;
  void DrawOver() override;

  float& FastForwardTimer() { return mFastTimer; }
  TimeButton* SpeedButton(int i) const { return mSpeed[i]; }
  OptButton* OptionButton(int i) const { return mOptions[i]; }
  const std::vector<CombatButton*>& CombatRow() const { return mCombatRow; }
  UIShadePanel* Shade() const { return mShade; }
  // Icon < 0 appends a separator (a null entry).
  void AddCombatButton(int icon, int action, const char* label, int number);
  // The tactical form's per-frame placing for the battle's slide.
  void LayoutTactical(const TacticalSlide& slide);
  const std::string& DayAmountText() const { return mDayAmount; }
  const std::string& DayWordText() const { return mDayWord; }
  // The day-counter texts while fast-forwarding began at day `since`.
  void UpdateDayCounter(float dayNow, float since, int effectiveLevel);

 private:
  float mNextEventTimer = 0;
  float mCursor = 0;
  UIShadePanel* mShade = nullptr;
  std::string mDayAmount, mDayWord;
  float mFastTimer = 5;
  bool mTactical;
  float mButtonSize = 24;
  TimeButton* mSpeed[4] = {};
  UIRect* mEmptySlot = nullptr;  // keeps a gap in the tactical row
  OptButton* mOptions[3] = {};
  std::vector<CombatButton*> mCombatRow;
  UIProgressBar* mProgress = nullptr;
};

// Campaign completion and time elapsed, both 0..1.
void CampaignProgress(float& completion, float& elapsed);
// The progress bar's tooltip text.
std::string CampaignProgressText();
bool IsEarlyGame();
