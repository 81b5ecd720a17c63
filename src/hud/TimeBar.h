#pragma once
// The game-speed control: four speed buttons, the campaign date, a day
// counter while time is fast-forwarded, the "Next Event" line and the
// campaign progress bar. The strategic form sits in the top bar.

#include <string>

#include "gui/tree/UIPanel.h"

class UIShadePanel;

// A 24-pixel icon button of the time bar.
class TimeButton : public UIPanel {
 public:
  TimeButton(int icon, int code, int argument);
  void Draw(const Vec2& position) override;
  virtual int ColourIndex() const;
  int mIcon;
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

class TimeBar : public UIPanel {
 public:
  static constexpr int kCampaignDays = 3284;
  static constexpr int kLevels[4] = {1, 3, 4, 5};

  explicit TimeBar(bool tactical);
  int Kind() override { return 2; }
  void Draw(const Vec2& position) override;
  void DrawOver() override;

  float& FastForwardTimer() { return mFastTimer; }
  TimeButton* SpeedButton(int i) const { return mSpeed[i]; }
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
  UIProgressBar* mProgress = nullptr;
  bool mWasFast = false;
  float mFastSince = 0;
};

// Campaign completion and time elapsed, both 0..1.
void CampaignProgress(float& completion, float& elapsed);
// The progress bar's tooltip text.
std::string CampaignProgressText();
bool IsEarlyGame();
