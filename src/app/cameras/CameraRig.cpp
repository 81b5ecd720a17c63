/*
 * Owns the ordered list of battle camera shots and decides which one is current. Each frame it
 * gathers a ShotScene from the clock, arena, units and HUD, passes it to every shot's Update and
 * lets the current shot write the location camera. Reset, CycleShot and PickDistantShot change the
 * current index, and constants in the header name positions in the list, so the constructor's
 * order must match them. The newest rig registers itself in gRig, which Get returns.
 */
#include "app/cameras/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/cameras/GameCam.h"
#include "app/cameras/SoftPan.h"
#include "app/clock/GameClock.h"
#include "battle/CityRing.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "app/input/InputTranslate.h"
#include "core/files/SArc.h"
#include "core/math/Random.h"

namespace {

CameraRig* gRig = nullptr;

std::unique_ptr<RCamera> MakeShot(std::string name, int mode, float jitter) {
  auto shot = std::make_unique<RCamera>(std::move(name), mode);
  shot->mJitter = jitter;
  return shot;
}

std::string WholeText(float v) { return std::to_string(static_cast<int>(v)); }

}  // namespace

CameraRig* CameraRig::Get() { return gRig; }

// The push order fixes the indices: 0 rise, 1 spin, 2 to 11 tracks, 12 to 29 glides, 30 manual, 31
// to 37 fixed arenas, 38 dynamic and 39 the base pan. An insertion before the end shifts positions
// that the header's constants rely on, such as kBasePan = 31 + 8.
CameraRig::CameraRig() {
  auto rise = MakeShot("Rise", SHOT_RISE, 0.01f);
  rise->mDirection = {1.0f, 0.0f, 0.0f};
  mShots.push_back(std::move(rise));
  mShots.push_back(MakeShot("Spin", SHOT_SPIN, 0.01f));
  static const int kTracks[10][2] = {{1, 3}, {1, 2}, {5, 4}, {3, 4}, {3, 5}, {2, 4}, {2, 1}, {5, 3}, {4, 3}, {4, 5}};
  for (const auto& kinds : kTracks) {
    auto track = MakeShot(std::string("Track: ") + TargetKindName(kinds[0]) + " " + TargetKindName(kinds[1]),
                          SHOT_TRACK, 0.02f);
    track->mKindA = kinds[0];
    track->mKindB = kinds[1];
    mShots.push_back(std::move(track));
  }
  const struct {
    float pullback, jitter;
  } kGlides[3] = {{60.0f, 0.02f}, {40.0f, 0.05f}, {20.0f, 0.04f}};
  for (const auto& glide : kGlides) {
    for (int kind = 0; kind < kTargetKinds; ++kind) {
      auto shot = MakeShot(std::string("Glide, ") + TargetKindName(kind) + " Pullback: " + WholeText(glide.pullback),
                           SHOT_GLIDE, glide.jitter);
      // The six kinds fan out 30 degrees apart; kind 3 gives 90 degrees and the direction (1, 0,
      // 0).
      const float a = static_cast<float>(kind) * 30.0f * std::numbers::pi_v<float> / 180.0f;
      shot->mKindA = kind;
      shot->mDirection = {std::sin(a), std::cos(a), 0.0f};
      shot->mPullback = glide.pullback;
      mShots.push_back(std::move(shot));
    }
  }
  mShots.push_back(MakeShot("Manual", SHOT_MANUAL, 0.02f));
  for (const xm::Vector3& p : RCamera::kArenaPositions) {
    auto arena = MakeShot("Arena [" + WholeText(p.x) + "," + WholeText(p.y) + "," + WholeText(p.z) + "]", SHOT_ARENA,
                          0.0005f);
    arena->mOffset = arena->mDirection = p;
    mShots.push_back(std::move(arena));
  }
  // This must come before the dynamic shot is pushed, because back() still means the seventh fixed
  // arena shot here.
  mShots.back()->mHeading += 2.6703538f;
  auto dynamic = MakeShot("Arena Dynamic", SHOT_ARENA_DYNAMIC, 0.0005f);
  dynamic->mPositions = RCamera::kArenaPositions;
  dynamic->mPositionCount = 7;
  mShots.push_back(std::move(dynamic));
  mShots.push_back(MakeShot("Pan Ormhold", SHOT_PAN_ORMHOLD, 0.0f));
  mDistances.resize(mShots.size());
  gRig = this;
}

