/*
 * Simulates a small set of particles and steers the capture that renders them into numbered
 * frames. Reset spawns the particles and reads the puff files; Step sets the time and moves the
 * particles; the render then uses what Step left behind, so Step must come before AdvanceCapture.
 * mCaptureFrame is the shared switch: -1 means idle, and any other value is the next frame to
 * render and also fixes the time. Update runs this with the editor's drawing, RunCapture without
 * it.
 */
#include "effects/puffs/PuffEffect.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>

#include "app/clock/GameClock.h"
#include "core/data/DebugOpts.h"
#include "core/math/Noise.h"
#include "core/math/ScreenCoords.h"
#include "effects/particles/FxVec.h"
#include "effects/puffs/PuffBillboards.h"
#include "effects/puffs/PuffTypes.h"
#include "platform/os/CRand.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"

using namespace fxvec;

// The fields of a FluidParticle:
//   Billow: 0..2 position (from the time each step), 3 loop size seed u,
//     4 a second random value (not read), 5 ball radius 0.6 - 0.4·u,
//     6..8 loop direction (sin a, 0, cos a), 9 phase.
//   Whisp: 0..2 position, 3..5 velocity, 9 life fraction.

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float CrtUnit() { return float(os::CRand()) / 32767.0f; }

// Components rand()·2/32767 − 1, drawn in the order z, y, x.
Vec3 CrtVec3() {
  const float z = float(os::CRand()) * 2.0f / 32767.0f - 1.0f;
  const float y = float(os::CRand()) * 2.0f / 32767.0f - 1.0f;
  const float x = float(os::CRand()) * 2.0f / 32767.0f - 1.0f;
  return Vec3(x, y, z);
}

float P(float x, float y, float z) { return float(PerlinNoise3D(x, y, z)); }

// The three decorrelated noise components of a point (offsets 17.371 and
// 73.733 in x and y).
Vec3 NoiseVector(const Vec3& p, float k, float z) {
  // Time enters as a shift along z, added before the scaling by k, so the field changes smoothly
  // while x and y stay in place.
  return Vec3(P(k * p.x, k * p.y, k * (p.z + z)), P(k * (p.x + 17.371f), k * (p.y + 73.733f), k * (p.z + z)),
              P(k * (p.x + 73.733f), k * (p.y + 17.371f), k * (p.z + z)));
}

void Quad(float x0, float y0, float x1, float y1) {
  Gfx::Vertex2(x0, y0);
  Gfx::Vertex2(x1, y0);
  Gfx::Vertex2(x1, y1);
  Gfx::Vertex2(x0, y1);
}

}  // namespace

bool IsFluidEditorOn() { return !IsDebugOpt(DBG_EDIT_FLUID); }

Vec3 WobbleOffset(float x) {
  // The three axes use different rates (19, 20, 17) and first arguments so that they do not move
  // in step.
  return Vec3(ValueNoiseOctaves(1.37f, 19.0f * x) - 0.5f, ValueNoiseOctaves(4.24f, 20.0f * x) - 0.5f,
              ValueNoiseOctaves(3.71f, 17.0f * x) - 0.5f);
}

// Rejection sampling: a random point of the cube is kept when the noise sum plus 0.3 exceeds its
// squared distance from the centre. Where the noise sums to 0, that keeps points within about
// 0.55. Each try uses three random draws.
Vec3 RandomBlobPoint(float x) {
  const float z0 = 2.3f * x;
  for (int attempt = 0; attempt < 10; ++attempt) {
    const Vec3 r = CrtVec3();
    const float na = P(2.0f * r.x, 2.0f * r.y, 2.0f * (r.z + z0));
    const float nb = P(2.0f * (r.x + 17.371f), 2.0f * (r.y + 73.733f), 2.0f * (r.z + z0));
    const float nc = P(2.0f * (r.x + 73.733f), 2.0f * (r.y + 17.371f), 2.0f * (r.z + z0));
    if (na + nb + nc + 0.3f - Dot(r, r) > 0.0f) return r;
  }
  // After ten misses, takes a point evenly spread over the unit sphere's surface, so the function
  // ends with a result in any case.
  const float z = float(os::CRand()) * 2.0f / 32767.0f - 1.0f;
  const float angle = float(os::CRand()) * 2.0f * kPi / 32767.0f;
  const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return Vec3(std::cos(angle) * ring, std::sin(angle) * ring, z);
}

