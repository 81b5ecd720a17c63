// The player's trackers and campaign records from arbitrary bytes, in the
// order of the player's section: morale, rage, the nemesis level, the
// forecast. A load either fails or gives records that step, report and
// save back to the bytes they came from.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/files/SArc.h"
#include "strategy/base/Forecast.h"
#include "strategy/base/Morale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  RMorale morale;
  RRage rage;
  NemesisRecord nemesis;
  FateRecord fate;
  SArc in(true, bytes.data(), bytes.size());
  morale.Serialise(in);
  if (!in.Failed()) rage.Serialise(in);
  if (!in.Failed()) nemesis.Serialise(in);
  if (!in.Failed()) fate.Serialise(in);
  if (in.Failed()) return 0;
  const size_t used = in.Cursor();

  std::vector<uint8_t> out(used + 16);
  SArc saved(false, out.data(), out.size());
  morale.Serialise(saved);
  rage.Serialise(saved);
  nemesis.Serialise(saved);
  fate.Serialise(saved);
  FUZZ_CHECK(!saved.Failed() && saved.Cursor() == used && std::memcmp(out.data(), bytes.data(), used) == 0);

  rage.SetNemesisDelta([&nemesis] { return nemesis.mDelta; });
  for (int day = 0; day < 3; ++day) {
    morale.DailyTick();
    rage.DailyTick();
    morale.AgeEvents();
    rage.AgeEvents();
  }
  for (int k = 0; k < 400; ++k) {
    const float m = morale.HistoryAt(k), r = rage.HistoryAt(k);
    FUZZ_CHECK(m >= 0.0f && m <= 1.0f && r >= 0.0f && r <= 1.0f);
  }
  FUZZ_CHECK(!morale.FactorText().empty());
  nemesis.RecordBattle(1, 3);
  fate.BattleResult(2, -1.0f);
  fate.AddVaultFragments(2);
  FUZZ_CHECK(fate.mFate >= -100.0f && fate.mFate <= 100.0f);
  FUZZ_CHECK(!fate.ReportText().empty());
  return 0;
}
