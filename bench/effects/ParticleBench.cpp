// The particle system's costs, each against a plain baseline of the same
// work in the same iterations (see BenchSupport.h):
//  - 5,000 live sprite particles drawn on the OpenGL device through the
//    sprite passes, against drawing the same quads from a prepared vertex
//    array with the same technique and texture ("ratio": baseline time over
//    the particle draw's);
//  - 20,000 billow puffs sorted and drawn through the puff billboards,
//    against drawing their prepared vertices in one call;
//  - the per-frame update of 5,000 particles headless, against a plain
//    loop over an array doing the same integration;
//  - one captured frame of the fluid generator (seconds per frame; a whole
//    capture is 512 of them), and one whole atlas as the build makes it.
// Each frame waits for the device (glFinish), so "ms_per_frame" is the
// whole frame's cost. Runs with SDL's offscreen driver and needs no display.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/data/DebugOpts.h"
#include "core/files/PakFile.h"
#include "core/math/Noise.h"
#include "core/math/Random.h"
#include "effects/particles/ParticleDraw.h"
#include "effects/particles/ParticleLinks.h"
#include "effects/particles/ParticlePool.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/particles/SpriteSpawns.h"
#include "effects/puffs/PuffBillboards.h"
#include "effects/puffs/PuffBursts.h"
#include "effects/puffs/PuffEffect.h"
#include "effects/puffs/PuffTypes.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/GLDevice.h"
#include "platform/os/CRand.h"
#include "render/engine/ShaderEffect.h"
#include "render/engine/VertexDecls.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "support/BenchSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kSprites = 5000;
constexpr int kPuffs = 20000;

// The offscreen context, the device, the effect and the textures, in a
// scratch folder that links the generated content (nothing is written there
// but the debug options).
struct GLWorld {
  bool ok = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<gfx::GLDevice> device;
  fx::LoadResult effect;
  std::unique_ptr<Texturehandler> textures;
  std::unique_ptr<gfx::VertexDecl> puffDecl;
  std::unique_ptr<ParticleSystem> system;
  fs::path dir;