void FluidParticle::Spawn(FluidParticle& p, float x) {
  if (kFluidStyle == FluidStyleKind::Billow) {
    // The Billow branch ignores x and leaves the ball at the centre; PlaceBillowParticles gives it
    // its real position.
    const float a = float(os::CRand()) * (2.0f * kPi / 32767.0f) - kPi;
    p.SetPosition(Vec3(0, 0, 0));
    p.f[6] = std::sin(a), p.f[7] = 0.0f, p.f[8] = std::cos(a);
    const float v = CrtUnit();
    const float u = CrtUnit();
    p.f[3] = u;
    p.f[4] = v;
    // Big balls stay near the middle: u = 0 gives radius 0.6 on a loop of size 0.25, u = 1 gives
    // radius 0.2 on a loop of size 1.
    p.f[5] = (1.0f - u) * 0.6f + u * 0.2f;
    p.f[9] = 0.0f;
    return;
  }
  const Vec3 c = RandomBlobPoint(x);
  const Vec3 w = WobbleOffset(x);
  const Vec3 position = 0.2f * c + 2.5f * w;
  // The velocity points away from the centre and grows with the distance from it.
  const Vec3 velocity = 0.25f * position + 0.1f * Normalised(position);
  p.SetPosition(position);
  p.f[3] = velocity.x, p.f[4] = velocity.y, p.f[5] = velocity.z;
  p.f[9] = 0.0f;
}

PuffEffect& PuffEffect::Get() {
  static PuffEffect effect;
  return effect;
}

// The first call of Get therefore also reads the puff files.
PuffEffect::PuffEffect() { Reset(false); }

int PuffEffect::LoadOrSavePuffs(bool load) { return ::LoadOrSavePuffs(load); }

void PuffEffect::Reset(bool many) {
  mTime = 0.0f;
  const int n = kFluidStyle == FluidStyleKind::Billow ? 128 : many ? 79998 : 799;
  mParticles.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    const float x = float(i) / float(n);
    FluidParticle::Spawn(mParticles[size_t(i)], -5.0f * x);
    // Spawn sets field 9 to 0, so the spread must be written after it. Of 128 balls, number 64
    // starts half a loop ahead of number 0.
    mParticles[size_t(i)].f[9] = x;
  }
  LoadOrSavePuffs(true);
}

// While capturing, the time comes from the frame number and not from the clock: frame 256 of 512
// gives 1.0, so a capture covers two loops of period 1. The dt argument matters to Whisp only.
void PuffEffect::Step(float dt) {
  if (mCaptureFrame >= 0)
    mTime = 2.0f * float(mCaptureFrame) / float(FrameCount());
  else
    mTime += 0.1f * GameClock::EffectDelta();
  if (kFluidStyle == FluidStyleKind::Billow) {
    PlaceBillowParticles(mParticles, mTime);
    return;
  }
  for (size_t i = 0; i < mParticles.size(); ++i) {
    FluidParticle& p = mParticles[i];
    // At the usual dt of 0.025 a life takes about 200 steps.
    p.f[9] += 0.2f * dt;
    if (p.f[9] > 1.0f) FluidParticle::Spawn(p, 17.0f * float(i % 3) + mTime);
    const Vec3 n = NoiseVector(p.Position(), 3.0f, 0.5f * mTime);
    Vec3 velocity(p.f[3], p.f[4], p.f[5]);
    // The power makes the damping independent of the step size: velocity halves per unit of time.
    velocity = (velocity + 0.5f * dt * n) * std::pow(0.5f, dt);
    p.SetPosition(p.Position() + dt * velocity);
    p.f[3] = velocity.x, p.f[4] = velocity.y, p.f[5] = velocity.z;
  }
}

void PuffEffect::PlaceBillowParticles(std::vector<FluidParticle>& particles, float time) {
  // A closed loop of period 1 in the plane of the particle's direction and
  // the y axis, through the centre at θ = 0.
  for (FluidParticle& p : particles) {
    // Each position follows from time and phase alone, so frames can be placed in any order. At
    // half a loop, s is 0 and e is 1.25, the farthest point from the centre.
    const float theta = 2.0f * kPi * (time + p.f[9]);
    const float s = -std::sin(theta);
    const float e = ((1.0f - std::cos(theta)) / 2.0f) * (1.0f + (1.0f - s * s) / 4.0f);
    const float o = 0.25f + 0.75f * p.f[3];
    p.SetPosition(Vec3(o * e * p.f[6], o * s, o * e * p.f[8]));
  }
}

void PuffEffect::Update() {
  if (IsDebugOpt(DBG_EDIT_FLUID)) return;
  RegisterPuffTweaks();
  Step(0.025f);
  Vec2 a, b;
  PixelToScreen(a, Vec2{0.0f, 0.0f});
  PixelToScreen(b, Vec2{256.0f, 256.0f});
  mPreviewCentre = Vec2{a.x + (b.x - a.x) / 2.0f, a.y + (b.y - a.y) / 2.0f};
  // The box is 3 units wide. The farthest ball reaches 1.25 plus its radius 0.2, or 1.45, and so
  // stays within the half width of 1.5.
  mPreviewScale = (b.x - a.x) / 3.0f;
  DrawEditor();
  AdvanceCapture();
}

