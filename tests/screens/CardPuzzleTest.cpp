// The card puzzle's board: runs scored by their rules and directions, counted
// once; the two commands that lay and choose cards, with their arguments
// checked.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "events/EventCodes.h"
#include "screens/CardPuzzle.h"

namespace {

using puzzle::Board;

// Card v of rank r ("A" = 0) and suit s.
constexpr int Card(int rank, int suit) { return rank + 7 * suit; }

// Cells that aren't named stay at -1, which means empty. The board comes back already scored.
Board Lay(std::initializer_list<std::pair<int, int>> cards) {
  Board board;
  for (auto [cell, card] : cards) board.cells[cell] = int8_t(card);
  puzzle::ScoreBoard(board);
  return board;
}

}  // namespace

// A run scores 10 x length squared x (highest rank + 1) squared, once for each rule it meets. A B
// C of one suit gives 10 x 9 x 9 = 810 for ascending and 810 for the flush, together 1620. Read
// right to left the total is the same, so the flush isn't counted again for the opposite
// direction.
TEST(CardPuzzleTest, RunsScoreTenTimesLengthAndRankSquared) {
  struct Row {
    const char* what;
    std::vector<std::pair<int, int>> cards;
    int total;
  };
  // Rows are eight cells wide, so a step down adds 8, down-right 9 and up-right takes off 7.
  const Row rows[] = {
      {"empty board", {}, 0},
      {"lone cards touching nothing", {{0, Card(0, 0)}, {2, Card(1, 0)}, {20, Card(2, 1)}}, 0},
      {"two A of one suit: kind 40 + flush 40", {{0, Card(0, 0)}, {1, Card(0, 0)}}, 80},
      {"two D of two suits: kind only", {{10, Card(3, 0)}, {11, Card(3, 1)}}, 640},
      {"A B C of one suit left to right", {{3, Card(0, 2)}, {4, Card(1, 2)}, {5, Card(2, 2)}}, 1620},
      {"A B C of one suit right to left", {{5, Card(0, 2)}, {4, Card(1, 2)}, {3, Card(2, 2)}}, 1620},
      {"A B C D: one run of four, its tail not counted again",
       {{8, Card(0, 1)}, {9, Card(1, 1)}, {10, Card(2, 1)}, {11, Card(3, 1)}},
       2 * 10 * 16 * 16},
      {"a run does not wrap from a row's end to the next row", {{7, Card(0, 0)}, {8, Card(1, 3)}}, 0},
      {"an empty cell ends a run", {{0, Card(0, 0)}, {1, Card(1, 0)}, {3, Card(2, 0)}}, 10 * 4 * 4 * 2},
      {"A B C down a column", {{0, Card(0, 4)}, {8, Card(1, 4)}, {16, Card(2, 4)}}, 1620},
      {"A B C down-right", {{0, Card(0, 3)}, {9, Card(1, 3)}, {18, Card(2, 3)}}, 1620},
      {"A B C up-right", {{56, Card(0, 3)}, {49, Card(1, 3)}, {42, Card(2, 3)}}, 1620},
      {"ascending across suits: no flush", {{32, Card(4, 0)}, {33, Card(5, 1)}}, 10 * 4 * 36},
  };
  // The board is filled here without Lay because the value returned by ScoreBoard is checked as
  // well as the total it stores.
  for (const Row& row : rows) {
    Board board;
    for (auto [cell, card] : row.cards) board.cells[cell] = int8_t(card);
    EXPECT_EQ(puzzle::ScoreBoard(board), row.total) << row.what;
    EXPECT_EQ(board.total, row.total) << row.what;
  }
}

