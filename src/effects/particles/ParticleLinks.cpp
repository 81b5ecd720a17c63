/*
 * Answers the effects' questions about the arena, camera and lights through one shared table of
 * function pointers. Each call checks its own pointer and otherwise uses a local default, so
 * callers need no null checks and work before any link is installed.
 */
#include "effects/particles/ParticleLinks.h"

#include "effects/lights/TransientLights.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"

namespace {

ParticleLinks gLinks;

// The fallback is loaded into the buffer first, so it is what comes back when no effect exists.
Vec3 EffectColour(const char* name, const Vec3& fallback) {
  float v[4] = {fallback.x, fallback.y, fallback.z, 1.0f};
  if (const gfx::Effect* fx = Gfx::GetEffect()) fx->GetFloats(name, v, 4);
  return Vec3(v[0], v[1], v[2]);
}

}  // namespace

// Replaces the whole table: a pointer left null returns to its default. To change one link, copy
// the current table, edit it and set it again.
void SetParticleLinks(const ParticleLinks& links) { gLinks = links; }
const ParticleLinks& GetParticleLinks() { return gLinks; }

namespace ParticleLinked {

bool HeadlessSimulation() { return gLinks.headlessSimulation && gLinks.headlessSimulation(); }

// The default 0 is not type 4, so without this link particles age at the normal rate.
int CellTypeAt(const Vec3& p) { return gLinks.cellTypeAt ? gLinks.cellTypeAt(p) : 0; }

Vec3 FogColour() {
  if (gLinks.fogColour) return gLinks.fogColour();
  return EffectColour("gFogCol", Vec3(0.6f, 0.65f, 0.7f));
}

void CameraAxes(Vec3& right, Vec3& up, Vec3& look) {
  if (gLinks.cameraAxes) {
    gLinks.cameraAxes(right, up, look);
    return;
  }
  // The camera's axes are the columns of the view matrix's rotation (its
  // inverse's rows, for a rigid view).
  const xm::Matrix& v = Gfx::GetViewMatrix();
  right = Vec3(v.m[0][0], v.m[1][0], v.m[2][0]);
  up = Vec3(v.m[0][1], v.m[1][1], v.m[2][1]);
  look = Vec3(v.m[0][2], v.m[1][2], v.m[2][2]);
}

Vec3 CameraEye() {
  if (gLinks.cameraEye) return gLinks.cameraEye();
  // For a rigid view the eye is -R^T t: the translation row taken back
  // through the rotation.
  const xm::Matrix& v = Gfx::GetViewMatrix();
  // With no rotation and a translation of (0, 0, 5) the eye is (0, 0, -5). A scaled view would
  // give a wrong point.
  const float tx = v.m[3][0], ty = v.m[3][1], tz = v.m[3][2];
  return Vec3(-(v.m[0][0] * tx + v.m[0][1] * ty + v.m[0][2] * tz), -(v.m[1][0] * tx + v.m[1][1] * ty + v.m[1][2] * tz),
              -(v.m[2][0] * tx + v.m[2][1] * ty + v.m[2][2] * tz));
}

uint32_t LightningColour() { return gLinks.lightningColour ? gLinks.lightningColour() : 0xFFD8E4FFu; }

bool LavaMap() { return gLinks.lavaMap && gLinks.lavaMap(); }

void SpawnLight(const Vec3& p, float size, uint32_t colour) {
  if (gLinks.spawnLight)
    gLinks.spawnLight(p, size, colour);
  else
    TransientLights::Get().Spawn(p, size, colour);
}

void AddBattleCloud(const Vec3& centre, float radius, float duration, int kind) {
  if (gLinks.addBattleCloud) gLinks.addBattleCloud(centre, radius, duration, kind);
}

// Reads the fog from the effect even when a fogColour link is installed. With no effect the result
// is (0.7, 0.715, 0.71).
Vec3 EnvironmentTint() {
  const Vec3 dif = EffectColour("gDifCol", Vec3(0.8f, 0.78f, 0.72f));
  const Vec3 fog = EffectColour("gFogCol", Vec3(0.6f, 0.65f, 0.7f));
  return Vec3(0.5f * (dif.x + fog.x), 0.5f * (dif.y + fog.y), 0.5f * (dif.z + fog.z));
}

}  // namespace ParticleLinked
