#pragma once
// The scenery round the open-field arena: the player's lander hanging over
// it with its two vapour trails, and two developer aids that live with it,
// a row of the five structure kinds and a random aim target for the
// animation editor. The sky scene draws the lander, the end of the arena's
// frame the trails.

#include "core/math/Vec3.h"

class ArenaScenery {
 public:
  static ArenaScenery& Get();

  // Once per run: the tweak page with the aim target's trigger.
  static void RegisterTweaks();
  // The tweak page: registers "arena.PickRandomTarget" on its first call;
  // when that trigger fires, the aim target moves to the base point plus
  // (6 r.x, 6 r.y, |6 r.z|) of a random vector r.
  static void TargetTrigger(int argument);
  // With "arena.Structures" on (off at start): structure kinds 41 to 45 in a
  // row, kind 41 + i at (centre.x + 10 i, centre.y + 15, centre.z), at scale
  // 4, finished, turning at effect time x 90 + 180 degrees.
  static constexpr int kFirstRowKind = 41;
  static constexpr int kRowLength = 5;
  static Vec3 RowPosition(const Vec3& centre, int i);
  static bool StructuresShown();
  static void RenderStructureRow();

  // The lander over the arena, unless the arena holds a live battle or
  // "arena.Ship" is off; parked unless the floating city is shown.
  static void RenderLander();
  // Both trails in the current sky's colours, wide as the hull allows
  // (ArenaScene::TrailWidth of the hangar and the ship tier).
  static void RenderTrails();
  static float TrailWidth();

  Vec3 mAimBase{0.0f, 0.0f, 0.0f};
  Vec3 mAimTarget{0.0f, 0.0f, 0.0f};
};
