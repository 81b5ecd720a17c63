#pragma once
// A work order shares a staff group's work among the items that want it,
// oldest (lowest key) first: the first three get the larger shares.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

template <class Owner>
class WorkOrder {
 public:
  virtual ~WorkOrder() = default;
  virtual int Count() const = 0;
  // The order key of item i, -1 when it wants no work.
  virtual int Key(int i) const = 0;
  virtual void Advance(int i, float amount) = 0;

  void Collect() {
    mEntries.clear();
    for (int i = 0; i < Count(); ++i) {
      const int key = Key(i);
      if (key >= 0) mEntries.emplace_back(i, key);
    }
    std::stable_sort(mEntries.begin(), mEntries.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
  }
  // The share of the entry at sorted position k; shares are not scaled to add up.
  float Share(int k) const {
    static constexpr float kA[3] = {0.5f, 0.3f, 0.1f};
    static constexpr float kB[3] = {0.5f, 0.2f, 0.1f};
    const float a = k < 3 ? kA[k] : 0.0f;
    const float b = k < 3 ? kB[k] : 0.1f;
    return (b / static_cast<float>(mEntries.size()) + a) * mRate;
  }
  void Distribute() {
    if (mRate <= 0.0f) return;
    Collect();
    for (size_t k = 0; k < mEntries.size(); ++k) Advance(mEntries[k].first, Share(static_cast<int>(k)));
  }

  Owner* mOwner = nullptr;
  std::vector<std::pair<int32_t, int32_t>> mEntries;  // (item, key)
  float mRate = 0.0f;
};

class CPlayer;

class CryoMgr : public WorkOrder<CPlayer> {
 public:
  int Count() const override;
  int Key(int i) const override;
  void Advance(int i, float amount) override;
};

class AugsMgr : public WorkOrder<CPlayer> {
 public:
  int Count() const override;
  int Key(int i) const override;
  void Advance(int i, float amount) override;
};

class ModMgr : public WorkOrder<CPlayer> {
 public:
  int Count() const override { return 50; }
  int Key(int i) const override;
  void Advance(int i, float amount) override;
};

class RepairMgr : public WorkOrder<CPlayer> {
 public:
  int Count() const override { return 50; }
  int Key(int i) const override;
  void Advance(int i, float amount) override;
};
