// The battle ground's two costs:
// - BM_TerrainBuildAgainstGenerator: the whole terrain build of one location
//   (generator, cells, mesh, foliage, derived fields, land texture,
//   structure points) against the map generator alone on the same
//   settings; the "ratio" counter is the build time over the generator time.
// - BM_TerrainFrameGL: one battleground frame (horizon, map mesh over the
//   land texture, rocks, plants, water) at 1280 x 720 on the OpenGL device
//   from the battle camera, with the packed data of the working folder;
//   the "ms_per_frame" counter. Skipped when no GL context can be made.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "core/files/PakFile.h"
#include "core/math/Noise.h"
#include "core/math/ScreenCoords.h"
#include "models/table/RModels.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/textures/Texturehandler.h"
#include "support/BenchSupport.h"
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
  namespace fs = std::filesystem;
  if (!fs::exists(fs::path(ORMHOLD_RUN_DIR) / "main.pak")) {
    state.SkipWithError("the packed data is missing");
    return;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video");
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_Window* window = SDL_CreateWindow("terrain bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    if (window) SDL_DestroyWindow(window);
    state.SkipWithError("no GL context");
    return;
  }
  const fs::path old = fs::current_path();
  fs::current_path(ORMHOLD_RUN_DIR);
  PakManager::sPackageMode = true;
  PakManager::sDiskFallback = false;
  PakManager::Get().LoadDirectories();
  {
    auto device = std::make_unique<gfx::GLDevice>(kWidth, kHeight);
    D3DDevice = device.get();
    UIScreenSize = {kWidth, kHeight};
    Gfx::Reset();
    Gfx::RenderMode(Gfx::GFX_RENDER);
    Gfx::SetInFrame(true);
    auto handler = std::make_unique<Texturehandler>();
    auto core = std::make_unique<CGraphics>();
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
    const xm::Matrix camera = xm::RotationX(2.0420351f) * xm::RotationZ(1.0471976f);
    const xm::Vector3 look = {camera(2, 0), camera(2, 1), camera(2, 2)};
    const xm::Vector3 eye = xm::Subtract(focus, xm::Scale(look, 40.0f));
    float t = 0.0f;
    int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      device->BeginScene();
      device->SetViewport({0, 0, kWidth, kHeight, 0, 1});
      device->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF808890u, 1, 0);
      Gfx::MatrixMode(Gfx::GFX_VIEW);
      Gfx::LoadMatrix(xm::LookAtLH(eye, focus, {0, 0, 1}));
      Gfx::MatrixMode(Gfx::GFX_PROJECTION);
      Gfx::LoadMatrix(xm::PerspectiveFovLH(1.0f, float(kWidth) / float(kHeight), 0.5f, 700.0f));
      Gfx::MatrixMode(Gfx::GFX_WORLD);
      Gfx::LoadIdentity();
      TerrainDraw::Battleground(*terrain, t);
      device->EndScene();
      // Waits for the frame: what a person sees is the finished picture.
      gfx::ReadbackImage img;
      device->ReadBack(img);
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
    RModels::Destroy();
    core.reset();
    handler.reset();
    Gfx::SetInFrame(false);
    D3DDevice = nullptr;
  }
  fs::current_path(old);
  PakManager::sPackageMode = false;
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}
BENCHMARK(BM_TerrainFrameGL)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
