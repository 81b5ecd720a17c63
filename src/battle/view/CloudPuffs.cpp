/*
 * Draws the clouds round the floating city, turning puffs and two floor sheets, together with the
 * sky updates, the lander and the structure row that share the pass. Render builds the puffs on
 * first use, then moves, sorts, faces, culls and draws them; each step reads what the one before
 * left in mPuffs, mOrder and mDrawn. RenderFront later draws the remainder of the same list, so it
 * depends on that frame's Render. The reflection cube is created and released on its own and is
 * bound only while it is held.
 */
#include "battle/view/CloudPuffs.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/BattleCameraLinks.h"
#include "battle/BattleRequestLinks.h"
#include "battle/CityRing.h"
#include "battle/RArena.h"
#include "battle/view/CutsceneHooks.h"
#include "battle/encounters/EncTable.h"
#include "battle/view/ArenaScenery.h"
#include "battle/view/FloatingBase.h"
#include "battle/view/SkyPresets.h"
#include "core/math/Random.h"
#include "core/tweaks/TweakVal.h"
#include "platform/gfx/Effect.h"
#include "platform/os/OsTime.h"
#include "platform/gfx/Device.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Technique.h"
#include "render/sky/EnvMap.h"
#include "render/textures/Texturehandler.h"
#include "strategy/calendar/GameCalendar.h"
#include "terrain/view/EnvPresets.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;

// The calendar's season, unless the arena's encounter sets its own.
float CurrentSeasonFactor() {
  float s = GameCalendar::Get().SeasonFactor();
  if (const RArena* arena = RArena::Get())
    if (const EncImp* encounter = EncTable::Get().At(arena->mEncounterIndex)) encounter->SeasonFactor(s);
  return s;
}
}  // namespace

CloudPuffs::CloudPuffs() = default;
CloudPuffs::~CloudPuffs() = default;

CloudPuffs& CloudPuffs::Get() {
  static CloudPuffs puffs;
  return puffs;
}

// Sixteen cells, four by four, fill the left half of the texture. Cell 6 is column 2, row 1, at
// (0.25, 0.25); a negative cell becomes 0 and 17 wraps to 1.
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
  // The loops below fill 10 x 10 clusters of kPerCluster puffs and index without a bound check, so
  // kPuffs must be at least that many.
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
        // The radius is drawn evenly, not by area, so puffs crowd toward the middle of their
        // cluster.
        const float a = RandFxFloat(kTwoPi), r = RandFxFloat(1.0f) * 9.0f;
        p.position = Vec3(c.x + std::cos(a) * r, c.y + std::sin(a) * r, c.z + RandFxRange(-3.0f, 3.0f));
        p.second = Vec3(p.position.x, p.position.y, p.position.z + RandFxRange(1.0f, 3.0f));
        // Kept apart from the positions because Move works out the height afresh from these each
        // time.
        p.restHeight[0] = p.position.z;
        p.restHeight[1] = p.second.z;
        p.size = RandFxRange(4.0f, 9.0f);
        p.angle = RandFxFloat(kTwoPi);
        p.sinA = std::sin(p.angle), p.cosA = std::cos(p.angle);
        // Well past the ten seconds of the climb, so a new puff starts at its resting height and
        // does not come up from below.
        p.rise = 100.0f;
      }
    }
  // The smallest step Move accepts: it runs the whole update once with no visible drift.
  Move(1e-9f, false);
  Scatter();
}

// The corners are offsets from the puff's position, so drifting does not spoil them, but a turned
// puff or camera does. A and B are at right angles and both as long as the puff's size, so a
// corner lies size x 1.414 away.
void CloudPuffs::FaceCorners(CloudPuff& p, const Vec3& R, const Vec3& U) {
  // The quad turns with the puff's angle in the camera's plane.
  const float s = p.size, c = p.cosA, sn = p.sinA;
  const Vec3 A((R.x * c + U.x * sn) * s, (R.y * c + U.y * sn) * s, (R.z * c + U.z * sn) * s);
  const Vec3 B((R.x * sn - U.x * c) * s, (R.y * sn - U.y * c) * s, (R.z * sn - U.z * c) * s);
  p.corners[0] = Vec3(-A.x - B.x, -A.y - B.y, -A.z - B.z);
  p.corners[1] = Vec3(A.x - B.x, A.y - B.y, A.z - B.z);
  p.corners[2] = Vec3(A.x + B.x, A.y + B.y, A.z + B.z);
  p.corners[3] = Vec3(B.x - A.x, B.y - A.y, B.z - A.z);
}

