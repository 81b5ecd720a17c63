/*
 * Steps and draws the battle's weather from state that outlives the frame: the wind's opacities,
 * scroll offsets and last eye, the lightning timer, and the list of clouds. Small step functions
 * change that state by a time delta, and the update and render functions feed them the clock and
 * the camera before drawing. Rain is chosen inside the wind pass, so it appears only while the
 * wind effect is active too. Camera speed is measured between successive calls of that pass, which
 * is why the state has to be reset when a battle begins.
 */
#include "battle/view/Weather.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/BattleCameraLinks.h"
#include "battle/RArena.h"
#include "core/data/DebugOpts.h"
#include "core/math/Noise.h"
#include "core/math/Random.h"
#include "core/tweaks/TweakVal.h"
#include "effects/weapons/FXMgr.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Technique.h"
#include "render/sky/Sky.h"
#include "render/textures/Texturehandler.h"
#include "terrain/view/EnvPresets.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;

// The records are static, so callers may keep the reference. A name that is neither of the first
// two yields the clouds' toggle.
TweakToggleRec& Toggle(const char* name) {
  static TweakToggleRec whistle("effects.Whistle", -1, 0);
  static TweakToggleRec rain("effects.Rain", -1, 0);
  static TweakToggleRec clouds("effects.AtmosphericClouds", -1, 0);
  const std::string n = name;
  return n == "effects.Whistle" ? whistle : n == "effects.Rain" ? rain : clouds;
}

Vec3 CurrentEye() {
  const auto eye = GetBattleCameraLinks().locationEye;
  return eye ? Vec3(eye()) : Vec3(0, 0, 0);
}

// Clamps each channel and rounds it to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
// Out-of-range input therefore cannot spill into a neighbouring channel.
uint32_t ArgbOf(const std::array<float, 4>& c, float alpha) {
  auto ch = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return ch(alpha) << 24 | ch(c[0]) << 16 | ch(c[1]) << 8 | ch(c[2]);
}
}  // namespace

