#include "battle/view/CloudPuffs.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/BattleCameraLinks.h"
#include "battle/CityRing.h"
#include "battle/RArena.h"
#include "battle/view/FloatingBase.h"
#include "battle/view/SkyPresets.h"
#include "core/math/Random.h"
#include "platform/gfx/Effect.h"
#include "platform/os/OsTime.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "strategy/calendar/GameCalendar.h"
#include "terrain/view/EnvPresets.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;

float CurrentSeasonFactor() { return GameCalendar::Get().SeasonFactor(); }
}  // namespace

CloudPuffs& CloudPuffs::Get() {
  static CloudPuffs puffs;
  return puffs;
}

void CloudPuffs::AtlasUV(int cell, float& u, float& v) {
  const int c = cell < 0 ? 0 : cell & 15;
  u = float(c % 4) * 0.125f;
  v = float(c / 4) * 0.25f;
}

void CloudPuffs::Build(float mapWidth, float mapHeight) {
  SeedFxRand(int32_t(os::HighResCounter()));
  mDriftMin = mCity.x - 400.0f;
  mDriftMax = mCity.x + 400.0f;
  mCity = Vec3(mapWidth / 2.0f, mapHeight / 2.0f, 4.0f);
  CityRing::SetCentre(mCity);
  mPuffs.assign(kPuffs, CloudPuff{});
  int n = 0;
  for (int i = -1; i <= 8; ++i)
    for (int j = -1; j <= 8; ++j) {
      Vec3 c((float(i) + RandFxRange(-0.5f, 0.5f)) * 16.0f, (float(j) + RandFxRange(-0.5f, 0.5f)) * 16.0f, 0.0f);
      const float dx = c.x - mCity.x, dy = c.y - mCity.y;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Pushed away from the city to 1.5 times their distance; the clusters
      // that lay near it sink under it.
      c = Vec3(mCity.x + dx * 1.5f, mCity.y + dy * 1.5f, d < 20.0f ? -(20.0f - d) * 5.0f / 20.0f : 0.0f);
      for (int k = 0; k < kPerCluster; ++k, ++n) {
        CloudPuff& p = mPuffs[size_t(n)];
        p.cell = int32_t(RandFxU32() % 12);
        const float a = RandFxFloat(kTwoPi), r = RandFxFloat(1.0f) * 9.0f;
        p.position = Vec3(c.x + std::cos(a) * r, c.y + std::sin(a) * r, c.z + RandFxRange(-3.0f, 3.0f));
        p.second = Vec3(p.position.x, p.position.y, p.position.z + RandFxRange(1.0f, 3.0f));
        p.restHeight[0] = p.position.z;
        p.restHeight[1] = p.second.z;
        p.size = RandFxRange(4.0f, 9.0f);
        p.angle = RandFxFloat(kTwoPi);
        p.sinA = std::sin(p.angle), p.cosA = std::cos(p.angle);
        p.rise = 100.0f;
      }
    }
  Move(1e-9f, false);
  Scatter();
}

void CloudPuffs::CornerOffsets(CloudPuff& p) const {
  // Across the view: the quads turn with the puff's angle in the camera's
  // plane; the offsets are taken about x and z, the battle camera's plane.
  const float s = p.size;
  const Vec3 a(p.cosA * s, 0.0f, p.sinA * s), b(-p.sinA * s, 0.0f, p.cosA * s);
  p.corners[0] = Vec3(-a.x - b.x, -a.y - b.y, -a.z - b.z);
  p.corners[1] = Vec3(a.x - b.x, a.y - b.y, a.z - b.z);
  p.corners[2] = Vec3(a.x + b.x, a.y + b.y, a.z + b.z);
  p.corners[3] = Vec3(b.x - a.x, b.y - a.y, b.z - a.z);
}

void CloudPuffs::Scatter() {
  for (CloudPuff& p : mPuffs) CornerOffsets(p);
}

void CloudPuffs::Move(float dt, bool cityShown) {
  if (!(dt >= 1e-9f)) return;
  const float drift = 5.0f * dt;
  for (CloudPuff& p : mPuffs) {
    if (!cityShown) {
      p.position.x += drift;
      p.second.x += drift;
      p.rise += dt;
      if (p.position.x > mDriftMax) {
        p.position.x -= kSpan;
        p.second.x -= kSpan;
        p.rise = 0.0f;
      }
      if (p.rise < 10.0f) {
        const float t = 1.0f - p.rise / 10.0f;
        p.position.z = p.restHeight[0] - t * t * 20.0f;
        p.second.z = p.restHeight[1] - t * t * 20.0f;
      } else {
        p.position.z = p.restHeight[0];
        p.second.z = p.restHeight[1];
      }
    }
    if (p.cell == 15) continue;
    p.angle += dt / 40.0f;
    if (p.angle > kTwoPi) p.angle -= kTwoPi;
    p.sinA = std::sin(p.angle), p.cosA = std::cos(p.angle);
  }
}

