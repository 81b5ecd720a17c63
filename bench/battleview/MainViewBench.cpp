// BM_MainViewPuffsGL: the campaign's main view (the open field's sky scene
// with the floating city over the static set-up, seen by the location
// camera's angle) with its cloud puffs against the same view without them,
// at 1280 x 720 on the OpenGL device with the packed data of the working
// folder. Frames 1/60 s apart, so the puffs turn as they do in play.
// Counters: "puffs_ms" and "bare_ms" per frame, and "ratio" of the two.
// Skipped when no GL context can be made.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/clock/GameClock.h"
#include "battle/BattleCameraLinks.h"
#include "battle/RArena.h"
#include "battle/view/ArenaScene.h"
#include "battle/view/CloudPuffs.h"
#include "battle/view/FloatingBase.h"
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
#include "strategy/base/Player.h"
#include "support/BenchSupport.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/GroundShading.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
xm::Vector3 gEye{0, 0, 0};

void BM_MainViewPuffsGL(benchmark::State& state) {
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
  SDL_Window* window = SDL_CreateWindow("main view bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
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
    handler->loadtextures();
    auto core = std::make_unique<CGraphics>();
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
    // The location camera's angle (pitched 117 degrees, turned 60 about z)
    // 45 from the city's foot.
    const Vec3 focus(64.0f, 64.0f, 0.0f);
    const xm::Matrix camera = xm::RotationX(2.0420351f) * xm::RotationZ(1.0471976f);
    const xm::Vector3 look = {camera(2, 0), camera(2, 1), camera(2, 2)};
    gEye = xm::Subtract(focus, xm::Scale(look, 45.0f));
    CloudPuffs& puffs = CloudPuffs::Get();
    uint32_t clockMs = 1000;
    auto frame = [&](bool withPuffs) {
      clockMs += 16;
      GameClock::Step(clockMs, false, false);
      puffs.mDrawPuffs = withPuffs;
      device->BeginScene();
      device->SetViewport({0, 0, kWidth, kHeight, 0, 1});
      device->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1, 0);
      Gfx::MatrixMode(Gfx::GFX_VIEW);
      Gfx::LoadMatrix(xm::LookAtLH(gEye, focus, {0, 0, 1}));
      Gfx::MatrixMode(Gfx::GFX_PROJECTION);
      Gfx::LoadMatrix(xm::PerspectiveFovLH(1.0f, float(kWidth) / float(kHeight), 0.5f, 700.0f));
      Gfx::MatrixMode(Gfx::GFX_WORLD);
      Gfx::LoadIdentity();
      GroundShading::Render(false, 47.5, [] { ArenaScene::Render(); });
      device->EndScene();
      // Waits for the frame: what a person sees is the finished picture.
      gfx::ReadbackImage img;
      device->ReadBack(img);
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
BENCHMARK(BM_MainViewPuffsGL)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
