#pragma once
// What the effects read of the layers above them: the live battle, the
// camera and the transient lights. The shell installs the links at start-up
// (app/shell/LayerLinks.cpp); until then, and for any link left null, the
// defaults below hold.

#include <cstdint>

#include "core/math/Vec3.h"

struct ParticleLinks {
  // The current arena runs a headless simulation (default: no).
  bool (*headlessSimulation)() = nullptr;
  // The ground cell type under (x, y) of the current arena: 0 while its map
  // is not live, 4 off the map (default: 0).
  int (*cellTypeAt)(const Vec3& p) = nullptr;
  // The current arena's fog colour, 0..1 (default: the effect's "gFogCol").
  Vec3 (*fogColour)() = nullptr;
  // The camera's right, up and look axes (default: read from the drawing
  // layer's view matrix).
  void (*cameraAxes)(Vec3& right, Vec3& up, Vec3& look) = nullptr;
  // The camera's eye point (default: from the drawing layer's view matrix).
  Vec3 (*cameraEye)() = nullptr;
  // The current arena's lightning colour, 0xAARRGGBB (default: pale blue
  // white) and whether its map has lava (default: no).
  uint32_t (*lightningColour)() = nullptr;
  bool (*lavaMap)() = nullptr;
  // A transient point light at p (default: a flash of the battle's
  // transient lights).
  void (*spawnLight)(const Vec3& p, float size, uint32_t colour) = nullptr;
  // A battlefield cloud of the current arena (kind 2 smoke, 3 poison) that
  // blocks lines of sight (default: none).
  void (*addBattleCloud)(const Vec3& centre, float radius, float duration, int kind) = nullptr;
};

void SetParticleLinks(const ParticleLinks& links);
const ParticleLinks& GetParticleLinks();

namespace ParticleLinked {

bool HeadlessSimulation();
int CellTypeAt(const Vec3& p);
Vec3 FogColour();
void CameraAxes(Vec3& right, Vec3& up, Vec3& look);
void SpawnLight(const Vec3& p, float size, uint32_t colour);
Vec3 CameraEye();
uint32_t LightningColour();
bool LavaMap();
void AddBattleCloud(const Vec3& centre, float radius, float duration, int kind);
// Half the sum of the environment's diffuse and fog colours ("gDifCol" and
// "gFogCol" as the effect holds them), the tint of lit puff types.
Vec3 EnvironmentTint();

}  // namespace ParticleLinked
