// The text-to-number reader of the data and model files (AtofC) against the
// C library's strtod in the "C" locale, on numbers written as the model
// files write them (vertex coordinates, normals, key times and values).
// "ratio" is strtod's time over AtofC's: above 1, AtofC is that much faster.
#include <benchmark/benchmark.h>
#include <locale.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/data/TextNumbers.h"
#include "support/BenchSupport.h"

namespace {

std::vector<std::string> ModelNumbers() {
  std::vector<std::string> out;
  char text[32];
  for (int i = 0; i < 4096; ++i) {
    const double v = (i % 7 - 3) * 0.61803 + i * 0.0137;
    if (i % 3 == 0) std::snprintf(text, sizeof text, "%.4g", v);
    if (i % 3 == 1) std::snprintf(text, sizeof text, "%.6f", v);
    if (i % 3 == 2) std::snprintf(text, sizeof text, "%d", 7697693 * (i % 97));
    out.emplace_back(text);
  }
  return out;
}

void BM_AtofAgainstStrtod(benchmark::State& state) {
  const std::vector<std::string> numbers = ModelNumbers();
  locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  double sumA = 0, sumB = 0;
  const auto times = benchsupport::TimePair(
      state,
      [&] {
        for (const std::string& n : numbers) sumA += AtofC(n.c_str());
      },
      [&] {
        for (const std::string& n : numbers) sumB += strtod_l(n.c_str(), nullptr, c);
      });
  freelocale(c);
  benchmark::DoNotOptimize(sumA);
  benchmark::DoNotOptimize(sumB);
  if (sumA != sumB) state.SkipWithError("the two readers gave different values");
  state.counters["ratio"] = times.first > 0 ? times.second / times.first : 0;
  state.SetItemsProcessed(times.iterations * int64_t(numbers.size()));
}
BENCHMARK(BM_AtofAgainstStrtod)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
