/*
 * Numbers the portraits by speaker row and column and gives speakers their titles and names. RHead
 * builds the table and its reverse once, on first use. PortraitIndex first lets the finished story
 * entries choose the row and column and then reads the table, while the mirroring and name lookups
 * go back from a number to its row.
 */
#include "events/story/SpeakerPortraits.h"

#include "battle/FactionTable.h"
#include "events/StoryDB.h"
#include "gui/panels/PortraitCrossFade.h"
#include "gui/text/MarkupStyles.h"

namespace {

// The columns of each row that have a portrait, in numbering order.
struct RowColumns {
  // Only the first count entries are meant; the rest of the array is zero and would read as column
  // 0.
  int count;
  int columns[7];
};
constexpr RowColumns kRowColumns[RHead::kRows] = {
    {3, {0, 1, 2}},          {3, {0, 1, 2}},          {7, {0, 1, 2, 3, 4, 5, 6}}, {6, {0, 1, 2, 4, 5, 6}},
    {7, {0, 1, 2, 3, 4, 5, 6}}, {6, {0, 1, 2, 4, 5, 6}}, {7, {0, 1, 2, 3, 4, 5, 6}}, {3, {0, 1, 2}},
    {3, {0, 1, 2}},          {3, {0, 1, 2}},          {3, {0, 1, 2}},          {3, {0, 1, 2}},
    {1, {0}},                {1, {0}},
};

}  // namespace

RHead::RHead() {
  for (auto& row : mTable)
    for (int32_t& cell : row) cell = -1;
  // Numbers run on from row to row: row 0 has 0..2, row 1 has 3..5, row 2 has 6..12. Cells without
  // a portrait keep -1.
  int32_t next = 0;
  for (int row = 0; row < kRows; ++row)
    for (int i = 0; i < kRowColumns[row].count; ++i) {
      const int column = kRowColumns[row].columns[i];
      mTable[row][column] = next;
      mPairs[next] = {row, column};
      ++next;
    }
  gAnimatedPortraitCell = mTable[1][0];
}

const RHead& RHead::Get() {
  static const RHead head;
  return head;
}

int32_t RHead::At(int row, int column) const {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return -1;
  return mTable[row][column];
}

std::pair<int, int> RHead::PairOf(int32_t portrait) const {
  if (portrait < 0 || portrait >= kPortraits) return {-1, -1};
  return mPairs[portrait];
}

bool PortraitRowHeld(int row) {
  switch (row) {
    case 2:
    case 3: return IsStoryEntryDone("O24");
    case 4:
    case 5: return IsStoryEntryDone("O23");
    case 6: return IsStoryEntryDone("O22");
    default: return false;
  }
}

int PortraitRowInForce(int row) {
  // Once "O21" is done, rows 2..6 give way to row 0 unless their own entry holds them.
  if (row >= 2 && row <= 6 && IsStoryEntryDone("O21") && !PortraitRowHeld(row)) return 0;
  return row;
}

int32_t PortraitIndex(int row, int column) {
  const RHead& head = RHead::Get();
  if (column == 3) return head.At(row, 3);
  row = PortraitRowInForce(row);
  // A held row uses columns 4..6 in place of 0..2. For (5, 1) that means 27 at first, 1 after
  // "O21" alone, and 30 once "O23" is done.
  if (PortraitRowHeld(row)) column += 4;
  return head.At(row, column);
}

bool PortraitHeadMirrored(int32_t portrait) {
  const int row = RHead::Get().PairOf(portrait).first;
  // An unknown portrait has row -1 and is not mirrored.
  return row >= 2 && row != 3;
}

std::string SpeakerTitle(int speaker) {
  switch (speaker) {
    case 0:
    case 1: return "MISSION";
    case 2: return "MEDICAL";
    case 3: return "MILITARY";
    case 4: return "ENGINEERING";
    case 5: return "RESEARCH";
    case 6: return "SCAVENGING";
    case 12: return "MISSION FAILED";
    case 13: return " ";
    default: break;
  }
  if (speaker < 7 || speaker > 11) return " ";
  // Speakers 7..11 stand for factions 2..6.
  const char* name = FactionDisplayName(speaker - 5);
  return ToUpper(name ? name : "");
}

std::string PortraitSpeakerName(int32_t portrait) {
  const int speaker = RHead::Get().PairOf(portrait).first;
  if (speaker < 0 || speaker >= kSpeakerCount) return " ";
  return kSpeakerNames[speaker];
}
