/*
 * Composes the launch and the sieges out of structure models, placed around the city ring's centre
 * or a fixed point. The launch is driven by one progress value: the ramp c = clamp(1.2 progress -
 * 0.2) feeds the rise, spin, fader and rocks, which keeps them in step, while explosions compare
 * against the raw progress. The sieges animate from the effect clock instead. The technique
 * override and window light flag live in the shared structure draw settings, so the helpers that
 * change them also have to clear them.
 */
#include "cutscenes/SceneStructures.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/CityRing.h"
#include "battle/RArena.h"
#include "battle/view/StructureDraw.h"
#include "cutscenes/LaunchDust.h"
#include "cutscenes/PlayScript.h"
#include "cutscenes/SceneActors.h"
#include "effects/puffs/PuffBursts.h"
#include "models/StaticModel.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "render/engine/RenderItem.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/RockSet.h"

namespace {

constexpr float kPi = 3.14159265f;
// The Ormhold's six parts; the last is the translucent dome.
constexpr int kOrmholdParts[6] = {47, 48, 49, 52, 54, 45};
constexpr float kOrmholdScale = 4.0f;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Pair this with EndWindowLight: the flag lives in the shared settings and would otherwise still
// be set for structures drawn later.
void SetWindowLight(float r, float g, float b) {
  GetStructureDrawSettings().keepWindowLight = true;
  if (gfx::Effect* fx = Gfx::GetEffect()) {
    const float window[4] = {r, g, b, 1.0f};
    fx->SetVector("gWindowLightCol", window);
  }
}

void EndWindowLight() { GetStructureDrawSettings().keepWindowLight = false; }

// A structure kind under the current drawing matrix, scaled per axis.
void DrawScaledPart(int kind, const Vec3& at, const Vec3& scale, float angle) {
  // The scale applies in the model's own axes, then the turn, then the move. The model is drawn at
  // the origin with scale 1 because DrawStructureModel takes a single scale for all axes.
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::TranslateVec(at);
  Gfx::Rotate(angle, 0, 0, 1);
  Gfx::Scale(scale.x, scale.y, scale.z);
  DrawStructureModel(kind, Vec3(0, 0, 0), 1.0f, 0.0f, 0.0f, 2.0f, false);
  Gfx::PopMatrix();
}

// The six parts at a point and angle; the dome translucent when asked.
void DrawOrmhold(const Vec3& at, float angle, bool dome) {
  // The loop stops before the sixth part: the dome adds its colour to what is already on screen,
  // so the solid parts have to be drawn first.
  for (int k = 0; k < 5; ++k) DrawStructureModel(kOrmholdParts[k], at, kOrmholdScale, angle, 0.0f, 2.0f, false);
  if (!dome) return;
  SetStructureAlphaPass();
  DrawStructureModel(kOrmholdParts[5], at, kOrmholdScale, angle, 0.0f, 2.0f, false);
  EndStructureAlphaPass();
}

// The rock model of the model table under the current drawing matrix.
void DrawRock() {
  if (!RModels::Get().statics[size_t(RockSet::kRock)]) return;
  CSModel* model = RModels::Get().statics[size_t(RockSet::kRock)]->GetModel();
  if (!model || !model->HasMesh()) return;
  SetEffectParameters();
  model->Draw();
}

bool CanDraw() { return Gfx::GetEffect() && D3DDevice; }

}  // namespace

const std::array<LaunchExplosion, kLaunchExplosions>& LaunchExplosionTable() {
  static const std::array<LaunchExplosion, kLaunchExplosions> table = [] {
    std::array<LaunchExplosion, kLaunchExplosions> t{};
    for (int i = 0; i < kLaunchExplosions; ++i) {
      LaunchExplosion& e = t[size_t(i)];
      // Records are about 0.0117 of progress apart, or 0.28 s in a 24 s launch; record 35 goes off
      // at 0.509.
      e.time = 0.1f + (0.918f - 0.1f) * float(i) / float(kLaunchExplosions - 1);
      // Spread over the launch site by two golden-ratio sequences.
      const float u = std::fmod(0.6f + float(i) * 0.618034f, 1.0f);
      // Record 1 gets u = 0.218 and v = 0.612, which puts it at about x 77.5, y 39.8. No random
      // numbers are used, so the layout is the same in every run.
      const float v = std::fmod(0.23f + float(i) * 0.381966f, 1.0f);
      e.x = 73.6f + (91.3f - 73.6f) * u;
      e.y = 27.7f + (47.5f - 27.7f) * v;
      e.z = 10.0f;
    }
    t[0].x = 89.26f, t[0].y = 32.3f;
    return t;
  }();
  return table;
}

