#pragma once
// What the benchmark programs share: timing two pieces of work inside the
// same iterations, and a console reporter that keeps each run's time so
// ratios can be printed once every benchmark has run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

struct PairTimes {
  double first = 0, second = 0;  // seconds over all iterations
  int64_t iterations = 0;
};

// Each iteration runs both pieces of work, timing each on its own; which
// runs first alternates from one iteration to the next, so neither side
// always finds the caches as the other left them.
template <class First, class Second>
PairTimes TimePair(benchmark::State& state, First first, Second second) {
  using Clock = std::chrono::steady_clock;
  Clock::duration a{}, b{};
  int64_t n = 0;
  auto timed = [](auto& work, Clock::duration& total) {
    const auto t0 = Clock::now();
    work();
    total += Clock::now() - t0;
  };
  for (auto _ : state) {
    if (n % 2 == 0) {
      timed(first, a);
      timed(second, b);
    } else {
      timed(second, b);
      timed(first, a);
    }
    ++n;
  }
  return {std::chrono::duration<double>(a).count(), std::chrono::duration<double>(b).count(), n};
}

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.aggregate_name.empty())
        mRuns[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }

  // The time of the named benchmark's last run; 0 when it did not run.
  double Last(const std::string& name) const {
    auto it = mRuns.find(name);
    return it == mRuns.end() || it->second.empty() ? 0.0 : it->second.back();
  }
  // The median over its runs (with --benchmark_repetitions, several).
  double Median(const std::string& name) const {
    auto it = mRuns.find(name);
    if (it == mRuns.end() || it->second.empty()) return 0.0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
  }

 private:
  std::map<std::string, std::vector<double>> mRuns;
};

}  // namespace benchsupport
