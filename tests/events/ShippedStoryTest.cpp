// The shipped story files, packed as the game reads them: every entry the
// campaign names by code is there, with its words, and the officers are
// speakers of the list.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/files/PakFile.h"
#include "events/StoryDB.h"
#include "support/RunFolder.h"

namespace {

class ShippedStoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOldDir = testsupport::EnterPackedRunFolder();
    ASSERT_FALSE(mOldDir.empty()) << "no packed data in " << testsupport::RunFolder();
    mDB = std::make_unique<StoryDB>();
  }
  void TearDown() override {
    mDB.reset();
    if (!mOldDir.empty()) std::filesystem::current_path(mOldDir);
    PakManager::Get().LoadDirectories();
  }
  std::filesystem::path mOldDir;
  std::unique_ptr<StoryDB> mDB;
};

TEST_F(ShippedStoryTest, TheEntriesTheCampaignNamesHaveTheirWords) {
  std::set<std::string> named = {"INTRO", "TRUEMISSION", "OUTRO", "X1", "X2", "X3"};
  for (const char* arc : {"O", "V", "M", "D"})
    for (int n = 1; n <= (arc[0] == 'O' ? 30 : 10); ++n) named.insert(arc + std::to_string(n));
  std::set<std::string> seen;
  for (const auto& entry : mDB->Entries()) {
    if (entry->mName.empty()) continue;
    EXPECT_TRUE(seen.insert(entry->mName).second) << "twice: " << entry->mName;
  }
  for (const std::string& name : named) {
    const StoryEntry* entry = mDB->FindEntry(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_FALSE(entry->mTitle.empty()) << name;
    EXPECT_FALSE(entry->mIntroA.empty()) << name;
    EXPECT_FALSE(entry->mOutcomeA.empty()) << name;
    EXPECT_FALSE(entry->mChoiceA.empty()) << name;
    EXPECT_GE(entry->mESeq, 0) << name;
    OfficerMark mark;
    EXPECT_TRUE(ReadOfficer(entry->mIntroOfficer, false, mark)) << name << ": " << entry->mIntroOfficer;
    EXPECT_TRUE(ReadOfficer(entry->mOutcomeOfficer, false, mark)) << name << ": " << entry->mOutcomeOfficer;
    // Each officer's mood is one their speaker has a face for: a mood
    // without one shows its card with an empty black portrait.
    EXPECT_GE(entry->mIntroPortrait, 0) << name << ": " << entry->mIntroOfficer;
    EXPECT_GE(entry->mOutcomePortrait, 0) << name << ": " << entry->mOutcomeOfficer;
    if (name.size() <= 3) {
      EXPECT_FALSE(entry->mReminder.empty()) << name;
    }
  }
  // Every story battle names a faction by its one-letter code.
  for (const auto& entry : mDB->Entries())
    if (!entry->mEncounterName.empty()) {
      EXPECT_GE(entry->mEncCode.mFaction, 0) << entry->mName;
      for (const EncCode& queued : entry->mQueueEncs) EXPECT_GE(queued.mFaction, 0) << entry->mName;
    }
  EXPECT_EQ(mDB->FindEntry("V1")->mEncCode.mFaction, 2);  // V: the Volgar
  EXPECT_EQ(mDB->FindEntry("D10")->mEncCode.mFaction, 4);  // D: the Dominion
  // The department officers come back one by one after "O21".
  EXPECT_EQ(mDB->FindEntry("O22")->mOutcomeOfficer, "Bonehawk+");
  EXPECT_EQ(mDB->FindEntry("O23")->mOutcomeOfficer, "Hammer+");
  EXPECT_EQ(mDB->FindEntry("O24")->mOutcomeOfficer, "Patch+");
  // Outcomes that the campaign records as variants say both.
  for (const char* name : {"INTRO", "O7", "O12", "M1", "M3", "D6"}) {
    EXPECT_FALSE(mDB->FindEntry(name)->mOutcomeB.empty()) << name;
    EXPECT_NE(mDB->FindEntry(name)->mOutcomeA, mDB->FindEntry(name)->mOutcomeB) << name;
  }
  // Script-only entries, and the travel upgrades the missions grant. The
  // intro is unlocked by script too, but its choice must queue its outcome
  // at once (a "Script" entry without encounter would wait for a completing
  // action that nothing registers), so its trigger text is empty.
  for (const char* name : {"TRUEMISSION", "OUTRO", "X2", "X3"})
    EXPECT_EQ(mDB->FindEntry(name)->mTrigger, "Script") << name;
  // The epilogue's first entry has no encounter either, and no faction
  // letter for a story pass to open it by.
  for (const char* name : {"INTRO", "X1"}) EXPECT_EQ(mDB->FindEntry(name)->mTrigger, "") << name;
  // "O9" is unlocked by script as well and has no encounter; its trigger
  // names no entry, so no story pass opens it and its outcome comes at once.
  EXPECT_EQ(mDB->FindEntry("O9")->mTrigger, "Refuel Cells");
  EXPECT_EQ(mDB->FindEntry("Refuel Cells"), nullptr);
  EXPECT_EQ(mDB->FindEntry("O9")->mUpgradeGranted, 2);
  EXPECT_EQ(mDB->FindEntry("O13")->mUpgradeGranted, 3);
  EXPECT_EQ(mDB->FindEntry("O28")->mUpgradeGranted, 6);
  EXPECT_EQ(mDB->FindEntry("O10")->mRequired, mDB->FindEntry("O9"));
  EXPECT_TRUE(mDB->FindEntry("O3")->mRaid);
  // The true mission's first choice opens the vault page, and says so.
  EXPECT_NE(mDB->FindEntry("TRUEMISSION")->mChoiceA.find("vault"), std::string::npos)
      << mDB->FindEntry("TRUEMISSION")->mChoiceA;
}

}  // namespace
