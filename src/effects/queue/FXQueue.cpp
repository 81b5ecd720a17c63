/*
 * Keeps queued effect sprites as linked lists of pooled records, one list per FXList value, and
 * turns them into quads. The queueing calls take a record through Push and fill the fields that
 * Geometry will later read for that list, so the two sides have to change together. RenderWeaponFX
 * saves the render states, draws the alpha-blended lists, then the additive ones, restores the
 * states and gives the records back. Lists of shots bypass Geometry: DeferredPass calls each
 * shot's controller instead. Textures load on the first bind that finds a texture handler.
 */
#include "effects/queue/FXQueue.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "effects/particles/FxVec.h"
#include "effects/particles/ParticleLinks.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/weapons/FXControl.h"
#include "effects/weapons/FXMgr.h"
#include "effects/weapons/FXPool.h"
#include "effects/weapons/FXShot.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

using namespace fxvec;

namespace {

// Built on first use, so the pool is ready however early the first sprite is queued.
FXPool<FXQuad>& QuadPool() {
  static FXPool<FXQuad> pool;
  return pool;
}

FXQuad* gLists[FXL_COUNT] = {};
int gLive = 0;
// -1 means no texture. A new list needs its own -1 here: an omitted entry would start at 0, which
// BindListTexture takes for a loaded handle.
int gTextures[FXL_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
bool gTexturesLoaded = false;

// Indexed by FXList. Entries 6, 9 and 10 must name the same file, because RenderWeaponFX draws
// those lists under a single bind.
const char* const kTextures[FXL_COUNT] = {
    "GUI/DedovuGUI.BMP",     "GUI/DedovuGUI.BMP",      "Particles/Trail.BMP", "Particles/Pure.BMP",
    "Particles/Pure.BMP",    "Particles/Narrow.BMP",   "Particles/Beam.BMP",  "Particles/Pin.BMP",
    "Particles/Beam.BMP",    "Particles/Beam.BMP",     "Particles/Beam.BMP",  "Particles/Trail.BMP",
    "Particles/MuzzleFlash.BMP", "Particles/Shield.BMP", "Particles/Ring.BMP"};

// Records enter the lists here and leave through FXClearList, which keeps gLive equal to the
// number queued. New records go to the head, so a list draws its newest sprite first.
FXQuad* Push(int list) {
  FXQuad* q = QuadPool().Take();
  ++gLive;
  q->next = gLists[list];
  gLists[list] = q;
  return q;
}

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The HUD atlas's soft round blob, which the foam patches use.
constexpr int kFoamCell = 6;

// The texture rectangle of a 64-pixel cell of the HUD atlas's decal row.
void AtlasCell(FXQuad& q, int cell) {
  // Cells are inset by one texel on each side so that filtering does not pick up the neighbours.
  // Cell 6 spans texels 384 to 448 and is sampled from 385 to 447.
  q.texU = (64.0f * float(cell) + 1.0f) / 1024.0f;
  q.texV = 257.0f / 1024.0f;
  q.size = 62.0f / 1024.0f;
}

void Emit(const FXQueue::Corner* corners, int quads) {
  for (int i = 0; i < quads * 4; ++i) {
    Gfx::SetColour(corners[i].colour);
    Gfx::SetTexCoord(corners[i].u, corners[i].v);
    Gfx::Vertex3v(corners[i].p);
  }
}

// Every record of the list into the open quad batch.
void EmitList(int list, const Vec3& right, const Vec3& up, const Vec3& look) {
  // Room for three quads, the most Geometry writes (a pin). A shape with more quads needs a larger
  // array here and in Geometry's signature.
  FXQueue::Corner corners[12];
  for (const FXQuad* q = gLists[list]; q; q = q->next) Emit(corners, FXQueue::Geometry(list, *q, right, up, look, corners));
}

void DrawList(int list, const Vec3& right, const Vec3& up, const Vec3& look) {
  if (!gLists[list]) return;
  BindListTexture(list);
  Gfx::Begin(Gfx::GFX_QUADS);
  EmitList(list, right, up, look);
  Gfx::End();
}

// A deferred pass: each queued shot's controller draws inside one batch.
void DeferredPass(int list) {
  if (!gLists[list]) return;
  BindListTexture(list);
  FXMgr* mgr = FXMgr::Get();
  Gfx::Begin(Gfx::GFX_QUADS);
  for (const FXQuad* q = gLists[list]; q; q = q->next)
    if (q->shot && mgr)
      if (FXControl* c = mgr->GetControl(q->shot->mType)) c->DeferredDraw(*q->shot, list);
  Gfx::End();
}

void SetRenderState(gfx::RenderState state, uint32_t value) {
  if (D3DDevice) D3DDevice->SetRenderState(state, value);
}

// Switches the running technique under the pass's own entry on the stack.
void UseTechnique(bool shaders, const char* name) {
  if (!shaders) return;
  Gfx::EndTechnique();
  Gfx::ApplyTechnique(name);
}

// The states the pass changes, as the caller had them.
struct SavedStates {
  // A render state that the pass starts to change must be added here, or it leaks to the caller.
  // The blend factors are listed because of BlendFunc, the cull mode because of SetCull.
  static constexpr gfx::RenderState kStates[] = {
      gfx::RenderState::BlendEnable, gfx::RenderState::AlphaTestEnable, gfx::RenderState::CullMode,
      gfx::RenderState::DepthWrite,  gfx::RenderState::DepthEnable,     gfx::RenderState::SrcBlend,
      gfx::RenderState::DestBlend};
  uint32_t values[std::size(kStates)] = {};
  SavedStates() {
    if (D3DDevice)
      for (size_t i = 0; i < std::size(kStates); ++i) values[i] = D3DDevice->GetRenderState(kStates[i]);
  }
  void Restore() const {
    if (D3DDevice)
      for (size_t i = 0; i < std::size(kStates); ++i) D3DDevice->SetRenderState(kStates[i], values[i]);
  }
};

void ClearAll() {
  for (int i = 0; i < FXL_COUNT; ++i) FXClearList(i);
}

}  // namespace

// Geometry moves the edges by the width to both sides, so a width of 0.5 draws a strip one unit
// across.
void FXQueueBeam(const Vec3& start, const Vec3& end, float width, float u0, float u1, uint32_t colour) {
  FXQuad* q = Push(FXL_BEAMS);
  q->a = start, q->b = end, q->size = width, q->texU = u0, q->texV = u1, q->colour = colour;
}

void FXQueueGlowBeam(const Vec3& start, const Vec3& end, float width, float u0, float u1, uint32_t colour) {
  FXQuad* q = Push(FXL_GLOW_BEAMS);
  q->a = start, q->b = end, q->size = width, q->texU = u0, q->texV = u1, q->colour = colour;
}

void FXQueuePin(const Vec3& start, const Vec3& end, float startWidth, float endWidth, float u0, float u1,
                uint32_t colour) {
  FXQuad* q = Push(FXL_PINS);
  // The two widths ride in the second axis.
  q->a = start, q->b = end, q->c = Vec3(startWidth, endWidth, 0.0f), q->texU = u0, q->texV = u1, q->colour = colour;
}

void FXQueueFlash(const Vec3& position, const Vec3& direction, const Vec3& side, float size) {
  FXQuad* q = Push(FXL_FLASHES);
  // The flash starts at the muzzle rather than being centred on it. With size 2 it reaches 2 units
  // forward and 1 unit to either side, a square for perpendicular axes.
  q->a = position, q->b = direction * size, q->c = side * (size * 0.5f), q->size = size, q->colour = 0xFFFFFFFFu;
}

void FXQueueQuad(int list, const Vec3& centre, const Vec3& first, const Vec3& second, float size, uint32_t colour) {
  // An index outside the lists is dropped before a record is taken. For rings the axes reach out
  // from the centre both ways, so unit axes with size 3 give a quad 6 units across.
  if (list < 0 || list >= FXL_COUNT) return;
  FXQuad* q = Push(list);
  q->a = centre, q->b = first * size, q->c = second * size, q->size = size, q->colour = colour;
}

void FXQueueShield(const Vec3& centre, float size, float alpha, uint32_t colour) {
  FXQuad* q = Push(FXL_SHIELDS);
  const float scaled = alpha * 255.0f;
  // The negated test sends NaN to 0, and the limits come before the cast because converting an
  // out-of-range float is undefined. Alpha 0.5 gives 127.5, stored as 127; the alpha byte of the
  // passed colour is discarded.
  const uint32_t a = !(scaled > 0.0f) ? 0u : scaled >= 255.0f ? 255u : uint32_t(scaled);
  q->a = centre, q->size = size, q->colour = (a << 24) | (colour & 0x00FFFFFFu);
}

void FXQueueBillboard(const Vec3& centre, float size, uint32_t colour) {
  FXQuad* q = Push(FXL_BILLBOARDS);
  q->a = centre, q->size = size, q->colour = colour;
}

void FXQueueGroundSquare(const Vec3& centre, float size, uint32_t colour) {
  FXQuad* q = Push(FXL_GROUND_SQUARES);
  q->a = centre, q->size = size, q->colour = colour;
}

void AddGroundDecal(const Vec3& centre, int cell, float size, uint32_t colour) {
  FXQuad* q = Push(FXL_DECALS);
  // Geometry grows a decal from its corner, so the centre moves back by half the side: centre (10,
  // 10) with size 4 covers 8 to 12 on both axes. The record's own size field is the texture
  // extent, set by AtlasCell.
  q->a = centre - Vec3(size / 2.0f, size / 2.0f, 0.0f);
  q->b = Vec3(size, 0.0f, 0.0f);
  q->c = Vec3(0.0f, size, 0.0f);
  q->colour = colour;
  AtlasCell(*q, cell);
}

void AddEffectSprite(const Vec3& position, int kind, float size, uint32_t colour) {
  if (kind != kEffectSpriteFoam || !std::isfinite(size) || size <= 0.0f) return;
  // Lifted a little off the water it lies on, so the surface does not fight it.
  AddGroundDecal(position + Vec3(0.0f, 0.0f, 0.02f), kFoamCell, 2.0f * size, colour);
}

void AddReflectionSprite(const Vec3& position, int cell, float size, uint32_t colour) {
  FXQuad* q = Push(FXL_REFLECTIONS);
  // Size 1.5 gives 2.5, which is kept, and an upright axis of 15 units; size 1.6 gives 2.6, which
  // drops to 1.5 and an axis of 9.
  float s = size + 1.0f;
  // Large sprites are held short, not at the limit.
  if (s > 2.5f) s = 1.5f;
  Vec3 right, up, look;
  // The right axis is taken now, at queueing, while billboards get theirs in RenderWeaponFX. The
  // camera must therefore be set before reflections are queued.
  FXQueue::CameraAxes(right, up, look);
  q->a = position + Vec3(0.0f, 0.0f, 0.25f);
  q->b = right * 3.0f;
  q->c = Vec3(0.0f, 0.0f, 6.0f * s);
  q->colour = colour;
  AtlasCell(*q, cell);
}

// Only the pointer is stored, so the shot must outlive the next RenderWeaponFX or FXClearList of
// this list. Null shots and lists that hold quads are refused.
void FXQueueShotPass(FXShot* shot, int list) {
  if (!shot || !(list == FXL_STRANDS || list == FXL_TWIST || list == FXL_TWIST_GLOW || list == FXL_STORM ||
                 list == FXL_EXHAUST))
    return;
  Push(list)->shot = shot;
}

void FXClearList(int list) {
  if (list < 0 || list >= FXL_COUNT) return;
  while (FXQuad* q = gLists[list]) {
    // The link is read before Give, since the record belongs to the pool afterwards.
    gLists[list] = q->next;
    QuadPool().Give(q);
    --gLive;
  }
}

// Has to be called before Gfx::Begin. On the shader path a technique is already running, so the
// new scene texture must be committed to reach the following draw.
void BindListTexture(int list) {
  if (list < 0 || list >= FXL_COUNT) return;
  if (!gTexturesLoaded) FXQueue::LoadTextures();
  const Texturehandler* handler = Texturehandler::Get();
  if (!handler || gTextures[list] < 0) return;
  handler->Bind(gTextures[list], 0);
  handler->SetSceneTexture(gTextures[list]);
  if (Gfx::IsShaderPath())
    if (gfx::Effect* fx = Gfx::GetEffect()) fx->CommitChanges();
}

void DrawDebugCross(const Vec3& p) {
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::Begin(Gfx::GFX_LINES);
  for (const Vec3& axis : {Vec3(0.5f, 0.0f, 0.0f), Vec3(0.0f, 0.5f, 0.0f), Vec3(0.0f, 0.0f, 0.5f)}) {
    Gfx::Vertex3v(p - axis);
    Gfx::Vertex3v(p + axis);
  }
  Gfx::End();
}

void DrawDebugSegment(const Vec3& a, const Vec3& b) {
  Gfx::Begin(Gfx::GFX_LINES);
  Gfx::SetColour(0xFFFF0000u);
  Gfx::Vertex3v(a);
  Gfx::SetColour(0xFF0000FFu);
  Gfx::Vertex3v(b);
  Gfx::End();
}

void RenderWeaponFX() {
  // The headless simulation arena draws nothing; what it queued goes.
  if (ParticleLinked::HeadlessSimulation()) {
    // Without this the lists would grow with every headless pass and keep pointers to shots that
    // have ended.
    ClearAll();
    return;
  }
  Vec3 right, up, look;
  FXQueue::CameraAxes(right, up, look);
  // Must be constructed before the first state change below, or Restore would put back the pass's
  // own values.
  const SavedStates saved;
  const bool shaders = Gfx::IsShaderPath() && Gfx::GetEffect();
  if (shaders) Gfx::PushTechnique("RenderPtcl");
  SetRenderState(gfx::RenderState::BlendEnable, 1);
  SetRenderState(gfx::RenderState::AlphaTestEnable, 0);
  if (D3DDevice) D3DDevice->SetCull(gfx::Cull::None);
  // Translucent sprites must not hide the ones drawn after them, so they write no depth; the depth
  // test still hides them behind solid geometry.
  SetRenderState(gfx::RenderState::DepthWrite, 0);
  SetRenderState(gfx::RenderState::DepthEnable, 1);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);

