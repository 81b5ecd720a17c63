// BM_MainViewPuffsGL: the campaign's main view (the open field's sky scene
// with the floating city over the static set-up, seen by the location
// camera's angle) with its cloud puffs against the same view without them,
// at 1280 x 720 on the OpenGL device with the packed data of the working
// folder. Frames 1/60 s apart, so the puffs turn as they do in play.
// Counters: "puffs_ms" and "bare_ms" per frame, and "ratio" of the two.
// Skipped when no GL context can be made.

#include <benchmark/benchmark.h>

#include "app/clock/GameClock.h"
#include "battle/BattleCameraLinks.h"
#include "battle/RArena.h"
#include "battle/view/ArenaScene.h"
#include "battle/view/CloudPuffs.h"
#include "battle/view/FloatingBase.h"
#include "core/math/Noise.h"
#include "strategy/base/Player.h"
#include "support/BenchSupport.h"
#include "support/PackedDevice.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/GroundShading.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
xm::Vector3 gEye{0, 0, 0};

void BM_MainViewPuffsGL(benchmark::State& state) {
  benchsupport::PackedDevice packed("main view bench", ORMHOLD_RUN_DIR, kWidth, kHeight, true);
  if (packed.Error()) {
    state.SkipWithError(packed.Error());
    return;
  }
  InitNoise();
  RArena::SetCurrent(0);
  RArena::InstallLocationApplier();
  EnvPresets::Init();
  BattleCameraLinks links;
  links.locationEye = [] { return gEye; };
  SetBattleCameraLinks(links);
  // The static set-up of the campaign: the open field, the player's city.
  GenCtx ctx;
  ctx.Terrain = false;
  ctx.City = true;
  ctx.CloudBall = false;
  RArena::Get()->Setup(&ctx);
  CPlayer& player = CPlayer::Get();
  player.SetFlag(12);
  if (!FloatingBase::Shown()) state.SkipWithError("the city is hidden");
  // The location camera's angle, 45 from the city's foot.
  const xm::Vector3 focus{64.0f, 64.0f, 0.0f};
  gEye = benchsupport::PackedDevice::BattleEye(focus, 45.0f);
  CloudPuffs& puffs = CloudPuffs::Get();
  uint32_t clockMs = 1000;
  auto frame = [&](bool withPuffs) {
    clockMs += 16;
    GameClock::Step(clockMs, false, false);
    puffs.mDrawPuffs = withPuffs;
    packed.Frame(gEye, focus, [] { GroundShading::Render(false, 47.5, [] { ArenaScene::Render(); }); });
  };
  frame(true);  // the first frame faces every puff and loads the textures
  const benchsupport::PairTimes times = benchsupport::TimePair(state, [&] { frame(true); }, [&] { frame(false); });
  puffs.mDrawPuffs = true;
  state.counters["drawn"] = double(puffs.mDrawn.size());
  state.counters["sorts"] = double(puffs.mSorts);
  const double per = times.iterations > 0 ? 1e3 / double(times.iterations) : 0.0;
  state.counters["puffs_ms"] = times.first * per;
  state.counters["bare_ms"] = times.second * per;
  state.counters["ratio"] = times.second > 0 ? times.first / times.second : 0;
  player.ClearFlag(12);
  SetBattleCameraLinks(BattleCameraLinks{});
  EnvPresets::Shutdown();
  RArena::RemoveLocationApplier();
  RArena::ReleaseDeviceObjects();
}
BENCHMARK(BM_MainViewPuffsGL)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