void CloudPuffs::Render() {
  if (!D3DDevice || !Gfx::GetEffect()) return;
  Gfx::Clear(Gfx::GFX_DEPTH_BUFFER_BIT);
  if (mPuffs.empty()) {
    const RArena* arena = RArena::Get();
    const CCubeMap* map = arena ? arena->Map() : nullptr;
    Build(map ? float(map->mWidth) : 128.0f, map ? float(map->mHeight) : 128.0f);
  }
  if (FloatingBase::Shown()) FloatingBase::Render(0, mCity);
  SkyPresets::Update(CurrentSeasonFactor());
  SkyPresets::BindCloudConstants();
  Move(GameClock::EffectDelta(), false);
  // Back to front from the eye.
  const auto eyeLink = GetBattleCameraLinks().locationEye;
  const xm::Vector3 eye = eyeLink ? eyeLink() : xm::Vector3{mCity.x, mCity.y, 40.0f};
  std::vector<const CloudPuff*> order;
  order.reserve(mPuffs.size());
  for (const CloudPuff& p : mPuffs) order.push_back(&p);
  auto key = [&eye](const CloudPuff* p) {
    const float dx = p->position.x - eye.x, dy = p->position.y - eye.y;
    return dx * dx + dy * dy;
  };
  std::stable_sort(order.begin(), order.end(), [&](const CloudPuff* a, const CloudPuff* b) { return key(a) > key(b); });
  // The camera's axes for the facing quads.
  const xm::Matrix& view = Gfx::GetViewMatrix();
  const Vec3 R(view.m[0][0], view.m[1][0], view.m[2][0]);
  const Vec3 U(view.m[0][1], view.m[1][1], view.m[2][1]);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::LoadIdentity();
  Gfx::PushTechnique("RenderCloudPuff");
  if (Texturehandler::Get()) Gfx::BindTexture(0, LoadTexture("Particles/Cloud.BMP"));
  Gfx::Begin(Gfx::GFX_QUADS);
  for (const CloudPuff* p : order) {
    float u, v;
    AtlasUV(p->cell, u, v);
    const float s = p->size, c = p->cosA, sn = p->sinA;
    const Vec3 A((R.x * c + U.x * sn) * s, (R.y * c + U.y * sn) * s, (R.z * c + U.z * sn) * s);
    const Vec3 B((R.x * sn - U.x * c) * s, (R.y * sn - U.y * c) * s, (R.z * sn - U.z * c) * s);
    const Vec3 centre(0.75f * p->position.x + 0.25f * p->second.x, 0.75f * p->position.y + 0.25f * p->second.y,
                      0.75f * p->position.z + 0.25f * p->second.z);
    const Vec3 corner[4] = {Vec3(-A.x - B.x, -A.y - B.y, -A.z - B.z), Vec3(A.x - B.x, A.y - B.y, A.z - B.z),
                            Vec3(A.x + B.x, A.y + B.y, A.z + B.z), Vec3(B.x - A.x, B.y - A.y, B.z - A.z)};
    const float uv[4][2] = {{u, v + 0.25f}, {u + 0.125f, v + 0.25f}, {u + 0.125f, v}, {u, v}};
    for (int k = 0; k < 4; ++k) {
      const Vec3 w(p->position.x + corner[k].x, p->position.y + corner[k].y, p->position.z + corner[k].z);
      // The corner's offset from the puff's centre, over 120 and biased by
      // a half, as the shader's lighting direction.
      auto ch = [](float d) { return uint32_t(std::clamp(d / 120.0f + 0.5f, 0.0f, 1.0f) * 255.0f); };
      Gfx::SetColour(0xFF000000u | ch(w.x - centre.x) << 16 | ch(w.y - centre.y) << 8 | ch(w.z - centre.z));
      Gfx::SetTexCoord(uv[k][0], uv[k][1]);
      Gfx::Vertex3(w.x, w.y, w.z);
    }
  }
  Gfx::End();
  Gfx::PopTechnique();
  Gfx::PopMatrix();
}
