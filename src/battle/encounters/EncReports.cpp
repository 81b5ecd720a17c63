/*
 * Writes the encounter table to comma-separated files, one walk over the table per report. Each
 * writer prepares its output first and then appends row by row in table order, reading the records
 * without changing them. The helpers at the top turn missing names into empty text and floats into
 * bounded integers, so every row can be formatted whatever the record holds.
 */
#include "battle/encounters/EncReports.h"

#include <cmath>
#include <string>

#include "battle/CritterClass.h"
#include "battle/FactionTable.h"
#include "battle/encounters/EncTable.h"
#include "strategy/base/OutputFile.h"

namespace {
// The code can be null for a row outside the table, and a null pointer must not reach a %s.
const char* Code(int row) {
  const char* code = FactionCode(row);
  return code ? code : "";
}
const char* BaseCode(const EncImp& e) { return Code(e.GetFactionId()); }
const char* Name(int row) {
  const char* name = FactionDisplayName(row);
  return name ? name : "";
}

// The class name, then "," and the sub-class name when it has one.
std::string ClassColumns(const IMP_UNIT& u) {
  // Both outcomes hold exactly one separating comma, so an unknown class still fills two columns
  // and the count stays in its place.
  const CritterClass* c = CritterClass::Get(u.Unit);
  if (!c) return ",";
  std::string text = c->mName + ",";
  if (const CritterUnit* unit = c->UnitCount() > 0 ? c->UnitAt(u.SubClass) : nullptr) text += unit->mName;
  return text;
}
}  // namespace

// The bound lies inside the int range, which keeps the cast defined: 3.9 gives 3, -3.9 gives -3
// and 3e9 gives 0.
int TruncForReport(float v) { return std::isfinite(v) && std::fabs(v) < 2e9f ? static_cast<int>(v) : 0; }

void WriteEncountersCsv() {
  std::string file;
  PrepareOutputFile(file, "Out\\Encounters.csv", false);
  AppendToFile(file, "%s", "Rank,DisplayThreat,Threat,Faction,EncFaction,Challenge\n");
  const EncTable& table = EncTable::Get();
  for (int i = 0; i < table.Size(); ++i) {
    const EncImp& e = *table.At(i);
    AppendToFile(file, "%d,%d,%d,%s,%s,%d\n", i, TruncForReport(e.mThreat), TruncForReport(e.mScore), Code(e.mFaction),
                 BaseCode(e), e.mChallenge);
  }
}

void WriteEncDetailsCsv() {
  std::string file;
  PrepareOutputFile(file, "Out\\EncDetails.csv", false);
  const EncTable& table = EncTable::Get();
  // Runs on across encounters, heading rows included: a first encounter with two unit entries
  // takes 0 to 2, and the next heading is 3.
  int line = 0;
  for (int i = 0; i < table.Size(); ++i) {
    const EncImp& e = *table.At(i);
    AppendToFile(file, "\n%d,%d,%s,,,,,%d\n", i, line++, Code(e.mFaction), TruncForReport(e.mScore));
    for (const IMP_UNIT& u : e.mUnits)
      AppendToFile(file, "%d,%d,%s,%s,%d,%d\n", i, line++, Code(e.mFaction), ClassColumns(u).c_str(),
                   TruncForReport(UnitPower(u.Unit, u.SubClass)), u.Num);
  }
  AppendToFile(file, "%s", "\n");
}

void WriteEncPowerCsv() {
  std::string file;
  PrepareOutputFile(file, "Out\\EncPower.csv", false);
  AppendToFile(file, "%s", "Enc,Losses,Damage,Threat\n");
  const EncTable& table = EncTable::Get();
  for (int i = 0; i < table.Size(); ++i) {
    const EncImp& e = *table.At(i);
    // Identified by the stored mEncID, not by the position in the table as in the other reports.
    AppendToFile(file, "%d,%.3f,%.3f,%d\n", e.mEncID, e.mLosses, e.mDamage, TruncForReport(e.mThreat));
  }
}

void ExportEncounters2() {
  std::string file;
  PrepareOutputFile(file, "Out\\Encounters2.csv", false);
  AppendToFile(file, "%s", "Rank,DisplayThreat,Threat,Faction,EncFaction,Challenge,Boss,FactionSeq\n");
  const EncTable& table = EncTable::Get();
  for (int i = 0; i < table.Size(); ++i) {
    const EncImp& e = *table.At(i);
    AppendToFile(file, "%d,%d,%d,%s,%s,%d,%d,%d\n", i, TruncForReport(e.mDisplayThreat), TruncForReport(e.mThreat),
                 Name(e.mFaction), Name(e.GetFactionId()), e.mChallenge, e.mBoss ? 1 : 0, e.mFactionSeq);
  }
}
