#pragma once
// The help screen: the index of every topic on the left, the current
// topic's title and scrolling body in the middle, its illustration on the
// right, and "Back" and "Next" at the bottom.

#include "gui/tree/UIRect.h"

class InterfaceLeftAlignedText;
class InterfaceScrollingText;
class InterfaceScrollBar;
class InterfaceScrollList;
class UIButton;

// "Tex/Help/" + the current topic's label + ".png", cropped to the
// element's shape and faded in from the left and out at the bottom.
class UIHelpContextImg : public UIRect {
 public:
  void Draw(const Vec2& position) override;
};

class InterfaceHelp : public UIRect {
 public:
  // Registers with the topic list, fills the index and shows the current
  // topic.
  InterfaceHelp();
  // Unregisters, so the list never shows a topic on a deleted screen.
  ~InterfaceHelp() override;
  void Draw(const Vec2& position) override;

  void BuildIndex();
  // Shows topic n through the registered screen; nothing without one.
  static void ShowTopic(int n);
  void Show(int n);
  void Layout(int w, int h);

  InterfaceLeftAlignedText* mTitle;
  InterfaceScrollingText* mBody;
  InterfaceScrollBar* mBodyBar;
  UIButton* mBack;
  UIButton* mNext;
  InterfaceScrollList* mIndex;
  InterfaceScrollBar* mIndexBar;
  UIHelpContextImg* mImage;
  int mLayoutW = 0, mLayoutH = 0;
};

// The crop of an image to an element of aspect a: texture corners (uA, vA)
// and (uB, vB).
struct HelpImageCrop {
  float uA, vA, uB, vB;
};
HelpImageCrop CropForAspect(float aspect);
