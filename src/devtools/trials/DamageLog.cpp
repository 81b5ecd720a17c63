/*
 * Writes the tech items' battle counters as CSV lines and sets them back to 0. Dump goes through
 * the tech indices, skips empty places and leaves it to Line which items are listed.
 * ResetTechDamage clears the same counters, so a dump has to come before it.
 */
#include "devtools/trials/DamageLog.h"

#include <cstdio>

#include "devtools/trials/AspectTrackers.h"
#include "research/TechItem.h"
#include "strategy/base/OutputFile.h"

namespace DamageLog {

std::string Line(const TechItem& item) {
  int n[4];
  // The counters are cut to whole numbers before the test, so 0.9 counts as 0 and the third needs
  // at least 2.0 to list an item.
  for (int i = 0; i < 4; ++i) n[i] = static_cast<int>(item.mBattleCounters[i]);
  if (!(n[0] > 0 || n[1] > 0 || n[3] > 0 || n[2] > 1)) return "";
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, ",%d,%d,%d,%d\n", n[0], n[1], n[2], n[3]);
  return std::to_string(item.mIndex) + "," + CsvField(item.mName) + numbers;
}

void Dump() {
  std::string path;
  PrepareOutputFile(path, "Out\\DamageLog.csv", false);
  AppendToFile(path, "%s", "ID,Tech,Dmg A,Dmg B, Pro A, Pro B\n");
  for (int i = 0; i < TechCount(); ++i)
    if (const TechItem* item = TechAt(i)) {
      const std::string line = Line(*item);
      if (!line.empty()) AppendToFile(path, "%s", line.c_str());
    }
}

}  // namespace DamageLog

void ResetTechDamage() {
  for (int i = 0; i < TechCount(); ++i)
    if (TechItem* item = TechAt(i))
      for (float& counter : item->mBattleCounters) counter = 0.0f;
}
