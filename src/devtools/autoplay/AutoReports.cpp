/*
 * Writes two CSV reports from the counters kept on the tech items. The damage report is rewritten
 * whole at each call, while the scavenging report grows by a row per accepted encounter. For that
 * row a bunker is built, searched and looted through RScav before the stocks are read, so the row
 * includes the new loot.
 */
#include "devtools/autoplay/AutoReports.h"

#include <string>

#include "battle/RArena.h"
#include "core/math/NumberText.h"
#include "research/TechItem.h"
#include "strategy/base/OutputFile.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/scavenging/RScav.h"

namespace {

constexpr int kLastScavengedKind = 2;

void WriteStockRow(const std::string& file, int32_t encounter) {
  std::string row = std::to_string(encounter);
  // The header in WriteScavResult walks the same list with the same TT_RESOURCE test; the two must
  // stay alike or the columns shift.
  for (const TechItem* item : GetTechList())
    if (item->mType == TT_RESOURCE)
      row += "," + FloatToString(static_cast<double>(item->mStock) * item->mLifetimeCount, 3);
  AppendToFile(file, "%s\n", row.c_str());
}

}  // namespace

void WriteDamageRecord() {
  std::string file;
  PrepareOutputFile(file, "Out\\DamageRecord.csv", false);
  AppendToFile(file, "TECH,Atk0,Pro0,Atk1,Pro1,\n");
  // The flows are kept as absorbed by side 0, 1, then dealt by side 0, 1.
  for (const TechItem* item : GetTechList()) {
    const float* c = item->mBattleCounters;
    AppendToFile(file, "%s,%.2f,%.2f,%.2f,%.2f\n", item->mName.c_str(), c[2], c[0], c[3], c[1]);
  }
}

void WriteScavResult(int32_t encounter) {
  const WorldEncounters* table = WorldEncounters::Get();
  if (!table || encounter < 0 || encounter >= table->Count()) return;
  // An encounter whose site index falls outside the site list skips the kind test and is still
  // scavenged.
  const int32_t s = table->Site(encounter);
  if (s >= 0 && s < static_cast<int32_t>(SiteList().size()) && GetSite(s).mGroundsite > kLastScavengedKind) return;
  if (RArena* arena = RArena::Get()) arena->mEncounterIndex = encounter;
  static std::string file;
  if (file.empty()) {
    PrepareOutputFile(file, "Out\\ScavRes.csv", false);
    std::string header = "ENC";
    for (const TechItem* item : GetTechList())
      if (item->mType == TT_RESOURCE) header += "," + item->mName;
    AppendToFile(file, "%s\n", header.c_str());
    // Row 0 records the stocks before the first bunker's loot, as the base for comparing later
    // rows.
    WriteStockRow(file, 0);
  }
  RScav& scav = RScav::Get();
  scav.BuildBunker();
  scav.SearchAllRooms();
  scav.GrantLoot();
  WriteStockRow(file, encounter);
}
