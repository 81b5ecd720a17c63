/*
 * Keeps the running total and its ceiling in two atomics, so a charge either fits and is added
 * whole or changes nothing.
 */
#include "render/textures/TextureBudget.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

// Atomic, so textures decoded on several threads charge one budget.
std::atomic<int64_t> gUsed{0};
std::atomic<int64_t> gBudget{kDefaultTextureBudget};

}  // namespace

int64_t TextureBytes(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return 0;
  const int64_t level = width * height * 4;
  // For 256 x 256 this gives 262144 + 87381 = 349525.
  return level + level / 3;
}

bool ChargeTextureBudget(const std::string& name, int64_t bytes) {
  int64_t used = gUsed.load();
  // A failed exchange reloads used, so the limit is checked again against the new total.
  do {
    // Subtracting avoids overflow from a huge bytes; with the budget lowered below used, even a
    // zero charge is refused.
    if (bytes > gBudget.load() - used) {
      std::fprintf(stderr, "Texture %s left out: its %lld bytes would pass the texture budget of %lld bytes\n",
                   name.c_str(), static_cast<long long>(bytes), static_cast<long long>(gBudget.load()));
      return false;
    }
  } while (!gUsed.compare_exchange_weak(used, used + bytes));
  return true;
}

void RefundTextureBudget(int64_t bytes) { gUsed.fetch_sub(std::max<int64_t>(bytes, 0)); }

int64_t TextureBudgetUsed() { return gUsed.load(); }

void SetTextureBudget(int64_t bytes) { gBudget.store(std::max<int64_t>(bytes, 0)); }

int64_t GetTextureBudget() { return gBudget.load(); }
