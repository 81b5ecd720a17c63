// The build grid's placement: categories by item type and armour flags, the
// walk stopping at "Bite", the skipped slot kind, and a category with more
// items than its cells taking rows of its own instead of spilling into the
// next category.

#include <gtest/gtest.h>

#include <string>

#include "research/TechItem.h"
#include "screens/GridPlacement.h"
#include "support/RuleWorld.h"

using testsupport::Bit;
using testsupport::TechListBuilder;

namespace {

// Both tests fill the tech list, run the placement once and look up cells by item number, which is
// the order of the Add calls. The placement takes no argument and reads the list the builder set
// up, so the builder has to be filled first. An item that was not placed has no cell, and the
// lookup then gives null, which the first test uses to check what is left out.
const GridCell* CellOf(const GridPlacement& p, int item) {
  for (const GridCell& c : p.cells)
    if (c.item == item) return &c;
  return nullptr;
}

TEST(GridPlacementTest, CategoriesStopAtBiteAndSkipSlotKind18) {
  TechListBuilder tech;
  tech.Add("Metal", TT_RESOURCE);                                  // 0
  tech.Add("Rifle", TT_WEAPON);                                    // 1
  tech.Add("Vest", TT_ARMOR);                                      // 2
  tech.Add("Exo Frame", TT_ARMOR, Bit(TF_POWERED));                // 3
  tech.Add("Hover Pack", TT_ARMOR, Bit(TF_HOVER));                 // 4
  tech.Add("Medkit", TT_UNIT_EQUIP);                               // 5
  tech.Add("Drone", TT_DRONE);                                     // 6
  tech.Add("Module", TT_MODULE);                                   // 7
  // Equipment would normally get a cell, as the Medkit does; only slot class 18 keeps this one
  // out.
  tech.Add("Leg", TT_UNIT_EQUIP).mSlotClass = 18;                  // 8
  tech.Add("Hound", TT_CREATURE);                                  // 9
  tech.Add("Bite", TT_WEAPON);                                     // 10
  // A weapon like the Rifle, but listed after "Bite", where the walk has already ended.
  tech.Add("Claw", TT_WEAPON);                                     // 11
  const GridPlacement p = PlaceGridItems();
  struct Want {
    int item, column, row;
  };
  // Rows: resources 0, weapons 1-2, armour 3, support armour 4, equipment 5-6, support 7.
  const Want wants[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 3}, {3, 0, 4}, {4, 1, 4}, {5, 0, 5}, {6, 0, 7}, {9, 1, 7}};
  for (const Want& w : wants) {
    const GridCell* c = CellOf(p, w.item);
    ASSERT_NE(c, nullptr) << w.item;
    EXPECT_EQ(c->column, w.column) << w.item;
    EXPECT_EQ(c->row, w.row) << w.item;
  }
  for (int absent : {7, 8, 10, 11}) EXPECT_EQ(CellOf(p, absent), nullptr) << absent;
  EXPECT_EQ(p.cells.size(), 8u);
  // Rows count even when empty: 1 + 2 + 1 + 1 + 2 + 1 gives 8, though the second weapon and
  // equipment rows hold nothing.
  EXPECT_EQ(p.rowCount, 8);
}

TEST(GridPlacementTest, AFullCategoryTakesMoreRowsOfItsOwn) {
  TechListBuilder tech;
  for (int i = 0; i < 14; ++i) tech.Add("Ore " + std::to_string(i), TT_RESOURCE);  // 0..13
  // Twelve cells make a row, so two weapon rows hold 24 and the 25th weapon forces a third.
  for (int i = 0; i < 25; ++i) tech.Add("Gun " + std::to_string(i), TT_WEAPON);    // 14..38
  tech.Add("Vest", TT_ARMOR);                                                      // 39
  const GridPlacement p = PlaceGridItems();
  EXPECT_EQ(p.rows[0], 2);
  EXPECT_EQ(p.rows[1], 3);
  EXPECT_EQ(p.firstRow[1], 2);
  EXPECT_EQ(p.firstRow[2], 5);
  // Item 13 is the 14th resource: 13 = 12 + 1, hence row 1, column 1.
  EXPECT_EQ(CellOf(p, 13)->row, 1);
  EXPECT_EQ(CellOf(p, 13)->column, 1);
  // Item 38 is weapon number 24 counted from 0, so it opens the category's third row: first row 2
  // plus 2 gives 4, column 0.
  EXPECT_EQ(CellOf(p, 38)->row, 4);
  EXPECT_EQ(CellOf(p, 38)->column, 0);
  EXPECT_EQ(CellOf(p, 39)->row, 5);
  EXPECT_EQ(p.cells.size(), 40u);
  EXPECT_EQ(p.rowCount, 10);  // 2 + 3, then 1, 1, 2 and 1
}

}  // namespace
