// The battle ground's two costs:
// - BM_TerrainBuildAgainstGenerator: the whole terrain build of one location
//   (generator, cells, mesh, foliage, derived fields, land texture,
//   structure points) against the map generator alone on the same
//   settings; the "ratio" counter is the build time over the generator time.
// - BM_TerrainFrameGL: one battleground frame (horizon, map mesh over the
//   land texture, rocks, plants, water) at 1280 x 720 on the OpenGL device
//   from the battle camera, with the packed data of the working folder;
//   the "ms_per_frame" counter. Skipped when no GL context can be made.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "core/math/Noise.h"
#include "core/math/ScreenCoords.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "support/BenchSupport.h"
#include "support/PackedDevice.h"
#include "terrain/MapGen.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/Foliage.h"
#include "terrain/view/RTerrain.h"
#include "terrain/view/TerrainDraw.h"
#include "terrain/view/Water.h"

namespace {

constexpr int kLocation = 7;
constexpr int kWidth = 1280, kHeight = 720;

void BM_TerrainBuildAgainstGenerator(benchmark::State& state) {
  InitNoise();
  RTerrain terrain;
  const auto times = benchsupport::TimePair(
      state,
      [&] {
        GenCtx ctx;
        ctx.Seed = kLocation;
        ctx.Randomise(kLocation, true);
        *terrain.Site().settings = ctx;
        terrain.Generate(ctx);
        benchmark::DoNotOptimize(terrain.mCells.get());
      },
      [&] {
        GenCtx ctx;
        ctx.Randomise(kLocation, true);
        MapGrid grid;
        MapGen::GenerateGrid(grid, ctx);
        benchmark::DoNotOptimize(grid.codes.data());
      });
  const double per = 1e3 / double(times.iterations);
  state.counters["build_ms"] = times.first * per;
  state.counters["generator_ms"] = times.second * per;
  state.counters["ratio"] = times.second > 0 ? times.first / times.second : 0;
}
BENCHMARK(BM_TerrainBuildAgainstGenerator)->Unit(benchmark::kMillisecond)->Iterations(6);

RTerrain* gShown = nullptr;
RTerrain* Shown() { return gShown; }

void BM_TerrainFrameGL(benchmark::State& state) {
  benchsupport::PackedDevice packed("terrain bench", ORMHOLD_RUN_DIR, kWidth, kHeight, false);
  if (packed.Error()) return state.SkipWithError(packed.Error());
  InitNoise();
  auto terrain = std::make_unique<RTerrain>();
  gShown = terrain.get();
  RTerrain::SetGetter(Shown);
  EnvPresets::Init();
  GenCtx ctx;
  ctx.Seed = kLocation;
  terrain->Setup(&ctx);
  const Vec3& main = *terrain->Site().playerMain;
  Vec3 focus(0.5f * (main.x + 64.0f), 0.5f * (main.y + 64.0f), 0.0f);
  focus.z = terrain->HeightAt(focus);
  const xm::Vector3 eye = benchsupport::PackedDevice::BattleEye(focus, 40.0f);
  float t = 0.0f;
  int64_t frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    packed.Frame(eye, focus, [&] { TerrainDraw::Battleground(*terrain, t); });
    t += 1.0f / 60.0f;
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["ms_per_frame"] = frames > 0 ? 1e3 * seconds / double(frames) : 0.0;
  EnvPresets::Shutdown();
  RTerrain::SetGetter(nullptr);
  gShown = nullptr;
  CWater::Get().ReleaseMesh();
  Foliage::Get().Clear();
  terrain.reset();
}
BENCHMARK(BM_TerrainFrameGL)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
