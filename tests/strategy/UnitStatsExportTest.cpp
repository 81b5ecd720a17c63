// The unit stats report: its header and lines byte for byte, the trailing
// comma of every field, traits only where there is one, and names with
// commas and percent signs written as they are.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "strategy/crew/CrewManager.h"
#include "strategy/crew/Identity.h"
#include "strategy/crew/PerkList.h"
#include "strategy/crew/UnitStatsExport.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

namespace {

IdentityRow Row(int face, int stat, const char* callsign, const char* first, const char* surname, const char* town,
                const char* place, const char* country, int job, float score, int trait) {
  IdentityRow row;
  row.mFaceId = face, row.mStatId = stat;
  row.mCallsign = callsign, row.mFirstName = first, row.mSurname = surname;
  row.mTown = town, row.mPlace = place, row.mCountry = country;
  row.mJob = job, row.mJobScore = score, row.mTrait = trait;
  return row;
}

TEST(UnitStatsExport, WritesEveryIdentityByteForByte) {
  testsupport::ScratchFolder folder;
  ASSERT_TRUE(folder.MakeAndEnter("unitstats"));
  testing::internal::CaptureStdout();
  auto crew = std::make_unique<CrewManager>();  // no word files: an empty crew
  testing::internal::GetCapturedStdout();
  // Only the test's own perks, whatever perk sheet an earlier test left mounted.
  for (Perk* perk : crew->mPerks) delete perk;
  crew->mPerks.clear();
  for (const char* name : {"Broad Back", "Steady"}) {
    auto* perk = new Perk;
    perk->mName = name;
    crew->mPerks.push_back(perk);
  }
  const std::vector<IdentityRow> rows = {
      Row(0, 278, "Ash", "Adam", "Smith", "Leeds", "England", "England", 2, 71.9f, 1),
      Row(1, 4031, "Birch", "Alice", "Jones, Jr", "Akron", "Ohio", "USA", 4, 9.2f, -1),
      Row(2, 90, "100%", "%s%d", "O'Hara", "Cork", "Ireland", "Ireland", 0, -3.7f, 0),
  };
  WriteUnitStats(*crew, rows);
  EXPECT_EQ(testsupport::ReadFile("Out/Words/UnitStats.csv"),
            "FaceID,StatID,Callsign,Firstname,Surname,Town,Place,Country,Job,Aff,Trait\n"
            "0,278,Ash,Adam,Smith,Leeds,England,England,Engineer,71,Steady,\n"
            "1,4031,Birch,Alice,Jones, Jr,Akron,Ohio,USA,Medical,9,\n"
            "2,90,100%,%s%d,O'Hara,Cork,Ireland,Ireland,Soldier,-3,Broad Back,\n");

  // A second run starts the report afresh.
  WriteUnitStats(*crew, {rows[1]});
  EXPECT_EQ(testsupport::ReadFile("Out/Words/UnitStats.csv"),
            "FaceID,StatID,Callsign,Firstname,Surname,Town,Place,Country,Job,Aff,Trait\n"
            "1,4031,Birch,Alice,Jones, Jr,Akron,Ohio,USA,Medical,9,\n");
}

}  // namespace
