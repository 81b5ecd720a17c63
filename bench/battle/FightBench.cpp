// A headless battle of the first story mission's size (four armed crew
// members against four raider groups, as the mission's four raider points)
// on a generated map, fought to its end, the map and the set-up included:
// how many battle seconds one wall-clock second fights. The goal is 200 or
// more on one core. There is no second way of doing the same work to set
// beside it, so the benchmark reports throughput.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "battle/CritterClass.h"
#include "support/BattleForces.h"
#include "support/HeadlessBattle.h"

namespace {

using testsupport::BattleGroup;
using testsupport::HeadlessBattle;

using benchforces::kCrewSide;
using benchforces::kRaiders;

void FirstMissionBattle(benchmark::State& state) {
  HeadlessBattle battle;
  if (!battle.Load()) {
    state.SkipWithError("no packed data in the run folder");
    return;
  }
  double battleSeconds = 0.0, wallSeconds = 0.0;
  uint32_t seed = 1;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const testsupport::BattleResult r = HeadlessBattle::Fight(40 + int(seed % 7), seed, kCrewSide, kRaiders, 300.0f);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    battleSeconds += r.elapsed;
    benchmark::DoNotOptimize(r.checksum);
    ++seed;
  }
  battle.Unload();
  state.counters["battle_s_per_wall_s"] = wallSeconds > 0.0 ? battleSeconds / wallSeconds : 0.0;
  state.counters["battle_s"] = benchmark::Counter(battleSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(FirstMissionBattle)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // The packed data the battle reads lies in the build's run folder.
  setenv("ORMHOLD_RUN_DIR", ORMHOLD_RUN_DIR, 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
