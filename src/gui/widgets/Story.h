#pragma once
// Stories: pages shown full-screen between fades, each with a backdrop, a
// main text in a column on the right half (or a scrolling column for long
// pages) and a side text above it; the last may be the closing page. The
// story state outlives the screen, which only reads it.

#include <string>

#include "gui/tree/UIRect.h"

class InterfaceCornerAlignedText;
class InterfaceScrollingText;
class InterfaceScrollBar;
class InterfaceLeftAlignedText;
class UIButton;

struct StoryPage {
  std::string mImage;
  std::string mText;
  std::string mSideText;
  int mKind = 0;  // 3 or 4: long page; 10: the closing page
};

// Black at alpha 1 - fade over the whole screen.
class UIFade : public UIRect {
 public:
  void Draw(const Vec2& position) override;
  float mFade = 0;
};

class UIStory : public UIRect {
 public:
  UIStory();
  ~UIStory() override;
  void Draw(const Vec2& position) override;
  void Layout(int w, int h, int kind);

  InterfaceCornerAlignedText* mMain;
  InterfaceScrollingText* mScroll;
  InterfaceScrollBar* mScrollBar;
  InterfaceLeftAlignedText* mClickArea;
  UIButton* mNextPage;
  UIButton* mSkip;
  UIButton* mContinue;
  UIFade* mFade;
  int mLayoutW = 0, mLayoutH = 0, mLayoutKind = -1;
};

// pages: a null-terminated array, not owned.
void StartStory(StoryPage* const* pages);
StoryPage* CurrentStoryPage();
bool IsLastStoryPage();
void ShowStoryPage();
void RequestNextStoryPage();
void NextStoryPage();
void SkipStory();
void EndStory();
float StoryFade();
bool IsStoryAdvanceRequested();
int StoryPageIndex();
// One frame's fade step (the story screen runs it).
void StepStoryFade(float dt, bool fadeOption);
