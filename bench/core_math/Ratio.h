#pragma once
// Times a subject against a plain baseline inside the same iterations and
// reports subject time / baseline time as the counter "ratio" (below 1: the
// subject is faster).

#include <benchmark/benchmark.h>

#include <chrono>

template <class Subject, class Baseline>
void RunRatio(benchmark::State& state, Subject subject, Baseline baseline) {
  using Clock = std::chrono::steady_clock;
  Clock::duration subjectTime{}, baselineTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    baseline();
    const auto t1 = Clock::now();
    subject();
    const auto t2 = Clock::now();
    baselineTime += t1 - t0;
    subjectTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ratio"] =
      static_cast<double>(subjectTime.count()) / static_cast<double>(baselineTime.count());
  state.counters["subject_us"] =
      std::chrono::duration<double, std::micro>(subjectTime).count() / n;
  state.counters["baseline_us"] =
      std::chrono::duration<double, std::micro>(baselineTime).count() / n;
}
