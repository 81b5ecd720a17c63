// Triangulation of a 200-point star-shaped room outline, as throughput:
// no plain way does the same work, so no ratio is given. The PostScript
// trace is part of the work; it goes to /dev/null while the benchmark runs.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/math/Triangulate.h"

namespace {

std::vector<Vec2> StarOutline(int n) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.14159265358979 * i / n;
    const double r = i % 2 ? 6.0 : 10.0;
    p.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
  }
  return p;
}

class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    mSaved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(mSaved, STDOUT_FILENO);
    close(mSaved);
  }

 private:
  int mSaved;
};

void BM_Triangulate200(benchmark::State& state) {
  const std::vector<Vec2> outline = StarOutline(200);
  std::vector<int32_t> tris;
  bool ok = true;
  {
    QuietStdout quiet;
    for (auto _ : state) {
      ok = Triangulate(outline, tris) && ok;
      benchmark::DoNotOptimize(tris.data());
    }
  }
  if (!ok || tris.size() != 3 * 198) state.SkipWithError("the outline did not triangulate");
  state.SetItemsProcessed(state.iterations());
  state.counters["points_per_second"] =
      benchmark::Counter(double(state.iterations()) * double(outline.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Triangulate200)->Unit(benchmark::kMicrosecond);

}  // namespace
