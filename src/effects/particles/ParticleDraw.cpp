/*
 * Turns the live particles into textured quads built on the camera's axes, in three separate
 * draws: plain sprites, smoke animated from a frame atlas, and puffs sorted by depth. Each draw
 * walks a kind's linked list without changing it and derives size, colour and position from the
 * life fraction t = age / lifetime, so nothing here ages or retires a particle. Sprites and smoke
 * go straight to Gfx between Begin and End, while puffs first pass through a shared sort buffer
 * and then to a billboard batch. An empty kind returns before any render state is touched.
 */
#include "effects/particles/ParticleDraw.h"

#include <algorithm>
#include <cmath>

#include "core/math/Colour.h"
#include "effects/particles/FxVec.h"
#include "effects/particles/ParticleLinks.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/puffs/PuffBillboards.h"
#include "effects/puffs/PuffTypes.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

using namespace fxvec;

namespace {

constexpr const char* kSmokyAtlas = "Out/Fluid/SmokeAnim.BMP";

void Corner(const Vec3& p, float u, float v) {
  Gfx::SetTexCoord(u, v);
  Gfx::Vertex3v(p);
}

// Binds a kind's texture on stage 0 and hands it to the effect or to the
// fixed-function draws.
void BindKindTexture(int textureId) {
  // With no handler nothing is bound, and the quads that follow use whatever texture was set
  // before.
  const Texturehandler* handler = Texturehandler::Get();
  if (!handler) return;
  handler->Bind(textureId, 0);
  handler->SetSceneTexture(textureId);
  if (Gfx::IsShaderPath())
    if (gfx::Effect* fx = Gfx::GetEffect()) fx->CommitChanges();
}

void DrawSpriteKind(int kindIndex, const Vec3& right, const Vec3& up) {
  const ParticleKind& kind = ParticleSystem::Kind(kindIndex);
  if (!kind.head) return;
  BindKindTexture(kind.textureId);
  // POW adds its light to the picture; the other kinds cover what lies behind them in proportion
  // to alpha.
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, kindIndex == PK_POW ? Gfx::GFX_ONE : Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  Gfx::Begin(Gfx::GFX_QUADS);
  for (const Particle* p = kind.head; p; p = p->next) {
    const float t = p->age / p->lifetime;
    Gfx::SetColour(SpriteColour(p->startColour, p->endColour, t));
    const float h = (p->startSize + t * (p->endSize - p->startSize)) / 2.0f;
    if (kindIndex == PK_SMASH) {
      // A streak along the stored length vector that tips down as it ages.
      const float h2 = h * h;
      // The half-width factor climbs from 0.25 at birth to 0.75 at the end of life, on top of the
      // squared half-size.
      const Vec3 side = p->acceleration * (h2 * (t + 0.5f) * 0.5f);
      Vec3 length = p->velocity * h2;
      // Only the far edge uses this vector, so it sinks one unit per second of age while the near
      // edge stays level.
      length.z -= p->age;
      const Vec3 centre = p->position - p->velocity * (0.1f * h2);
      Corner(centre - side, 0.0f, 0.0f);
      Corner(centre + side, 0.0f, 1.0f);
      Corner(centre + length + side, 1.0f, 1.0f);
      Corner(centre + length - side, 1.0f, 0.0f);
      continue;
    }
    const float theta = p->spin * p->age;
    const float c = std::cos(theta), s = std::sin(theta);
    // Turning both axes by the same angle keeps the sprite square and facing the camera.
    const Vec3 r = h * (right * c + up * s);
    const Vec3 u = h * (up * c - right * s);
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (kindIndex == PK_CLOUD_CELL) u0 = p->uMin, v0 = p->vMin, u1 = p->uMax, v1 = p->vMax;
    // The upper corners take v1 and the lower ones v0, so v runs upwards on the sprite.
    Corner(p->position - r + u, u0, v1);
    Corner(p->position + r + u, u1, v1);
    Corner(p->position + r - u, u1, v0);
    Corner(p->position - r - u, u0, v0);
  }
  Gfx::End();
}

}  // namespace

