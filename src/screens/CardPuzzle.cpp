/*
 * Keeps the puzzle's board and scores the runs of cards on it. A command changes a cell and then
 * rescores the whole board: ScoreBoard sums CellScore over the cells, and CellScore tries each
 * direction with each rule. A rule supplies only the test between two neighbouring cards, while
 * Span walks the line and computes the points. The board and the four rule objects are single
 * shared instances, and a rule keeps the highest rank of its latest walk.
 */
#include "screens/CardPuzzle.h"

#include <algorithm>

#include "events/EventCodes.h"
#include "gui/text/Tag.h"

namespace puzzle {

namespace {

// Column and row change per step. Four directions suffice because a run is counted from its first
// card; the opposite ones would find the same lines backwards.
constexpr int kStep[kDirections][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// A card is suit * 7 + rank, so card 9 has rank 2 and suit 1. Both helpers expect a card that is
// not negative.
int Rank(int card) { return card % kRanks; }
int Suit(int card) { return card / kRanks; }

class SpanAscend : public Span {
 public:
  bool Matches(int rank, int, int prevRank, int) const override { return rank == prevRank + 1; }
};
class SpanDescend : public Span {
 public:
  bool Matches(int rank, int, int prevRank, int) const override { return prevRank == rank + 1; }
};
class SpanKind : public Span {
 public:
  bool Matches(int rank, int, int prevRank, int) const override { return rank == prevRank; }
};
class SpanFlush : public Span {
 public:
  bool Matches(int, int suit, int, int prevSuit) const override { return suit == prevSuit; }
};

}  // namespace

void Board::Clear() { std::fill(std::begin(cells), std::end(cells), int8_t(-1)); }

int Board::Card(int cell) const {
  if (cell < 0 || cell >= kCells) return -1;
  const int card = cells[cell];
  return card >= 0 && card < kCards ? card : -1;
}

Board& GetBoard() {
  static Board board;
  return board;
}

// Column and row are checked separately so that a step cannot wrap round an edge: one step right
// from cell 7 gives column 8 and thus -1, not cell 8.
int BoardStep(int cell, int direction, int n) {
  if (cell < 0 || cell >= kCells || direction < 0 || direction >= kDirections) return -1;
  const int column = cell % kSide + kStep[direction][0] * n;
  const int row = cell / kSide + kStep[direction][1] * n;
  if (column < 0 || column >= kSide || row < 0 || row >= kSide) return -1;
  return column + kSide * row;
}

int Span::RunLength(const Board& board, int cell, int direction) {
  mHighest = 0;
  int card = board.Card(cell);
  if (card < 0) return 0;
  mHighest = Rank(card);
  int length = 1;
  for (;;) {
    const int next = BoardStep(cell, direction, 1);
    const int nextCard = board.Card(next);
    // At the board's edge BoardStep gives -1, Card turns that into no card, and the run ends just
    // as it does at an empty cell.
    if (nextCard < 0 || !Matches(Rank(nextCard), Suit(nextCard), Rank(card), Suit(card))) break;
    mHighest = std::max(mHighest, Rank(nextCard));
    ++length;
    cell = next;
    card = nextCard;
  }
  return length;
}

int Span::Score(const Board& board, int cell, int direction) {
  const int length = RunLength(board, cell, direction);
  // RunLength must come first, as it sets mHighest. Ascending ranks 0, 1, 2 give 10 * 9 * 9 = 810.
  return 10 * length * length * (mHighest + 1) * (mHighest + 1);
}

Span& SpanRule(int index) {
  static SpanAscend ascend;
  static SpanDescend descend;
  static SpanKind kind;
  static SpanFlush flush;
  static Span* const rules[kSpanRules] = {&ascend, &descend, &kind, &flush};
  return *rules[std::clamp(index, 0, kSpanRules - 1)];
}

int CellScore(const Board& board, int cell) {
  int score = 0;
  for (int d = 0; d < kDirections; ++d)
    for (int r = 0; r < kSpanRules; ++r) {
      Span& rule = SpanRule(r);
      if (rule.RunLength(board, cell, d) <= 1) continue;
      const int before = BoardStep(cell, d, -1);
      // A run from the cell before already includes this one and is scored there. This call
      // overwrites mHighest, which Score then sets afresh by walking its own run.
      if (before >= 0 && rule.RunLength(board, before, d) > 1) continue;
      score += rule.Score(board, cell, d);
    }
  return score;
}

int ScoreBoard(Board& board) {
  int total = 0;
  for (int c = 0; c < kCells; ++c) total += CellScore(board, c);
  board.total = total;
  return total;
}

// True means the code belongs to the puzzle, even when its argument is ignored. With no card
// chosen, button 1 empties the cell too, because chosen is then -1.
bool HandlePuzzleCommand(Board& board, int32_t code, int32_t argument, int32_t button) {
  if (code == CT_SPATIAL) {
    if (argument < 0 || argument >= kCells) return true;
    board.cells[argument] = button == 1 ? board.chosen : int8_t(-1);
    ScoreBoard(board);
    return true;
  }
  if (code == CT_SPATIAL_INV) {
    if (argument >= -1 && argument < kCards) board.chosen = int8_t(argument);
    return true;
  }
  return false;
}

uint32_t SuitColour(int suit) {
  static const uint32_t kColours[kSuits] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffff00ffu, 0xff00ffffu};
  return suit >= 0 && suit < kSuits ? kColours[suit] : 0xff888888u;
}

std::string CardLabel(int card) {
  if (card < 0 || card >= kCards) return "<#888>_<#>";
  return MakeColourTag(SuitColour(Suit(card))) + std::string(1, char('A' + Rank(card))) + "<#>";
}

}  // namespace puzzle

bool HandlePuzzleCommand(int32_t code, int32_t argument, int32_t button) {
  return puzzle::HandlePuzzleCommand(puzzle::GetBoard(), code, argument, button);
}
