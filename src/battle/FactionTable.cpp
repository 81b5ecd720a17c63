/*
 * Holds the faction rows and answers lookups by index, key, letter or display name. The listed
 * rows are copied once into a table with their colours already blended, and lookups read that copy
 * through FactionTable::Row. The text searches hand a column reader to the shared name finder,
 * which gets null from it past the last row.
 */
#include "battle/FactionTable.h"

#include "battle/TextLookup.h"
#include "core/math/Colour.h"

namespace {

// The listed colours; every row but the player's is drawn towards a warm
// sand tone so the emblems sit together on the interface.
constexpr FactionRow kListed[FactionTable::kCount] = {
    {0, 232, "PLAYER", "T", "Terran", "Captain", 0x66aaff, {0, 1}},
    {1, 233, "CREATURE", "C", "Creatures", "", 0xff8800, {8, 2}},
    {2, 234, "GREEN", "V", "Volgar", "Ladybug", 0x00ff00, {2, 3}},
    {3, 235, "GREY", "M", "Mechanist", "Redeye", 0x0000ff, {4, 4}},
    {4, 236, "NECRO", "D", "Dominion", "Jade Sword", 0xff00ff, {6, 5}},
    {5, 237, "WHITE", "O", "Order", "King", 0xffffff, {1, 6}},
    {6, 238, "ARCANE", "A", "Arcane", "The Arcane", 0xffff00, {1, 9}},
    {2, 241, "SPLINTERV", "v", "Cursed", "", 0x008800, {3, 9}},
    {3, 242, "SPLINTERM", "m", "Severed", "", 0x000088, {5, 9}},
    {9, 239, "UNKNOWN", "U", "Unknown", "", 0x888888, {7, 32}},
};

struct Rows {
  FactionRow mRows[FactionTable::kCount];
  Rows() {
    for (int i = 0; i < FactionTable::kCount; ++i) {
      mRows[i] = kListed[i];
      if (i > 0) mRows[i].mColour = LerpARGB(kListed[i].mColour, 0xbb9944, 128);
    }
  }
};

// Built on the first call and kept for the program's life, so row pointers handed out stay valid.
const Rows& Table() {
  static const Rows rows;
  return rows;
}

// The column is a template argument, so each lookup gets a plain function of the index. An index
// outside the table or a row with an empty key gives null.
template <const char* FactionRow::*Field>
const char* FieldOfKeyedRow(int i) {
  const FactionRow* row = FactionTable::Row(i);
  return row && row->mKey[0] ? row->*Field : nullptr;
}

}  // namespace

const FactionRow* FactionTable::Row(int i) { return i >= 0 && i < kCount ? &Table().mRows[i] : nullptr; }

int FactionFromKey(const std::string& key) { return FindNameByFn(key, FieldOfKeyedRow<&FactionRow::mKey>); }
// Case matters here: V finds row 2 and v finds row 7.
int FactionFromLetter(const std::string& letter) {
  return FindNameByFn(letter, FieldOfKeyedRow<&FactionRow::mLetter>);
}
int FactionFromName(const std::string& name) { return FindNameByFn(name, FieldOfKeyedRow<&FactionRow::mName>); }
int FactionFromLetterOrNone(const std::string& letter) {
  return FindNameByFnOpt(letter, FieldOfKeyedRow<&FactionRow::mLetter>, true);
}

const char* FactionKey(int i) { return FactionTable::Row(i) ? FactionTable::Row(i)->mKey : nullptr; }
const char* FactionLetter(int i) { return FactionTable::Row(i) ? FactionTable::Row(i)->mLetter : nullptr; }
const char* FactionDisplayName(int i) { return FactionTable::Row(i) ? FactionTable::Row(i)->mName : nullptr; }