namespace Weather {

bool EffectActive(bool locationSwitch, bool toggle) { return locationSwitch != toggle; }

WindState& Wind() {
  static WindState w;
  return w;
}

void StepOpacities(WindState& w, float speed, float f) {
  const float target = speed <= 0.1f ? 1.0f : 0.0f;
  if (w.opacity[0] < target) w.opacity[0] += f;
  else w.opacity[0] -= 4.0f * f;
  // Band 2 stops exactly at its target in both directions; moving with f 0.1 takes it from 1 to
  // 0.8.
  if (w.opacity[1] < target) w.opacity[1] = std::min(target, w.opacity[1] + 2.0f * f);
  else w.opacity[1] = std::max(target, w.opacity[1] - 2.0f * f);
  for (float& o : w.opacity) o = std::clamp(o, 0.0f, 1.0f);
}

float Scroll(float offset, float dt, float speed) {
  offset += dt * speed;
  // An infinite or NaN offset would stay NaN in every later frame, so the scroll restarts at 0.
  if (!std::isfinite(offset)) return 0.0f;
  // Keeps only the fraction, as whole texture repeats look the same: 0.95 + 0.1 * 1.3 = 1.08
  // becomes 0.08. This also stops the offset from growing until float precision is lost.
  return offset - std::floor(offset);
}

Lightning& Strikes() {
  static Lightning l;
  return l;
}

float LightningPeriod(bool superLightning) { return superLightning ? 0.4f : 0.025f; }

// At most one strike falls per call, however long dt is; time beyond the period is dropped rather
// than saved for another strike.
bool StepLightning(Lightning& l, float dt, float period) {
  l.timer += dt;
  if (!(l.timer > period)) return false;
  // Starting below zero lengthens the next wait to between 1 and 1.5 periods, so strikes do not
  // fall in a regular beat.
  l.timer = -RandFxFloat(period / 2.0f);
  return true;
}

void Reset() {
  Wind() = WindState{};
  Strikes() = Lightning{};
}

// Only arena 0 has lightning; elsewhere the timer stands still. The bolt falls on a ring 75 to 100
// units from the eye, measured on the ground: eye (10, 20), angle 0 and radius 80 give (10, 100).
void UpdateLightning() {
  if (RArena::CurrentIndex() != 0) return;
  if (!StepLightning(Strikes(), GameClock::EffectDelta(), LightningPeriod(IsDebugOpt(DBG_SUPER_LIGHTNING)))) return;
  Vec3 p = CurrentEye();
  p.z = 0.0f;
  const float a = RandFxFloat(1.0f) * kTwoPi;
  const float r = RandFxRange(75.0f, 100.0f);
  p.x += std::sin(a) * r;
  p.y += std::cos(a) * r;
  const Vec3 j = RandFxVec3();
  const Vec3 from(p.x, p.y, p.z + 42.0f);
  // The lower end is shifted sideways by the random vector times 15, so the bolt slants instead of
  // dropping straight down.
  const Vec3 to(p.x + j.x * 15.0f, p.y + j.y * 15.0f, p.z + 7.0f);
  if (FXMgr* fx = FXMgr::Get()) fx->Fire(38, &from, &to, nullptr, 0);
}

namespace {
struct Band {
  float speed, tiltZ, tiltY, radius, span, height;
};
// The wind's three bands and the rain's three.
constexpr Band kWind[3] = {{0.13f, -35, 90, 18, 48, 24}, {0.27f, -45, 90, 12, 18, 18}, {0.51f, -55, 90, 5, 6, 12}};
constexpr Band kRain[3] = {{1.3f, -45, 20, 36, 48, 24}, {2.7f, -45, 30, 60, 45, 18}, {5.1f, -45, 10, 50, 30, 12}};

// Has to be called between the sky's camera-centred begin and end. The tilts go on a pushed world
// matrix, so one band's rotation does not carry over to the next.
void DrawBand(int texture, const Band& b, float offset, uint32_t colour) {
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::Rotate(b.tiltZ, 0, 0, 1);
  Gfx::Rotate(b.tiltY, 0, 1, 0);
  // The sky's weather ring at the band's radius: the texture repeats once
  // every span units round it.
  TechniqueScope technique("RenderWeatherBand");
  // Wind band 1 gives 2 pi * 18 / 48, about 2.36 repeats round the ring, and 24 / 48 = 0.5 of the
  // texture up its height.
  Sky::RenderWeatherRing(texture, std::max(1.0f, kTwoPi * b.radius / b.span), b.height / b.span, b.height, offset,
                         colour);
  Gfx::PopMatrix();
}
}  // namespace

void RenderWindBands() {
  const RArena* arena = RArena::Get();
  if (!arena) return;
  TweakToggleRec& whistle = Toggle("effects.Whistle");
  if (!EffectActive(arena->mGenCtx.Whistle, whistle.IsOn())) return;
  WindState& w = Wind();
  const float f = GameClock::FrameDelta();
  const float dt = GameClock::EffectDelta();
  // A zero frame step would divide by zero in the speed below; leaving here also keeps the last
  // eye, opacities and scroll as they were.
  if (!(f > 0.0f)) return;
  const Vec3 eye = CurrentEye();
  const float dx = eye.x - w.lastEye.x, dy = eye.y - w.lastEye.y, dz = eye.z - w.lastEye.z;
  // Without a remembered eye the speed counts as 0, so the jump from the origin to the first real
  // eye does not fade the bands.
  const float speed = w.haveEye ? std::sqrt(dx * dx + dy * dy + dz * dz) / f : 0.0f;
  w.lastEye = eye;
  w.haveEye = true;
  StepOpacities(w, speed, f);
  Texturehandler* h = Texturehandler::Get();
  if (!h) return;
  Sky::BeginCameraCentred();
  // Slides the wind texture as the camera travels, in proportion to each band's speed: eye (10, 5)
  // gives -3, which shifts band 1 by -0.39.
  const float u0 = -0.2f * (eye.x + eye.y);
  TweakToggleRec& rain = Toggle("effects.Rain");
  if (!EffectActive(arena->mGenCtx.Rain, rain.IsOn())) {
    const int texture = LoadTexture("Clouds/Whistle.BMP");
    const auto fog = Env::Colour(kEnvFogCol);
    // The third band does not react to camera movement and keeps full opacity.
    const float alpha[3] = {w.opacity[0], w.opacity[1], 1.0f};
    for (int i = 0; i < 3; ++i) {
      w.scroll[i] = Scroll(w.scroll[i], dt, kWind[i].speed);
      // The scroll has already advanced, so a faded band keeps moving and reappears where it would
      // have been.
      if (i < 2 && !(alpha[i] > 0.0f)) continue;
      DrawBand(texture, kWind[i], u0 * kWind[i].speed + w.scroll[i], ArgbOf(fog, alpha[i]));
    }
  } else {
    const int texture = LoadTexture("Clouds/Rain.BMP");
    const auto colour = Env::Colour(kEnvRainCol);
    // Three noise samples at rising rates make the rain bands swell and thin independently. A
    // sample of 0.5 with a colour alpha of 0.5 gives (0.4 + 0.2) * 0.5 = 0.3.
    const float k = float(GameClock::EffectTime()) * 0.5f;
    const float n[3] = {ValueNoise2D(k, 0.17f * k, true), ValueNoise2D(2 * k, 0.37f * k, true),
                        ValueNoise2D(3 * k, 0.57f * k, true)};
    for (int i = 0; i < 3; ++i) {
      // Rain uses slots 3 to 5, so switching between rain and wind leaves the other's offsets
      // intact.
      w.scroll[3 + i] = Scroll(w.scroll[3 + i], dt, kRain[i].speed);
      DrawBand(texture, kRain[i], w.scroll[3 + i], ArgbOf(colour, (0.8f * n[i] + 0.2f) * colour[3]));
    }
  }
  Sky::EndCameraCentred();
}

}  // namespace Weather

