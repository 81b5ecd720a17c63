/*
 * Simulates and draws simple map effects: fading streaks, coloured line segments, camera-facing
 * particles for splatter, smoke and fire, and square markers. The Add methods fill the lists with
 * random variation, Update moves and expires the entries, and Render draws everything in one pass.
 * Streaks and particles end by age, segments stay until ClearSegments, and markers stay until
 * their alive flag is dropped or ClearMarkers runs. Markers are heap objects owned here, although
 * callers hold pointers to them.
 */
#include "effects/mapfx/MapEffects.h"

#include <algorithm>
#include <cmath>

#include "core/math/Random.h"
#include "effects/particles/FxVec.h"
#include "effects/particles/ParticleLinks.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

using namespace fxvec;

namespace {

constexpr float kPi = 3.14159265358979f;

// Render indexes this with the particle list's number, so the order has to match the list
// constants.
const char* const kTextures[3] = {"Map/Splatter.BMP", "Map/Smoke1.BMP", "Map/Fire.BMP"};

Vec3 RandomCube() { return Vec3(RandFxRange(-1.0f, 1.0f), RandFxRange(-1.0f, 1.0f), RandFxRange(-1.0f, 1.0f)); }

void Bind(const char* file) {
  const Texturehandler* handler = Texturehandler::Get();
  if (!handler) return;
  const int id = ::LoadTexture(file);
  handler->Bind(id, 0);
  handler->SetSceneTexture(id);
  // The new scene texture is committed to the effect before the quads that follow are drawn.
  if (Gfx::IsShaderPath())
    if (gfx::Effect* fx = Gfx::GetEffect()) fx->CommitChanges();
}

// The texture coordinate goes first because the vertex call takes the one currently set.
void Corner(const Vec3& p, float u, float v) {
  Gfx::SetTexCoord(u, v);
  Gfx::Vertex3v(p);
}

uint32_t Rgb(const Vec3& c, uint32_t alpha) {
  // Clamped and rounded to the nearest step: 0.5 becomes 128.
  auto byte = [](float f) { return uint32_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return (alpha << 24) | (byte(c.x) << 16) | (byte(c.y) << 8) | byte(c.z);
}

}  // namespace

// The tail runs from mStart at age 0 to mEnd at age 0.5, halfway at 0.25, so the streak shortens
// towards its end point.
Vec3 MapStreak::Tail() const {
  const float k = 2.0f * mAge;
  return mEnd * k + mStart * (1.0f - k);
}

// Follows the share of life left: 0.75 of 1.5 gives 127. A start life of 0 gives 0 instead of a
// division by zero.
int MapParticle::Alpha() const {
  const float f = mStartLife > 0.0f ? mLife / mStartLife : 0.0f;
  return std::clamp(int(255.0f * f), 0, 255);
}

// Moves linearly from the birth size to the death size as life runs out; 0.1 to 0.25 is 0.175 at
// half life.
float MapParticle::Size() const {
  const float f = mStartLife > 0.0f ? mLife / mStartLife : 0.0f;
  return (1.0f - f) * mSizeDeath + f * mSizeBirth;
}

MapEffects& MapEffects::Get() {
  static MapEffects effects;
  return effects;
}

MapEffects::~MapEffects() { ClearMarkers(); }

void MapEffects::Update(float dt) {
  // Entries age before the expiry test, so one that runs out in this step is not drawn again.
  for (MapStreak& s : mStreaks) s.mAge += dt;
  mStreaks.remove_if([](const MapStreak& s) { return s.Expired(); });
  for (std::list<MapParticle>& list : mParticles) {
    for (MapParticle& p : list) {
      p.mLife -= dt;
      // The position moves by the old velocity.
      p.mPosition = p.mPosition + p.mVelocity * dt;
      p.mVelocity = p.mVelocity + p.mAcceleration * dt;
    }
    list.remove_if([](const MapParticle& p) { return p.mLife < 0.0f; });
  }
  for (auto it = mMarkers.begin(); it != mMarkers.end();) {
    // The holder of a marker clears mAlive to be rid of it; the object is deleted here, and the
    // pointer must not be used after that.
    if (!(*it)->mAlive) {
      delete *it;
      it = mMarkers.erase(it);
    } else {
      ++it;
    }
  }
}

void MapEffects::AddStreak(const Vec3& start, const Vec3& end, const Vec3& colour) {
  mStreaks.push_back(MapStreak{0.0f, start, end, colour});
}

void MapEffects::AddSegment(const Vec3& a, const Vec3& b, const Vec3& colour) {
  // Lifted slightly so that a segment laid along a surface stands just above it.
  const Vec3 lift(0.0f, 0.0f, 0.05f);
  mSegments.push_back(MapSegment{a + lift, b + lift, colour});
}

// The returned pointer is for changing the marker, not for deleting it: this class frees it in
// Update, ClearMarkers or the destructor.
MapMarker* MapEffects::AddMarker(const Vec3& position, const Vec3& colour) {
  MapMarker* m = new MapMarker{1, position, colour};
  mMarkers.push_back(m);
  return m;
}

void MapEffects::Splatter(const Vec3& o, float sLow, float sHigh, bool burstSizes, const Vec3& lift) {
  const Vec3 r = RandomCube();
  // Only draws inside the unit ball count.
  if (Dot(r, r) > 1.0f) return;
  const float s = RandFxRange(sLow, sHigh);
  MapParticle p;
  p.mPosition = o;
  p.mVelocity = r + lift;
  p.mAcceleration = kMapEffectsGravity;
  p.mLife = p.mStartLife = 1.5f;
  // Burst particles start at s and double; the others start at half of s and grow fourfold.
  p.mSizeBirth = burstSizes ? s : 0.5f * s;
  p.mSizeDeath = 2.0f * s;
  p.mAngle = RandFxRange(0.0f, 2.0f * kPi);
  p.mColour = 0xFFFFFFFFu;
  mParticles[SPLATTER].push_back(p);
}

void MapEffects::AddSplatter(const Vec3& o) { Splatter(o, 0.25f, 0.5f, false, Vec3(0.0f, 0.0f, 0.0f)); }

void MapEffects::AddSplatterBurst(const Vec3& o) {
  for (int i = 0; i < 10; ++i) Splatter(o, 0.15f, 0.25f, true, Vec3(0.0f, 0.0f, 0.0f));
}

void MapEffects::AddSplatterFountain(const Vec3& o) {
  // The upward lift of 1 cancels the strongest downward draw, so no particle starts out falling.
  for (int i = 0; i < 16; ++i) Splatter(o, 0.15f, 0.25f, true, Vec3(0.0f, 0.0f, 1.0f));
}

void MapEffects::AddFlame(const Vec3& o, const Vec3& d, float x) {
  for (int i = 0; i < 2; ++i) {
    const float r1 = RandFxRange(-1.0f, 1.0f), r2 = RandFxRange(-1.0f, 1.0f);
    MapParticle p;
    // Offset and velocity share r1 and r2 with opposite signs, so the flames draw inwards: without
    // the acceleration they would meet at o after 0.5, about the length of their life.
    p.mPosition = o - (0.25f * x) * Vec3(r1, 0.0f, r2);
    p.mVelocity = (0.5f * x) * Vec3(r1, 0.0f, r2);
    p.mAcceleration = (4.0f * x) * d;
    p.mLife = p.mStartLife = RandFxRange(0.4f, 0.6f);
    p.mSizeBirth = 0.1f * x;
    p.mSizeDeath = 0.25f * x;
    // A slight tilt, turned upside down at random for half of them, varies the single fire
    // texture.
    p.mAngle = RandFxRange(-0.5f, 0.5f) + ((RandFxU32() & 1u) ? kPi : 0.0f);
    mParticles[FIRE].push_back(p);
  }
  const Vec3 r = RandomCube();
  MapParticle smoke;
  // One smoke particle accompanies each pair of flames. It lives 3 to 6 against their 0.4 to 0.6
  // and grows eightfold, so repeated calls build a lasting plume.
  smoke.mPosition = o - r / 4.0f + d / 4.0f;
  smoke.mVelocity = (0.75f * x) * (0.1f * r + 0.75f * d);
  smoke.mAcceleration = Vec3(RandFxRange(0.03f, 0.05f), 0.0f, RandFxRange(0.08f, 0.1f));
  smoke.mLife = smoke.mStartLife = RandFxRange(3.0f, 6.0f);
  const float b = x * RandFxRange(0.15f, 0.25f);
  smoke.mSizeBirth = 0.5f * b;
  smoke.mSizeDeath = 4.0f * b;
  smoke.mAngle = RandFxRange(0.0f, 2.0f * kPi);
  mParticles[SMOKE].push_back(smoke);
}

void MapEffects::AddBlast(const Vec3& o, const Vec3& d, float x) {
  for (int i = 0; i < 12; ++i) {
    // One draw f ties speed, weight, life and size together. At f = 1 a particle is small, shoots
    // along d at 40 times x, takes full gravity and lives 0.25; at f = 0 it is four times as
    // large, barely moves, rises and lives 0.5.
    const float f = RandFxRange(0.0f, 1.0f);
    const Vec3 r = RandomCube();
    MapParticle p;
    p.mPosition = o;
    p.mVelocity = x * ((3.0f * f + 1.0f) * r + (40.0f * f) * d);
    p.mAcceleration = f * kMapEffectsGravity + Vec3(0.0f, 0.0f, 0.75f * (1.0f - f));
    p.mLife = p.mStartLife = 0.25f + 0.25f * (1.0f - f);
    const float s = x * (0.2f + 0.6f * (1.0f - f));
    p.mSizeBirth = 0.5f * s;
    p.mSizeDeath = 4.0f * s;
    p.mAngle = RandFxRange(-0.5f, 0.5f);
    mParticles[FIRE].push_back(p);
  }
  for (int q = 0; q < 12; ++q) {
    const Vec3 r = RandomCube();
    MapParticle p;
    p.mPosition = o + d / 4.0f;
    // The share along d grows with q from 0 to 11 / 3, which spreads the smoke into a column
    // instead of a ball.
    p.mVelocity = x * (r + (float(q) / 3.0f) * d);
    p.mAcceleration = Vec3(0.0f, 0.0f, RandFxRange(0.5f, 0.75f));
    p.mLife = p.mStartLife = RandFxRange(0.5f, 2.0f);
    const float b = x * RandFxRange(0.75f, 1.5f);
    p.mSizeBirth = 0.5f * b;
    p.mSizeDeath = 6.0f * b;
    p.mAngle = RandFxRange(0.0f, 2.0f * kPi);
    mParticles[SMOKE].push_back(p);
  }
}

void MapEffects::ClearMarkers() {
  for (MapMarker* m : mMarkers) delete m;
  mMarkers.clear();
}

void MapEffects::ClearSegments() { mSegments.clear(); }

void MapEffects::Render() {
  Gfx::Disable(Gfx::GFX_LIGHTING);
  // Kept for the whole pass so that the push here and the pop at the end always match.
  const bool shaders = Gfx::IsShaderPath() && Gfx::GetEffect();
  if (shaders) Gfx::PushTechnique("RenderParticle");
  else if (D3DDevice) D3DDevice->SetFvf(Gfx::kVertexFormat);

  // Streaks: from the tail, clear, to the end point in white.
  Gfx::SetColour(0xFFFFFFFFu);
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  // Depth writes are off for the see-through streaks, so they do not hide what is drawn behind
  // them later; the opaque segments turn them on again.
  Gfx::DepthMask(false);
  Gfx::Enable(Gfx::GFX_BLEND);
  if (!mStreaks.empty()) {
    Gfx::Begin(Gfx::GFX_LINES);
    for (const MapStreak& s : mStreaks) {
      // Alpha 0 at the tail and 255 at the end point; the line blends between the two.
      Gfx::SetColour(Rgb(s.mColour, 0));
      Gfx::Vertex3v(s.Tail());
      Gfx::SetColour(0xFFFFFFFFu);
      Gfx::Vertex3v(s.mEnd);
    }
    Gfx::End();
  }
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::DepthMask(true);
  if (!mSegments.empty()) {
    Gfx::Begin(Gfx::GFX_LINES);
    for (const MapSegment& s : mSegments) {
      Gfx::SetColour(Rgb(s.mColour, 255));
      Gfx::Vertex3v(s.mA);
      Gfx::Vertex3v(s.mB);
    }
    Gfx::End();
  }

  Vec3 right, up, look;
  // The camera's right and up axes span each quad, so particles and markers face the viewer.
  ParticleLinked::CameraAxes(right, up, look);
  Gfx::SetColour(0xFFFFFFFFu);
  // With culling off the winding of the quads does not matter.
  Gfx::Disable(Gfx::GFX_CULL_FACE);
  Gfx::DepthMask(false);
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  for (int list = 0; list < 3; ++list) {
    if (mParticles[list].empty()) continue;
    const bool fire = list == FIRE;
    // Read before fire overwrites it, so that it can be put back after the fire list.
    const uint32_t fog = D3DDevice ? D3DDevice->GetRenderState(gfx::RenderState::FogColour) : 0u;
    if (fire) {
      // Fire adds light and takes no fog.
      Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE);
      // With additive blending a coloured fog would be added to the picture as light; black lets
      // distant fire fade to nothing.
      if (D3DDevice) D3DDevice->SetRenderState(gfx::RenderState::FogColour, 0xFF000000u);
    }
    Bind(kTextures[list]);
    Gfx::Begin(Gfx::GFX_QUADS);
    for (const MapParticle& p : mParticles[list]) {
      const float c = std::cos(p.mAngle), s = std::sin(p.mAngle);
      const float size = p.Size();
      // The two axes turned by the particle's angle. Size is a half extent, so the quad is 2 *
      // size wide.
      const Vec3 r = size * (right * c + up * s);
      const Vec3 u = size * (up * c - right * s);
      Gfx::SetColour((uint32_t(p.Alpha()) << 24) | (p.mColour & 0xFFFFFFu));
      Corner(p.mPosition - r - u, 0.0f, 0.0f);
      Corner(p.mPosition - r + u, 0.0f, 1.0f);
      Corner(p.mPosition + r + u, 1.0f, 1.0f);
      Corner(p.mPosition + r - u, 1.0f, 0.0f);
    }
    Gfx::End();
    if (fire) {
      // Normal blending has to return here, because the markers and any later list rely on it.
      Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
      if (D3DDevice) D3DDevice->SetRenderState(gfx::RenderState::FogColour, fog);
    }
  }
  Gfx::Enable(Gfx::GFX_FOG);
  if (!mMarkers.empty()) {
    // Half extents again: a marker is 0.25 on a side, whatever its distance.
    const Vec3 r = right * 0.125f, u = up * 0.125f;
    Bind("Map/Marker.BMP");
    Gfx::Begin(Gfx::GFX_QUADS);
    for (const MapMarker* m : mMarkers) {
      Gfx::SetColour(Rgb(m->mColour, 255));
      Corner(m->mPosition - u - r, 0.0f, 0.0f);
      Corner(m->mPosition + u - r, 1.0f, 0.0f);
      Corner(m->mPosition + u + r, 1.0f, 1.0f);
      Corner(m->mPosition - u + r, 0.0f, 1.0f);
    }
    Gfx::End();
  }
  // Leaves fixed states behind instead of the ones found on entry: blending off, culling, depth
  // writes and lighting on.
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::Enable(Gfx::GFX_CULL_FACE);
  Gfx::DepthMask(true);
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::Enable(Gfx::GFX_LIGHTING);
  if (shaders) Gfx::PopTechnique();
}
