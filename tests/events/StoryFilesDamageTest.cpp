// Damaged story files as a mod brings them under mods/Words/: each is named
// with what is wrong; the ones the campaign cannot start without are game
// data faults the start-up stops for. A byte-order mark and lone CR line
// ends, as editors save them, read as the text they are.

#include <gtest/gtest.h>

#include "StoryFixture.h"
#include "core/files/UnreadableFiles.h"
#include "events/StoryDB.h"
#include "events/story/ScriptActions.h"

using storytest::ArcsCsv;
using storytest::ContentXml;

namespace {

constexpr const char* kTreeHeader =
    "EVENT,Encounter,ESeq,EncCode,QueueEncs,Notes,Sequence,Travel,Trigger,LocTag,ReqSquad,IDelay,ODelay,NoScav,"
    "NoReport,LocCoord\r\n";

class StoryFilesDamageTest : public storytest::StoryFiles {
 protected:
  // The sound files: the first mission in the arcs, its tree row naming its
  // encounter, and a text sheet for it.
  void WriteSound() {
    Write("StoryArcs.csv", ArcsCsv({{2, 1, "O1:First Landing"}, {3, 1, "O2:The Cold Room"}}));
    Write("EncTree.csv", std::string(kTreeHeader) + "O1,FirstLanding,30,C,,,,,,Mesa,,,T,,,\r\nO2,,40,,,,,,O1,,,S,,,,\r\n");
    Write("StoryText/content.xml", ContentXml({{"Order", {{"EVENT", "O1"}, {"TITLE", "First Landing"}}},
                                               {"More", {{"EVENT", "O2"}, {"TITLE", "The Cold Room"}}}}));
  }
};

TEST_F(StoryFilesDamageTest, DamagedStorySheetsNameTheFileAndTheFirstMissionsLossStopsTheGame) {
  const std::string text = ContentXml({{"Order", {{"EVENT", "O1"}, {"TITLE", "First Landing"}}},
                                       {"More", {{"EVENT", "O2"}, {"TITLE", "The Cold Room"}}}});
  struct Case {
    const char* what;
    const char* file;  // under Words/
    std::string bytes;
    const char* fault;  // the game data faults, empty for none
    const char* said;   // a line the standard error holds, empty for none
    const char* o1Encounter;  // the first mission's encounter name, null when it has no entry
  };
  const Case cases[] = {
      {"arcs with a header only", "StoryArcs.csv", "Arc,Column,,\r\n",
       "Data file Words/StoryArcs.csv is damaged: no first mission (O1) in its arcs\n", "", nullptr},
      {"empty arcs", "StoryArcs.csv", "",
       "Data file Words/StoryArcs.csv is damaged: no cell in it\n"
       "Data file Words/StoryArcs.csv is damaged: no first mission (O1) in its arcs\n",
       "ormhold: cannot read Words/StoryArcs.csv: no cell in it\n", nullptr},
      {"arcs with a byte-order mark and CR line ends", "StoryArcs.csv",
       "\xEF\xBB\xBF" "Arc,Column,,\rOrmhold,,O1:First Landing,O2:The Cold Room\r", "", "", "FirstLanding"},
      {"a tree without the first mission's row", "EncTree.csv", std::string(kTreeHeader) + "O2,,40,,,,,,O1,,,S,,,,\r\n",
       "Data file Words/EncTree.csv is damaged: no row for the first mission (O1)\n", "", ""},
      {"a tree row naming no encounter", "EncTree.csv", std::string(kTreeHeader) + "O1,,30,,,,,,,Mesa,,,T,,,\r\n",
       "Data file Words/EncTree.csv is damaged: the first mission (O1) names no encounter\n", "", ""},
      {"a tree without its Encounter column", "EncTree.csv",
       "EVENT,ESeq,EncCode,QueueEncs,Notes,Sequence,Travel,Trigger,LocTag,ReqSquad,IDelay,ODelay,NoScav,NoReport,"
       "LocCoord\r\nO1,30,C,,,,,,Mesa,,,T,,,\r\n",
       "", "ormhold: cannot read Words/EncTree.csv: no column Encounter in its header; those cells read as empty\n", ""},
      {"texts cut in their second table", "StoryText/content.xml", text.substr(0, text.rfind("</table:table>")),
       "Data file Words/StoryText/content.xml is damaged: cut short after 1 whole table\n", "", "FirstLanding"},
      {"texts cut between tables", "StoryText/content.xml", text.substr(0, text.find("</table:table>") + 14),
       "Data file Words/StoryText/content.xml is damaged: cut short after 1 whole table\n", "", "FirstLanding"},
      {"texts cut in their first table", "StoryText/content.xml", text.substr(0, text.find("</table:table>")),
       "Data file Words/StoryText/content.xml is damaged: no whole spreadsheet table in it\n", "", "FirstLanding"},
  };
  WriteSound();
  ClearGameDataFaults();
  Load();
  ASSERT_EQ(GameDataFaultReport(), "") << "the sound files";
  ASSERT_EQ(Entry("O1").mEncounterName, "FirstLanding");
  for (const Case& c : cases) {
    WriteSound();
    Write(c.file, c.bytes);
    ClearGameDataFaults();
    testing::internal::CaptureStderr();
    Load();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GameDataFaultReport(), c.fault) << c.what;
    if (*c.said) {
      EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    }
    const StoryEntry* first = mDB->FindEntry("O1");
    if (!c.o1Encounter) {
      EXPECT_EQ(first, nullptr) << c.what;
    } else {
      ASSERT_NE(first, nullptr) << c.what;
      EXPECT_EQ(first->mEncounterName, c.o1Encounter) << c.what;
    }
  }
  ClearGameDataFaults();
}

// A reminder file that gives no reminder, or reminders of no item, is named;
// the sound reminders still load.
TEST_F(StoryFilesDamageTest, DamagedReminderFilesNameTheFile) {
  struct Case {
    const char* what;
    std::string bytes;
    int made;
    const char* said;  // after "ormhold: cannot read Words/Reminders.txt: ", empty for nothing
  };
  const Case cases[] = {
      {"empty", "", 0, "no \"Res:\" or \"Build:\" line in it"},
      {"a reminder before any name", "Res: of nothing\nName: Rifle\nRes: Study it.\n", 1,
       "1 \"Res:\" or \"Build:\" lines before any \"Name:\" line; they are passed over"},
      {"a byte-order mark and CR line ends", "\xEF\xBB\xBF" "Name: Rifle\rRes: Study it.\rBuild: Make it.\r", 2, ""},
  };
  for (const Case& c : cases) {
    Write("Reminders.txt", c.bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadReminders("Words/Reminders.txt"), c.made) << c.what;
    const std::string said = testing::internal::GetCapturedStderr();
    if (*c.said) {
      EXPECT_EQ(said, std::string("ormhold: cannot read Words/Reminders.txt: ") + c.said + "\n") << c.what;
    } else {
      EXPECT_EQ(said, "") << c.what;
    }
  }
}

}  // namespace
