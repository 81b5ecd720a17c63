#pragma once
// The structures the scenes draw in place of the arena's own: the launch of
// the Ormhold (the rising base with its explosions, dust and rock ring) and
// the three faction sieges.

#include <array>

#include "core/math/Vec3.h"

inline constexpr int kLaunchExplosions = 71;

struct LaunchExplosion {
  float time;  // the launch progress it goes off at
  float x, y, z;
};
// The launch site's explosions, their times rising from 0.1 to 0.918.
const std::array<LaunchExplosion, kLaunchExplosions>& LaunchExplosionTable();
void ArmLaunchExplosions(std::array<bool, kLaunchExplosions>& armed);
// Every armed record due by the progress explodes once (its height moved by
// [-3, 2), size 1 + (1 - progress) x [2, 4), 32 debris) and is disarmed;
// gives how many went off.
int FireLaunchExplosions(std::array<bool, kLaunchExplosions>& armed, float progress);

// The interface's fader over the launch: 1 - c^6 with c = clamp(1.2
// progress - 0.2); the interface drawn through the fader ("gUIFader")
// fades out as the base rises.
float LaunchUIFader(float progress);
// Sets the fader; the launch puts it back to 1 when it ends.
void SetUIFader(float fade);
// The technique of the launch's second pass, the dust over the six parts,
// and that pass: the six parts at the point and angle with the dust
// texture blended over what lies behind them.
inline constexpr const char* kLaunchDustTechnique = "RenderStructureDust";
void DrawOrmholdDust(const Vec3& at, float angle);

// How far the base has risen: 50 c^3 - 2 with c = clamp(1.2 progress - 0.2).
float LaunchRise(float progress);
// Chunk i of the rock ring: its offset from the base's start, its outward
// tilt and turn (degrees) and its vertical stretch.
struct RockChunk {
  Vec3 offset;
  float tilt, turn, stretch;
};
RockChunk LaunchRockChunk(int i, float progress);

// The launch at a progress: explosions, the interface's fader, the rising
// base in its two passes (the second the dust over it), the dust cloud and
// the rock ring.
void LaunchScene(float progress, float step, std::array<bool, kLaunchExplosions>& armed);

enum SiegeKind { kSiegeMechanist, kSiegeDominion, kSiegeOrder };
// A faction's siege of the Ormhold in place of the arena's structures:
// returns true (the arena draws none of its own).
bool SiegeScene(SiegeKind kind, bool explosions);