// Needs the current mOrder: it runs back to front, so the nearest puffs are at its end. Those are
// faced on each call and the rest in turn, which spreads the cost over frames.
void CloudPuffs::RefreshCorners(const Vec3& R, const Vec3& U) {
  const int n = int(mOrder.size());
  // After Scatter the stored corners belong to another view, so all are redone once.
  if (mFaceAll) {
    mFaceAll = false;
    for (CloudPuff& p : mPuffs) FaceCorners(p, R, U);
    return;
  }
  const int nearStart = n > kFaceEveryFrame ? n - kFaceEveryFrame : 0;
  for (int i = nearStart; i < n; ++i) FaceCorners(mPuffs[size_t(mOrder[size_t(i)])], R, U);
  // A window of the farther puffs, moving on each frame.
  if (nearStart <= 0) return;
  // The far part may have shrunk since the last call, so a window beyond it starts over.
  if (mWindow >= nearStart) mWindow = 0;
  // Were kFaceEveryFrame 100 with 250 puffs, the far 150 would take two frames: 0 to 99, then 100
  // to 149.
  const int end = std::min(mWindow + kFaceEveryFrame, nearStart);
  for (int i = mWindow; i < end; ++i) FaceCorners(mPuffs[size_t(mOrder[size_t(i)])], R, U);
  mWindow = end >= nearStart ? 0 : end;
}

void CloudPuffs::Scatter() {
  // Faced to the view in force now, and all faced again to the camera of the
  // next frame drawn (a battle's start happens between frames).
  const xm::Matrix& view = Gfx::GetViewMatrix();
  const Vec3 R(view.m[0][0], view.m[1][0], view.m[2][0]);
  const Vec3 U(view.m[0][1], view.m[1][1], view.m[2][1]);
  for (CloudPuff& p : mPuffs) FaceCorners(p, R, U);
  mFaceAll = true;
}

void CloudPuffs::Move(float dt, bool cityShown) {
  // Negated so that a step that is not a number is turned away as well.
  if (!(dt >= 1e-9f)) return;
  Vec3 d(5.0f * dt, 0.0f, 0.0f);
  // A cutscene may scale or replace the drift.
  CutsceneAdjustDrift(d);
  const float drift = d.x;
  for (CloudPuff& p : mPuffs) {
    // While the city is shown the puffs hold their places and only turn.
    if (!cityShown) {
      p.position.x += drift;
      p.second.x += drift;
      p.position.y += d.y;
      p.second.y += d.y;
      p.rise += dt;
      if (p.position.x > mDriftMax) {
        // Both points move back by the same span, keeping the puff's shape; rise at 0 then starts
        // it 20 below its rest, hiding the jump.
        p.position.x -= kSpan;
        p.second.x -= kSpan;
        p.rise = 0.0f;
      }
      if (p.rise < 10.0f) {
        // The climb slows as it nears the top: after 5 seconds t is 0.5 and the puff is 5 below
        // its rest.
        const float t = 1.0f - p.rise / 10.0f;
        p.position.z = p.restHeight[0] - t * t * 20.0f;
        p.second.z = p.restHeight[1] - t * t * 20.0f;
      } else {
        p.position.z = p.restHeight[0];
        p.second.z = p.restHeight[1];
      }
    }
    // Cell 15 keeps its angle. Build deals only cells 0 to 11, so its puffs all turn.
    if (p.cell == 15) continue;
    // One radian in 40 seconds, a full turn in about 251.
    p.angle += dt / 40.0f;
    if (p.angle > kTwoPi) p.angle -= kTwoPi;
    p.sinA = std::sin(p.angle), p.cosA = std::cos(p.angle);
  }
}

