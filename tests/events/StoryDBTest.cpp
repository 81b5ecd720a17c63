// The story database from its sheets: arc slots and mission codes, the
// EncTree columns by name, the sort, the story texts, reminders and notes,
// the lookups and the progress queries.

#include <gtest/gtest.h>

#include "StoryFixture.h"
#include "events/StoryDB.h"

using storytest::ArcsCsv;
using storytest::ContentXml;

namespace {

class StoryDBTest : public storytest::StoryFiles {
 protected:
  void SetUp() override {
    StoryFiles::SetUp();
    // Columns 0 and 1 and the rows between the slots are never read.
    Write("StoryArcs.csv", ArcsCsv({
                               {0, 1, "ignored"}, {1, 1, "Q1:ignored too"}, {2, 0, "P1:header row"},
                               {2, 1, "O12:Storm Wall"}, {2, 3, "the north front"}, {2, 4, "held by two"},
                               {2, 6, "V1:Green Smoke"}, {2, 7, "Z9:between slots"},
                               {2, 9, "O123:Too Long"}, {2, 12, "o4:lower case"}, {2, 16, "a lone detail"},
                               {3, 1, "O11:Old Road"}, {3, 8, "a note alone"}, {3, 9, "no code here:x"},
                               {4, 1, "M3:Mechanist Gift"}, {4, 12, "D5"},
                           }));
    // The header's columns in an order of their own.
    Write("EncTree.csv",
          "EVENT,Trigger,ESeq,Encounter,EncCode,QueueEncs,Sequence,Travel,IDelay,ODelay,NoScav,NoReport,LocCoord,"
          "LocTag,ReqSquad,Notes\r\n"
          "O11,Script,30,OrmholdRaid,Ox2,Vx2;Mx1,,Upgrade 3,S,T,1,,17,Peak,Alpha,first note\r\n"
          "O12,O11;Store2,20,Ridge Camp,O,,Truce... O11,Req Upgrade 3,L,M,0,1,,,,\r\n"
          "V1,,10,OrmholdRaid2,,,Captured... M3,Req O11,5,12,,,0\r\n"
          "M3,,20,,,;;,... NOPE,,T,x\r\n"
          ",Script,99\r\n"
          "Q9,,1,Nowhere\r\n");
    Write("StoryText/content.xml",
          ContentXml({{"Order",
                       {{"EVENT", "O12", "NOPE", "O11"},
                        {"CHOICE B", "Hold back.", "x", "Cancel."},
                        {"TITLE", "The Storm Wall", "Nothing", "The Old Road"},
                        {"OFFICER", "Athena-", "Sparks", ""},
                        {"INTRO MESSAGE", "#A [A]\nwe go high\n#B [B]\nwe go low\n#BOTH\nhold on", "x",
                         "Plain words."},
                        {"OFFICER", "n/a", "Patch", "Somebody"},
                        {"OUTCOME MESSAGE", "#GOOD\nwell flown\n#BAD\nbadly flown", "x", "Done."},
                        {"CHOICE A", "Go now.", "x", "Fly."}}},
                      {"Mechanist", {{"EVENT", "M3"}, {"TITLE", "A Gift of Gears"}}}}));
    Write("StoryReminders.txt",
          "O12: Reach the wall\n"
          "  before the storm.\n"
          "\n"
          "then hold.\n"
          "Q9: nobody\n"
          "ignored too\n"
          "V1:Smoke\n"
          "O11 note: a continuation, its colon past five\n");
    Write("MissionNotes.txt", "M3:  Gears  \nturn\n");
    Load();
  }
};

TEST_F(StoryDBTest, ArcSlotsGiveEntriesNamedByTheirMissionCodes) {
  const auto& entries = mDB->Entries();
  // Ten slots with a cell in the read rows and columns, and the three fixed entries.
  ASSERT_EQ(entries.size(), 13u);
  const struct {
    const char* arcText;
    const char* name;
    int slot, column;
    float chartX, chartY;
  } cases[] = {
      {"O12:Storm Wall", "O12", 0, 2, 355.76471f, 128.0f},
      {"V1:Green Smoke", "V1", 1, 2, 355.76471f, 256.0f},
      {"O123:Too Long", "", 2, 2, 355.76471f, 0.0f},
      {"o4:lower case", "", 3, 2, 355.76471f, 256.0f},
      {"", "", 4, 2, 355.76471f, 384.0f},
      {"O11:Old Road", "O11", 0, 3, 592.94118f, 128.0f},
      {"", "", 1, 3, 592.94118f, 256.0f},
      {"no code here:x", "", 2, 3, 592.94118f, 0.0f},
      {"M3:Mechanist Gift", "M3", 0, 4, 830.11765f, 128.0f},
      {"D5", "D5", 3, 4, 830.11765f, 256.0f},
  };
  for (const auto& c : cases) {
    const StoryEntry* found = nullptr;
    for (const auto& e : entries)
      if (e->mArcColumn == c.column && e->mArcSlot == c.slot) found = e.get();
    ASSERT_NE(found, nullptr) << c.arcText;
    EXPECT_EQ(found->mArcText, c.arcText);
    EXPECT_EQ(found->mName, c.name) << c.arcText;
    EXPECT_FLOAT_EQ(found->mChartX, c.chartX) << c.arcText;
    EXPECT_FLOAT_EQ(found->mChartY, c.chartY) << c.arcText;
  }
  const StoryEntry& o12 = Entry("O12");
  EXPECT_EQ(o12.mArcNote, "the north front");
  EXPECT_EQ(o12.mArcDetail, "held by two");
  EXPECT_EQ(o12.ChartText(), "T: O12:Storm Wall\n\nT: the north front\n\nT: held by two\n\n");
  EXPECT_EQ(o12.ChartColour(), 0x88FFFF00u);  // slot 0 on an even column
  EXPECT_EQ(Entry("O11").ChartColour(), 0xFFFFFF00u);
  EXPECT_EQ(Entry("V1").ChartColour(), 0x8800FF00u);
  EXPECT_EQ(Entry("D5").ChartColour(), 0x88880088u);
  EXPECT_EQ(Entry("D5").ChartText(), "T: D5\n\n");
  for (const char* fixed : {"INTRO", "TRUEMISSION", "OUTRO"}) {
    EXPECT_EQ(Entry(fixed).mArcText, fixed);
    EXPECT_EQ(Entry(fixed).mArcColumn, -1);
    EXPECT_EQ(Entry(fixed).mStatus, STORY_LOCKED);
  }
  EXPECT_EQ(mDB->FindEntry("Z9"), nullptr);
  EXPECT_EQ(mDB->FindEntry("P1"), nullptr);
  EXPECT_EQ(mDB->FindEntry("Q1"), nullptr);
}

TEST_F(StoryDBTest, EncTreeRowsFillTheirEntriesByColumnName) {
  const StoryEntry& o11 = Entry("O11");
  EXPECT_EQ(o11.mTrigger, "Script");
  EXPECT_EQ(o11.mESeq, 30);
  EXPECT_TRUE(o11.mRaid);
  EXPECT_EQ(o11.mEncCode.mFaction, 5);
  EXPECT_EQ(o11.mEncCode.mCount, 2);
  ASSERT_EQ(o11.mQueueEncs.size(), 3u);  // two of V and one of M
  for (const EncCode& code : o11.mQueueEncs) EXPECT_EQ(code.mCount, 0);
  EXPECT_EQ(o11.mQueueEncs[0].mFaction, 2);
  EXPECT_EQ(o11.mQueueEncs[2].mFaction, 3);
  EXPECT_EQ(o11.mUpgradeGranted, 3);
  EXPECT_EQ(o11.mRequirementKind, -1);
  EXPECT_EQ(o11.mLinkKind, -1);
  EXPECT_EQ(o11.mIntroDelay, 2);
  EXPECT_EQ(o11.mOutcomeDelay, 0);
  EXPECT_TRUE(o11.mOutcomeTied);
  EXPECT_TRUE(o11.mNoScav);
  EXPECT_FALSE(o11.mNoReport);
  EXPECT_EQ(o11.mLocCoord, 17);
  EXPECT_EQ(o11.mLocTag, "Peak");
  EXPECT_EQ(o11.mReqSquad, "Alpha");
  EXPECT_EQ(o11.mNotes, "first note");

  const StoryEntry& o12 = Entry("O12");
  EXPECT_EQ(o12.mTrigger, "O11;Store2");
  EXPECT_EQ(o12.mEncounterName, "Ridge Camp");
  EXPECT_FALSE(o12.mRaid);
  EXPECT_EQ(o12.mEncCode.mFaction, 5);
  EXPECT_EQ(o12.mEncCode.mCount, 1);  // a faction code alone stands for one encounter
  EXPECT_TRUE(o12.mQueueEncs.empty());
  EXPECT_EQ(o12.mRequirementKind, 0);
  EXPECT_EQ(o12.mRequiredUpgrade, 3);
  EXPECT_EQ(o12.mRequired, &o11);
  EXPECT_EQ(o12.mLinked, &o11);
  EXPECT_EQ(o12.mLinkKind, 1);
  EXPECT_EQ(o12.mIntroDelay, 8);
  EXPECT_EQ(o12.mOutcomeDelay, 4);
  EXPECT_FALSE(o12.mOutcomeTied);
  EXPECT_FALSE(o12.mNoScav);  // "0" is not "1"
  EXPECT_TRUE(o12.mNoReport);
  EXPECT_EQ(o12.mLocCoord, -1);
  EXPECT_EQ(o12.mUpgradeGranted, -1);

  const StoryEntry& v1 = Entry("V1");
  EXPECT_FALSE(v1.mRaid);  // only exactly "OrmholdRaid"
  EXPECT_EQ(v1.mRequirementKind, 1);
  EXPECT_EQ(v1.mRequired, &o11);
  EXPECT_EQ(v1.mLinked, &Entry("M3"));
  EXPECT_EQ(v1.mLinkKind, 2);
  EXPECT_EQ(v1.mIntroDelay, 5);
  EXPECT_EQ(v1.mOutcomeDelay, 12);
  EXPECT_EQ(v1.mLocCoord, 0);

  const StoryEntry& m3 = Entry("M3");
  EXPECT_EQ(m3.mLinked, nullptr);
  EXPECT_EQ(m3.mLinkKind, 0);
  EXPECT_TRUE(m3.mQueueEncs.empty());  // empty pieces name no encounter
  EXPECT_EQ(m3.mIntroDelay, 0);
  EXPECT_FALSE(m3.mOutcomeTied);  // "T" ties only the outcome

  // No row, or a row of an empty or unknown EVENT: untouched.
  const StoryEntry& d5 = Entry("D5");
  EXPECT_EQ(d5.mESeq, -1);
  EXPECT_EQ(d5.mEncCode.mCount, -1);
  EXPECT_EQ(d5.mTrigger, "");
}

TEST_F(StoryDBTest, EntriesAreSortedByESeqWithTheRowlessFirst) {
  std::vector<int> keys;
  std::vector<std::string> named;
  for (const auto& e : mDB->Entries()) {
    keys.push_back(e->mESeq);
    if (e->mESeq >= 0) named.push_back(e->mName);
  }
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(keys.front(), -1);
  // Equal keys keep their load order: O12 was loaded before M3.
  EXPECT_EQ(named, (std::vector<std::string>{"V1", "O12", "M3", "O11"}));
}

// In the sorted order (V1, O12, M3, O11) each faction counts its codes, the
// entry's own code before its queued ones.
TEST_F(StoryDBTest, StoryCodesTakeTheirFactionsOrdinalsInSortedOrder) {
  const StoryEntry& o11 = Entry("O11");
  EXPECT_EQ(Entry("V1").mEncCode.mFaction, -1);
  EXPECT_EQ(Entry("V1").mEncCode.mOrdinal, -1);  // no faction: left alone
  EXPECT_EQ(Entry("O12").mEncCode.mOrdinal, 1);
  EXPECT_EQ(o11.mEncCode.mOrdinal, 2);
  const int32_t queued[3] = {1, 2, 1};  // V, V, M
  for (int i = 0; i < 3; ++i) EXPECT_EQ(o11.mQueueEncs[i].mOrdinal, queued[i]) << i;
  // Until the encounter list is there no code has an encounter.
  EXPECT_EQ(o11.mEncCode.mEncounter, -1);
  EXPECT_EQ(o11.GetEncounter(), -1);
  // Binding again counts from the start.
  mDB->AssignEncounters();
  EXPECT_EQ(Entry("O12").mEncCode.mOrdinal, 1);
  EXPECT_EQ(o11.mQueueEncs[1].mOrdinal, 2);
}

TEST_F(StoryDBTest, StoryTextsFillTitlesOfficersVariantsAndChoices) {
  const StoryEntry& o12 = Entry("O12");
  EXPECT_EQ(o12.mTitle, "The Storm Wall");
  EXPECT_EQ(o12.mIntroOfficer, "Athena-");
  EXPECT_EQ(o12.mOutcomeOfficer, "n/a");
  EXPECT_EQ(o12.mIntroA, "we go high\nhold on\n");
  EXPECT_EQ(o12.mIntroB, "we go low\nhold on\n");
  EXPECT_EQ(o12.mOutcomeA, "well flown\n");
  EXPECT_EQ(o12.mOutcomeB, "badly flown\n");
  EXPECT_EQ(o12.mChoiceA, "Go now.");
  EXPECT_EQ(o12.mChoiceB, "Hold back.");
  const StoryEntry& o11 = Entry("O11");
  EXPECT_EQ(o11.mIntroA, "Plain words.");
  EXPECT_EQ(o11.mIntroB, "");
  EXPECT_EQ(o11.mIntroOfficer, "");
  EXPECT_EQ(o11.mOutcomeOfficer, "Somebody");
  EXPECT_EQ(o11.mChoiceB, "Cancel.");
  // The second sheet of the document.
  EXPECT_EQ(Entry("M3").mTitle, "A Gift of Gears");
  EXPECT_EQ(Entry("V1").mTitle, "");
}

TEST_F(StoryDBTest, RemindersAndNotesFollowTheirKeyLines) {
  EXPECT_EQ(Entry("O12").mReminder, "Reach the wall\nbefore the storm.\n\nthen hold.");
  EXPECT_EQ(Entry("V1").mReminder, "Smoke\nO11 note: a continuation, its colon past five");
  EXPECT_EQ(Entry("O11").mReminder, "");
  EXPECT_EQ(Entry("M3").mMissionNotes, "Gears\nturn");
  EXPECT_EQ(Entry("O12").mMissionNotes, "");
}

// Travel texts cut short before the places the upgrade numbers stand at
// (8 for a granted upgrade, 12 for a required one) read as far as they go:
// no number there is upgrade 0, and the requirement still finds the entry
// whose travel text begins with the rest.
TEST_F(StoryDBTest, ShortTravelTextsAreReadOnlyAsFarAsTheyGo) {
  Write("EncTree.csv",
        "EVENT,Travel\r\n"
        "O11,Upgrade\r\n"
        "M3,Upgrade \r\n"
        "O12,Req Upgrade\r\n"
        "V1,Req Upg\r\n");
  ASSERT_NO_THROW(Load());
  EXPECT_EQ(Entry("O11").mUpgradeGranted, 0);
  EXPECT_EQ(Entry("M3").mUpgradeGranted, 0);
  const StoryEntry& o12 = Entry("O12");
  EXPECT_EQ(o12.mUpgradeGranted, -1);
  EXPECT_EQ(o12.mRequirementKind, 0);
  EXPECT_EQ(o12.mRequiredUpgrade, 0);
  EXPECT_EQ(o12.mRequired, &Entry("O11"));
  const StoryEntry& v1 = Entry("V1");
  EXPECT_EQ(v1.mRequirementKind, 1);
  EXPECT_EQ(v1.mRequired, nullptr);
}

TEST_F(StoryDBTest, LookupsAreExact) {
  EXPECT_EQ(mDB->FindEntry("O12"), &Entry("O12"));
  EXPECT_EQ(mDB->FindEntry("o12"), nullptr);
  EXPECT_EQ(mDB->FindEntry("O1"), nullptr);
  EXPECT_EQ(mDB->FindEntryByTravelPrefix("Upgrade"), &Entry("O11"));
  EXPECT_EQ(mDB->FindEntryByTravelPrefix("Req O"), &Entry("V1"));
  EXPECT_EQ(mDB->FindEntryByTravelPrefix("Upgrade 4"), nullptr);
  EXPECT_EQ(StoryDB::Get(), mDB.get());
}

TEST_F(StoryDBTest, AnEntryIsDoneOnlyPastTheQueuedOutcome) {
  StoryEntry& o12 = *mDB->FindEntry("O12");
  const struct {
    int32_t status;
    bool done;
  } cases[] = {{STORY_CLEARED, false}, {STORY_LOCKED, false}, {STORY_RUNNING, false},
               {STORY_OUTCOME_QUEUED, false}, {STORY_DONE, true}};
  for (const auto& c : cases) {
    o12.mStatus = c.status;
    EXPECT_EQ(IsStoryEntryDone("O12"), c.done) << c.status;
    EXPECT_FALSE(IsStoryEntryDone("o12")) << c.status;
  }
  EXPECT_FALSE(IsStoryEntryDone("Q9"));
  mDB.reset();
  EXPECT_EQ(StoryDB::Get(), nullptr);
  EXPECT_FALSE(IsStoryEntryDone("O12"));
}

TEST_F(StoryDBTest, TheLatestTitleIsTheDoneEntryUnlockedLast) {
  EXPECT_EQ(mDB->LatestMissionTitle(), "");
  StoryEntry& o12 = *mDB->FindEntry("O12");
  StoryEntry& o11 = *mDB->FindEntry("O11");
  StoryEntry& m3 = *mDB->FindEntry("M3");
  o12.mStatus = STORY_DONE, o12.mNumber = 4;
  o11.mStatus = STORY_DONE, o11.mNumber = 2;
  m3.mStatus = STORY_OUTCOME_QUEUED, m3.mNumber = 9;
  EXPECT_EQ(mDB->LatestMissionTitle(), "The Storm Wall");
  o11.mNumber = 4;  // a tie: the later entry in the database wins
  EXPECT_EQ(mDB->LatestMissionTitle(), "The Old Road");
  o11.mTitle = "A Title Of Twenty-Six Char";
  EXPECT_EQ(mDB->LatestMissionTitle(), "A Title Of Twenty-Six Cha...");
  o11.mTitle = "Exactly twenty-five chars";
  EXPECT_EQ(mDB->LatestMissionTitle(), "Exactly twenty-five chars");
}

TEST_F(StoryDBTest, ResetClearsEveryEntrysProgress) {
  for (const auto& e : mDB->Entries()) {
    e->mNumber = 3, e->mChosenOption = 1, e->mOutcomeVariant = 0, e->mStatus = STORY_DONE;
    e->mEncSuppressed = true;
  }
  EncounterActivationCounter = 12;
  mDB->Reset();
  for (const auto& e : mDB->Entries()) {
    EXPECT_EQ(e->mNumber, -1);
    EXPECT_EQ(e->mChosenOption, -1);
    EXPECT_EQ(e->mOutcomeVariant, -1);
    EXPECT_EQ(e->mStatus, STORY_CLEARED);
    EXPECT_FALSE(e->mEncSuppressed);
  }
  EXPECT_EQ(EncounterActivationCounter, 0);
}

TEST_F(StoryDBTest, WithoutFilesOnlyTheFixedEntriesExist) {
  mDB.reset();
  mFolder.Remove();
  ASSERT_TRUE(mFolder.MakeAndEnter("story-empty"));
  PakManager::Get().LoadDirectories();
  Load();
  std::vector<std::string> names;
  for (const auto& e : mDB->Entries()) names.push_back(e->mName);
  EXPECT_EQ(names, (std::vector<std::string>{"INTRO", "TRUEMISSION", "OUTRO"}));
}

}  // namespace

