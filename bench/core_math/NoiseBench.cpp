// A million value-noise samples at fixed coordinates, as throughput: no
// plain way does the same work (a table read at the same points computes
// nothing of the noise), so no ratio is given.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/math/Noise.h"

namespace {

constexpr int kSamples = 1000000;

struct Points {
  std::vector<float> x, y;
  Points() {
    x.resize(kSamples);
    y.resize(kSamples);
    for (int i = 0; i < kSamples; ++i) {
      x[i] = static_cast<float>(i % 1000) * 0.731f - 200.0f;
      y[i] = static_cast<float>(i / 1000) * 0.377f + 13.0f;
    }
  }
};

const Points& SamplePoints() {
  static const Points p;
  return p;
}

void RunSamples(benchmark::State& state, float (*sample)(float, float)) {
  InitNoise();
  const Points& p = SamplePoints();
  for (auto _ : state) {
    float sum = 0;
    for (int i = 0; i < kSamples; ++i) sum += sample(p.x[i], p.y[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

void BM_ValueNoise2D(benchmark::State& state) {
  RunSamples(state, [](float x, float y) { return ValueNoise2D(x, y, false); });
}
BENCHMARK(BM_ValueNoise2D)->Unit(benchmark::kMillisecond);

void BM_ValueNoiseOctaves(benchmark::State& state) { RunSamples(state, ValueNoiseOctaves); }
BENCHMARK(BM_ValueNoiseOctaves)->Unit(benchmark::kMillisecond);

}  // namespace