AtmosphericClouds& AtmosphericClouds::Get() {
  static AtmosphericClouds clouds;
  return clouds;
}

// Replaces all clouds with new random ones. Larger clouds sit higher by a quarter of their size:
// size 4 lies between 9 and 11. The size also divides the drift speed, so it must stay above zero.
void AtmosphericClouds::Build(bool island) {
  static const int32_t kCells[9] = {4, 5, 8, 9, 10, 11, 12, 13, 14};
  mIsland = island;
  mClouds.assign(kCount, Cloud{});
  for (int i = 0; i < kCount; ++i) {
    Cloud& c = mClouds[size_t(i)];
    c.size = RandFxRange(2.0f, 10.0f);
    const float x = RandFxFloat(kSide), y = RandFxFloat(kSide);
    float z = RandFxFloat(2.0f) + 8.0f + c.size / 4.0f;
    // Every third cloud of an island map hangs under the island.
    if (island && i % 3 == 0) z = -z;
    c.position = Vec3(x, y, z);
    c.cell = kCells[RandFxU32() % 9];
    c.angle = RandFxFloat(kTwoPi);
  }
}

// Small clouds drift faster: size 2 moves 2.5 units a second in x, size 10 only 0.5. Past 136 a
// cloud moves back by 144 to just beyond -8, where its fade is 0, so the jump is not seen. The
// margin of 8 must match the one in Fade.
void AtmosphericClouds::Drift(Cloud& c, float dt) {
  c.position.x += 5.0f * dt / c.size;
  c.position.y += 2.0f * dt / c.size;
  if (c.position.x > kSide + 8.0f) c.position.x -= kSide + 16.0f;
  if (c.position.y > kSide + 8.0f) c.position.y -= kSide + 16.0f;
  c.angle += 0.02f * dt;
  if (c.angle > kTwoPi) c.angle -= kTwoPi;
}