void PuffEffect::AdvanceCapture() {
  if (mCaptureFrame < 0) return;
  RenderFrame(mCaptureFrame, 256, 256);
  // Frame 511 is the last one rendered; the increment to 512 ends the capture.
  if (++mCaptureFrame >= FrameCount()) mCaptureFrame = -1;
}

void PuffEffect::RunCapture(int threads) {
  threads = std::clamp(threads, 1, 64);
  if (kFluidStyle != FluidStyleKind::Billow || threads == 1) {
    // Whisp particles carry their state from frame to frame: one at a time.
    StartCapture();
    while (mCaptureFrame >= 0) {
      Step(0.025f);
      AdvanceCapture();
    }
    return;
  }
  std::atomic<int> next{0};
  const auto work = [&] {
    std::vector<FluidParticle> particles = mParticles;
    // The atomic increment hands each frame number to exactly one worker. A worker that draws a
    // number past the end just stops.
    for (int n = next++; n < FrameCount(); n = next++) {
      // The time a capture gives frame n (see Step).
      const float time = 2.0f * float(n) / float(FrameCount());
      PlaceBillowParticles(particles, time);
      RenderFrameOf(particles, time, n, 256, 256);
    }
  };
  std::vector<std::thread> workers;
  // Starts one thread fewer than asked for, because the calling thread works too. mParticles must
  // not change until the joins, since the workers copy it.
  for (int i = 1; i < threads; ++i) workers.emplace_back(work);
  work();
  for (std::thread& t : workers) t.join();
  // Left as one thread leaves it: at the last frame's time, idle.
  mCaptureFrame = FrameCount() - 1;
  // Step reads mCaptureFrame to set the time, here 2 · 511 / 512, so the reset to -1 has to follow
  // it.
  Step(0.025f);
  mCaptureFrame = -1;
}

void PuffEffect::DrawEditor() {
  if (!D3DDevice) return;
  // The dots wind the other way round from the box: nothing is culled here,
  // and the caller's culling comes back at the end.
  const uint32_t cull = D3DDevice->GetRenderState(gfx::RenderState::CullMode);
  D3DDevice->SetCull(gfx::Cull::None);
  D3DDevice->SetTexture(0, nullptr);
  Vec2 a, b;
  PixelToScreen(a, Vec2{0.0f, 0.0f});
  PixelToScreen(b, Vec2{256.0f, 256.0f});
  const bool capturing = mCaptureFrame >= 0;
  Gfx::Begin(Gfx::GFX_QUADS);
  Gfx::SetColour(capturing ? 0x40886600u : 0xFF006600u);
  Quad(-9.0f, -9.0f, -4.5f, 9.0f);
  if (capturing) {
    Gfx::SetColour(0x8000FF00u);
    // The band grows with progress: at frame 128 of 512 it covers a quarter of the box height.
    const float y1 = a.y + (float(mCaptureFrame) / float(FrameCount())) * (b.y - a.y);
    Quad(-9.0f, a.y, 9.0f, y1);
  }
  Gfx::SetColour(0xFF000000u);
  Quad(a.x, a.y, b.x, b.y);
  Gfx::End();
  DrawPuffPreview(float(GameClock::EffectTime()));
  // The preview draws with its own texture and render states, so both are set again for the dots.
  D3DDevice->SetTexture(0, nullptr);
  D3DDevice->SetCull(gfx::Cull::None);
  // The particles as dots, three passes from solid to faint, the view turned
  // slowly about the vertical axis.
  const float phi = 0.25f * std::sin(0.2f * mTime);
  const float passes[3][4] = {{0, 0, 1, 1}, {0, 1, 1, 0.2f}, {1, 1, 1, 0.05f}};
  for (const auto& colour : passes) {
    Gfx::Begin(Gfx::GFX_QUADS);
    for (FluidParticle& p : mParticles) {
      float alpha = colour[3];
      // Field 5 is a radius in the Billow style only. For Whisp it is a velocity component, so the
      // size is replaced below.
      float h = p.f[5];
      if (kFluidStyle == FluidStyleKind::Whisp) {
        // Whisps fade in and out over the first and last sixth of their life. At life 1/12, w is
        // 0.5 and the alpha factor 0.75.
        const float w = std::clamp(6.0f * std::min(p.f[9], 1.0f - p.f[9]), 0.0f, 1.0f);
        alpha *= 1.0f - (1.0f - w) * (1.0f - w);
        h = 0.01f;
      }
      Gfx::SetColour4f(colour[0], colour[1], colour[2], alpha);
      const float x = std::cos(phi) * p.f[0] + std::sin(phi) * p.f[2], y = p.f[1];
      const float cx = mPreviewCentre.x, cy = mPreviewCentre.y, s = mPreviewScale;
      Quad(cx + s * (x - h), cy + s * (y - h), cx + s * (x + h), cy + s * (y + h));
    }
    Gfx::End();
  }
  D3DDevice->SetRenderState(gfx::RenderState::CullMode, cull);
}