// The arguments are a cell, a direction and a signed number of steps. Direction 2 adds 9 a step,
// so two steps from 9 reach 27; direction 3 takes off 7, so one step back from 49 reaches 56.
// Leaving the row or the board gives -1, and so does a start off the board, even where the step
// would lead back onto it, as from 64 to 63.
TEST(CardPuzzleTest, StepsAndRunLengthsStayOnTheBoard) {
  EXPECT_EQ(puzzle::BoardStep(7, 0, 1), -1);
  EXPECT_EQ(puzzle::BoardStep(8, 0, -1), -1);
  EXPECT_EQ(puzzle::BoardStep(9, 2, 2), 27);
  EXPECT_EQ(puzzle::BoardStep(49, 3, -1), 56);
  EXPECT_EQ(puzzle::BoardStep(-1, 0, 1), -1);
  EXPECT_EQ(puzzle::BoardStep(64, 0, -1), -1);
  const Board board = Lay({{0, Card(2, 0)}, {1, Card(3, 0)}, {2, Card(6, 1)}});
  // The rule object is held by reference, and RunLength leaves the highest rank of its last run in
  // mHighest, so that must be read before the next call. The run C D stops at G, giving length 2
  // and rank 3; an invalid start resets it to 0.
  puzzle::Span& ascend = puzzle::SpanRule(0);
  EXPECT_EQ(ascend.RunLength(board, 0, 0), 2);
  EXPECT_EQ(ascend.mHighest, 3);
  EXPECT_EQ(ascend.RunLength(board, -1, 0), 0);
  EXPECT_EQ(ascend.mHighest, 0);
  EXPECT_EQ(ascend.Score(board, 0, 0), 10 * 4 * 16);
}

// One command chooses a card and the other lays it on a cell and scores the board again. The
// choice survives laying, so the same card can go down twice: two A side by side make 40 for kind
// and 40 for flush.
TEST(CardPuzzleTest, CommandsLayChooseAndEmptyCards) {
  Board board;
  ASSERT_TRUE(puzzle::HandlePuzzleCommand(board, CT_SPATIAL_INV, Card(0, 0), 1));
  EXPECT_EQ(board.chosen, Card(0, 0));
  EXPECT_EQ(board.total, 0);
  puzzle::HandlePuzzleCommand(board, CT_SPATIAL, 20, 1);
  puzzle::HandlePuzzleCommand(board, CT_SPATIAL, 21, 1);
  EXPECT_EQ(board.cells[20], Card(0, 0));
  EXPECT_EQ(board.total, 80);
  // Choosing from the palette leaves the score as it was.
  puzzle::HandlePuzzleCommand(board, CT_SPATIAL_INV, Card(1, 0), 1);
  EXPECT_EQ(board.total, 80);
  // The right button empties the cell instead of laying the card.
  puzzle::HandlePuzzleCommand(board, CT_SPATIAL, 21, 4);
  EXPECT_EQ(board.cells[21], -1);
  // A single A is left on cell 20, and one card alone makes no run.
  EXPECT_EQ(board.total, 0);

  // The chosen-card button carries -1 with nothing chosen; cells and cards
  // off their ranges change nothing (no write before or past the board).
  Board guarded;
  // A known card in cell 0 shows any stray write there, while the loop below checks that all the
  // other cells are still empty.
  guarded.cells[0] = int8_t(Card(4, 4));
  puzzle::HandlePuzzleCommand(guarded, CT_SPATIAL_INV, -1, 1);
  EXPECT_EQ(guarded.chosen, -1);
  for (int cell : {-1, 64, 1000, -129}) puzzle::HandlePuzzleCommand(guarded, CT_SPATIAL, cell, 1);
  // 35 is the first number past the last card, Card(6, 4) = 34. 255 would become -1 if it were
  // narrowed to int8_t before the range check.
  for (int card : {35, 255, -2}) puzzle::HandlePuzzleCommand(guarded, CT_SPATIAL_INV, card, 1);
  EXPECT_EQ(guarded.chosen, -1);
  EXPECT_EQ(guarded.cells[0], Card(4, 4));
  for (int c = 1; c < puzzle::kCells; ++c) EXPECT_EQ(guarded.cells[c], -1) << c;
  // An event that is neither of the two commands returns false, which tells the caller that the
  // board did not take it.
  EXPECT_FALSE(puzzle::HandlePuzzleCommand(guarded, EVENT_CHOICE, 0, 1));
}

// The letter comes from the rank, 0 to 6 as A to G, and the colour from the suit; -1, an empty
// cell, shows as an underscore.
TEST(CardPuzzleTest, CardLabelsNameRankAndSuitColour) {
  EXPECT_EQ(puzzle::CardLabel(-1), "<#888>_<#>");
  EXPECT_EQ(puzzle::CardLabel(Card(0, 0)), "<#FF00>A<#>");
  EXPECT_EQ(puzzle::CardLabel(Card(6, 4)), "<#F0FF>G<#>");
  EXPECT_EQ(puzzle::CardLabel(Card(2, 2)), "<#F00F>C<#>");
}
