#pragma once
// The speaker portraits of event cards: a table that numbers every
// (speaker row, variant column) pair that has a portrait, and the swaps that
// the story makes once an officer's own mission is done. The portrait images
// are the event screen's; this table only numbers them.

#include <cstdint>
#include <string>
#include <utility>

class RHead {
 public:
  static constexpr int kRows = 14;
  static constexpr int kColumns = 7;
  static constexpr int kPortraits = 56;

  // Built on the first call; the building names the portrait panels'
  // animated portrait: the three cells from row 1, column 0 (the corrupted
  // mission officer's variants).
  static const RHead& Get();
  // -1 outside the table and where the pair has no portrait.
  int32_t At(int row, int column) const;
  // The (row, column) of a portrait index; (-1, -1) outside 0..55.
  std::pair<int, int> PairOf(int32_t portrait) const;

 private:
  RHead();
  int32_t mTable[kRows][kColumns];
  std::pair<int, int> mPairs[kPortraits];
};

// The portrait in force for a speaker row and variant column: column 3 as it
// stands; rows 2 to 6 fall back to row 0 once "O21" is done unless their own
// mission holds them; a held row takes the later variants (column + 4).
int32_t PortraitIndex(int row, int column);
// Whether the row's own story mission is done ("O24" rows 2 and 3, "O23"
// rows 4 and 5, "O22" row 6).
bool PortraitRowHeld(int row);
int PortraitRowInForce(int row);

// Whether the icon sheet pastes the head of this portrait mirrored left to
// right: the heads of every speaker row from 2 on but row 3 face the other
// way. False outside the table.
bool PortraitHeadMirrored(int32_t portrait);

// The heading of the speaker's row on a card ("MISSION", "MEDICAL", ...).
std::string SpeakerTitle(int speaker);
// The speaker's name for a portrait; one blank for rows 12 and 13 and
// for a portrait outside the table.
std::string PortraitSpeakerName(int32_t portrait);