  DrawList(FXL_DECALS, right, up, look);
  if (gLists[FXL_REFLECTIONS]) {
    UseTechnique(shaders, "RenderCliffRef");
    // Most of a reflection hangs below its point, where testing against the ground's depth could
    // hide it. Depth testing and the technique go back right after, since the later lists need
    // both.
    SetRenderState(gfx::RenderState::DepthEnable, 0);
    DrawList(FXL_REFLECTIONS, right, up, look);
    SetRenderState(gfx::RenderState::DepthEnable, 1);
    UseTechnique(shaders, "RenderPtcl");
  }
  DeferredPass(FXL_STRANDS);
  DrawList(FXL_BEAMS, right, up, look);
  DeferredPass(FXL_TWIST);
  // Particle sprites are drawn in two parts: argument 0 here under alpha blending, argument 1 at
  // the end of the additive half.
  if (ParticleSystem::Get()) ParticleSystem::DrawSprites(0);

  // From here on colours are added to the picture. The blended lists have to come first, as
  // drawing them over the glows would dim the glows.
  UseTechnique(shaders, "RenderPtclGlow");
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE);
  DeferredPass(FXL_TWIST_GLOW);
  DeferredPass(FXL_STORM);
  DeferredPass(FXL_EXHAUST);
  if (gLists[FXL_GLOW_BEAMS] || gLists[FXL_BILLBOARDS] || gLists[FXL_GROUND_SQUARES]) {
    // The three share the beam texture: one batch.
    BindListTexture(FXL_GLOW_BEAMS);
    Gfx::Begin(Gfx::GFX_QUADS);
    for (int list : {FXL_GLOW_BEAMS, FXL_BILLBOARDS, FXL_GROUND_SQUARES}) EmitList(list, right, up, look);
    Gfx::End();
  }
  for (int list : {FXL_PINS, FXL_RINGS, FXL_FLASHES, FXL_SHIELDS}) DrawList(list, right, up, look);
  if (ParticleSystem::Get()) ParticleSystem::DrawSprites(1);

  // Back to the caller's technique and states: blending, depth writes and
  // culling as they were before the pass.
  if (shaders) Gfx::PopTechnique();
  // Follows the pop so that the saved values win over whatever ending the technique does to the
  // states.
  saved.Restore();
  // A later pass in the same frame would otherwise draw these sprites a second time.
  ClearAll();
}

