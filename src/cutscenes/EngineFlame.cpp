/*
 * Draws an engine flame as four dome-shaped layers blended over the scene. A transform and an
 * intensity are stored first, then drawing derives the layers from the intensity and the effect
 * clock and sends each as a grid of quads. One shared instance holds the placement, so each flame
 * must be aimed and drawn before the next one is aimed.
 */
#include "cutscenes/EngineFlame.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

EngineFlame& EngineFlame::Get() {
  static EngineFlame flame;
  return flame;
}

void EngineFlame::Aim(const xm::Matrix& transform, float intensity) {
  mIntensity = intensity;
  mOrigin = Vec3(xm::TransformCoord({0, 0, 0}, transform));
  const xm::Vector3 units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Transformed points include the translation, so the origin is subtracted. What remains are the
  // axes with the transform's rotation and scale.
  for (int k = 0; k < 3; ++k) {
    const xm::Vector3 p = xm::TransformCoord(units[k], transform);
    mAxis[k] = Vec3(p.x - mOrigin.x, p.y - mOrigin.y, p.z - mOrigin.z);
  }
}

void EngineFlame::Place(const xm::Matrix& transform, float intensity) {
  Aim(transform, intensity);
  Draw();
}

Vec3 EngineFlame::DomePoint(float ringParameter, int segment) const {
  // Ring 0 is a single point at z 2.5, since its sine is 0. Ring 16 lies at z -7.5, and 32
  // segments make a full turn.
  const float c = ringParameter * kPi / 32.0f;
  const float e = float(segment) * kPi / 16.0f;
  const float x = 3.5f * std::sin(c) * std::sin(e);
  const float y = 1.75f * (std::sin(c) * std::cos(e) + 0.35f);
  const float z = 5.0f * (2.0f * std::cos(c) - 1.5f);
  const Vec3 &X = mAxis[0], &Y = mAxis[1], &Z = mAxis[2];
  return Vec3(mOrigin.x + X.x * x + Y.x * y + Z.x * z, mOrigin.y + X.y * x + Y.y * y + Z.y * z,
              mOrigin.z + X.z * x + Y.z * y + Z.z * z);
}

std::array<FlameLayer, 4> EngineFlame::Layers(float intensity, float effectTime) {
  const float t = effectTime * -2.0f;
  // Rises quickly at low intensity: 0.5 gives 1 - 0.25 = 0.75.
  const float a = 1.0f - (1.0f - intensity) * (1.0f - intensity);
  return {{
      {{1.0f, 0.0f, 0.0f}, a, t, a, true},
      {{1.0f, 1.0f, 0.0f}, intensity * 0.7f, 3.0f * t, a, true},
      {{1.0f, 0.8f, 0.5f}, intensity * 0.4f, 7.0f * t, a, true},
      {{1.0f, 0.9f, 0.75f}, (intensity * 0.5f + 0.5f) * 0.25f, t, intensity * intensity, false},
  }};
}

float EngineFlame::RingAlpha(float alpha, int ring) {
  // Falls from full alpha at ring 0 to zero at the last ring, with 0.75 of it left halfway, so the
  // flame has no hard edge.
  const float f = float(ring) / float(kRings);
  return alpha * (1.0f - f * f);
}

void EngineFlame::DrawDome(const FlameLayer& layer) const {
  Gfx::Begin(Gfx::GFX_QUADS);
  for (int i = 0; i < kRings; ++i)
    for (int j = 0; j < kSegments; ++j) {
      const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      for (const auto& c : corners) {
        Gfx::SetColour4f(layer.colour[0], layer.colour[1], layer.colour[2], RingAlpha(layer.alpha, c[0]));
        Gfx::SetTexCoord(layer.phase + 0.1f * float(c[0]), float(c[1]) * kTextureScale);
        // The length scales the position but not the fade. At length 0.5, ring 8 sits where ring 4
        // of a full flame would, and the alpha still reaches zero at the last ring.
        const Vec3 p = DomePoint(float(c[0]) * layer.length, c[1]);
        Gfx::Vertex3(p.x, p.y, p.z);
      }
    }
  Gfx::End();
}

void EngineFlame::Draw() const {
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect || !D3DDevice || !(mIntensity > 0)) return;
  const std::array<FlameLayer, 4> layers = Layers(mIntensity, float(GameClock::EffectTime()));
  // Without the depth test no layer can hide another, nor can the scene hide the flame.
  Gfx::Disable(Gfx::GFX_DEPTH_TEST);
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  Gfx::Enable(Gfx::GFX_ALPHA_TEST);
  if (effect->SetTechnique("RenderPtcl")) {
    const xm::Matrix wvp = Gfx::GetWorldViewProj();
    effect->SetMatrix("g_mWVP", &wvp.m[0][0]);
    if (const Texturehandler* h = Texturehandler::Get()) {
      h->Bind(LoadTexture("Particles/Trail3.BMP"), 0);
      h->SetSceneTexture(LoadTexture("Particles/Trail3.BMP"));
      effect->CommitChanges();
    }
    // The technique runs its one pass.
    for (int k = 0; k < 3; ++k) DrawDome(layers[size_t(k)]);
  }
  // The core, without the technique and its texture.
  Gfx::SetShaderActive(false);
  if (const Texturehandler* h = Texturehandler::Get()) h->Bind(-1, 0);
  DrawDome(layers[3]);
  Gfx::SetShaderActive(true);
  // These are fixed values, not the states found on entry, so later drawing starts with blending
  // off and the depth test on.
  Gfx::Disable(Gfx::GFX_ALPHA_TEST);
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::Enable(Gfx::GFX_DEPTH_TEST);
}
