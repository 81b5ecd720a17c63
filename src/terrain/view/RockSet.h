#pragma once
// The rock models along a battle map's walls: every rock-wall cell not
// walled in on all four sides gets a rock sunk into the ground, and open
// cells on the water's edge smaller ones. Built from the cells with each
// generated map, kept in the map cache, drawn as one prebuilt batch (with
// mirrored copies in the sea on island maps); it says where foam goes where
// rocks meet the open sea. One process-wide set, rebuilt with every
// generated map.

#include <cstdint>
#include <vector>

#include "core/math/Vec3.h"

class CCubeMap;
class SArc;

struct RockRecord {
  int32_t model = 71;  // static slot: 71 rock; 72, 73, 74 crag variants
  Vec3 position{0, 0, 0};
  float angle = 0.0f;  // degrees about z: the cell's hash
  Vec3 scale{1, 1, 1};
  uint8_t bySea = 0;   // a void cell (the open sea) touches the rock's cell
};

// What the drawing reads of the location.
struct RockLook {
  int32_t rockKind = 1;  // the arena's: 1 crag, 0 cliff
  bool surroundWater = false;
  bool island = false;
  float waterLevel = 1.75f;
};

class RockSet {
 public:
  static constexpr int32_t kRock = 71;
  static constexpr int32_t kCragLarge = 72;
  static constexpr int32_t kCragLow = 73;
  static constexpr int32_t kCragTall = 74;
  static constexpr int32_t kMaxRecords = 128 * 128;

  static RockSet& Get();

  // From the cells: rockKind 1 crag rocks, 0 cliff rocks. Open cells beside
  // a rock wall become obstacles; the cells' Cover scratch is left 0.
  void Build(CCubeMap& map, int32_t rockKind);
  // The records inside the map cache; a count above the cap, a model slot
  // outside the table or a non-finite value refuses the archive.
  void Serialise(SArc& ar);
  void Clear();

  // The rocks with the cliff technique of the effect in use: one batch,
  // built on the first draw after a build or load.
  void Render(const RockLook& look);
  // Where foam goes: each rock by the sea, brought down to the water's
  // level, with its height as the foam's size.
  struct Foam {
    Vec3 position;
    float size;
  };
  std::vector<Foam> FoamSpots(const RockLook& look);
  // The foam's colour: half the preset's water colour, alpha limited by 0xBB.
  static uint32_t FoamColour(const float waterColour[4]);
  // A foam sprite at every spot in the current preset's foam colour, then the
  // effect pass that draws and empties the sprite lists.
  void RenderFoam(const RockLook& look);

  const std::vector<RockRecord>& Records() const { return mRecords; }
  bool Batched() const { return mBatched; }

 private:
  std::vector<RockRecord> mRecords;
  bool mBatched = false;
};