// Integer arithmetic throughout: the start colour weighs d, the end colour 255 - d. At t = 0.5, b
// is 127, so alpha is 128 and d is 128 * 128 >> 8 = 64; a channel going from 255 to 0 then reads
// 63. The weights sum to 255 but the shift divides by 256, so a constant 255 channel comes out as
// 254.
uint32_t SpriteColour(uint32_t startColour, uint32_t endColour, float t) {
  const float scaled = 255.0f * t;
  // NaN and negative life fractions read as 0, past the end as 255.
  const int b = !(scaled > 0.0f) ? 0 : scaled >= 255.0f ? 255 : int(scaled);
  const uint32_t d = uint32_t((255 - b) * (255 - b)) >> 8;
  uint32_t out = uint32_t(255 - b) << 24;
  for (int shift : {16, 8, 0}) {
    const uint32_t s = (startColour >> shift) & 0xFF, e = (endColour >> shift) & 0xFF;
    out |= ((s * d + e * (255 - d)) >> 8) << shift;
  }
  return out;
}

// The frame number wraps after 256 frames, or 25.6 seconds. For example 2.75 s gives f = 27.5:
// frame 27, which is column 11 of row 1 (u0 = 0.6875, v0 = 0.0625), with a blend of 0.5.
SmokyCell SmokyAtlasCell(float animTime) {
  const float f = std::fmod(animTime * 10.0f, 256.0f);
  int n = 0;
  float blend = 0.0f;
  // A negative or non-finite time falls back to the first cell.
  if (f >= 0.0f && f < 256.0f) {
    n = int(f);
    blend = f - float(n);
    if (n >= 256) n = 0, blend = 0.0f;
  }
  const float u0 = float(n % 16) * 0.0625f, v0 = float(n / 16) * 0.0625f;
  return SmokyCell{u0, v0, u0 + 0.0625f, v0 + 0.0625f, blend};
}

void DrawSmokyQuad(const Vec3& right, const Vec3& up, const Vec3& centre, float angle, float animTime, float t,
                   float age, float halfSize, float opacity) {
  const SmokyCell cell = SmokyAtlasCell(animTime);
  // The smoke reaches its full opacity after the first fifth of its life.
  const float fadeIn = std::clamp(5.0f * t, 0.0f, 1.0f);
  const float s = halfSize * std::sin(angle), c = halfSize * std::cos(angle);
  Vec3 p = c * right + s * up;
  Vec3 q = s * right - c * up;
  // The quad grows sideways with age; its height does not.
  const float k = 1.0f + age / 2.0f;
  // Only the world x and y parts are stretched, after the rotation, so z extents keep their size.
  // At age 2 the factor is 2.
  p.x *= k, p.y *= k, q.x *= k, q.y *= k;
  // The channels carry the frame blend, the life fraction and the opacity.
  Gfx::SetColour(ColourToARGB(Vec4{1.0f - cell.blend, 1.0f - t, 0.0f, fadeIn * opacity}));
  Corner(centre - q - p, cell.u0, cell.v1);
  Corner(centre + p - q, cell.u1, cell.v1);
  Corner(centre + p + q, cell.u1, cell.v0);
  Corner(centre + q - p, cell.u0, cell.v0);
}

// Entries past the current prefix keep particle pointers from earlier draws, so read only as many
// as BuildPuffDrawList returned. A later build may also move the storage.
std::vector<PuffDrawEntry>& PuffDrawList() {
  static std::vector<PuffDrawEntry> list;
  return list;
}

int BuildPuffDrawList(const Vec3& look) {
  std::vector<PuffDrawEntry>& list = PuffDrawList();
  int n = 0;
  for (const Particle* p = ParticleSystem::Kind(PK_BILLOW).head; p; p = p->next, ++n) {
    const float t = p->age / p->lifetime;
    Vec3 position = p->position;
    if (p->PuffType() == 1) {
      // The two stored displacements, reached along t² and 1 - (1 - t)².
      const float e = 1.0f - (1.0f - t) * (1.0f - t);
      // Halfway through life a quarter of the first displacement and three quarters of the second
      // are applied; at t = 1 both are applied in full.
      position = position + p->velocity * (t * t) + p->acceleration * e;
    }
    // The fourth power brings the size close to its end value early: at half life g is 1/16,
    // leaving 15/16 of the weight on endSize.
    const float g = (1.0f - t) * (1.0f - t) * (1.0f - t) * (1.0f - t);
    const float size = p->startSize * g + p->endSize * (1.0f - g);
    if (list.size() < size_t(n) + 1) list.resize(list.size() + 100);
    list[size_t(n)] = PuffDrawEntry{Dot(look, position), position, size, p};
  }
  // Stability keeps puffs of equal depth in list order. Only the prefix is sorted, which keeps
  // stale entries out.
  if (n > 1) std::stable_sort(list.begin(), list.begin() + n, &PuffDepthGreater);
  return n;
}

