// The achievements file read from arbitrary bytes and used as a run uses
// it: the store answers the request, the achievements take their flags from
// it, an unlock is stored and the written file reads back the same.

#include <string>

#include "FuzzCheck.h"
#include "FuzzTempFile.h"
#include "app/stats/StatsAndAchievements.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzScratchFile(".ach");
  if (!FuzzWriteFile(path, data, size)) return 0;
  AchievementStore store(path);
  CStatsAndAchievements stats(&store);
  stats.RunFrame();
  store.RunCallbacks();
  int achieved = 0;
  for (int i = 0; i < kAchievementCount; ++i) achieved += stats.Row(i).achieved;
  FUZZ_CHECK(achieved <= kAchievementCount);
  stats.Unlock(ACH_SOLO);
  stats.RunFrame();
  store.RunCallbacks();
  FUZZ_CHECK(!stats.StoreNeeded() && stats.Row(ACH_SOLO).achieved);
  // What was written is what the next run reads.
  AchievementStore again(path);
  CStatsAndAchievements next(&again);
  next.RunFrame();
  again.RunCallbacks();
  for (int i = 0; i < kAchievementCount; ++i) FUZZ_CHECK(next.Row(i).achieved == stats.Row(i).achieved);
  return 0;
}