// Keys are negated distances, so the farthest puff has the smallest. With the city shown it is
// depth along the view's ground direction; the eye's own share is the same for all puffs and is
// left out. Otherwise it is squared distance, which sorts the same without a root.
float CloudPuffs::SortKey(const CloudPuff& p, const Vec3& eye, const Vec3& look, bool cityShown) {
  if (cityShown) return -(p.position.x * look.x + p.position.y * look.y);
  const float dx = p.position.x - eye.x, dy = p.position.y - eye.y, dz = p.position.z;
  return -(dx * dx + dy * dy + dz * dz);
}

void CloudPuffs::Order(const Vec3& eye, const Vec3& look, bool cityShown) {
  const size_t n = mPuffs.size();
  mKeys.resize(n);
  for (size_t i = 0; i < n; ++i) mKeys[i] = SortKey(mPuffs[i], eye, look, cityShown);
  // Back to front: the farthest (smallest key) first, ties in puff order.
  auto before = [this](int32_t a, int32_t b) {
    const float ka = mKeys[size_t(a)], kb = mKeys[size_t(b)];
    // The index breaks ties, so equal keys keep one fixed order and do not flicker between frames.
    return ka < kb || (ka == kb && a < b);
  };
  // The last order still holds when it runs strictly back to front over
  // every puff once: then a sort would give it again.
  bool holds = mOrder.size() == n;
  for (size_t i = 0; holds && i < n; ++i)
    holds = mOrder[i] >= 0 && size_t(mOrder[i]) < n && (i == 0 || before(mOrder[i - 1], mOrder[i]));
  if (!holds) {
    mOrder.resize(n);
    for (size_t i = 0; i < n; ++i) mOrder[i] = int32_t(i);
    std::sort(mOrder.begin(), mOrder.end(), before);
    ++mSorts;
  }
  // Every puff lies behind the city; a cutscene's sort would split them.
  mSplit = int32_t(n);
}

CloudPuffs::ViewVolume CloudPuffs::VolumeOf(const xm::Matrix& m) {
  // Clip coordinates are the point (x, y, z, 1) times the matrix's columns;
  // inside, x and y lie within -w..w and the depth within 0..w.
  float x[4], y[4], z[4], w[4];
  for (int i = 0; i < 4; ++i) x[i] = m.m[i][0], y[i] = m.m[i][1], z[i] = m.m[i][2], w[i] = m.m[i][3];
  ViewVolume v{};
  // Each clip condition becomes one plane that is positive inside: x >= -w turns into w + x >= 0,
  // and the depth uses z and w - z.
  for (int i = 0; i < 4; ++i) {
    v.plane[0][i] = w[i] + x[i];
    v.plane[1][i] = w[i] - x[i];
    v.plane[2][i] = w[i] + y[i];
    v.plane[3][i] = w[i] - y[i];
    v.plane[4][i] = z[i];
    v.plane[5][i] = w[i] - z[i];
  }
  for (auto& p : v.plane) {
    // Scaling by the normal's length makes the plane's value a true distance, which InView
    // compares with a radius; a plane without a direction is left alone to avoid dividing by zero.
    const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (len > 0)
      for (float& c : p) c /= len;
  }
  return v;
}

bool CloudPuffs::InView(const CloudPuff& p, const ViewVolume& volume) {
  // A faced quad's corners lie its size times the square root of 2 away;
  // corners faced to an odd view may reach farther.
  float reach2 = 2.0f * p.size * p.size;
  for (const Vec3& c : p.corners) reach2 = std::max(reach2, c.x * c.x + c.y * c.y + c.z * c.z);
  const float reach = std::sqrt(reach2);
  // A sphere test: the puff goes only when it lies wholly beyond one plane, so some just outside a
  // corner of the view are kept, but none that shows is lost.
  for (const auto& q : volume.plane)
    if (q[0] * p.position.x + q[1] * p.position.y + q[2] * p.position.z + q[3] < -reach) return false;
  return true;
}

void CloudPuffs::Cull(const ViewVolume& volume) {
  mDrawn.clear();
  mDrawnSplit = 0;
  for (size_t i = 0; i < mOrder.size(); ++i) {
    const int32_t k = mOrder[i];
    if (k < 0 || size_t(k) >= mPuffs.size() || !InView(mPuffs[size_t(k)], volume)) continue;
    mDrawn.push_back(k);
    // Counts the survivors from before the split: with a split at 3 and the second puff culled, it
    // ends at 2. The walk follows mOrder, so mDrawn stays back to front.
    if (int32_t(i) < mSplit) mDrawnSplit = int32_t(mDrawn.size());
  }
}

