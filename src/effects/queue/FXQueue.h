#pragma once
// The effect sprite queue. Effects do not draw as they go: while the battle
// scene is drawn, the shots' controllers, the terrain, the unit drawing and
// the scene queue textured quads into 15 lists, one per texture and blend
// group, and RenderWeaponFX draws every list in a fixed order with fixed
// render states and empties them. Whoever queues flushes by calling
// RenderWeaponFX right after, so a frame may run the pass several times.
// Lists 2, 3, 4, 5 and 11 hold shots, not quads: the pass calls each shot's
// controller (FXControl::DeferredDraw) with that list's texture bound.

#include <cstdint>

#include "core/math/Vec3.h"

struct FXShot;

// The sprite lists.
enum FXList : int {
  FXL_DECALS = 0,         // ground decals (HUD atlas cells)
  FXL_REFLECTIONS = 1,    // reflection sprites (HUD atlas cells)
  FXL_STRANDS = 2,        // deferred: smoke strands and smoke rings
  FXL_TWIST = 3,          // deferred: twisting beams without glow
  FXL_TWIST_GLOW = 4,     // deferred: twisting beams with glow
  FXL_STORM = 5,          // deferred: the storm staff
  FXL_GLOW_BEAMS = 6,     // additive beams
  FXL_PINS = 7,           // tapered pins
  FXL_BEAMS = 8,          // blended beams
  FXL_BILLBOARDS = 9,     // camera-facing glows
  FXL_GROUND_SQUARES = 10,// flat glows on the ground
  FXL_EXHAUST = 11,       // deferred: exhaust trails
  FXL_FLASHES = 12,       // muzzle flashes
  FXL_SHIELDS = 13,       // shield billboards
  FXL_RINGS = 14,         // oriented quads and rings
  FXL_COUNT = 15
};

// One queued sprite; what the fields mean depends on the list.
struct FXQuad {
  Vec3 a{0.0f, 0.0f, 0.0f};  // position, corner or start point
  Vec3 b{0.0f, 0.0f, 0.0f};  // first axis or end point
  Vec3 c{0.0f, 0.0f, 0.0f};  // second axis
  float size = 0.0f;          // size, width or texture extent
  float texU = 0.0f, texV = 0.0f;  // texture corner; beams and pins: u at start and end
  uint32_t colour = 0xFFFFFFFFu;
  FXShot* shot = nullptr;  // deferred passes
  FXQuad* next = nullptr;  // newest first
};

// The queue operations. Points are world units, z up; colours 0xAARRGGBB.
void FXQueueBeam(const Vec3& start, const Vec3& end, float width, float u0, float u1, uint32_t colour);
void FXQueueGlowBeam(const Vec3& start, const Vec3& end, float width, float u0, float u1, uint32_t colour);
void FXQueuePin(const Vec3& start, const Vec3& end, float startWidth, float endWidth, float u0, float u1,
                uint32_t colour);
// A flash from the muzzle along the unit direction; side is a unit vector.
void FXQueueFlash(const Vec3& position, const Vec3& direction, const Vec3& side, float size);
// A quad about the centre with axes direction x size; list 14 for rings.
void FXQueueQuad(int list, const Vec3& centre, const Vec3& first, const Vec3& second, float size, uint32_t colour);
// A camera-facing shield of the colour's RGB at alpha 0..1, fading to
// nothing at its lower edge.
void FXQueueShield(const Vec3& centre, float size, float alpha, uint32_t colour);
// Camera-facing and flat glows of half width `size`.
void FXQueueBillboard(const Vec3& centre, float size, uint32_t colour);
void FXQueueGroundSquare(const Vec3& centre, float size, uint32_t colour);
// A square of side `size` on the ground, textured with a HUD atlas cell.
void AddGroundDecal(const Vec3& centre, int cell, float size, uint32_t colour);
// A pooled effect sprite of a kind. Kind 11, foam, is a soft round patch of
// the HUD atlas's blob cell lying flat at the point, twice `size` across
// (the decal list draws it); no other kind exists, so others add nothing.
inline constexpr int kEffectSpriteFoam = 11;
void AddEffectSprite(const Vec3& position, int kind, float size, uint32_t colour);
// A standing reflection sprite of a HUD atlas cell under a unit.
void AddReflectionSprite(const Vec3& position, int cell, float size, uint32_t colour);
// Queues the shot for the deferred pass of list 2, 3, 4, 5 or 11.
void FXQueueShotPass(FXShot* shot, int list);
// Gives one list's records back to the pool.
void FXClearList(int list);
// Binds the list's texture on stage 0 (and as the effect's "g_txScene").
void BindListTexture(int list);
// Developer aids: a cross of three unit segments through the point, and one
// line from a (red) to b (blue).
void DrawDebugCross(const Vec3& p);
void DrawDebugSegment(const Vec3& a, const Vec3& b);
// Draws and empties all 15 lists.
void RenderWeaponFX();

// What the pass and the tests read of the queue.
namespace FXQueue {
// The list's newest record; null when empty.
const FXQuad* Head(int list);
int Count(int list);
// Records taken from the pool and not given back.
int LiveRecords();
// The lists' texture files.
const char* TextureName(int list);
// Loads the lists' textures through the texture handler (once one exists).
void LoadTextures();
// The camera's right axis and up axis used by billboards (the effects' camera link).
void CameraAxes(Vec3& right, Vec3& up, Vec3& look);
// The quad corners a list's record draws as, written to four points and
// texture coordinates per quad; returns the quads (at most 3). The render
// pass and the tests use the same geometry.
struct Corner {
  Vec3 p;
  float u, v;
  uint32_t colour;
};
int Geometry(int list, const FXQuad& q, const Vec3& right, const Vec3& up, const Vec3& look, Corner out[12]);
}  // namespace FXQueue
