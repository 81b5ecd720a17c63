// BM_StartupTexturesGL: the textures the shell makes at start-up (the fixed
// slots and the recent set) from the packed data of the working folder, on
// the OpenGL device: serially, each picture decoded on the main thread as
// it is loaded, against threaded, the PNG and BMP pictures decoded ahead on
// worker threads as the shell starts them and then loaded in the same order. Each
// side makes its own texture handler, so every texture is made anew.
// Counters: "serial_ms" and "threaded_ms" per load, and "ratio", serial
// over threaded. Skipped when no GL context can be made.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/gfx/GLDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/textures/Texturehandler.h"
#include "support/BenchSupport.h"
#include "support/PackedDevice.h"

namespace {

class TextureDevice : public benchsupport::PackedWindow {
 public:
  TextureDevice() : PackedWindow("texture bench", ORMHOLD_RUN_DIR, 64, 64) {
    if (mError) return;
    mDevice = std::make_unique<gfx::GLDevice>(64, 64);
    D3DDevice = mDevice.get();
  }
  ~TextureDevice() override {
    D3DDevice = nullptr;
    mDevice.reset();
  }

 private:
  std::unique_ptr<gfx::GLDevice> mDevice;
};

// The start-up textures into a handler of their own; the count made.
int LoadStartupTextures(bool decodeAhead) {
  Texturehandler textures;
  if (decodeAhead) textures.DecodeStartupTexturesAhead();
  textures.loadtextures();
  textures.LoadExtraTextures();
  int made = 0;
  for (int id = 0; id < textures.GetCount(); ++id) made += textures.GetTexture(id) != nullptr;
  return made;
}

void BM_StartupTexturesGL(benchmark::State& state) {
  TextureDevice device;
  if (device.Error()) {
    state.SkipWithError(device.Error());
    return;
  }
  const int made = LoadStartupTextures(true);  // the first load warms the package reads
  if (made == 0) {
    state.SkipWithError("no texture was made");
    return;
  }
  const benchsupport::PairTimes times = benchsupport::TimePair(
      state, [] { benchmark::DoNotOptimize(LoadStartupTextures(false)); },
      [] { benchmark::DoNotOptimize(LoadStartupTextures(true)); });
  const double per = times.iterations > 0 ? 1e3 / double(times.iterations) : 0.0;
  state.counters["textures"] = made;
  state.counters["serial_ms"] = times.first * per;
  state.counters["threaded_ms"] = times.second * per;
  state.counters["ratio"] = times.second > 0 ? times.first / times.second : 0;
}
BENCHMARK(BM_StartupTexturesGL)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
