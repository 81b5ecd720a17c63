/*
 * Builds a comma-separated table of crew identities in memory and hands it to the output file in
 * one piece. WriteUnitStats starts from the header, lets UnitStatsLine add a row per identity, and
 * writes only once the text is complete.
 */
#include "strategy/crew/UnitStatsExport.h"

#include "core/math/NumberText.h"
#include "strategy/base/OutputFile.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/CrewStats.h"
#include "strategy/crew/Identity.h"
#include "strategy/crew/PerkList.h"

std::string UnitStatsLine(const CrewManager& crew, const IdentityRow& row) {
  std::string line = IntToString(row.mFaceId) + "," + IntToString(row.mStatId) + ",";
  for (const std::string* field :
       {&row.mCallsign, &row.mFirstName, &row.mSurname, &row.mTown, &row.mPlace, &row.mCountry})
    line += *field + ",";
  // A job outside 0..4 still gives an empty field, so the columns after it keep their places.
  line += (row.mJob >= 0 && row.mJob < 5 ? JobNames[row.mJob] : "") + std::string(",");
  line += IntToString(static_cast<int32_t>(row.mJobScore)) + ",";
  if (row.mTrait >= 0)
    if (const Perk* trait = crew.PerkAt(row.mTrait)) line += trait->mName + ",";
  return line + "\n";
}

void WriteUnitStats(const CrewManager& crew, const std::vector<IdentityRow>& rows) {
  std::string file;
  PrepareOutputFile(file, kUnitStatsFile, false);
  // One write of the whole text: the file is opened once, however many rows.
  std::string text = "FaceID,StatID,Callsign,Firstname,Surname,Town,Place,Country,Job,Aff,Trait\n";
  for (const IdentityRow& row : rows) text += UnitStatsLine(crew, row);
  // The text is an argument, not the format, so a percent sign in a name is written as it stands.
  AppendToFile(file, "%s", text.c_str());
}
