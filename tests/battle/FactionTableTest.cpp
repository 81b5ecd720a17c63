// The faction table and its look-ups by key, letter and display name.

#include "battle/FactionTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FactionTable, LookUpsByKeyLetterAndName) {
  struct Case {
    const char* mKey;
    const char* mLetter;
    const char* mName;
    int mRow;
  };
  // Letters differ by case alone: "V" is row 2 and "v" row 7, "M" row 3 and "m" row 8, so a
  // look-up that folds case would return the wrong row.
  const Case cases[] = {
      {"PLAYER", "T", "Terran", 0},   {"CREATURE", "C", "Creatures", 1}, {"GREEN", "V", "Volgar", 2},
      {"GREY", "M", "Mechanist", 3},  {"NECRO", "D", "Dominion", 4},     {"WHITE", "O", "Order", 5},
      {"ARCANE", "A", "Arcane", 6},   {"SPLINTERV", "v", "Cursed", 7},   {"SPLINTERM", "m", "Severed", 8},
      {"UNKNOWN", "U", "Unknown", 9},
  };
  // Each row is checked in both directions, from text to index and back, so reordering the table
  // breaks the expected indices.
  for (const Case& c : cases) {
    EXPECT_EQ(FactionFromKey(c.mKey), c.mRow) << c.mKey;
    EXPECT_EQ(FactionFromLetter(c.mLetter), c.mRow) << c.mLetter;
    EXPECT_EQ(FactionFromLetterOrNone(c.mLetter), c.mRow) << c.mLetter;
    EXPECT_EQ(FactionFromName(c.mName), c.mRow) << c.mName;
    EXPECT_STREQ(FactionKey(c.mRow), c.mKey);
    EXPECT_STREQ(FactionLetter(c.mRow), c.mLetter);
    EXPECT_STREQ(FactionDisplayName(c.mRow), c.mName);
  }
  // A match needs the whole string in its exact case: "player" is not "PLAYER", "VV" is not "V",
  // and "Terrans" fails although it begins with "Terran".
  for (const char* none : {"", "player", "Player", "X", "VV", "Terrans"}) {
    EXPECT_EQ(FactionFromKey(none), -1) << none;
    EXPECT_EQ(FactionFromLetter(none), -1) << none;
    EXPECT_EQ(FactionFromLetterOrNone(none), -1) << none;
    EXPECT_EQ(FactionFromName(none), -1) << none;
  }
  EXPECT_EQ(FactionFromName("Volgar"), 2);
  EXPECT_EQ(FactionKey(10), nullptr);
  // A failed look-up returns -1, and passing that on here yields null, as does 10, one past the
  // last row.
  EXPECT_EQ(FactionLetter(-1), nullptr);
  EXPECT_EQ(FactionDisplayName(10), nullptr);
  EXPECT_EQ(FactionTable::Row(10), nullptr);
}

TEST(FactionTable, RowsCarryBaseIconLeaderAndTheBlendedColour) {
  const FactionRow* terran = FactionTable::Row(0);
  // Stops the test here, before a null row is dereferenced below.
  ASSERT_NE(terran, nullptr);
  EXPECT_EQ(terran->mColour, 0x66aaffu);  // the player's own colour stays as listed
  EXPECT_STREQ(terran->mLeader, "Captain");
  EXPECT_EQ(terran->mIcon, 232);

  // The others are drawn halfway (128 of 255) towards 0xbb9944.
  EXPECT_EQ(FactionTable::Row(1)->mColour, 0xdc8f22u);
  EXPECT_EQ(FactionTable::Row(5)->mColour, 0xdccba0u);
  // Fractions are dropped: red is 0xbb * 128 / 255 = 93.87, kept as 93 (0x5d).
  EXPECT_EQ(FactionTable::Row(3)->mColour, 0x5d4ca0u);

  // The splinter groups share the lists of the powers they broke from.
  EXPECT_EQ(FactionTable::Row(7)->mBase, 2);
  EXPECT_EQ(FactionTable::Row(8)->mBase, 3);
  // A row outside the splinter groups can name itself as base.
  EXPECT_EQ(FactionTable::Row(9)->mBase, 9);
  EXPECT_EQ(FactionTable::Row(8)->mIcon, 242);
  EXPECT_STREQ(FactionTable::Row(4)->mLeader, "Jade Sword");
  EXPECT_EQ(FactionTable::Row(9)->mNumbers[1], 32);
}

}  // namespace
