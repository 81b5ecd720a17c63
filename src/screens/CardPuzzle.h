#pragma once
// The card puzzle: cards of seven ranks in five suits laid on an 8 x 8
// board. Every straight line of neighbouring cards that forms a run (ranks
// ascending, descending or equal, or one suit) scores 10 x length^2 x
// (highest rank + 1)^2, counted once at the run's first card. The board is
// changed only by the two puzzle commands; drawing the view reads it.

#include <cstdint>
#include <string>

namespace puzzle {

inline constexpr int kCells = 64;
inline constexpr int kSide = 8;
inline constexpr int kRanks = 7;
inline constexpr int kSuits = 5;
inline constexpr int kCards = kRanks * kSuits;
inline constexpr int kDirections = 4;

struct Board {
  int8_t cells[kCells];
  int8_t chosen = -1;
  int32_t total = 0;
  Board() { Clear(); }
  // Every cell empty; the chosen card and the score stay.
  void Clear();
  // The card in a cell, -1 when it is empty or the index is off the board.
  int Card(int cell) const;
};

// The one board of the game.
Board& GetBoard();

// The cell n steps (n may be negative) from the cell along the direction
// (0 along a row, 1 down a column, 2 down-right, 3 up-right); -1 when a
// column or row would leave 0..7 or the cell is off the board.
int BoardStep(int cell, int direction, int n);

// A run rule: whether a card continues the run of the card before it.
class Span {
 public:
  virtual ~Span() = default;
  virtual bool Matches(int rank, int suit, int prevRank, int prevSuit) const = 0;
  // The length of the run that starts at the cell along the direction; 0
  // for an empty cell. Remembers the run's highest rank.
  int RunLength(const Board& board, int cell, int direction);
  // 10 x L^2 x (M + 1)^2 of that run.
  int Score(const Board& board, int cell, int direction);

  int mHighest = 0;
};

// SpanAscend, SpanDescend, SpanKind, SpanFlush, in that order.
Span& SpanRule(int index);
inline constexpr int kSpanRules = 4;

// The scores of every run that starts at the cell.
int CellScore(const Board& board, int cell);
// The board's total, stored in it.
int ScoreBoard(Board& board);

// CT_SPATIAL with a cell (button 1 lays the chosen card, any other empties
// the cell; then the board is scored) and CT_SPATIAL_INV with a card (it
// becomes the chosen card). A cell off the board or a card outside -1..34
// changes nothing. False for any other code.
bool HandlePuzzleCommand(Board& board, int32_t code, int32_t argument, int32_t button);

// "<#888>_<#>" for no card; else the rank's letter "A".."G" in its suit's colour.
std::string CardLabel(int card);
uint32_t SuitColour(int suit);

}  // namespace puzzle

// The game's board takes the two puzzle commands.
bool HandlePuzzleCommand(int32_t code, int32_t argument, int32_t button);