void ParticleSystem::DrawSprites(int pass) {
  Vec3 right, up, look;
  ParticleLinked::CameraAxes(right, up, look);
  if (pass == 0) {
    for (int kind : {PK_SMOKE, PK_SMOKE_GLOW, PK_SMASH}) DrawSpriteKind(kind, right, up);
  } else {
    for (int kind : {PK_POW, PK_CLOUD_CELL, PK_SPARK, PK_SICK}) DrawSpriteKind(kind, right, up);
  }
}

void ParticleSystem::DrawSmoky() {
  const ParticleKind& kind = Kind(PK_SMOKY_CLOUD);
  if (!kind.head || !D3DDevice) return;
  // Smoke writes no depth; the caller's depth writes come back afterwards.
  const uint32_t depthWrite = D3DDevice->GetRenderState(gfx::RenderState::DepthWrite);
  D3DDevice->SetRenderState(gfx::RenderState::DepthWrite, 0);
  Vec3 right, up, look;
  ParticleLinked::CameraAxes(right, up, look);
  if (gfx::Effect* fx = Gfx::GetEffect()) {
    const Texturehandler* handler = Texturehandler::Get();
    fx->SetTexture("g_txScene", handler ? handler->GetTexture(LoadTexture(kSmokyAtlas)) : nullptr);
    fx->SetMatrix("g_mWVP", &Gfx::GetWorldViewProj().m[0][0]);
  }
  {
    // The inner braces end the technique scope before the depth-write state is put back.
    TechniqueScope technique("Smoky");
    D3DDevice->SetCull(gfx::Cull::None);
    Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
    Gfx::Begin(Gfx::GFX_QUADS);
    for (const Particle* p = kind.head; p; p = p->next) {
      const float t = p->age / p->lifetime;
      const float w = 1.0f - t * t;
      const float e = 1.0f - (1.0f - t) * (1.0f - t);
      const float h = (p->startSize + (p->endSize - p->startSize) * e) / 2.0f;
      // The animation starts a fifth of the way in and slows down with age: a 5 s lifetime runs
      // from 1 s to 5 s, atlas frames 10 to 50, before the uMin offset.
      const float animTime = (1.0f - 0.8f * (1.0f - t) * (1.0f - t)) * p->lifetime + p->uMin;
      // Pulled towards the camera by its half-size.
      const Vec3 centre = p->position - h * look;
      DrawSmokyQuad(right, up, centre, t * p->spin + p->vMin, animTime, t, p->age, h, w);
    }
    Gfx::End();
  }
  D3DDevice->SetRenderState(gfx::RenderState::DepthWrite, depthWrite);
}

// The list holds pointers into the live particles, so it is built and used up within one call,
// with no particle released in between.
void ParticleSystem::DrawPuffs() {
  if (!Kind(PK_BILLOW).head) return;
  PuffBillboards batch;
  batch.Begin();
  Vec3 right, up, look;
  ParticleLinked::CameraAxes(right, up, look);
  const int n = BuildPuffDrawList(look);
  const std::vector<PuffDrawEntry>& list = PuffDrawList();
  for (int i = 0; i < n; ++i) {
    const PuffDrawEntry& e = list[size_t(i)];
    const Particle& p = *e.particle;
    // The type is stored in a colour field and can hold any value, so it is clamped before the
    // lookup.
    const int type = std::clamp(p.PuffType(), 0, kPuffTypeCount - 1);
    // The entry's position is passed, not the particle's own, because type 1 puffs are displaced
    // while the list is built.
    batch.Add(e.position, p.age, p.lifetime, p.vMin, p.uMin, e.size, GetPuffType(type));
  }
  batch.End();
}
