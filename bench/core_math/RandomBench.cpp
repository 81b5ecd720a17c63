// The gameplay stream against the standard library's MT19937: a million raw
// draws each. Aim: a ratio of 1 or less.

#include <random>

#include "Ratio.h"
#include "core/math/Random.h"

namespace {

constexpr int kDraws = 1000000;

void GameStreamVsStdMt19937(benchmark::State& state) {
  // Both generators are seeded once, before any timing, so seeding stays out of the ratio and each
  // iteration carries on from the last.
  SeedGameRand(5489);
  std::mt19937 ref(5489);
  RunRatio(
      state,
      [] {
        // Unsigned, so the sum may wrap harmlessly; it exists to keep the draws from being
        // optimised away.
        uint32_t sum = 0;
        for (int i = 0; i < kDraws; ++i) sum += RandGameU32();
        benchmark::DoNotOptimize(sum);
      },
      [&] {
        uint32_t sum = 0;
        for (int i = 0; i < kDraws; ++i) sum += ref();
        benchmark::DoNotOptimize(sum);
      });
}
BENCHMARK(GameStreamVsStdMt19937)->Unit(benchmark::kMillisecond);

void GameFloatVsStdCanonical(benchmark::State& state) {
  SeedGameRand(5489);
  std::mt19937 ref(5489);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  RunRatio(
      state,
      [] {
        float sum = 0;
        for (int i = 0; i < kDraws; ++i) sum += RandGameFloat(1.0f);
        benchmark::DoNotOptimize(sum);
      },
      [&] {
        // A million draws averaging 0.5 reach about 500,000, where float rounds off low bits; the
        // sum is never compared, so this does no harm.
        float sum = 0;
        for (int i = 0; i < kDraws; ++i) sum += unit(ref);
        benchmark::DoNotOptimize(sum);
      });
}
BENCHMARK(GameFloatVsStdCanonical)->Unit(benchmark::kMillisecond);

}  // namespace
