// The first mission's battle as the game starts it (a new campaign through
// the program's Main, the squad manned, the mission's battle prepared and
// released) and fought by the brains alone to its end rule, without the
// assist of the first battles, with 4, 8 and 12 crew members: how many
// battle seconds one wall-clock second fights on one core, the set-up of
// each campaign left out. The goal is 200 or more. There is no second way
// of doing the same work to set beside it, so the benchmark reports
// throughput.

#include <benchmark/benchmark.h>


#include "support/FirstMissionBattle.h"

namespace {

void GameStartedBattle(benchmark::State& state) {
  const int crew = static_cast<int>(state.range(0));
  double battleSeconds = 0.0, wallSeconds = 0.0, decided = 0.0, bothHit = 0.0;
  uint32_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    testsupport::FirstMissionBattle battle;
    if (!battle.Begin(crew, 1, false)) {
      state.SkipWithError("the first mission's battle did not start (no packed data in the run folder?)");
      battle.End();
      return;
    }
    state.ResumeTiming();
    const testsupport::MissionOutcome o = battle.Fight(seed++);
    state.PauseTiming();
    battle.End();
    state.ResumeTiming();
    battleSeconds += o.elapsed;
    wallSeconds += o.wallSeconds;
    decided += o.result != 0 ? 1.0 : 0.0;
    bothHit += o.dealt[0] > 0.0f && o.dealt[1] > 0.0f ? 1.0 : 0.0;
  }
  state.counters["battle_s_per_wall_s"] = wallSeconds > 0.0 ? battleSeconds / wallSeconds : 0.0;
  state.counters["battle_s"] = benchmark::Counter(battleSeconds, benchmark::Counter::kAvgIterations);
  state.counters["decided"] = benchmark::Counter(decided, benchmark::Counter::kAvgIterations);
  state.counters["both_sides_hit"] = benchmark::Counter(bothHit, benchmark::Counter::kAvgIterations);
}
BENCHMARK(GameStartedBattle)->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
