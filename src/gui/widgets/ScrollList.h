#pragma once
// A vertical list whose rows are its children, stacked from a smoothly
// moving scroll offset and faded at its edges by a soft mask, and the bar
// that shows and drags its position.

#include <cstdint>
#include <string>

#include "gui/tree/UIRect.h"

class InterfaceScrollList : public UIRect {
 public:
  InterfaceScrollList() { hitTestable = true; }
  int Kind() override { return -1; }
  void Draw(const Vec2& position) override;
  void DrawOver() override;
  Command GetEvent() override { return mEvent; }

  // Moves the target, clamped to 0 .. mMaxScroll; 0 is ignored.
  void ScrollBy(float delta);
  // The frame's wheel, smoothing and row layout.
  void Update();
  // The first row whose row command is the pair, or null.
  UIRect* FindRowByEvent(const Command& event);
  int FindRowContaining(const std::string& text);
  int ScrollToRowContaining(const std::string& text, bool smooth);
  void DeleteRows();

  float mTarget = 0;
  float mScroll = 0;
  float mMaxScroll = 1000;
  float mRowHeight = 24;
  float mMaskFade = 0.25f;
  float mScrollSpeed = 1;
  bool mPinTop = false;
  bool mMasked = true;
  // Rows show only while wholly inside the list (the texts), rather than
  // while near it (rows that fade out at the soft mask's edges).
  bool mWholeRows = false;
  Command mEvent;
};

class InterfaceScrollBar : public UIRect {
 public:
  explicit InterfaceScrollBar(InterfaceScrollList* list) : mList(list) { hitTestable = true; }
  int Kind() override { return -1; }
  void Draw(const Vec2& position) override;

  // The wheel over the bar and the drag while it holds the click focus.
  void Scroll(const Vec2& position);

  InterfaceScrollList* mList;
  uint32_t mColour = 0;
};

// On pushes "UITexMasked"; off pops it and opens both mask vectors again.
void UseSoftMask(bool on);
