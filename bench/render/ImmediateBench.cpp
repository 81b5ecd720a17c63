// Immediate-mode vertex submission against filling the same vertex array in
// a plain loop. The "ratio" counter is the plain loop's time over the
// immediate layer's: 1 means the layer costs nothing extra, 0.5 twice the
// time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kVertices = 30000;  // a terrain-sized primitive, well below the flush

struct Setup {
  Setup() : device(std::make_unique<gfx::NullDevice>(640, 480)) {
    D3DDevice = device.get();
    Gfx::Reset();
    Gfx::SetInFrame(true);
  }
  ~Setup() {
    Gfx::SetInFrame(false);
    D3DDevice = nullptr;
  }
  std::unique_ptr<gfx::NullDevice> device;
};

void Immediate(int frame) {
  Gfx::Begin(Gfx::GFX_TRIANGLES);
  for (int i = 0; i < kVertices; ++i) {
    Gfx::SetColour(0xFF000000u | uint32_t(i + frame));
    Gfx::SetTexCoord(float(i & 7), float(i & 3));
    Gfx::Vertex3(float(i), float(frame), 1.0f);
  }
  Gfx::End();
}

void Plain(std::vector<Gfx::Vertex>& out, int frame) {
  Gfx::Vertex* v = out.data();
  for (int i = 0; i < kVertices; ++i) {
    v[i].x = float(i);
    v[i].y = float(frame);
    v[i].z = 1.0f;
    v[i].colour = 0xFF000000u | uint32_t(i + frame);
    v[i].u = float(i & 7);
    v[i].v = float(i & 3);
  }
  benchmark::DoNotOptimize(v);
  benchmark::ClobberMemory();
}

void BM_ImmediateAgainstPlainLoop(benchmark::State& state) {
  Setup setup;
  std::vector<Gfx::Vertex> array(kVertices);
  int frame = 0;
  const auto times = benchsupport::TimePair(
      state, [&] { Immediate(frame); },
      [&] {
        Plain(array, frame);
        ++frame;
      });
  const double im = times.first, pl = times.second;
  state.counters["immediate_ns_per_vertex"] = im * 1e9 / (double(frame) * kVertices);
  state.counters["plain_ns_per_vertex"] = pl * 1e9 / (double(frame) * kVertices);
  state.counters["ratio"] = im > 0 ? pl / im : 0;
  state.SetItemsProcessed(int64_t(frame) * kVertices);
}
BENCHMARK(BM_ImmediateAgainstPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
