/*
 * Shows the puzzle as buttons: the board at the left, the palette of all cards at the right, with
 * the chosen card and the score below the palette. The buttons are created once, and each Draw
 * renews their labels and places from the shared board. They carry the command codes that
 * HandlePuzzleCommand takes, so the view itself never changes the board.
 */
#include "screens/CardPuzzleView.h"

#include <string>

#include "events/EventCodes.h"
#include "gui/widgets/TextElements.h"
#include "gui/widgets/UIButton.h"
#include "render/gfx/Gfx.h"

namespace {

UIButton* CardButton(int32_t code, int32_t argument) {
  auto* button = new UIButton(puzzle::CardLabel(-1), code, argument);
  button->hitTestable = true;
  button->mLargeText = true;
  return button;
}

// At (x, y), 16 pixels wide at the button's own height.
void Place(UIButton* button, float x, float y) { button->SetRect(x, y, 16, button->height); }

}  // namespace

UIPuzzleView::UIPuzzleView() {
  for (int c = 0; c < puzzle::kCells; ++c) AddChild(mCells[c] = CardButton(CT_SPATIAL, c));
  for (int v = 0; v < puzzle::kCards; ++v) AddChild(mPalette[v] = CardButton(CT_SPATIAL_INV, v));
  AddChild(mChosen = CardButton(CT_SPATIAL, -1));
  mScore = new InterfaceLeftAlignedText;
  AddChild(mScore);
}

void UIPuzzleView::Draw(const Vec2& position) {
  const puzzle::Board& board = puzzle::GetBoard();
  // The size is taken from the parent before half is computed, since the right-hand column is
  // placed from it.
  if (parent) SetRect(x, y, parent->width, parent->height);
  const float half = width / 2;
  for (int i = 0; i < puzzle::kSide; ++i)
    for (int j = 0; j < puzzle::kSide; ++j) {
      UIButton* cell = mCells[8 * i + j];
      cell->mLabel = puzzle::CardLabel(board.Card(8 * i + j));
      // The index matches the board's column + 8 * row: cell 10 is i = 1, j = 2 and lands at (100,
      // 62).
      Place(cell, 36.0f + 32 * j, 36.0f + 26 * i);
    }
  for (int s = 0; s < puzzle::kSuits; ++s)
    for (int r = 0; r < puzzle::kRanks; ++r) {
      // The same suit * 7 + rank order as the card numbers, so each row shows one suit.
      UIButton* card = mPalette[7 * s + r];
      card->mLabel = puzzle::CardLabel(7 * s + r);
      Place(card, half + 36 + 32.0f * r, 36.0f + 26 * s);
    }
  mChosen->mLabel = puzzle::CardLabel(board.chosen);
  mChosen->mEvent = {CT_SPATIAL, board.chosen};
  Place(mChosen, half + 36, 218);
  mScore->mText = std::to_string(board.total);
  mScore->SetRect(half + 36, 282, 1024, 0);
  Gfx::SetColour(0xFFFFFFFFu);
  DrawOutline(position);
}

UIPuzzlePage::UIPuzzlePage() {
  mView = new UIPuzzleView;
  AddChild(mView);
}

// Sets the view's origin to 0, 0, which its own Draw keeps when it takes the page's size.
void UIPuzzlePage::Draw(const Vec2&) { mView->SetRect(0, 0, width, height); }