namespace {

// Two entries of one name: a row fills the first of them while the sheets
// are read; once sorted, the look-up finds the first in the sorted order.
TEST_F(StoryDBTest, ADuplicateNameFindsTheFirstEntryOfTheCurrentOrder) {
  Write("StoryArcs.csv", ArcsCsv({{2, 1, "V1:first"}, {3, 1, "V1:second"}}));
  Write("EncTree.csv", "EVENT,ESeq\r\nV1,5\r\n");
  Load();
  const StoryEntry* found = mDB->FindEntry("V1");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->mArcText, "V1:second");
  EXPECT_EQ(found->mESeq, -1);
  EXPECT_EQ(mDB->Entries().back()->mArcText, "V1:first");
  EXPECT_EQ(mDB->Entries().back()->mESeq, 5);
}

}  // namespace

// A keyed text file that is there without a single key line is named once,
// however often it is read; a missing one and the good ones say nothing.
TEST_F(StoryDBTest, AKeyedTextFileWithoutKeyLinesIsNamedOnce) {
  Write("Broken.txt", "O12 Reach the wall\nno colon near the start: here\n");
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i) {
    mDB->LoadStoryReminders("Words/Broken.txt");
    mDB->LoadMissionNotes("Words/Gone.txt");
    mDB->LoadStoryReminders();
    mDB->LoadMissionNotes();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read Words/Broken.txt: no line of an event key and a colon\n");
  EXPECT_EQ(Entry("O12").mReminder, "Reach the wall\nbefore the storm.\n\nthen hold.");
}
