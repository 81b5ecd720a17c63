// A campaign year played by auto-play as the program runs it headless
// (ormhold --headless --autoplay FULL_AUTOPLAY --seed 1 --autoplay-days N),
// on one core: the wall seconds of the year itself. Each iteration runs the
// program to day 1 and to day 365, alternating which runs first; start-up
// and shut-down are the same in both, so the difference is the year. There
// is no second way of playing a campaign to set beside it: the benchmark
// reports the year's seconds against the goal of 60.

#include <benchmark/benchmark.h>

#include <string>

#include "support/BenchSupport.h"
#include "support/RunGame.h"

namespace {

bool RunAutoPlay(int days) {
  return benchsupport::RunGame(ORMHOLD_GAME, ORMHOLD_RUN_DIR,
                               {"--headless", "--autoplay", "FULL_AUTOPLAY", "--seed", "1", "--autoplay-days",
                                std::to_string(days)},
                               true);
}

void AutoPlayedYear(benchmark::State& state) {
  bool ok = true;
  const benchsupport::PairTimes t =
      benchsupport::TimePair(state, [&] { ok = RunAutoPlay(1) && ok; }, [&] { ok = RunAutoPlay(365) && ok; });
  if (!ok) {
    state.SkipWithError("the auto-play run failed (no packed data in the run folder?)");
    return;
  }
  const double year = t.iterations ? (t.second - t.first) / double(t.iterations) : 0.0;
  state.counters["year_s"] = year;
  state.counters["year_s_over_goal"] = year / 60.0;
  state.counters["start_s"] = t.iterations ? t.first / double(t.iterations) : 0.0;
}
BENCHMARK(AutoPlayedYear)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