// Firing only disarms records, so each run of the launch needs this call first.
void ArmLaunchExplosions(std::array<bool, kLaunchExplosions>& armed) { armed.fill(true); }

int FireLaunchExplosions(std::array<bool, kLaunchExplosions>& armed, float progress) {
  int fired = 0;
  const auto& table = LaunchExplosionTable();
  for (int i = 0; i < kLaunchExplosions; ++i) {
    const LaunchExplosion& e = table[size_t(i)];
    // A jump in progress sets off every armed record it passed in the same call, so none is lost
    // on a slow frame.
    if (!armed[size_t(i)] || e.time > progress) continue;
    armed[size_t(i)] = false;
    ++fired;
    // Blasts shrink as the launch goes on: sizes run from 2.8 to 4.6 at progress 0.1, but only
    // from about 1.16 to 1.33 at 0.918.
    const float size = 1.0f + (1.0f - progress) * RandomRange(2.0f, 4.0f);
    PuffBursts::SpawnExplosion(Vec3(e.x, e.y, e.z + RandomRange(-3.0f, 2.0f)), size, 32);
  }
  return fired;
}

void DrawOrmholdDust(const Vec3& at, float angle) {
  if (!CanDraw()) return;
  StructureDrawSettings& settings = GetStructureDrawSettings();
  settings.techniqueOverride = kLaunchDustTechnique;
  if (const Texturehandler* h = Texturehandler::Get()) h->SetSceneTexture(LoadTexture("Particles/Trail3.BMP"));
  // The point, scale and angle must match those given to DrawOrmhold, or the dust would not lie on
  // the parts.
  for (int kind : kOrmholdParts) DrawStructureModel(kind, at, kOrmholdScale, angle, 0.0f, 2.0f, false);
  settings.techniqueOverride = nullptr;
}

float LaunchUIFader(float progress) {
  // c stays 0 until progress reaches 1/6. The sixth power then holds the interface almost fully
  // visible until late: the fader is 0.996 at progress 0.5 and about 0.54 at 0.9.
  const float c = Clamp01(1.2f * progress - 0.2f);
  const float c3 = c * c * c;
  return 1.0f - c3 * c3;
}

void SetUIFader(float fade) {
  if (gfx::Effect* fx = Gfx::GetEffect()) fx->SetFloat("gUIFader", fade);
}

float LaunchRise(float progress) {
  const float c = Clamp01(1.2f * progress - 0.2f);
  // The base waits 2 units below its start, passes the start height near progress 0.45 and ends 48
  // above it.
  return 50.0f * c * c * c - 2.0f;
}

RockChunk LaunchRockChunk(int i, float progress) {
  const float c = Clamp01(1.2f * progress - 0.2f);
  // The remainder staggers the chunks so that neighbours do not tip together: chunk 0 moves from c
  // = 0, chunk 1 from 0.1 and chunk 2 from 0.2. The last ones finish at c = 0.45.
  const float e0 = Clamp01(4.0f * c - 0.2f * float((7 * i) % 5));
  const float e = e0 * e0;
  RockChunk r;
  const float a = float(i) * 2.0f * kPi / 32.0f;
  // Before tipping, the reach cycles through 9.45, 8.1 and 6.75, and tipping adds up to 0.9. The
  // stretch below cycles the other way, so the innermost rocks are the tallest.
  const float reach = 9.0f * (0.75f + 0.15f * float(2 - i % 3) + 0.1f * e);
  r.offset = Vec3(std::sin(a) * reach, std::cos(a) * reach, -(2.0f * e + 1.0f));
  r.tilt = 45.0f * e;
  r.turn = float(i) * 360.0f / 32.0f;
  r.stretch = 1.5f + 0.75f * float(i % 3);
  return r;
}