// Takes the weakest of the edge fades, so a corner is as faint as its farther overshoot: x 132
// with y 130 gives 0.5, not 0.75.
float AtmosphericClouds::Fade(const Cloud& c) {
  float g = 1.0f;
  const float x = c.position.x, y = c.position.y;
  if (x < 0) g = std::min(g, 1.0f + x / 8.0f);
  if (y < 0) g = std::min(g, 1.0f + y / 8.0f);
  if (x > kSide) g = std::min(g, 1.0f - (x - kSide) / 8.0f);
  if (y > kSide) g = std::min(g, 1.0f - (y - kSide) / 8.0f);
  return std::clamp(g, 0.0f, 1.0f);
}

void AtmosphericClouds::Render() {
  static TweakToggleRec& toggle = Toggle("effects.AtmosphericClouds");
  const RArena* arena = RArena::Get();
  if (!arena || !Weather::EffectActive(arena->mGenCtx.Atmospherics, toggle.IsOn())) return;
  const bool island = arena->mGenCtx.Island && !arena->mGenCtx.SurroundWater;
  // The island flag decides which clouds hang below, so a change of it needs a new set.
  if (mClouds.empty() || island != mIsland) Build(island);
  const float dt = GameClock::EffectDelta();
  for (Cloud& c : mClouds) Drift(c, dt);
  gfx::Effect* effect = Gfx::GetEffect();
  Texturehandler* h = Texturehandler::Get();
  if (!effect || !D3DDevice || !h) return;
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  // Cloud positions are already in world space, so the world matrix must be identity.
  Gfx::LoadIdentity();
  Gfx::PushTechnique("RenderAtmosCloud");
  Gfx::BindTexture(0, LoadTexture("Particles/Cloud.BMP"));
  // The camera's right and up axes from the view; up flattened to a
  // quarter of its height.
  const xm::Matrix& view = Gfx::GetViewMatrix();
  const Vec3 R(view.m[0][0], view.m[1][0], view.m[2][0]);
  const Vec3 U(view.m[0][1], view.m[1][1], view.m[2][1] * 0.25f);
  const auto fog = Env::Colour(kEnvFogCol);
  Gfx::Begin(Gfx::GFX_QUADS);
  for (const Cloud& c : mClouds) {
    const float ca = std::cos(c.angle), sa = std::sin(c.angle), s = c.size;
    // A and B are the camera axes turned by the cloud's angle and scaled by its size; the corners
    // are the centre plus or minus both. At angle 0, A is R * s and B is -U * s.
    const Vec3 A((R.x * ca + U.x * sa) * s, (R.y * ca + U.y * sa) * s, (R.z * ca + U.z * sa) * s);
    const Vec3 B((R.x * sa - U.x * ca) * s, (R.y * sa - U.y * ca) * s, (R.z * sa - U.z * ca) * s);
    // Cells lie four to a row, each an eighth of the texture wide and a quarter high: cell 9 is
    // column 1, row 2, so u 0.125 and v 0.5.
    const float u = float(c.cell % 4) * 0.125f, v = float(c.cell / 4) * 0.25f;
    Gfx::SetColour(ArgbOf(fog, 0.4f * Fade(c)));
    const Vec3& p = c.position;
    Gfx::SetTexCoord(u, v + 0.25f);
    Gfx::Vertex3(p.x - A.x - B.x, p.y - A.y - B.y, p.z - A.z - B.z);
    Gfx::SetTexCoord(u + 0.125f, v + 0.25f);
    Gfx::Vertex3(p.x + A.x - B.x, p.y + A.y - B.y, p.z + A.z - B.z);
    Gfx::SetTexCoord(u + 0.125f, v);
    Gfx::Vertex3(p.x + A.x + B.x, p.y + A.y + B.y, p.z + A.z + B.z);
    Gfx::SetTexCoord(u, v);
    Gfx::Vertex3(p.x + B.x - A.x, p.y + B.y - A.y, p.z + B.z - A.z);
  }
  Gfx::End();
  Gfx::PopTechnique();
  Gfx::PopMatrix();
}
