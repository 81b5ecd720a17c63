// The pools against the general heap on the common path: bursts of blocks of
// one size allocated and freed again, as strings and container nodes do.
// After the runs, one line per size gives the heap's time over the pool's.

#include "core/memory/PoolAlloc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <new>
#include <string>
#include <vector>
#include "support/BenchSupport.h"

namespace {

constexpr int kBurst = 64;
constexpr size_t kSizes[] = {16, 32, 64, 128, 256, 512, 1024, 2048};

struct HeapSide {
  static void* Alloc(size_t size) { return ::operator new(size); }
  static void Free(void* block, size_t) { ::operator delete(block); }
};

struct PoolSide {
  static void* Alloc(size_t size) { return PoolAlloc(size); }
  static void Free(void* block, size_t size) { PoolFree(block, size); }
};

template <class Side>
void Burst(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  void* blocks[kBurst];
  for (auto _ : state) {
    for (void*& block : blocks) {
      block = Side::Alloc(size);
      *static_cast<char*>(block) = 1;
      benchmark::DoNotOptimize(block);
    }
    // Free in allocation order, the usual order of a cleared container.
    for (void* block : blocks) Side::Free(block, size);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBurst);
}

// One block live at a time: the allocation right after a free of the same size.
template <class Side>
void Pair(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    void* block = Side::Alloc(size);
    *static_cast<char*>(block) = 1;
    benchmark::DoNotOptimize(block);
    Side::Free(block, size);
  }
  state.SetItemsProcessed(state.iterations());
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (size_t size : kSizes) b->Arg(static_cast<int64_t>(size));
}

BENCHMARK(Burst<HeapSide>)->Name("Burst/Heap")->Apply(Sizes);
BENCHMARK(Burst<PoolSide>)->Name("Burst/Pool")->Apply(Sizes);
BENCHMARK(Pair<HeapSide>)->Name("Pair/Heap")->Apply(Sizes);
BENCHMARK(Pair<PoolSide>)->Name("Pair/Pool")->Apply(Sizes);

void PrintRatios(const benchsupport::TimesReporter& times) {
  std::printf("\nheap time / pool time (above 1: the pool is faster)\n");
  for (const char* workload : {"Burst", "Pair"}) {
    for (size_t size : kSizes) {
      const std::string suffix = "/" + std::to_string(size);
      const double heap = times.Last(std::string(workload) + "/Heap" + suffix);
      const double pool = times.Last(std::string(workload) + "/Pool" + suffix);
      if (heap <= 0 || pool <= 0) continue;
      std::printf("  %-5s %5zu bytes: %.2fx\n", workload, size, heap / pool);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchsupport::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