void LaunchScene(float progress, float step, std::array<bool, kLaunchExplosions>& armed) {
  const float c = Clamp01(1.2f * progress - 0.2f);
  // Runs before the drawing check, so due records are spent even when there is no effect or
  // device.
  FireLaunchExplosions(armed, progress);
  if (!CanDraw()) return;
  const float c3 = c * c * c, c6 = c3 * c3;
  // The windows light up once the base is well clear of the ground; before
  // that the structure drawer gives them its own unlit colour.
  if (c3 > 0.5f) SetWindowLight(1.0f, 0.85f, 0.55f);
  SetUIFader(LaunchUIFader(progress));
  const Vec3 start = CityRing::Centre();
  const Vec3 at(start.x, start.y, start.z + LaunchRise(progress));
  // The spin comes late, like the fade: about half a degree at progress 0.5, 56 at 0.9 and 120 at
  // the end.
  const float angle = 120.0f * c6;
  DrawOrmhold(at, angle, true);
  DrawOrmholdDust(at, angle);
  EndWindowLight();
  LaunchDust::Get().Draw(step, progress, at, start, angle);
  // The rock ring the base tears out of the ground.
  gfx::Effect* fx = Gfx::GetEffect();
  if (fx->SetTechnique("RenderCliff")) {
    if (const RArena* arena = RArena::Get()) Env::BindRockTextures(arena->mRockKind);
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    for (int i = 0; i < 32; ++i) {
      const RockChunk r = LaunchRockChunk(i, progress);
      Gfx::PushMatrix();
      // Placed from the start point and not from the risen one, so the ring stays behind as the
      // base climbs.
      Gfx::Translate(start.x + r.offset.x, start.y + r.offset.y, start.z + r.offset.z);
      Gfx::Rotate(r.turn, 0, 0, 1);
      Gfx::Rotate(r.tilt, 1, 0, 0);
      Gfx::Scale(1.0f, 1.0f, r.stretch);
      DrawRock();
      Gfx::PopMatrix();
    }
  }
}

// ---- the sieges

