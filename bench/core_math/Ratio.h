#pragma once
// Times a subject against a plain baseline inside the same iterations and
// reports subject time / baseline time as the counter "ratio" (below 1: the
// subject is faster).

#include <benchmark/benchmark.h>

#include "support/BenchSupport.h"

template <class Subject, class Baseline>
void RunRatio(benchmark::State& state, Subject subject, Baseline baseline) {
  const auto times = benchsupport::TimePair(state, baseline, subject);
  const double n = static_cast<double>(state.iterations());
  state.counters["ratio"] = times.second / times.first;
  state.counters["subject_us"] = times.second * 1e6 / n;
  state.counters["baseline_us"] = times.first * 1e6 / n;
}