namespace FXQueue {

const FXQuad* Head(int list) { return list >= 0 && list < FXL_COUNT ? gLists[list] : nullptr; }

int Count(int list) {
  int n = 0;
  for (const FXQuad* q = Head(list); q; q = q->next) ++n;
  return n;
}

int LiveRecords() { return gLive; }

const char* TextureName(int list) { return list >= 0 && list < FXL_COUNT ? kTextures[list] : ""; }

void LoadTextures() {
  // Leaves gTexturesLoaded false, so a later bind tries again once a handler exists.
  if (!Texturehandler::Get()) return;
  for (int i = 0; i < FXL_COUNT; ++i) gTextures[i] = ::LoadTexture(kTextures[i]);
  gTexturesLoaded = true;
}

void CameraAxes(Vec3& right, Vec3& up, Vec3& look) { ParticleLinked::CameraAxes(right, up, look); }

// Depends on its arguments alone and writes each quad's corners in order round its edge. Lists of
// shots and unknown indices return 0 and leave the output untouched.
int Geometry(int list, const FXQuad& q, const Vec3& right, const Vec3& up, const Vec3& look, Corner out[12]) {
  const uint32_t c = q.colour;
  auto put = [&](int i, const Vec3& p, float u, float v, uint32_t colour) { out[i] = Corner{p, u, v, colour}; };
  switch (list) {
    case FXL_DECALS:
      put(0, q.a, q.texU, q.texV, c);
      put(1, q.a + q.b, q.texU + q.size, q.texV, c);
      put(2, q.a + q.b + q.c, q.texU + q.size, q.texV + q.size, c);
      put(3, q.a + q.c, q.texU, q.texV + q.size, c);
      return 1;
    case FXL_REFLECTIONS:
      // The axis c points up, so with c 12 units long the sprite runs from 12 below the point to
      // 2.4 above it. The cell's texV edge lies at the bottom, which flips the picture vertically.
      put(0, q.a - q.c - q.b, q.texU, q.texV, c);
      put(1, q.a - q.c + q.b, q.texU + q.size, q.texV, c);
      put(2, q.a + 0.2f * q.c + q.b, q.texU + q.size, q.texV + q.size, c);
      put(3, q.a + 0.2f * q.c - q.b, q.texU, q.texV + q.size, c);
      return 1;
    case FXL_BEAMS:
    case FXL_GLOW_BEAMS: {
      const Vec3 d = q.b - q.a;
      // Two strips cross along the beam, so one still shows when the other is seen edge-on. For a
      // beam along (3, 4, 0) the first side is (-0.8, 0.6, 0) times the size; the second is
      // straight up.
      const Vec3 sides[2] = {Normalised(Vec3(-d.y, d.x, 0.0f)) * q.size, Vec3(0.0f, 0.0f, q.size)};
      for (int k = 0; k < 2; ++k) {
        put(4 * k + 0, q.a - sides[k], q.texU, 0.0f, c);
        put(4 * k + 1, q.a + sides[k], q.texU, 1.0f, c);
        put(4 * k + 2, q.b + sides[k], q.texV, 1.0f, c);
        put(4 * k + 3, q.b - sides[k], q.texV, 0.0f, c);
      }
      return 2;
    }
    case FXL_BILLBOARDS:
    case FXL_SHIELDS:
    case FXL_GROUND_SQUARES: {
      const bool flat = list == FXL_GROUND_SQUARES;
      const Vec3 r = flat ? Vec3(q.size, 0.0f, 0.0f) : right * q.size;
      const Vec3 u = flat ? Vec3(0.0f, q.size, 0.0f) : up * q.size;
      const uint32_t low = list == FXL_SHIELDS ? 0u : c;
      put(0, q.a + u - r, 0.0f, 0.0f, c);
      put(1, q.a + u + r, 0.0f, 1.0f, c);
      put(2, q.a - u + r, 1.0f, 1.0f, low);
      put(3, q.a - u - r, 1.0f, 0.0f, low);
      return 1;
    }
    case FXL_PINS: {
      const Vec3 d = Normalised(q.b - q.a);
      // Perpendicular to both the pin and the view direction, which turns the strip towards the
      // camera. It is not normalised, so a pin narrows as it turns to point along the view.
      const Vec3 s = Cross(d, look);
      const float w1 = q.c.x, w2 = q.c.y;
      // The caps extend the pin by half its width at each end: widths 1 and 0.5 add 0.5 before the
      // start and 0.25 after the end. They take the texture from 0 to texU and from texV to 1, so
      // the length of the body does not stretch the ends.
      const Vec3 capStart = q.a - d * (w1 / 2.0f), capEnd = q.b + d * (w2 / 2.0f);
      const Vec3 p[4] = {capStart, q.a, q.b, capEnd};
      const float u[4] = {0.0f, q.texU, q.texV, 1.0f};
      const float w[4] = {w1, w1, w2, w2};
      for (int k = 0; k < 3; ++k) {
        put(4 * k + 0, p[k] - s * w[k], u[k], 0.0f, c);
        put(4 * k + 1, p[k] + s * w[k], u[k], 1.0f, c);
        put(4 * k + 2, p[k + 1] + s * w[k + 1], u[k + 1], 1.0f, c);
        put(4 * k + 3, p[k + 1] - s * w[k + 1], u[k + 1], 0.0f, c);
      }
      return 3;
    }
    case FXL_RINGS:
      put(0, q.a - q.b - q.c, 0.0f, 0.0f, c);
      put(1, q.a - q.b + q.c, 0.0f, 1.0f, c);
      put(2, q.a + q.b + q.c, 1.0f, 1.0f, c);
      put(3, q.a + q.b - q.c, 1.0f, 0.0f, c);
      return 1;
    // Drawn in plain white; the record's colour is not read.
    case FXL_FLASHES:
      put(0, q.a - q.c, 0.0f, 0.0f, 0xFFFFFFFFu);
      put(1, q.a + q.c, 0.0f, 1.0f, 0xFFFFFFFFu);
      put(2, q.a + q.b + q.c, 1.0f, 1.0f, 0xFFFFFFFFu);
      put(3, q.a + q.b - q.c, 1.0f, 0.0f, 0xFFFFFFFFu);
      return 1;
    default:
      return 0;
  }
}

}  // namespace FXQueue