CameraRig::~CameraRig() {
  // An older rig deleted after a newer one was made must leave the newer pointer in place.
  if (gRig == this) gRig = nullptr;
}

namespace {
// The living units on the field of each side, and of both.
void FillUnitBounds(const RArena& arena, ShotScene& scene) {
  xm::Vector3 lo[3], hi[3];
  bool any[3] = {false, false, false};
  for (const RActor* unit : arena.mField.List(0)) {
    if (!SideIter::Passes(*unit, SIF_LIVING | SIF_ACTIVE)) continue;
    const Vec3 p = unit->Position();
    for (int k : {0, unit->GetSide() == 2 ? 2 : 1}) {
      // A unit counts for both sides together in slot 0 and for its own side in slot 1 or 2. The
      // first one seeds both corners, so the origin never stretches the box.
      if (!any[k]) lo[k] = hi[k] = p, any[k] = true;
      lo[k] = {std::min(lo[k].x, p.x), std::min(lo[k].y, p.y), std::min(lo[k].z, p.z)};
      hi[k] = {std::max(hi[k].x, p.x), std::max(hi[k].y, p.y), std::max(hi[k].z, p.z)};
    }
  }
  const TargetKind kinds[3] = {TARGET_ALL, TARGET_PLAYER, TARGET_ENEMY};
  for (int k = 0; k < 3; ++k) {
    if (!any[k]) continue;
    UnitBounds& b = scene.groups[kinds[k]];
    b.found = true;
    b.centre = {0.5f * (lo[k].x + hi[k].x), 0.5f * (lo[k].y + hi[k].y), 0.5f * (lo[k].z + hi[k].z)};
    const float dx = hi[k].x - lo[k].x, dy = hi[k].y - lo[k].y, dz = hi[k].z - lo[k].z;
    b.extent = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  scene.groups[TARGET_CLOSEST_PLAYER] = scene.groups[TARGET_PLAYER];
  scene.groups[TARGET_CLOSEST_ENEMY] = scene.groups[TARGET_ENEMY];
  scene.groups[TARGET_CLOSEST_BOTH] = scene.groups[TARGET_ALL];
}
}  // namespace

ShotScene CameraRig::CurrentScene() {
  ShotScene scene;
  scene.frameStep = GameClock::FrameDelta();
  scene.effectStep = GameClock::EffectDelta();
  scene.effectTime = GameClock::EffectTime();
  scene.wheelSteps = GetWheelTotal();
  if (const RArena* arena = RArena::Get()) {
    scene.sidePoints[0] = arena->mPlayerMain;
    scene.sidePoints[1] = arena->mEnemyMain;
    scene.arenaCentre = CityRing::Centre();
    scene.terrainMode = arena->mTerrainFlag != 0;
    scene.encounter = arena->mEncounterIndex;
    scene.battleTime = BattleClock::sElapsed;
    FillUnitBounds(*arena, scene);
    // The arena is looked up again at each call, so the function holds no pointer that could
    // outlive it.
    scene.groundHeight = [](float x, float y) {
      const RArena* a = RArena::Get();
      return a ? a->GroundHeightAt(Vec3(x, y, 0.0f)) : 0.0f;
    };
  }
  // Not given yet: the arena's spin request and first map flag, and the
  // closest kinds' nearest units (they take the side's bounds).
  // Not given: the player's base flag (bit 12 of the flag word). With it the
  // pans' starts draw from the effects stream, which the sky seeds from the
  // clock, and two runs of one seed would save different camera sections.
  const HUD* hud = HUD::Get();
  scene.hudHoldsInput = hud && hud->HoldsInput();
  return scene;
}

void CameraRig::Update(float dt) { Update(dt, CurrentScene()); }

void CameraRig::Update(float dt, ShotScene scene) {
  // With kNone or kScript current the mode is -1 and no shot is applied, though they all still
  // update.
  scene.currentMode = Shot(mCurrent) ? Shot(mCurrent)->mMode : -1;
  for (int i = 0; i < Count(); ++i) {
    mShots[i]->Update(dt, scene);
    if (i == mCurrent) mShots[i]->Apply(scene);
  }
}

void CameraRig::Reset() { Reset(CurrentScene()); }

void CameraRig::Reset(const ShotScene& scene) {
  CLocCam::Get().SetView(CGameCam::kShotResetView);
  // In terrain mode the start is the spin on request, else a random bit picks between rise (0) and
  // spin (1).
  if (scene.terrainMode) mCurrent = scene.requestSpin ? 1 : static_cast<int>(RandFxU32() & 1u);
  else mCurrent = kBasePan;
  ShotScene start = scene;
  start.currentMode = Shot(mCurrent) ? Shot(mCurrent)->mMode : -1;
  for (auto& shot : mShots) shot->ResetToStart(start);
}

void CameraRig::CycleShot(int kind) {
  if (kind == 4) {
    mCurrent = kNone;
    return;
  }
  const int n = Count(), step = kind == 1 ? -1 : 1;
  // None takes the extra place n in a ring of n + 1. With 40 shots, next from 39 gives 81 % 41 =
  // 40, which is none, and next from none (-1) gives 41 % 41 = 0.
  const int next = ((mCurrent + n + 1 + step) % (n + 1) + (n + 1)) % (n + 1);
  mCurrent = next == n ? kNone : next;
}

void CameraRig::PickDistantShot() { PickDistantShot(CurrentScene()); }

void CameraRig::PickDistantShot(const ShotScene& scene) {
  int first, last;
  if (scene.terrainMode) {
    first = kFirstTrack;
    last = kAfterGlides - 1;
  } else {
    first = scene.firstMapFlag ? 0 : kFirstArena;
    last = Count() - 1;
  }
  // The current index may be none or outside the candidates, so the nearest end of the range
  // stands in for it.
  const int reference = std::min(std::max(mCurrent, first), last);
  const xm::Vector3 from = mShots[reference]->mEyeRaw;
  mDistances.clear();
  for (int i = first; i <= last; ++i)
    mDistances.emplace_back(i, xm::Length(xm::Subtract(mShots[i]->mEyeRaw, from)));
  std::stable_sort(mDistances.begin(), mDistances.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  const int m = static_cast<int>(mDistances.size());
  // The draw happens even when it goes unused, so each pick takes one number from the game stream.
  const uint32_t r = RandGameU32();
  // With fewer than two candidates there is no nearest quarter to avoid.
  const int spread = 3 * m / 4;
  // Terrain mode has 28 candidates, so spread is 21 and chosen runs from 27 down to 7, leaving out
  // the seven nearest.
  const int chosen = spread > 0 ? m - 1 - static_cast<int>(r % static_cast<uint32_t>(spread)) : m - 1;
  mCurrent = mDistances[chosen].first;
}

std::string CameraRig::ShotName(int n) const {
  if (Shot(n)) return mShots[n]->mName;
  return n == kScript ? "ScriptCam" : "FreeCam";
}

void CameraRig::Serialise(SArc& arc) {
  SerialiseSection(arc, SoftPan::ForMode(SHOT_PAN_ORMHOLD), SoftPan::ForMode(SHOT_MANUAL), GetCameraShared().arenaView);
}

// The order of these three calls is the layout of the section, so loads and saves must share it.
void CameraRig::SerialiseSection(SArc& arc, SoftPan& basePan, SoftPan& manualPan, int32_t& arenaView) {
  basePan.Serialise(arc);
  manualPan.Serialise(arc);
  arc.SerialiseInt(arenaView);
}
