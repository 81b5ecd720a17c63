// A million value-noise samples against a million plain reads of a 64 x 64
// table at the same coordinates.

#include <vector>

#include "Ratio.h"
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

float gPlainTable[64 * 64];

void RunAgainstLookup(benchmark::State& state, float (*sample)(float, float)) {
  InitNoise();
  for (int i = 0; i < 64 * 64; ++i) gPlainTable[i] = static_cast<float>(i % 97) / 97.0f;
  const Points& p = SamplePoints();
  RunRatio(
      state,
      [&] {
        float sum = 0;
        for (int i = 0; i < kSamples; ++i) sum += sample(p.x[i], p.y[i]);
        benchmark::DoNotOptimize(sum);
      },
      [&] {
        float sum = 0;
        for (int i = 0; i < kSamples; ++i)
          sum += gPlainTable[(static_cast<int>(p.x[i]) & 63) + 64 * (static_cast<int>(p.y[i]) & 63)];
        benchmark::DoNotOptimize(sum);
      });
}

void ValueNoise2DVsLookup(benchmark::State& state) {
  RunAgainstLookup(state, [](float x, float y) { return ValueNoise2D(x, y, false); });
}
BENCHMARK(ValueNoise2DVsLookup)->Unit(benchmark::kMillisecond);

void ValueNoiseOctavesVsLookup(benchmark::State& state) {
  RunAgainstLookup(state, ValueNoiseOctaves);
}
BENCHMARK(ValueNoiseOctavesVsLookup)->Unit(benchmark::kMillisecond);

}  // namespace