namespace {

// The twelve siege pieces of the mechanists round the base.
constexpr float kMechanistPieces[12][2] = {{-30, -8}, {-26, 14}, {-14, 30}, {6, 34},   {24, 26}, {34, 8},
                                           {32, -14}, {20, -30}, {0, -36},  {-20, -28}, {-36, 2}, {12, -22}};
// Kept between frames, so successive explosions step through the twelve pieces in order.
int gMechanistTurn = 0;

void Mechanist(bool explosions) {
  const float t = float(GameClock::EffectTime());
  const float d = 0.5f + 0.5f * std::sin(10.0f * t);
  const Vec3 base = CityRing::Centre();
  const Vec3 at(base.x + 4, base.y + 16, base.z + 12);
  SetWindowLight(0.5f + 0.5f * d, 0.2f * d, 0);
  DrawOrmhold(at, 0, true);
  for (int i = 0; i < 12; ++i) {
    const Vec3 p(at.x + kMechanistPieces[i][0], at.y + kMechanistPieces[i][1], 0);
    const float dist = std::hypot(p.x - at.x, p.y - at.y);
    // Each piece faces the base and stands lower the farther it is.
    const float face = std::atan2(at.x - p.x, at.y - p.y) * 180.0f / kPi;
    // The height works out as at.z + 5 - dist / 4: the piece at (0, -36) stands 4 below the base's
    // point.
    DrawStructureModel(57 + i, Vec3(p.x, p.y, at.z + 17.0f - dist * 0.25f - 12.0f), kOrmholdScale, face, 0, 2, false);
  }
  EndWindowLight();
  if (!explosions) return;
  const int i = gMechanistTurn++ % 12;
  const Vec3 p(at.x + kMechanistPieces[i][0], at.y + kMechanistPieces[i][1], at.z + 5.0f);
  PuffBursts::SpawnExplosion(p, RandomRange(1.0f, 2.0f), 32);
}

void Dominion(bool explosions) {
  const float t = float(GameClock::EffectTime());
  const float d = 0.5f + 0.5f * std::sin(2.0f * t);
  StructureDrawSettings& settings = GetStructureDrawSettings();
  settings.techniqueOverride = "RenderStructureDominion";
  SetWindowLight(0.5f + 0.5f * d, 0, 0.5f + 0.2f * d);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::Translate(20, 10, 20);
  // The tilt sways between 125 and 135 degrees over about 25 s. It is applied to the outer matrix,
  // so all the parts below move as one body.
  Gfx::Rotate(130.0f + 5.0f * std::sin(t / 4.0f), 1, 0, 0);
  Gfx::Rotate(5.0f * std::sin(t / 4.0f), 0, 0, 1);
  DrawScaledPart(52, Vec3(-10, 0, 0), Vec3(2, 0.5f, 2), 0);
  DrawScaledPart(47, Vec3(0, 0, 0), Vec3(2, 0.5f, 0.75f), 0);
  DrawScaledPart(47, Vec3(10, 0, 0), Vec3(0.6f, 0.6f, 2), 0);
  for (const float side : {-10.0f, 10.0f}) {
    const float spin = side < 0 ? -20.0f * t : 20.0f * t;
    for (int kind : {52, 49, 54}) DrawScaledPart(kind, Vec3(side, 0, 0), Vec3(1, 1, 1), spin);
  }
  Gfx::PopMatrix();
  // Cleared only after the last part, since each DrawScaledPart above relies on the override.
  settings.techniqueOverride = nullptr;
  EndWindowLight();
  if (explosions)
    PuffBursts::SpawnExplosion(
        Vec3(20 + RandomRange(-12, 12), 10 + RandomRange(-6, 6), 20 + RandomRange(-12, 12)), RandomRange(1, 2), 32);
}

void Order(bool explosions) {
  const Vec3 base = CityRing::Centre();
  const Vec3 at(base.x - 16, base.y - 16, base.z + 12);
  SetWindowLight(1.0f, 0.9f, 0.8f);
  for (int i = 0; i < 18; ++i) {
    // Eighteen steps cover two full turns, 40 degrees apart, while the radius grows from 6 to
    // about 17.3.
    const float a = 4.0f * kPi * float(i) / 18.0f;
    const float r = 6.0f + 2.0f * float(i) / 3.0f;
    const Vec3 p(at.x + r * std::sin(a), at.y + r * std::cos(a), at.z);
    const bool pillar = i % 4 == 0;
    // Pieces flatten as they widen: piece 9 is 1.5 wide and 0.67 high. Every fourth piece, from 0,
    // is a thin pillar instead and gets no dome.
    const float wide = 1.0f + float(i) / 18.0f;
    const Vec3 scale = pillar ? Vec3(0.1f, 0.1f, 2.0f) : Vec3(wide, wide, 1.0f / wide);
    for (int kind : {48, 52, 47, 49, 54}) DrawScaledPart(kind, p, scale, a * 180.0f / kPi);
    if (!pillar && !explosions) {
      SetStructureAlphaPass();
      DrawScaledPart(45, p, scale, a * 180.0f / kPi);
      EndStructureAlphaPass();
    }
  }
  EndWindowLight();
  if (explosions)
    PuffBursts::SpawnExplosion(Vec3(at.x + RandomRange(-10, 10), at.y + RandomRange(-10, 10), at.z + RandomRange(0, 8)),
                               RandomRange(1, 2), 32);
}

}  // namespace

bool SiegeScene(SiegeKind kind, bool explosions) {
  // Still true when nothing can be drawn, so the arena does not put its own structure in the
  // siege's place.
  if (!CanDraw()) return true;
  switch (kind) {
    case kSiegeMechanist: Mechanist(explosions); break;
    case kSiegeDominion: Dominion(explosions); break;
    case kSiegeOrder: Order(explosions); break;
  }
  return true;
}