float CloudPuffs::FloorScroll(double effectTime, bool cityShown) {
  // Wrapped in double before the cast, so a long-running clock does not make the scroll jerky: 7
  // seconds give -1.4, which becomes -0.4.
  return cityShown ? 0.0f : float(std::fmod(effectTime * -0.2, 1.0));
}

void CloudPuffs::DrawPuffs(int first, int last) const {
  // An empty range returns before any state is touched.
  if (first >= last) return;
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::LoadIdentity();
  Gfx::PushTechnique("RenderCloudPuff");
  if (Texturehandler::Get()) Gfx::BindTexture(0, LoadTexture("Particles/Cloud.BMP"));
  Gfx::Begin(Gfx::GFX_QUADS);
  for (int i = first; i < last; ++i) {
    const CloudPuff* p = &mPuffs[size_t(mDrawn[size_t(i)])];
    float u, v;
    AtlasUV(p->cell, u, v);
    // A quarter of the way from the position to the second point, so the lighting centre sits a
    // little above the quad's own.
    const Vec3 centre(0.75f * p->position.x + 0.25f * p->second.x, 0.75f * p->position.y + 0.25f * p->second.y,
                      0.75f * p->position.z + 0.25f * p->second.z);
    const float uv[4][2] = {{u, v + 0.25f}, {u + 0.125f, v + 0.25f}, {u + 0.125f, v}, {u, v}};
    for (int k = 0; k < 4; ++k) {
      const Vec3 w(p->position.x + p->corners[k].x, p->position.y + p->corners[k].y, p->position.z + p->corners[k].z);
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

void CloudPuffs::DrawFloor(bool cityShown) const {
  const SkyRecord& sky = SkyPresets::CurrentRecord();
  const float scroll = FloorScroll(GameClock::EffectTime(), cityShown);
  // The colour channels are clamped but the alpha is not, so callers must pass 0 to 255.
  auto argb = [](const float c[4], float alpha) {
    auto b = [](float x) { return uint32_t(std::clamp(x, 0.0f, 1.0f) * 255.0f); };
    return uint32_t(alpha) << 24 | b(c[0]) << 16 | b(c[1]) << 8 | b(c[2]);
  };
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::LoadIdentity();
  Gfx::PushTechnique("RenderCloudFloor");
  if (Texturehandler::Get()) Gfx::BindTexture(0, LoadTexture("Particles/Trail3.BMP"));
  Gfx::Begin(Gfx::GFX_QUADS);
  for (int sheet = 0; sheet < 2; ++sheet) {
    // The lower sheet goes first so that the upper one blends over it.
    const float z = mCity.z - (sheet == 0 ? 32.0f : 16.0f);
    const float* colour = sheet == 0 ? sky.fcol : sky.hcol;
    // A sheet of 3 x 3 vertices: opaque-ish in the middle, clear at the rim.
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
        for (const auto& c : corners) {
          const bool middle = c[0] == 1 && c[1] == 1;
          Gfx::SetColour(argb(colour, middle ? float(kFloorAlpha) : 0.0f));
          Gfx::SetTexCoord(float(c[0]) * 0.5f + scroll, float(c[1]) * 0.5f);
          Gfx::Vertex3(mCity.x - kFloorReach + float(c[0]) * kFloorReach, mCity.y - kFloorReach + float(c[1]) * kFloorReach, z);
        }
      }
  }
  Gfx::End();
  Gfx::PopTechnique();
  Gfx::PopMatrix();
}

void CloudPuffs::Render() {
  if (!D3DDevice || !Gfx::GetEffect()) return;
  // Earlier depth is wiped, so nothing drawn before can hide what this pass draws.
  Gfx::Clear(Gfx::GFX_DEPTH_BUFFER_BIT);
  if (mPuffs.empty()) {
    const RArena* arena = RArena::Get();
    const CCubeMap* map = arena ? arena->Map() : nullptr;
    // Without a map the size falls back to 128 x 128, which puts the city's centre at (64, 64).
    Build(map ? float(map->mWidth) : 128.0f, map ? float(map->mHeight) : 128.0f);
  }
  const bool cityShown = FloatingBase::Shown();
  if (cityShown) FloatingBase::Render(0, mCity);
  // The lander hangs over the static set-up, never over a location's battle.
  ArenaScenery::RenderLander();
  const float season = CurrentSeasonFactor();
  // The update comes before the textures, the cloud constants and the floor sheets, all of which
  // follow the current sky.
  SkyPresets::Update(season);
  SkyPresets::SyncSkyTextures();
  if (SkyPresets::ReflectionWatch().Step(season, GameClock::RealFrameDelta())) MarkEnvMapDirty();
  SkyPresets::BindCloudConstants();
  if (mReflection)
    if (gfx::Effect* effect = Gfx::GetEffect()) effect->SetTexture("ReflectionTexture", mReflection.get());
  // The sky layers stay hidden behind the HUD's screens 35 and 36.
  const auto screenLink = GetBattleRequestLinks().currentScreen;
  const int screen = screenLink ? screenLink() : -1;
  mLayersShown = screen != 35 && screen != 36;
  if (mLayersShown && mDrawPuffs) {
    Move(GameClock::EffectDelta(), cityShown);
    const auto eyeLink = GetBattleCameraLinks().locationEye;
    const xm::Vector3 e = eyeLink ? eyeLink() : xm::Vector3{mCity.x, mCity.y, 40.0f};
    const xm::Matrix& view = Gfx::GetViewMatrix();
    // The view direction is the view matrix's third column.
    Vec3 look(view.m[0][2], view.m[1][2], 0.0f);
    // The order matters from here on: facing picks its near puffs from this sort, and culling
    // measures the refreshed corners.
    Order(Vec3(e.x, e.y, 0.0f), look, cityShown);
    RefreshCorners(Vec3(view.m[0][0], view.m[1][0], view.m[2][0]), Vec3(view.m[0][1], view.m[1][1], view.m[2][1]));
    Cull(VolumeOf(view * Gfx::GetProjectionMatrix()));
    DrawPuffs(0, mDrawnSplit);
  }
  if (mLayersShown) DrawFloor(cityShown);
  ArenaScenery::RegisterTweaks();
  ArenaScenery::RenderStructureRow();
}

// The masks wrap: face 0 would have red 256, which becomes 0 and leaves pure blue; face 1 has red
// 192 and green 64; face 5 wraps to the same as face 1.
uint32_t CloudPuffs::ReflectionFaceColour(int face) {
  const uint32_t green = uint32_t(64 * face) & 0xFFu, red = uint32_t(256 - 64 * face) & 0xFFu;
  return 0xFF000000u | red << 16 | green << 8 | 0xFFu;
}

void CloudPuffs::CreateReflectionCube() {
  mReflection.reset();
  // Marked before the device check, so the environment map is redone even when no new cube can be
  // made.
  MarkEnvMapDirty();
  if (!D3DDevice) return;
  mReflection = D3DDevice->CreateCubeTexture(kReflectionEdge, 1);
  if (!mReflection) return;
  for (int face = 0; face < 6; ++face) {
    const gfx::LockedRect rect = mReflection->Lock(face, 0);
    // A face that cannot be locked is left unfilled and must not be unlocked.
    if (!rect.bits) continue;
    const uint32_t c = ReflectionFaceColour(face);
    // Stored blue, green, red, alpha.
    const uint8_t texel[4] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)};
    // Rows are stepped by the pitch, which may be wider than the texels of one row.
    for (int y = 0; y < kReflectionEdge; ++y)
      for (int x = 0; x < kReflectionEdge; ++x)
        std::copy(texel, texel + 4, rect.bits + size_t(y) * size_t(rect.pitch) + size_t(x) * 4);
    mReflection->Unlock(face, 0);
  }
}

// From here on Render skips binding the reflection texture until a new cube is made.
void CloudPuffs::ReleaseReflectionCube() { mReflection.reset(); }

void CloudPuffs::RenderFront() const {
  // Uses the layer switch and the split that the last Render left behind.
  if (mLayersShown && mDrawPuffs) DrawPuffs(mDrawnSplit, int(mDrawn.size()));
}
