// A battle's damage query through a bound rule handle against the same
// evaluation that finds the rule by its name each time. Both orders run, so
// neither side always goes first; "ratio" is handle time / by-name time.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "research/TechItem.h"
#include "strategy/rules/Rule.h"
#include "strategy/rules/RuleBonus.h"
#include "support/BenchSupport.h"

namespace {

// A small researched tech list whose items carry damage bonuses.
struct RuleScene {
  RuleScene() {
    const char* names[] = {"Laser", "Rifle", "Ballistics", "Optics", "Plasma", "Shotgun"};
    for (const char* name : names) {
      auto* item = new TechItem;
      item->mName = name;
      item->mType = TT_WEAPON;
      item->mFlags = uint64_t{1} << TF_KINETIC;
      item->mResearched = true;
      item->mIndex = static_cast<int32_t>(GetTechList().size());
      GetTechList().push_back(item);
    }
    registry = std::make_unique<RuleRegistry>();
    for (int i = 0; i < 6; ++i) {
      AddBonusesFromText(RTK_TECH, i, "+10% Damage");
      AddBonusesFromText(RTK_TECH, i, "+5% Kinetic Damage");
      AddBonusesFromText(RTK_TECH, i, "+2 Laser Damage");
    }
    query.mItem = 1;
  }
  ~RuleScene() {
    registry.reset();
    for (TechItem* item : GetTechList()) delete item;
    GetTechList().clear();
  }
  std::unique_ptr<RuleRegistry> registry;
  RuleQuery query;
};

void Report(benchmark::State& state, double handle, double named, int64_t n) {
  state.counters["handle_ns"] = handle * 1e9 / static_cast<double>(n);
  state.counters["by_name_ns"] = named * 1e9 / static_cast<double>(n);
  state.counters["ratio"] = named > 0 ? handle / named : 0;
}

void BM_DamageQuery(benchmark::State& state) {
  RuleScene scene;
  RuleHandle handle("DamageAgg");
  const std::string name = "DamageAgg";
  auto bound = [&] { benchmark::DoNotOptimize(handle.Evaluate(scene.query)); };
  auto byName = [&] {
    RuleRegistry* registry = RuleRegistry::Get();
    benchmark::DoNotOptimize(registry->RuleAt(registry->FindOrCreate(name))->Evaluate(scene.query));
  };
  if (state.range(0) == 0) {
    const auto t = benchsupport::TimePair(state, bound, byName);
    Report(state, t.first, t.second, t.iterations);
  } else {
    const auto t = benchsupport::TimePair(state, byName, bound);
    Report(state, t.second, t.first, t.iterations);
  }
}
BENCHMARK(BM_DamageQuery)->Arg(0)->Arg(1)->ArgName("by_name_first");

}  // namespace

BENCHMARK_MAIN();