  GLWorld() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window = SDL_CreateWindow("effects bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return;
    device = std::make_unique<gfx::GLDevice>(kWidth, kHeight);
    if (!device->Ok()) return;
    D3DDevice = device.get();
    Gfx::Reset();
    Gfx::RenderMode(Gfx::GFX_RENDER);
    Gfx::SetInFrame(true);

    const fs::path generated = ORMHOLD_GENERATED_DATA;
    dir = fs::temp_directory_path() / ("ormhold-effects-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const char* entry : {"Particles", "Out", "Shaders.bc"}) fs::create_symlink(generated / entry, dir / entry);
    fs::current_path(dir);
    std::ofstream("DebugOpts.txt") << "CACHE_TEX 0\n";
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = true;
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();
    effect = fx::LoadCompiledEffect(*device);
    if (effect.status != fx::LoadStatus::Loaded) return;
    Gfx::SetEffect(effect.effect.get());
    textures = std::make_unique<Texturehandler>();
    puffDecl = device->CreateVertexDecl(kPuffVertElements);
    SetPuffVertexDecl(puffDecl.get());
    system = std::make_unique<ParticleSystem>();
    LoadOrSavePuffs(true);
    Gfx::MatrixMode(Gfx::GFX_PROJECTION);
    Gfx::LoadMatrix(xm::PerspectiveFovLH(50 * 3.14159265f / 180, float(kWidth) / kHeight, 0.5f, 500));
    Gfx::MatrixMode(Gfx::GFX_VIEW);
    Gfx::LoadMatrix(xm::LookAtLH(Vec3(0, -40, 20), Vec3(0, 0, 3), Vec3(0, 0, 1)));
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::LoadIdentity();
    ok = true;
  }
  ~GLWorld() {
    ParticleSystem::ClearAll();
    system.reset();
    SetPuffVertexDecl(nullptr);
    if (D3DDevice) D3DDevice->SetVertexDecl(nullptr);
    puffDecl.reset();
    textures.reset();
    Gfx::SetEffect(nullptr);
    effect.effect.reset();
    Gfx::SetInFrame(false);
    D3DDevice = nullptr;
    device.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    if (!dir.empty()) {
      std::error_code ec;
      fs::current_path(fs::temp_directory_path(), ec);
      fs::remove_all(dir, ec);
    }
  }
};

GLWorld& World() {
  static GLWorld world;
  return world;
}

// 5,000 sprites of the two passes' kinds, mid-life, spread over the view.
void SpawnSprites() {
  ParticleSystem::ClearAll();
  SeedFxRand(9);
  const int kinds[] = {PK_SMOKE, PK_SMOKE_GLOW, PK_SPARK, PK_POW};
  for (int i = 0; i < kSprites; ++i) {
    const Vec3 at(RandFxRange(-15, 15), RandFxRange(-10, 10), RandFxRange(0, 8));
    if (Particle* p = SpawnSprite(kinds[i % 4], at, Vec3(0, 0, 1), Vec3(0, 0, 0), 4.0f, 0xFFFFCC88u, 0xFF442211u,
                                  0.5f, 1.5f, 1.0f))
      p->age = RandFxRange(0.0f, 3.0f);
  }
}

void DrawSpritePasses() {
  {
    TechniqueScope technique("RenderPtcl");
    ParticleSystem::DrawSprites(0);
  }
  {
    TechniqueScope technique("RenderPtclGlow");
    ParticleSystem::DrawSprites(1);
  }
}

void BM_DrawFiveThousandParticles(benchmark::State& state) {
  GLWorld& w = World();
  if (!w.ok) {
    state.SkipWithError("no OpenGL 3.3 context, effect or generated content");
    return;
  }
  SpawnSprites();
  // The baseline: the same quads, captured once, drawn as one batch.
  std::vector<Gfx::Vertex> quads;
  static std::vector<Gfx::Vertex>* sCapture;
  sCapture = &quads;
  Gfx::SetEndHook([] {
    const Gfx::Vertex* v = Gfx::GetBatch();
    sCapture->insert(sCapture->end(), v, v + Gfx::GetBatchCount());
    return 0;
  });
  DrawSpritePasses();
  Gfx::SetEndHook(nullptr);
  const int smokeTexture = ParticleSystem::Kind(PK_SMOKE).textureId;
  const auto times = benchsupport::TimePair(
      state,
      [&] {
        Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
        DrawSpritePasses();
        glFinish();
      },
      [&] {
        Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
        TechniqueScope technique("RenderPtcl");
        w.textures->Bind(smokeTexture, 0);
        w.textures->SetSceneTexture(smokeTexture);
        Gfx::GetEffect()->CommitChanges();
        Gfx::DrawPrimitiveUP(gfx::Primitive::TriangleList, int(quads.size() / 3), quads.data(),
                             int(sizeof(Gfx::Vertex)));
        glFinish();
      });
  state.counters["particles"] = double(ParticleSystem::Count(PK_SMOKE) + ParticleSystem::Count(PK_SMOKE_GLOW) +
                                       ParticleSystem::Count(PK_SPARK) + ParticleSystem::Count(PK_POW));
  state.counters["ms_per_frame"] = times.first * 1e3 / double(times.iterations);
  state.counters["baseline_ms_per_frame"] = times.second * 1e3 / double(times.iterations);
  state.counters["ratio"] = times.first > 0 ? times.second / times.first : 0;
  ParticleSystem::ClearAll();
}
BENCHMARK(BM_DrawFiveThousandParticles)->Unit(benchmark::kMillisecond);

void BM_SortAndDrawTwentyThousandPuffs(benchmark::State& state) {
  GLWorld& w = World();
  if (!w.ok) {
    state.SkipWithError("no OpenGL 3.3 context, effect or generated content");
    return;
  }
  ParticleSystem::ClearAll();
  os::CSRand(3);
  SeedFxRand(3);
  // 625 explosions of 32 puffs over the field, at staggered ages.
  for (int i = 0; i < kPuffs / 32; ++i)
    PuffBursts::SpawnExplosion(Vec3(RandFxRange(-20, 20), RandFxRange(-20, 20), 0), 2.0f, 32);
  for (Particle* p = ParticleSystem::Kind(PK_BILLOW).head; p; p = p->next) p->age = RandFxRange(0.0f, 1.9f);
  // The baseline: the vertices the billboards build, copied once and drawn
  // in one call through the same pass.
  std::vector<PuffVertex> prepared;
  {
    PuffBillboards batch;
    batch.Begin();
    const int n = BuildPuffDrawList(Vec3(0, 1, 0));
    for (int i = 0; i < n; ++i) {
      // The store holds 19,999 puffs: keep them before the last one flushes.
      if (batch.Count() + 6 > kPuffVertexCapacity)
        prepared.insert(prepared.end(), batch.Vertices(), batch.Vertices() + batch.Count());
      const PuffDrawEntry& e = PuffDrawList()[size_t(i)];
      batch.Add(e.position, e.particle->age, e.particle->lifetime, e.particle->vMin, e.particle->uMin, e.size,
                GetPuffType(e.particle->PuffType()));
    }
    prepared.insert(prepared.end(), batch.Vertices(), batch.Vertices() + batch.Count());
    batch.End();
  }
  const auto times = benchsupport::TimePair(
      state,
      [&] {
        Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
        ParticleSystem::DrawPuffs();
        glFinish();
      },
      [&] {
        Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
        BindBillowTexture();
        BeginSmokyPass();
        Gfx::DrawPrimitiveUP(gfx::Primitive::TriangleList, int(prepared.size() / 3), prepared.data(),
                             int(sizeof(PuffVertex)));
        EndSmokyPass();
        glFinish();
      });
  state.counters["puffs"] = double(ParticleSystem::Count(PK_BILLOW));
  state.counters["baseline_puffs"] = double(prepared.size() / 6);
  state.counters["ms_per_frame"] = times.first * 1e3 / double(times.iterations);
  state.counters["baseline_ms_per_frame"] = times.second * 1e3 / double(times.iterations);
  state.counters["ratio"] = times.first > 0 ? times.second / times.first : 0;
  ParticleSystem::ClearAll();
}
BENCHMARK(BM_SortAndDrawTwentyThousandPuffs)->Unit(benchmark::kMillisecond);

// The same integration as the default rule over a plain array.
struct Plain {
  Vec3 position, velocity, acceleration;
  float age, lifetime;
};

void BM_UpdateFiveThousandParticlesHeadless(benchmark::State& state) {
  ParticleSystem::ClearAll();
  ParticleSystem system;
  SetParticleLinks(ParticleLinks{});
  std::vector<Plain> plain(kSprites);
  const auto refill = [&] {
    ParticleSystem::ClearAll();
    SeedFxRand(4);
    for (int i = 0; i < kSprites; ++i) {
      const Vec3 v = RandFxVec3();
      SpawnSprite(i % 2 ? PK_SMOKE : PK_SPARK, Vec3(0, 0, 0), v, Vec3(0, 0, -1), 1e9f, 0, 0, 1, 1, 0);
      plain[size_t(i)] = Plain{Vec3(0, 0, 0), v, Vec3(0, 0, -1), 0.0f, 1e9f};
    }
  };
  refill();
  const float dt = 1.0f / 60.0f;
  const auto times = benchsupport::TimePair(
      state, [&] { system.Update(dt); },
      [&] {
        for (Plain& p : plain) {
          p.position.x += p.velocity.x * dt, p.position.y += p.velocity.y * dt, p.position.z += p.velocity.z * dt;
          p.age += dt;
          p.velocity.x += p.acceleration.x * dt, p.velocity.y += p.acceleration.y * dt,
              p.velocity.z += p.acceleration.z * dt;
        }
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
      });
  const double updates = double(times.iterations) * kSprites;
  state.counters["updates_per_second"] = times.first > 0 ? updates / times.first : 0;
  state.counters["ratio"] = times.first > 0 ? times.second / times.first : 0;
  ParticleSystem::ClearAll();
}
BENCHMARK(BM_UpdateFiveThousandParticlesHeadless)->Unit(benchmark::kMicrosecond);

// One captured frame of the fluid generator (128 noise-carved balls into
// four 256 x 256 frame files), and from it the time of a whole 512-frame
// capture. No plain way of doing the same work exists: throughput only.
void BM_FluidCaptureFrame(benchmark::State& state) {
  InitNoise();
  const fs::path dir = fs::temp_directory_path() / ("ormhold-fluid-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  PuffEffect& fx = PuffEffect::Get();
  fx.Reset(false);
  int frame = 0;
  for (auto _ : state) {
    fx.Step(0.0f);
    fx.RenderFrame(frame++ % 4, 256, 256);
  }
  state.counters["frames_per_second"] = benchmark::Counter(double(frame), benchmark::Counter::kIsRate);
  state.counters["capture_frames"] = double(FrameCount());
  fs::current_path(old);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_FluidCaptureFrame)->Unit(benchmark::kSecond)->Iterations(3);

// One whole atlas as the build makes it: the 512-frame capture shared over
// eight threads, then the filters into "Anim.BMP" ("capture_s" and
// "filter_s" apart). Throughput only, as above; the frame bench's rate
// times 512 is the one-thread capture it stands against.
void BM_FluidAtlas(benchmark::State& state) {
  InitNoise();
  const fs::path dir = fs::temp_directory_path() / ("ormhold-fluid-atlas-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  const bool oldPackages = PakManager::sPackageMode, oldFallback = PakManager::sDiskFallback;
  PakManager::sPackageMode = false;
  PakManager::sDiskFallback = true;
  PuffEffect& fx = PuffEffect::Get();
  double capture = 0.0, filter = 0.0;
  for (auto _ : state) {
    fx.Reset(false);
    const auto start = std::chrono::steady_clock::now();
    fx.RunCapture(8);
    const auto captured = std::chrono::steady_clock::now();
    fx.Filter();
    capture += std::chrono::duration<double>(captured - start).count();
    filter += std::chrono::duration<double>(std::chrono::steady_clock::now() - captured).count();
  }
  const double runs = double(state.iterations());
  state.counters["capture_s"] = runs > 0 ? capture / runs : 0;
  state.counters["filter_s"] = runs > 0 ? filter / runs : 0;
  PakManager::sPackageMode = oldPackages;
  PakManager::sDiskFallback = oldFallback;
  fs::current_path(old);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_FluidAtlas)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
