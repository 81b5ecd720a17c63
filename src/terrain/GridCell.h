#pragma once
// One cell of the battle-map grid and one node of the grid path search.
//
// GridCell's 104-byte layout is a file format (cells are stored raw, one
// after another): the offsets below are checked at compile time and must
// never move.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/math/Vec3.h"

// Ground kinds of GridCell::Type. Every position outside the grid reads as
// kCellRockWall.
enum GridCellType : uint8_t {
  kCellOpen = 0,      // the only kind paths and units walk on
  kCellWater = 1,     // blocks movement; the water surface is built over it
  kCellObstacle = 2,  // lone rocks and the open cells beside a rock wall
  kCellVoid = 3,      // the open sea around island maps
  kCellRockWall = 4,  // the only kind that stops a line of sight
};

// Model slot of the boulder prop the lone rocks of the map image carry.
constexpr uint8_t kPropBoulder = 62;

struct GridCell {
  uint8_t Type;       // GridCellType
  uint8_t Mark;       // cleared when the map image is read
  uint8_t PropModel;  // model slot of a prop standing here; 0 none
  uint8_t PropTurn;   // rotation of that prop in 1/256 of a turn
  float Elevation;    // ground height in world units
  uint32_t Corner[4];  // per-corner words of the mesh builder
  int32_t Feature;     // -1 when nothing is placed on the cell
  uint8_t Shape;       // 0 full square; 1..4 only a triangle of the square
  uint8_t Cover;       // scratch: wall neighbours counted by the rock set
  uint8_t Occupied;    // 1 while a unit holds the cell
  uint8_t Reserved31;
  int32_t EdgeCode;    // 8-bit ring of the neighbours with HighClearance 0
  Vec3 EdgeDir;        // unit vector towards those neighbours (z 0)
  uint8_t Clearance;      // cells to the nearest blocked cell or plant; 0 when blocked
  uint8_t HighClearance;  // the same counting only obstacles and rock walls
  uint8_t Reserved50[2];
  Vec2 Gradient;       // unit gradient of Clearance, away from obstacles
  int32_t Score;       // scratch of the unit-movement search
  Vec3 MeshPoints[3];  // low, ground and high point of the cell's grid corner
  int32_t Occupants;   // units whose cell this is
};

static_assert(std::is_standard_layout_v<GridCell> && std::is_trivially_copyable_v<GridCell>);
static_assert(sizeof(GridCell) == 104);
static_assert(offsetof(GridCell, Type) == 0 && offsetof(GridCell, Mark) == 1 && offsetof(GridCell, PropModel) == 2 &&
              offsetof(GridCell, PropTurn) == 3 && offsetof(GridCell, Elevation) == 4 &&
              offsetof(GridCell, Corner) == 8 && offsetof(GridCell, Feature) == 24);
static_assert(offsetof(GridCell, Shape) == 28 && offsetof(GridCell, Cover) == 29 && offsetof(GridCell, Occupied) == 30 &&
              offsetof(GridCell, Reserved31) == 31 && offsetof(GridCell, EdgeCode) == 32 &&
              offsetof(GridCell, EdgeDir) == 36);
static_assert(offsetof(GridCell, Clearance) == 48 && offsetof(GridCell, HighClearance) == 49 &&
              offsetof(GridCell, Reserved50) == 50 && offsetof(GridCell, Gradient) == 52 &&
              offsetof(GridCell, Score) == 60 && offsetof(GridCell, MeshPoints) == 64 &&
              offsetof(GridCell, Occupants) == 100);

enum PathNodeState : uint8_t { kNodeUnvisited = 0, kNodeOpen = 1, kNodeClosed = 2 };

// Working state of the path search, one per cell.
struct PathNode {
  uint8_t state;  // PathNodeState
  float f;        // g + h
  float g;        // cost so far
  float h;        // straight-line estimate to the goal
  int32_t parent;

  // Open with this parent, cost so far and estimate to the goal.
  void Open(int32_t parentCell, float cost, float estimate) {
    state = kNodeOpen;
    parent = parentCell;
    g = cost;
    h = estimate;
    f = cost + estimate;
  }
};

static_assert(sizeof(PathNode) == 20);
