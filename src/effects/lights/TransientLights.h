#pragma once
// The eight free point lights of the battle scene besides the sun: a slot
// table per game state (the live battle and the arena of scans and
// simulations). Explosions flash short-lived lights, lightning holds one,
// the arena places steady ones at its structures. Compute turns the table
// into eight position and eight colour vectors, which the arena scene
// hands to the shader once a frame (ArenaScene::UploadLights). The battle
// offers the structure lights' sets to the tweak registry under "als.".

#include <cstdint>

#include "core/math/Vec3.h"

// Behaviours of a slot.
enum LightBehaviour : int {
  LB_STATIC = 0,
  LB_FLASH = 1,
  LB_MAIN_STRUCTURE = 2,
  LB_SECONDARY_STRUCTURE = 3,
  LB_CITY_CENTRE = 4,
  LB_CITY_CIRCLING = 5,
};

struct LightSlot {
  int32_t mTag = -1;
  bool mActive = false;
  Vec3 mPosition{0.0f, 0.0f, 0.0f};
  float mRadius = 0.0f;
  uint32_t mColour = 0;
  float mIntensity = 0.0f;
  int32_t mBehaviour = LB_STATIC;
  float mAge = 0.0f;
};

struct LookRecord;

// Height, radius, separation (unused by the lights) and intensity of a
// structure light set, as the tweak registry edits them.
enum LightParam : int { LP_HEIGHT, LP_RADIUS, LP_SEP, LP_INTENSITY };

// What a frame's lights are computed from, gathered by the battle.
struct LightFrame {
  float mTime = 0.0f;        // the effect clock
  float mFrameDelta = 0.0f;  // the effect clock's step
  bool mModeFlag = false;    // the arena's tactical-view flag
  bool mPlayerFlag12 = false;
  float mStars = 0.0f, mStorm = 0.0f;  // the lighting preset's sky values
  Vec3 mCentre{90.0f, 90.0f, 4.0f};
  float (*mGroundHeight)(float x, float y) = nullptr;  // flat 0 when null
};

class TransientLights {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kBlocks = 2;

  // The block of the current game state.
  static TransientLights& Get();
  static TransientLights& Block(int state);
  // The battle says which game state is current (0 live, 1 scans).
  static void SetCurrentState(int state);

  void ResetAll();
  void TagSlots(int tag, int n);
  // The first inactive slot of the tag, else the first inactive untagged
  // one; claimed (active, age 0, static). -1 when none.
  int FindFree(int tag);
  void Claim(int slot);
  void Release(int slot);
  void Set(int slot, const Vec3& position, float radius, uint32_t colour, float intensity);
  // What a claimed slot does each frame (LightBehaviour).
  void SetBehaviour(int slot, int behaviour);
  // A fading flash: tag 2, raised 4 x size, radius 12 x size.
  int Spawn(const Vec3& position, float size, uint32_t colour);
  // The first active slot carrying the tag, -1 when none does.
  int FindActive(int tag) const;
  // Moves that slot's light to (x, y) at its own height with the radius;
  // false when no light of the tag is on.
  bool MoveActive(int tag, float x, float y, float radius);
  // A location's structure light and land light become the main and the
  // secondary structure sets and colours.
  static void SetMapParams(const LookRecord& main, const LookRecord& secondary);
  // The frame's eight position and colour vectors (x, y, z, 1 / radius)
  // and (r, g, b, a) scaled; ages the flashes.
  void Compute(const LightFrame& frame, float positions[kSlots][4], float colours[kSlots][4]);

  const LightSlot& Slot(int i) const { return mSlots[i]; }

  static float sMainSet[4], sSecondarySet[4];
  static float sMainColour[4], sSecondaryColour[4];

 private:
  LightSlot mSlots[kSlots];
};
