// BM_UnitsFrameGL: a battle frame with 40 units (the battleground, their
// ground marks, skinned models in their clips and gaits, and the queued
// weapons) against the battleground frame alone, at 1280 x 720 on the
// OpenGL device from the battle camera with the packed data of the
// working folder. Counters: "units_ms" and "terrain_ms" per frame, and
// "ratio" of the two. Skipped when no GL context can be made.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RMotor.h"
#include "battle/view/UnitPass.h"
#include "battle/view/UnitRenderOps.h"
#include "core/math/Noise.h"
#include "core/math/ScreenCoords.h"
#include "render/engine/RenderQueue.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "support/BenchSupport.h"
#include "support/PackedDevice.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/Foliage.h"
#include "terrain/view/RTerrain.h"
#include "terrain/view/TerrainDraw.h"
#include "terrain/view/Water.h"

namespace {

constexpr int kLocation = 7;
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kUnits = 40;
// Classes of distinct models, walkers and flyers.
constexpr int kClasses[8] = {33, 6, 10, 0, 24, 14, 5, 3};

RTerrain* Shown() { return &RArena::Get()->mMap; }

void BM_UnitsFrameGL(benchmark::State& state) {
  benchsupport::PackedDevice packed("units bench", ORMHOLD_RUN_DIR, kWidth, kHeight, true);
  if (packed.Error()) return state.SkipWithError(packed.Error());
  InitNoise();
  RArena::SetCurrent(0);
  RArena* arena = RArena::GetAt(0);
  RTerrain::SetGetter(Shown);
  EnvPresets::Init();
  GenCtx ctx;
  ctx.Seed = kLocation;
  arena->mTerrainFlag = 1;
  arena->mMap.Setup(&ctx);
  const Vec3& main = *arena->mMap.Site().playerMain;
  Vec3 focus(0.5f * (main.x + 64.0f), 0.5f * (main.y + 64.0f), 0.0f);
  focus.z = arena->GroundHeightAt(focus);
  // Eight columns of five across the view, both sides' kinds mixed.
  arena->mField.ClearActors();
  for (int i = 0; i < kUnits; ++i) {
    const int cls = kClasses[i % 8];
    const uint32_t motor = cls == 3 ? AMK_FLY : AMK_WALK;
    auto* unit = new RActor(cls, nullptr);
    unit->mKindFlags = motor;
    unit->CreateMotor(motor);
    const float ahead = float(i / 8) * 2.5f - 5.0f, right = float(i % 8) * 2.0f - 7.0f;
    const Vec3 p(focus.x + 0.866f * ahead + 0.5f * right, focus.y - 0.5f * ahead + 0.866f * right, 0.0f);
    unit->mMotor->Teleport(Vec3(p.x, p.y, arena->GroundHeightAt(p)));
    unit->mMotor->SetFacing(Vec3(-0.5f, -1.0f, 0.0f));
    unit->mBrain->mState = 1 + i % 5;
    unit->mEnemy = i % 2 == 1;
    unit->mGroupRole = 0;
    arena->mField.AddActor(unit);
  }
  const xm::Vector3 eye = benchsupport::PackedDevice::BattleEye(focus, 40.0f);
  const int level = GameClock::StoredLevel();
  GameClock::SetSpeedLevel(3);
  GameClock::SetGameDelta(1.0f / 60.0f);
  float t = 0.0f;
  auto frame = [&](bool units) {
    packed.Frame(eye, focus, [&] {
      TerrainDraw::Battleground(arena->mMap, t);
      if (units) {
        SetEyeConstant();
        SetDesatTint(DesatTintNormal);
        DrawBattleUnits();
        if (RenderQueue* queue = RenderQueue::Current()) queue->Render();
        SetDesatTint(DesatTintAfterUnits);
      }
    });
    t += 1.0f / 60.0f;
  };
  const benchsupport::PairTimes times = benchsupport::TimePair(state, [&] { frame(true); }, [&] { frame(false); });
  const double per = times.iterations > 0 ? 1e3 / double(times.iterations) : 0.0;
  state.counters["units_ms"] = times.first * per;
  state.counters["terrain_ms"] = times.second * per;
  state.counters["ratio"] = times.second > 0 ? times.first / times.second : 0;
  GameClock::SetGameDelta(0.0f);
  GameClock::SetSpeedLevel(level);
  arena->mField.ClearActors();
  arena->mTerrainFlag = 0;
  EnvPresets::Shutdown();
  RTerrain::SetGetter(nullptr);
  CWater::Get().ReleaseMesh();
  Foliage::Get().Clear();
}
BENCHMARK(BM_UnitsFrameGL)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
