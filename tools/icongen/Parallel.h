#pragma once
// Runs fn(0) .. fn(count - 1) on a few threads. Each call must touch only
// its own output, so the result does not depend on the order they run in.

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace icongen {

template <typename Fn>
void ParallelFor(int count, Fn fn) {
  const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  std::atomic<int> next{0};
  auto worker = [&] {
    for (int i = next++; i < count; i = next++) fn(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
}

}  // namespace icongen
