#pragma once
// Where the build and recycle grids put the items: walking the tech list up
// to the item "Bite", each item of a grid category goes into the next cell
// of its category. Each category starts with its own rows of twelve cells
// (12, 24, 12, 12, 24, 12 cells) and takes further rows when the data hold
// more items than those, so that no item is dropped and none lands in the
// next category's cells. The build and recycle pages (BuildGrid) lay
// their cells out by it.

#include <vector>

class TechItem;

constexpr int kGridColumns = 12;
constexpr int kGridCategories = 6;

// 0 resources, 1 weapons, 2 armour, 3 support armour (powered or hovering),
// 4 unit equipment, 5 drones and creatures; -1 for an item of no category.
int GridCategory(const TechItem& item);

struct GridCell {
  int item;
  int column, row;
};

struct GridPlacement {
  // Per category its first row and its row count.
  int firstRow[kGridCategories] = {};
  int rows[kGridCategories] = {};
  int rowCount = 0;
  std::vector<GridCell> cells;
};

GridPlacement PlaceGridItems();
