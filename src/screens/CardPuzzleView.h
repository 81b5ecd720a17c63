#pragma once
// The card puzzle on screen: the board's 64 cells, the palette of 35 cards,
// the chosen card and the score, laid out again from the parent's size on
// every draw. Clicking a cell posts CT_SPATIAL with the cell (left lays the
// chosen card, right empties it), a palette card CT_SPATIAL_INV with the
// card. Its page sits among the big panel's extra pages.

#include "gui/pages/ProtoPage.h"
#include "screens/CardPuzzle.h"

class UIButton;
class InterfaceLeftAlignedText;

class UIPuzzleView : public UIRect {
 public:
  UIPuzzleView();
  void Draw(const Vec2& position) override;

 private:
  // Made once and kept: only their labels, events and places follow the
  // board, so that a hovered or pressed button is never deleted under the
  // mouse.
  UIButton* mCells[puzzle::kCells] = {};
  UIButton* mPalette[puzzle::kCards] = {};
  UIButton* mChosen = nullptr;
  InterfaceLeftAlignedText* mScore = nullptr;
};

class UIPuzzlePage : public ProtoPage {
 public:
  UIPuzzlePage();
  bool IsAvailable() override { return true; }
  void Draw(const Vec2& position) override;

  UIPuzzleView* mView = nullptr;
};
