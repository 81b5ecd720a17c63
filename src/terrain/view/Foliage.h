#pragma once
// The plants (trees, or cacti on desert presets) and rocks standing on a
// battle map. Placed once per generated map from the gameplay stream right
// after the map generator, so a location always gets the same foliage;
// stored with the map in the terrain cache; drawn every frame as two
// static batches.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vec3.h"

class CCubeMap;
class SArc;

struct FoliageItem {
  Vec3 position{0, 0, 0};  // cell units; z the ground height there
  float angle = 0.0f;      // degrees about z, [0, 360)
  int32_t model = 0;       // model table slot: 1..24 trees, 25..29 desert plants, 30..37 rocks
};

// What the placement reads of the preset and the location.
struct FoliageLook {
  bool desert = false;  // the preset's "DesertPlants"
  bool plants = true;   // the preset's "ShouldRenderPlants"
  bool lava = false;    // the location has lava
};

class Foliage {
 public:
  // The most items of each list a cache may hold: one per lattice draw.
  static constexpr int32_t kMaxItems = 128 * 128 + 16 * 16 * 12 + 32 * 32;
  static constexpr int32_t kFirstPlant = 1, kLastPlant = 29, kFirstRock = 30, kLastRock = 37;

  static Foliage& Get();

  // Clears both lists and places rocks, then plants, on the grid's open
  // ground.
  void Plant(const CCubeMap& grid, const FoliageLook& look);
  // Plants list, then rocks list. A load whose count passes kMaxItems, whose
  // values are not finite or whose model slot is outside its list's range
  // fails the archive and leaves both lists empty.
  void Serialise(SArc& ar);
  void Clear();

  // The plants with the wind of effect time t, and the rocks: two batches,
  // rebuilt on the first draw after a placement or a load.
  void Render(float t);
  void RenderRocks();
  std::vector<FoliageItem> mPlants;
  std::vector<FoliageItem> mRocks;
  bool mPlantsBatched = false;
  bool mRocksBatched = false;
};
