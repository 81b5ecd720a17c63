// The first story mission's battle (as in FightBench) with both sides
// repeated one, two and four times, fought on the same maps from the same
// seeds: the processor time a battle second costs at each size, the map and
// the set-up left out, and the cost at two and four times the forces
// against the single force's. A battle whose work grows with the units on
// the field gives about 2 and 4; the goal for four times is at most 5.
// The same battles fought with the whole-list neighbour walks set the
// figures beside those of the grid.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/CritterClass.h"
#include "battle/RBattlefield.h"
#include "support/BattleForces.h"
#include "support/HeadlessBattle.h"

namespace {

using testsupport::BattleGroup;
using testsupport::HeadlessBattle;

using benchforces::kCrewSide;
using benchforces::kRaiders;
constexpr int kScales[3] = {1, 2, 4};
constexpr int kBattlesPerScale = 4;

std::vector<BattleGroup> Repeated(const std::vector<BattleGroup>& side, int times) {
  std::vector<BattleGroup> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), side.begin(), side.end());
  return out;
}

// Processor seconds per battle second over the same battles at one size.
double CostPerBattleSecond(int scale, double& battleSeconds) {
  const std::vector<BattleGroup> crew = Repeated(kCrewSide, scale), raiders = Repeated(kRaiders, scale);
  double cpu = 0.0;
  battleSeconds = 0.0;
  for (uint32_t seed = 1; seed <= kBattlesPerScale; ++seed) {
    const testsupport::BattleResult r = HeadlessBattle::Fight(40 + int(seed % 7), seed, crew, raiders, 120.0f);
    cpu += r.stepCpuSeconds;
    battleSeconds += r.elapsed;
    benchmark::DoNotOptimize(r.checksum);
  }
  return battleSeconds > 0.0 ? cpu / battleSeconds : 0.0;
}

// Argument 1: the neighbour walks look through the field's grid, as the
// game fights; 0: they walk the whole list, the reference the grid stands
// in for. Each size's cost is the least of the rounds, the other work of a
// shared machine weighing least there.
void ScaledForces(benchmark::State& state) {
  HeadlessBattle battle;
  if (!battle.Load()) {
    state.SkipWithError("no packed data in the run folder");
    return;
  }
  RBattlefield::sNeighbourGrid = state.range(0) != 0;
  double cost[3] = {1e30, 1e30, 1e30}, seconds[3] = {0.0, 0.0, 0.0};
  int round = 0;
  for (auto _ : state) {
    // Every other round fights the sizes from the largest down.
    for (int k = 0; k < 3; ++k) {
      const int s = round % 2 == 0 ? k : 2 - k;
      double battleSeconds = 0.0;
      cost[s] = std::min(cost[s], CostPerBattleSecond(kScales[s], battleSeconds));
      seconds[s] += battleSeconds;
    }
    ++round;
  }
  RBattlefield::sNeighbourGrid = true;
  battle.Unload();
  for (int s = 0; s < 3; ++s) {
    const std::string x = "x" + std::to_string(kScales[s]);
    state.counters[x + "_battle_s_per_cpu_s"] = cost[s] > 0.0 ? 1.0 / cost[s] : 0.0;
    state.counters[x + "_battle_s"] = benchmark::Counter(seconds[s], benchmark::Counter::kAvgIterations);
  }
  state.counters["cost_x2_over_x1"] = cost[1] / cost[0];
  state.counters["cost_x4_over_x1"] = cost[2] / cost[0];
}
BENCHMARK(ScaledForces)->ArgName("grid")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
  // The packed data the battle reads lies in the build's run folder.
  setenv("ORMHOLD_RUN_DIR", ORMHOLD_RUN_DIR, 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
