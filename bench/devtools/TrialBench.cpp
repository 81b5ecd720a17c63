// The encounter trial as the program runs it headless (ormhold --headless
// --trial COMBAT_TRIALS --seed 1): how many trial battles it fights per
// wall-clock second. Each iteration runs the program twice, over the first
// 2 and the first 12 encounters (ten battles each), alternating which runs
// first; the start-up and the shut-down are the same in both runs, so the
// difference is the 100 battles of encounters 2 to 11 alone. There is no
// second way of fighting a trial to set beside it: the benchmark reports
// throughput.

#include <benchmark/benchmark.h>

#include <string>

#include "support/BenchSupport.h"
#include "support/RunGame.h"

namespace {

constexpr int kShort = 2, kLong = 12, kRepeats = 10;

// One run of the trial over the first encounters; false when the program
// did not end with exit code 0.
bool RunTrial(int encounters) {
  return benchsupport::RunGame(ORMHOLD_GAME, ORMHOLD_RUN_DIR,
                               {"--headless", "--trial", "COMBAT_TRIALS", "--seed", "1", "--trial-count",
                                std::to_string(encounters)});
}

void CombatTrialBattles(benchmark::State& state) {
  bool ok = true;
  const benchsupport::PairTimes t = benchsupport::TimePair(
      state, [&] { ok = RunTrial(kShort) && ok; }, [&] { ok = RunTrial(kLong) && ok; });
  if (!ok) {
    state.SkipWithError("the trial run failed (no packed data in the run folder?)");
    return;
  }
  const double battles = double(kLong - kShort) * kRepeats * double(t.iterations);
  const double seconds = t.second - t.first;
  state.counters["battles_per_s"] = seconds > 0.0 ? battles / seconds : 0.0;
  state.counters["run_s_short"] = t.iterations ? t.first / double(t.iterations) : 0.0;
  state.counters["run_s_long"] = t.iterations ? t.second / double(t.iterations) : 0.0;
}
BENCHMARK(CombatTrialBattles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
