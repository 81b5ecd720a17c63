#pragma once
// Places on the battle map for whoever has to put something down on it (a
// spawning group, a cutscene actor, a trial unit): a free spot near a point,
// and a point kept on the map.

#include <cstdint>
#include <functional>

#include "core/math/Vec3.h"

// The battle map as these searches read it: width x height cells, cell
// (x, y) covering the square from (x, y) to (x + 1, y + 1) with index
// x + y x width; a cell is free when nothing stands on it and no unit holds it.
struct BattleGridView {
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  std::function<bool(int32_t index)> mIsFree;
};

// The current arena's generated map, null while it has none: what the
// battle installs with SetBattleGridSource (RArena::InstallLocationApplier).
const BattleGridView* CurrentBattleGrid();
using BattleGridSource = const BattleGridView* (*)();
void SetBattleGridSource(BattleGridSource source);

// A spot near the centre on the current arena's map (FindFreeSpotOn).
Vec3 FindFreeSpot(const Vec3& centre, float radius, int margin, bool flood, bool* found = nullptr);

// Without a grid: the centre moved by random offsets in [-radius, radius] on
// x and y. With one: the centre of a cell within the radius whose square of
// half-width margin is wholly free, candidates taken in random order (the
// gameplay stream), either every cell of the square around the centre or,
// with flood, the cells reached from the centre's cell; when none is free
// the search widens to twice the radius without flood. It ends once its
// square covers the whole map: then found is false and the centre, kept on
// the map, comes back.
Vec3 FindFreeSpotOn(const BattleGridView* grid, const Vec3& centre, float radius, int margin, bool flood,
                    bool* found = nullptr);

// The position kept on the current arena's map; unchanged without one.
Vec3 ClampToMap(const Vec3& position);
// x and y kept inside the grid's cells; z unchanged. Unchanged without a grid.
Vec3 ClampToGrid(const BattleGridView* grid, const Vec3& position);
